// How the last game sent to the board fared, for the title's line: the
// sender's core (sender_core.h), on the desktop and the page alike, follows
// it to the board's verdict and tells where it stands; the title
// (daily_title.cpp) words it. Looking never waits for the network.
#pragma once

#include <cstdint>
#include <string>

struct LastRun {
    enum class Stage {
        None,        // no game sent in this run of the game
        Waiting,     // in the outbox, about to be sent
        Unreachable, // in the outbox: the board cannot be reached now
        Sent,        // the board has it and is playing it
        Verified,    // `score`, and `rank` on the board (0: not the player's best there)
        Refused,     // `why`: the board's reason
        NotSent,     // `why`: the board does not take the name
    };
    Stage stage = Stage::None;
    int64_t score = 0, rank = 0;
    std::string why;
};

// Where the last game put in the outbox stands now.
LastRun LastRunOnBoard();

// The title's words for it ("last run: verified, 128 points, rank 12");
// empty while no game was sent.
std::string LastRunLine(const LastRun &run);
