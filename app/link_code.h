// What the options ask of the way to the board for "link another device": a
// link code that another device types to hold the player's name too, asked
// and answered off the frame. The desktop's sender offers the way once it
// runs (app/board/board_link.cpp); in the browser the board's page makes the
// codes, and the options offer none.
#pragma once

#include <cstdint>
#include <string>

// The answer to a link code asked, handed over once: the code and the
// minutes it lasts, or (`made` false) a one-line reason.
struct LinkCodeAnswer {
    bool made = false;
    std::string code;
    int64_t minutes = 0;
    std::string reason;
};

struct LinkCodeWay {
    void (*ask)();
    // False while no answer waits.
    bool (*take)(LinkCodeAnswer &answer);
};

// From now on the options offer a link code, asked this way.
void OfferLinkCodes(LinkCodeWay way);
