// The best-score pair: the field layout, save and load, the reset of damaged
// pairs, interrupted saves and scores too large for the field.
#include "actors.h"
#include "best_score.h"
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

class BestScoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::SeedRandom(20240611);
        failingSaveStep = NoSaveStep;
        score = 0;
        bestScore = 0;
    }
    void TearDown() override {
        failingSaveStep = NoSaveStep;
        savingSwitchedOff = false;
        score = 0;
        bestScore = 0;
    }

    // A result screen with best as the new best score.
    static void Save(int32_t best) {
        // With the old best at 0, any positive score counts as a new record, whatever an earlier
        // step of the test left behind.
        bestScore = 0;
        score = best;
        SaveBestScore();
    }
    // What a fresh start reads; -1 if it leaves bestScore alone.
    static int32_t Load() {
        // No stored score can be -1, so a result of 0 proves that the load itself set it.
        bestScore = -1;
        LoadBestScore();
        return bestScore;
    }
    // The value of the six-digit field at the start of a file.
    static int32_t Field(const char *name) {
        // The cut to six characters drops the fillers, which could make the number too large for
        // stoi. For example "100007" followed by fillers gives 7.
        return std::stoi(ReadTextFile(name).substr(0, 6)) - 100000;
    }
    static bool NoLeftovers() {
        return !FileExists("data.txt.new") && !FileExists("data2.txt.new");
    }

    // As a member it is built before SetUp() and outlives TearDown(), and each test gets its own.
    ScratchDirectory directory;
};

// The score field is 100000 + s with s = K - m * best and K = 99991. For 49992 and m = 2, s =
// 99991 - 99984 = 7, hence "100007"; the leading 1 keeps the field at six digits however small s
// is.
TEST_F(BestScoreTest, FieldIsThePrefixDigitsThenTheValue) {
    // Scores above K / 3 leave only the multiplier 2, so s is known.
    struct Case {
        int32_t best;
        const char *field;
    };
    for (const Case &c : {Case{49992, "100007"}, Case{49950, "100091"}, Case{49500, "100991"},
                          Case{45000, "109991"}}) {
        SCOPED_TRACE(c.best);
        Save(c.best);
        EXPECT_EQ(ReadTextFile("data.txt").substr(0, 6), c.field);
        EXPECT_EQ(ReadTextFile("data2.txt").substr(0, 6), "100002");
    }
    // A best score of 0 is stored as s = K, a five-digit value behind the prefix 1.
    Save(0);
    EXPECT_EQ(ReadTextFile("data.txt").substr(0, 6), "199991");
}

// Repeats the random draws of a save from the same seed, so it pins their order as well as the
// layout: the multiplier first, then four fillers for the score record, then four for the
// multiplier record.
TEST_F(BestScoreTest, FillersAreWrittenLastDrawnFirst) {
    const uint32_t seed = 77;
    kit::SeedRandom(seed);
    Save(100);

    kit::SeedRandom(seed);
    // A best of 100 is small enough for the whole multiplier range to fit, so the draw here spans
    // the full range.
    const int32_t m = LowestMultiplier + RandomUpTo(HighestMultiplier - LowestMultiplier);
    // Each call takes four numbers from the shared random stream, so the score record must be
    // built before the multiplier record. Fillers are not padded, so the length of a record
    // varies.
    auto record = [](int32_t value) {
        int32_t fillers[4];
        for (int32_t &filler : fillers) {
            filler = RandomUpTo(10000);
        }
        return std::to_string(100000 + value) + std::to_string(fillers[3]) +
               std::to_string(fillers[2]) + std::to_string(fillers[1]) + std::to_string(fillers[0]);
    };
    const std::string scoreRecord = record(ScrambleConstant - m * 100);
    const std::string multiplierRecord = record(m);
    EXPECT_EQ(ReadTextFile("data.txt"), scoreRecord);
    EXPECT_EQ(ReadTextFile("data2.txt"), multiplierRecord);
}

TEST_F(BestScoreTest, SaveThenLoadGivesTheSameBestWithEveryMultiplierItCanDraw) {
    // The values sit on both sides of the limits where a multiplier drops out: 3 * 33330 = 99990
    // still fits under 99991, 3 * 33331 = 99993 does not, and 49995 leaves only 2.
    for (int32_t best : {0, 1, 7, 99, 1234, 11110, 11111, 20000, 33330, 33331, 49995}) {
        SCOPED_TRACE(best);
        // Every multiplier that keeps s = K - m * best at 0 or above.
        std::set<int32_t> fitting;
        for (int32_t m = LowestMultiplier; m <= HighestMultiplier; ++m) {
            if (m * best <= ScrambleConstant) {
                fitting.insert(m);
            }
        }
        std::set<int32_t> drawn;
        // Stops as soon as each fitting multiplier has been seen; a multiplier outside the set
        // keeps the two sets different and fails the comparison after the loop.
        for (int draw = 0; draw < 500 && drawn != fitting; ++draw) {
            Save(best);
            drawn.insert(Field("data2.txt"));
            ASSERT_EQ(Load(), best) << "multiplier " << Field("data2.txt");
        }
        EXPECT_EQ(drawn, fitting);
    }
    EXPECT_TRUE(NoLeftovers());
}

