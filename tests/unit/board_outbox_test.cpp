// The outbox of runs waiting for the board: whole files only, the oldest
// first, what interrupted writes left cleared away, refused runs set aside.
#include "outbox.h"
#include "replay_folder.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Follows finished runs through the folder where they wait for the board. ScoredReplay() builds a
// small replay told apart by its score, PutInOutbox() stores it, and WaitingRuns() lists the file
// names in sending order. A run then leaves the list by being removed once sent or by being moved
// to the refused folder.
Replay ScoredReplay(int32_t score) {
    Replay replay;
    replay.gameVersion = "1.0.0";
    replay.score = score;
    replay.date = "2026-12-14T10:30:15+0000";
    replay.pads.assign(61, 0);
    replay.hashes = {1};
    return replay;
}

constexpr std::time_t Noon = 1797249600; // 2026-12-14, some time that day

} // namespace

TEST(Outbox, ListsWholeRunsOldestFirstAndClearsInterruptedWrites) {
    ScratchDirectory scratch;
    std::string error;
    // Stored newest first, so the expected order cannot come from the order of writing. The two
    // runs of the same second are told apart by their scores, 10 before 20.
    ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(30), Noon + 60, error)) << error;
    ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(10), Noon, error)) << error;
    ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(20), Noon, error)) << error;
    std::ofstream("outbox/.replay-abc123") << "half a run";
    std::ofstream("outbox/notes.txt") << "not a run";

    const std::vector<std::string> runs = WaitingRuns("outbox");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], ReplayFileStem(Noon, 10) + ".replay");
    EXPECT_EQ(runs[1], ReplayFileStem(Noon, 20) + ".replay");
    EXPECT_EQ(runs[2], ReplayFileStem(Noon + 60, 30) + ".replay");
    std::ifstream first("outbox/" + runs[0]);
    Replay read;
    EXPECT_TRUE(ParseReplay(std::string(std::istreambuf_iterator<char>(first), {}), read, error))
        << error;
    EXPECT_EQ(read.score, 10);

    // Listing skips the half-written file but does not delete it; that takes the separate call,
    // which must spare files it does not know.
    EXPECT_TRUE(fs::exists("outbox/.replay-abc123"));
    ClearInterruptedWrites("outbox");
    EXPECT_FALSE(fs::exists("outbox/.replay-abc123"));
    EXPECT_TRUE(fs::exists("outbox/notes.txt"));

    RemoveSentRun("outbox", runs[0]);
    ASSERT_TRUE(SetRefusedRunAside("outbox", runs[1], error)) << error;
    // The refused folder lies inside the outbox, yet its runs must not be listed as waiting again.
    EXPECT_EQ(WaitingRuns("outbox"), std::vector<std::string>{runs[2]});
    EXPECT_TRUE(fs::exists("outbox/refused/" + runs[1]));
}

TEST(Outbox, AFolderThatCannotBeWrittenSaysWhy) {
    ScratchDirectory scratch;
    // A plain file with the folder's name blocks the write even for a user whom permissions would
    // not stop.
    std::ofstream("outbox") << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(PutInOutbox("outbox", ScoredReplay(10), Noon, error));
    EXPECT_NE(error.find("outbox"), std::string::npos) << error;
    // Listing a path that is no folder gives an empty list instead of an error.
    EXPECT_TRUE(WaitingRuns("outbox").empty());
}
