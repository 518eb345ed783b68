// The folder of saved replays: saves that name themselves, the newest 100
// and every best score kept, a folder that cannot be written.
#include "replay_folder.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// Each test makes a ScratchDirectory first, which moves the process into a fresh temporary folder,
// so the relative path "replays" used afterwards lands there. Replays built by ScoredReplay are
// saved under a time from Moment, or bare files are written by hand and pruned, and the outcome is
// judged from the names left in the folder. Names returns a sorted set, so the order in which the
// file system lists entries does not matter.
std::set<std::string> Names(const std::string &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The date is fixed at second 15 whatever time the save is given, so the file name ending in
// 10-30-16 below can come only from the time passed to SaveReplay.
Replay ScoredReplay(int32_t score, bool best) {
    Replay replay;
    replay.gameVersion = "1.0.0";
    replay.score = score;
    replay.date = "2026-12-14T10:30:15+0000";
    replay.bestScore = best;
    replay.pads.assign(61, 0);
    replay.hashes = {1};
    return replay;
}

// 2026-12-14 10:30:15 local time.
std::time_t Moment(int32_t secondsLater) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 14;
    local.tm_hour = 10;
    local.tm_min = 30;
    local.tm_sec = 15 + secondsLater;
    // Minus one lets mktime work out whether daylight saving applies, so the hour stays 10 in the
    // local time zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(ReplayFolder, ASaveMakesTheFolderAndNamesTheFileByDateTimeAndScore) {
    ScratchDirectory scratch;
    std::string error;
    ASSERT_TRUE(SaveReplay("replays", ScoredReplay(128, false), Moment(0), error)) << error;
    // Same second and same score as the save before: the name gets "-2" and the first file
    // survives.
    ASSERT_TRUE(SaveReplay("replays", ScoredReplay(128, false), Moment(0), error)) << error;
    ASSERT_TRUE(SaveReplay("replays", ScoredReplay(300, true), Moment(1), error)) << error;
    EXPECT_EQ(Names("replays"),
              (std::set<std::string>{"2026-12-14_10-30-15_score-128.replay",
                                     "2026-12-14_10-30-15_score-128-2.replay",
                                     "2026-12-14_10-30-16_score-300_best.replay"}));
    Replay read;
    EXPECT_TRUE(ReadReplayFile("replays/2026-12-14_10-30-16_score-300_best.replay", read, error))
        << error;
    EXPECT_EQ(read.score, 300);
}

TEST(ReplayFolder, TheNewestHundredAndEveryBestScoreAreKept) {
    ScratchDirectory scratch;
    fs::create_directory("replays");
    // 110 saved games an hour apart, the 3rd and the 7th best scores; a
    // player's own file and an interrupted save's leftover.
    for (int32_t game = 0; game < 110; ++game) {
        char name[64];
        // Game 3 is named 2026-12-01_03-00-00 and game 109, the last, 2026-12-05_13-00-00.
        std::snprintf(name, sizeof name, "replays/2026-12-%02d_%02d-00-00_score-%d%s.replay",
                      1 + game / 24, game % 24, game, game == 3 || game == 7 ? "_best" : "");
        std::ofstream(name) << "x";
    }
    std::ofstream("replays/my favourite.replay") << "x";
    std::ofstream("replays/.replay-abc123") << "x";
    PruneReplays("replays", KeptReplays);
    const std::set<std::string> kept = Names("replays");
    // Of 110 games 2 are best scores, which leaves 108 ordinary ones for 100 places. The oldest
    // eight go: 0, 1, 2, 4, 5, 6, 8 and 9. So game 9 is gone and game 10 stays.
    EXPECT_EQ(kept.size(), 100u + 2u + 1u);
    EXPECT_TRUE(kept.count("2026-12-01_03-00-00_score-3_best.replay"));
    EXPECT_TRUE(kept.count("2026-12-01_07-00-00_score-7_best.replay"));
    EXPECT_FALSE(kept.count("2026-12-01_09-00-00_score-9.replay"));
    EXPECT_TRUE(kept.count("2026-12-01_10-00-00_score-10.replay"));
    EXPECT_TRUE(kept.count("my favourite.replay"));
    EXPECT_FALSE(kept.count(".replay-abc123"));
}

TEST(ReplayFolder, AFolderThatCannotBeWrittenFailsTheSaveWithItsReason) {
    ScratchDirectory scratch;
    // A plain file takes the name, so no folder can be made there.
    std::ofstream("replays") << "not a folder";
    std::string error;
    EXPECT_FALSE(SaveReplay("replays", ScoredReplay(5, false), Moment(0), error));
    EXPECT_NE(error.find("replays"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