TEST_F(BestScoreTest, ScoreTooLargeForTheFieldIsStoredAsTheLargestItCanHold) {
    // Starts one above the limit and ends at INT_MAX, which would overflow if it were multiplied
    // before being cut down to the limit.
    for (int32_t best : {LargestStoredScore + 1, 60000, 1000000, INT_MAX}) {
        SCOPED_TRACE(best);
        Save(best);
        EXPECT_EQ(bestScore, best); // the true best stays for the rest of the run
        EXPECT_EQ(Field("data.txt"), ScrambleConstant - 2 * LargestStoredScore);
        EXPECT_EQ(Load(), LargestStoredScore);
    }
}

TEST_F(BestScoreTest, SaveRaisesTheBestOnlyForAHigherScore) {
    // A lower and an equal score. The globals are set directly because Save() would clear the old
    // best; reading back 500 shows that the pair is written even without a new record.
    for (int32_t played : {300, 500}) {
        bestScore = 500;
        score = played;
        SaveBestScore();
        EXPECT_EQ(bestScore, 500);
        EXPECT_EQ(Load(), 500);
    }
}

// A replay's playback saves as the game would, draws included (its frames and
// its state hashes follow them), and leaves every file as it was: the pair and
// an interrupted save's leftover alike.
TEST_F(BestScoreTest, SwitchedOffSaveDrawsAsEverAndTouchesNoFile) {
    kit::SeedRandom(7);
    Save(200);
    const uint64_t drawsOfASave = kit::RandomDraws();
    failingSaveStep = ReplaceMultiplierFile;
    Save(100);
    failingSaveStep = NoSaveStep;
    const std::string pair = ReadTextFile("data.txt") + ReadTextFile("data2.txt");
    const std::string leftover = ReadTextFile("data2.txt.new");

    savingSwitchedOff = true;
    kit::SeedRandom(7);
    Save(300);
    EXPECT_EQ(kit::RandomDraws(), drawsOfASave);
    EXPECT_EQ(bestScore, 300);
    EXPECT_EQ(ReadTextFile("data.txt") + ReadTextFile("data2.txt"), pair);
    EXPECT_EQ(ReadTextFile("data2.txt.new"), leftover);
}

// Decoding is best = (K - s) / m: "198791" gives s = 98791, and (99991 - 98791) / 12 = 100. A
// multiplier of 1, which no save draws, is accepted too. A valid pair must not be rewritten by the
// load.
TEST_F(BestScoreTest, ValidHandWrittenPairsDecode) {
    struct Case {
        const char *data, *data2;
        int32_t best;
    };
    for (const Case &c : {
             Case{"198791", "100012", 100},         // a two-digit multiplier, no fillers
             Case{"1000071234", "10000256", 49992}, // fillers behind both fields
             Case{"\n100000", " 100001", 99991},    // white space before a field is skipped
         }) {
        SCOPED_TRACE(c.data);
        WriteTextFile("data.txt", c.data);
        WriteTextFile("data2.txt", c.data2);
        EXPECT_EQ(Load(), c.best);
        EXPECT_EQ(ReadTextFile("data.txt"), c.data);
    }
}

// One missing file is enough to leave everything alone, even if the other holds garbage; only a
// pair with both files present can be reset as damaged.
TEST_F(BestScoreTest, MissingFilesLeaveTheBestAndWriteNothing) {
    Load();
    EXPECT_EQ(bestScore, -1);
    EXPECT_FALSE(FileExists("data.txt"));
    EXPECT_FALSE(FileExists("data2.txt"));

    WriteTextFile("data.txt", "garbage");
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(ReadTextFile("data.txt"), "garbage");
    EXPECT_FALSE(FileExists("data2.txt"));

    std::filesystem::remove("data.txt");
    WriteTextFile("data2.txt", "garbage");
    EXPECT_EQ(Load(), -1);
    EXPECT_FALSE(FileExists("data.txt"));
}

