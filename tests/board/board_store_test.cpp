// The board's queue and tables on an SQLite database in memory: a run leased
// once at a time, its result written only by the lease holder and only once,
// the same bytes stored once, and each player's best run on the board.
#include "board_store.h"
#include "schema.h"
#include "sqlite_database.h"

#include <gtest/gtest.h>

namespace {

class BoardStoreTest : public ::testing::Test {
  protected:
    BoardStoreTest() { MigrateSchema(database_); }

    int64_t NewPlayer(const std::string &name) {
        EXPECT_EQ(store_.ClaimName(name, "hash of " + name), BoardStore::NameClaim::Claimed);
        return store_.PlayerByName(name)->id;
    }

    int64_t Submit(int64_t player, const std::string &bytes) {
        const auto submission =
            store_.SubmitRun(player, bytes, "digest " + bytes, "identity " + bytes, 1, 100);
        EXPECT_EQ(submission.kind, BoardStore::Submission::Kind::Added);
        return submission.id;
    }

    static RunResult Verified(int32_t score) { return {true, score, "clear", 2888, "", {}}; }

    SqliteDatabase database_{":memory:"};
    BoardStore store_{database_};
};

TEST_F(BoardStoreTest, ARunIsLeasedToOneVerifierAtATime) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t first = Submit(ann, "one");
    const int64_t second = Submit(ann, "two");
    const auto a = store_.LeaseRun("a", 30);
    const auto b = store_.LeaseRun("b", 30);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, first);
    EXPECT_EQ(b->id, second);
    EXPECT_EQ(a->replay, "one");
    EXPECT_FALSE(store_.LeaseRun("c", 30)) << "both runs are held";
}

TEST_F(BoardStoreTest, ALeaseThatRanOutPassesTheRunOnAndOnlyItsNewHolderWrites) {
    Submit(NewPlayer("Ann"), "one");
    // A lease that has already run out: its verifier died.
    const auto lost = store_.LeaseRun("dead verifier", -1);
    const auto taken = store_.LeaseRun("living verifier", 30);
    ASSERT_TRUE(lost && taken);
    EXPECT_EQ(lost->id, taken->id);
    EXPECT_EQ(taken->attempts, 2) << "a run whose verifiers keep dying is given up";
    EXPECT_FALSE(store_.FinishRun(*lost, Verified(1)));
    EXPECT_TRUE(store_.FinishRun(*taken, Verified(128)));
    EXPECT_FALSE(store_.FinishRun(*taken, Verified(999))) << "a result is written once";
    EXPECT_EQ(store_.Run(taken->id)->score, 128);
    EXPECT_FALSE(store_.LeaseRun("another", 30)) << "a verified run leaves the queue";
}

TEST_F(BoardStoreTest, TheSameBytesAreStoredOnceAndPendingRunsAreCapped) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t first = Submit(ann, "one");
    const auto again =
        store_.SubmitRun(NewPlayer("Bob"), "one", "digest one", "identity one", 1, 100);
    EXPECT_EQ(again.kind, BoardStore::Submission::Kind::AlreadyStored);
    EXPECT_EQ(again.id, first);
    EXPECT_EQ(again.status, "pending");
    EXPECT_EQ(store_.SubmitRun(ann, "two", "digest two", "identity two", 1, 1).kind,
              BoardStore::Submission::Kind::TooManyPending);
}

TEST_F(BoardStoreTest, TheBoardShowsEachPlayersBestRunHighestFirstEarlierOnATie) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    const int64_t cy = NewPlayer("Cy");
    const std::vector<std::pair<int64_t, int32_t>> runs = {{ann, 50}, {bob, 90}, {ann, 120},
                                                           {cy, 90},  {ann, 70}, {bob, 10}};
    for (size_t k = 0; k < runs.size(); ++k) {
        Submit(runs[k].first, "run " + std::to_string(k));
        const auto leased = store_.LeaseRun("v", 30);
        ASSERT_TRUE(leased);
        ASSERT_TRUE(store_.FinishRun(*leased, Verified(runs[k].second)));
    }
    // A refused run never reaches the board, whatever its score.
    Submit(cy, "forged");
    RunResult refused = Verified(500);
    refused.verified = false;
    refused.error = "the play state differs";
    ASSERT_TRUE(store_.FinishRun(*store_.LeaseRun("v", 30), refused));

    std::vector<std::string> page;
    for (const StoredRun &run : store_.BoardPage(10, 0)) {
        page.push_back(run.name + " " + std::to_string(*run.score));
    }
    EXPECT_EQ(page, (std::vector<std::string>{"Ann 120", "Bob 90", "Cy 90"}));
    ASSERT_EQ(store_.BoardPage(1, 2).size(), 1u);
    EXPECT_EQ(store_.BoardPage(1, 2)[0].name, "Cy");
}

TEST_F(BoardStoreTest, ASeedIssuedToAPlayerMakesOneRunLive) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    int64_t expires = 0;
    ASSERT_TRUE(store_.IssueSeed(ann, 77, expires, 86400));
    EXPECT_FALSE(store_.IssueSeed(ann, 77, expires, 86400)) << "the player holds it already";
    const auto bobs = store_.SubmitRun(bob, "b", "digest b", "identity b", 77, 100);
    const auto first = store_.SubmitRun(ann, "a1", "digest a1", "identity a1", 77, 100);
    const auto second = store_.SubmitRun(ann, "a2", "digest a2", "identity a2", 77, 100);
    EXPECT_FALSE(store_.Run(bobs.id)->live) << "issued to another player";
    EXPECT_TRUE(store_.Run(first.id)->live);
    EXPECT_FALSE(store_.Run(second.id)->live) << "used up";
}

TEST_F(BoardStoreTest, ANameIsHeldByOneKeyAndTakenOffWithItsRuns) {
    const int64_t ann = NewPlayer("Ann");
    EXPECT_EQ(store_.ClaimName("Ann", "hash of Ann"), BoardStore::NameClaim::AlreadyYours);
    EXPECT_EQ(store_.ClaimName("Ann", "another"), BoardStore::NameClaim::Taken);
    const int64_t run = Submit(ann, "one");
    store_.RemovePlayer(ann);
    EXPECT_FALSE(store_.PlayerByName("Ann"));
    EXPECT_FALSE(store_.Run(run));
    EXPECT_FALSE(store_.LeaseRun("v", 30));
}

} // namespace