// Both files must exist for a reset, which then writes "0" to each. The arithmetic cases are close
// calls: "199890" leaves 99991 - 99890 = 101, odd for multiplier 2, while "199999" leaves -8,
// which divides evenly and is caught only by its sign.
TEST_F(BestScoreTest, DamagedPairIsResetToZero) {
    struct Case {
        const char *what, *data, *data2;
    };
    for (const Case &c : {
             Case{"score file holds 0", "0", "100003123"},
             Case{"both empty", "", ""},
             Case{"multiplier file empty", "199991", ""},
             Case{"truncated field", "19999", "100002"},
             Case{"field not six digits", "099991", "100002"},
             Case{"non-digit inside the field", "1x0007", "100002"},
             Case{"letters", "abc", "100002"},
             Case{"negative field", "-99991", "100002"},
             Case{"t not divisible by m", "199890", "100002"},
             Case{"t below zero", "199999", "100002"},
             Case{"zero multiplier", "199991", "100000"},
         }) {
        SCOPED_TRACE(c.what);
        WriteTextFile("data.txt", c.data);
        WriteTextFile("data2.txt", c.data2);
        EXPECT_EQ(Load(), 0);
        EXPECT_EQ(ReadTextFile("data.txt"), "0");
        EXPECT_EQ(ReadTextFile("data2.txt"), "0");
        EXPECT_TRUE(NoLeftovers());
    }
    // A reset pair is invalid again until a save writes a proper one.
    EXPECT_EQ(Load(), 0);
    Save(42);
    EXPECT_EQ(Load(), 42);
}

TEST_F(BestScoreTest, ChangedFillerDigitsChangeNothing) {
    Save(1234);
    // The run of twenty nines fits no 64-bit integer, so the reader must stop after six digits
    // instead of parsing the whole record.
    for (const char *fillers : {"", "0", "99999999999999999999", "12345"}) {
        SCOPED_TRACE(fillers);
        WriteTextFile("data.txt", ReadTextFile("data.txt").substr(0, 6) + fillers);
        WriteTextFile("data2.txt", ReadTextFile("data2.txt").substr(0, 6) + fillers);
        EXPECT_EQ(Load(), 1234);
    }
}

TEST_F(BestScoreTest, SaveFailingBeforeTheFirstRenameLeavesTheOldPair) {
    for (int32_t step : {OpenNewScoreFile, OpenNewMultiplierFile, WriteNewScoreFile,
                         WriteNewMultiplierFile, ReplaceScoreFile}) {
        SCOPED_TRACE(step);
        // Each round starts from a freshly saved pair, whose text is kept because its fillers are
        // random and cannot be written down here.
        Save(100);
        const std::string oldScore = ReadTextFile("data.txt");
        const std::string oldMultiplier = ReadTextFile("data2.txt");

        failingSaveStep = step;
        Save(200);
        failingSaveStep = NoSaveStep;

        // The failed save still raises the best in memory; only the files stay at 100.
        EXPECT_EQ(bestScore, 200);
        EXPECT_EQ(ReadTextFile("data.txt"), oldScore);
        EXPECT_EQ(ReadTextFile("data2.txt"), oldMultiplier);
        EXPECT_TRUE(NoLeftovers());
        EXPECT_EQ(Load(), 100);
    }
}

TEST_F(BestScoreTest, SaveStoppedBetweenTheRenamesIsFinishedNotLost) {
    // The next start finishes it.
    Save(100);
    failingSaveStep = ReplaceMultiplierFile;
    Save(200);
    failingSaveStep = NoSaveStep;
    // The multiplier's new file without the score's is the mark of a save stopped between its
    // renames. The score file is already new then, so only finishing the second rename makes the
    // pair match.
    EXPECT_TRUE(FileExists("data2.txt.new"));
    EXPECT_FALSE(FileExists("data.txt.new"));
    EXPECT_EQ(Load(), 200);
    EXPECT_TRUE(NoLeftovers());

    // So does the next save, even one that then fails before its own first rename.
    failingSaveStep = ReplaceMultiplierFile;
    Save(300);
    // The save of 400 first completes the pending 300 and then fails on its own files, so 300 is
    // what remains.
    failingSaveStep = OpenNewMultiplierFile;
    Save(400);
    failingSaveStep = NoSaveStep;
    EXPECT_EQ(Load(), 300);
    EXPECT_TRUE(NoLeftovers());
}

TEST_F(BestScoreTest, LeftoversOfASaveThatReplacedNothingAreDropped) {
    Save(200);
    const std::string newScore = ReadTextFile("data.txt");
    const std::string newMultiplier = ReadTextFile("data2.txt");
    Save(100);
    const std::string oldScore = ReadTextFile("data.txt");

    // A score file still waiting as .new means that no rename took place, so the old pair counts,
    // with or without the second leftover.
    for (bool multiplierLeft : {true, false}) {
        SCOPED_TRACE(multiplierLeft);
        WriteTextFile("data.txt.new", newScore);
        if (multiplierLeft) {
            WriteTextFile("data2.txt.new", newMultiplier);
        }
        EXPECT_EQ(Load(), 100);
        EXPECT_EQ(ReadTextFile("data.txt"), oldScore);
        EXPECT_TRUE(NoLeftovers());
    }
}

} // namespace
