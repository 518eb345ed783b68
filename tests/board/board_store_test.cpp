// The board's queue and tables on SQLite and, where ZEKU_TEST_POSTGRES names
// a scratch server (tests/board/with_pg_scratch.sh), on PostgreSQL: a run
// leased once at a time, its result written only by the lease holder and
// only once, the same bytes stored once, each player's best run on the
// board, the limits a flood meets, and players taking turns in the queue;
// and SQLite's write-ahead log cut back after a long load.
#include "board_store.h"
#include "moderation.h"
#include "open_database.h"
#include "schema.h"
#include "sqlite_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The databases to run on: SQLite always, PostgreSQL when one is given.
std::vector<std::string> Databases() {
    // Each name returned here is what a test reads through GetParam and, at the bottom of the
    // file, the suffix of its test names. googletest wants those suffixes unique and made of
    // letters, digits and underscores.
    std::vector<std::string> kinds = {"sqlite"};
    // Only the presence of the variable is asked for, so one set to nothing still counts as given.
    // Url relies on this test: it makes a string of the same getenv result, which must not be
    // null.
    if (std::getenv("ZEKU_TEST_POSTGRES") != nullptr) {
        kinds.push_back("postgres");
    }
    return kinds;
}

// googletest builds a new fixture for each test, so each one has its own migrated, empty database.
// The tests on PostgreSQL share the one database the variable names and wipe it as they start, so
// two of them must not run at the same time.
class BoardStoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    // Url fills sqlitePath_ through a reference while url_ is being initialised. That works
    // because sqlitePath_ is declared first and so already exists; database_ then needs url_, and
    // store_ needs database_.
    BoardStoreTest() : url_(Url(sqlitePath_)), database_(OpenDatabase(url_)), store_(*database_) {
        if (GetParam() == "postgres") {
            // Each test starts from an empty database.
            database_->Run("DROP SCHEMA public CASCADE", {});
            database_->Run("CREATE SCHEMA public", {});
        }
        // The stores are built before the tables exist, so a store's constructor must not query
        // them. This has to stay in the constructor's body, after the PostgreSQL schema has been
        // emptied.
        MigrateSchema(*database_);
    }
    // A new SQLite file, its path in `sqlitePath`, or the PostgreSQL given.
    static std::string Url(std::string &sqlitePath) {
        // Returning here leaves sqlitePath empty, which is how the destructor knows that there are
        // no files to remove.
        if (GetParam() != "sqlite") {
            return std::getenv("ZEKU_TEST_POSTGRES");
        }
        // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal. It also creates the file and returns an open descriptor, closed at
        // once since only the name is needed: SQLite takes an empty file for an empty database.
        char path[] = "/tmp/zeku-board-test.XXXXXX";
        close(mkstemp(path));
        sqlitePath = path;
        return "sqlite:" + sqlitePath;
    }
    // This body runs before the members are destroyed, so the files are unlinked while database_
    // still has them open, which POSIX allows. Removing a suffix that does not exist merely fails,
    // and the result is ignored.
    ~BoardStoreTest() override {
        if (!sqlitePath_.empty()) {
            for (const char *suffix : {"", "-wal", "-shm"}) {
                std::remove((sqlitePath_ + suffix).c_str());
            }
        }
    }

    // The key hash follows from the name, and tests count on its exact form: claiming "Ann" with
    // "hash of Ann" again is the same holder, and PlayerByKeyHash finds her by it. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    int64_t NewPlayer(const std::string &name) {
        EXPECT_EQ(store_.players.ClaimName(name, "hash of " + name),
                  PlayerStore::NameClaim::Claimed);
        return store_.players.PlayerByName(name)->id;
    }

    // Digest and identity are derived from the bytes, so different bytes make different runs. The
    // run must be new and under the cap, or the test fails here; tests that expect another answer
    // call SubmitRun themselves. A test that queues more than 100 runs for one player has to raise
    // pendingCap.
    int64_t Submit(int64_t player, const std::string &bytes, int pendingCap = 100) {
        const auto submission = store_.runs.SubmitRun(player, bytes, "digest " + bytes,
                                                      "identity " + bytes, 1, pendingCap);
        EXPECT_EQ(submission.kind, RunStore::Submission::Kind::Added);
        return submission.id;
    }

    static RunResult Verified(int32_t score) {
        RunResult result;
        result.verified = true;
        result.score = score;
        result.outcome = "clear";
        result.frames = 2888;
        return result;
    }
    // The refused result starts from a verified one and keeps its score of 500, above the verified
    // scores in the test of the board's order, where the highest is 120. A board that sorted by
    // score without looking at the verdict would put it first.
    static RunResult Refused() {
        RunResult result = Verified(500);
        result.verified = false;
        result.error = "the play state differs";
        return result;
    }

    // `count` threads, each on a connection of its own, running `work(k)`
    // as nearly at once as they can.
    void AtOnce(int count, const std::function<void(BoardStore &, int)> &work) {
        // Declared before the connections and the threads, and outliving both: every store made
        // below holds a pointer to this one group.
        WriteGroup group;
        std::vector<std::unique_ptr<Database>> connections;
        // The connections are opened here, before any thread starts, so that the time it takes to
        // open one does not spread the threads out.
        for (int k = 0; k < count; ++k) {
            connections.push_back(OpenDatabase(url_));
        }
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int k = 0; k < count; ++k) {
            // k is captured by value because the loop goes on changing it. The rest is captured by
            // reference, which holds only because the threads are joined before this function
            // returns.
            threads.emplace_back([&, k] {
                // Runs sent at once share write transactions, as the
                // server's threads' do.
                BoardStore store(*connections[static_cast<size_t>(k)], &group);
                ++ready;
                // A starting line: each thread counts itself in and spins until the last has
                // arrived. With 16 threads, the first 15 wait here and the sixteenth lets them all
                // go.
                while (ready < count) {
                    std::this_thread::yield();
                }
                // An exception that leaves a thread's function ends the whole program through
                // std::terminate, so a database error, such as a lock not obtained in time, is
                // turned into a failure of this test.
                try {
                    work(store, k);
                } catch (const DatabaseError &error) {
                    ADD_FAILURE() << "thread " << k << ": " << error.what();
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
    }

    // The order of these members matters: they are initialised from top to bottom, each from the
    // one before, and destroyed in reverse, so store_ is gone before the database it refers to.
    std::string sqlitePath_, url_;
    std::unique_ptr<Database> database_;
    BoardStore store_;
};

// Both runs are one player's, so the turns between players play no part and the older run has to
// come out first. The third call finds two runs still pending but both under a lease, and must
// return nothing.
TEST_P(BoardStoreTest, ARunIsLeasedToOneVerifierAtATime) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t first = Submit(ann, "one");
    const int64_t second = Submit(ann, "two");
    const auto a = store_.queue.LeaseRun("a", 30);
    const auto b = store_.queue.LeaseRun("b", 30);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, first);
    EXPECT_EQ(b->id, second);
    EXPECT_EQ(a->replay, "one");
    EXPECT_FALSE(store_.queue.LeaseRun("c", 30)) << "both runs are held";
}

// Two leases on one run, the first over before the second begins. Both carry the same run id, so
// FinishRun cannot go by the id alone: it has to tell the present holder from the former one.
TEST_P(BoardStoreTest, ALeaseThatRanOutPassesTheRunOnAndOnlyItsNewHolderWrites) {
    Submit(NewPlayer("Ann"), "one");
    // A lease that has already run out: its verifier died.
    const auto lost = store_.queue.LeaseRun("dead verifier", -1);
    const auto taken = store_.queue.LeaseRun("living verifier", 30);
    ASSERT_TRUE(lost && taken);
    EXPECT_EQ(lost->id, taken->id);
    EXPECT_EQ(taken->attempts, 2) << "a run whose verifiers keep dying is given up";
    EXPECT_FALSE(store_.queue.FinishRun(*lost, Verified(1)));
    EXPECT_TRUE(store_.queue.FinishRun(*taken, Verified(128)));
    // The lease has not run out, but the result is already there. The score must stay 128; writing
    // 999 over it would let a verdict change after the board had shown it.
    EXPECT_FALSE(store_.queue.FinishRun(*taken, Verified(999))) << "a result is written once";
    EXPECT_EQ(store_.runs.Run(taken->id)->score, 128);
    EXPECT_FALSE(store_.queue.LeaseRun("another", 30)) << "a verified run leaves the queue";
}

TEST_P(BoardStoreTest, TheSameBytesAreStoredOnceAndPendingRunsAreCapped) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t first = Submit(ann, "one");
    // Called directly, since Submit expects each run to be new. The same bytes from the same
    // player give AlreadyStored, from another player Copy, and neither adds a row to the queue.
    EXPECT_EQ(store_.runs.SubmitRun(ann, "one", "digest one", "identity one", 1, 100).kind,
              RunStore::Submission::Kind::AlreadyStored)
        << "its sender again is answered with the stored run";
    const auto again =
        store_.runs.SubmitRun(NewPlayer("Bob"), "one", "digest one", "identity one", 1, 100);
    EXPECT_EQ(again.kind, RunStore::Submission::Kind::Copy) << "anyone else holds a copy";
    EXPECT_EQ(again.id, first);
    EXPECT_EQ(again.status, "pending");
    // The cap is 1 here and Ann has one run pending: "one", since sending it again added nothing.
    // A second run is therefore one too many.
    EXPECT_EQ(store_.runs.SubmitRun(ann, "two", "digest two", "identity two", 1, 1).kind,
              RunStore::Submission::Kind::TooManyPending);

    // A full queue is answered while another writer holds the database (and
    // the player's row), without waiting for it: a client that keeps sending
    // costs the board one read a run.
    const auto writer = OpenDatabase(url_);
    // On SQLite an open write transaction keeps every other writer out. On PostgreSQL it locks no
    // row by itself, so the player's row is locked explicitly below.
    writer->BeginWrite();
    if (GetParam() == "postgres") {
        writer->Run("SELECT id FROM players WHERE id = ? FOR UPDATE", {SqlParam::Integer(ann)});
        // The writer belongs to this same thread and rolls back only after SubmitRun has returned.
        // If SubmitRun waited for the row it would wait forever; the timeout turns that into an
        // error and a failed test.
        database_->Run("SET lock_timeout = '10s'", {});
    }
    EXPECT_EQ(store_.runs.SubmitRun(ann, "three", "digest three", "identity three", 1, 1).kind,
              RunStore::Submission::Kind::TooManyPending);
    writer->Rollback();
}

TEST_P(BoardStoreTest, TheBoardShowsEachPlayersBestRunHighestFirstEarlierOnATie) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    const int64_t cy = NewPlayer("Cy");
    const std::vector<std::pair<int64_t, int32_t>> runs = {{ann, 50}, {bob, 90}, {ann, 120},
                                                           {cy, 90},  {ann, 70}, {bob, 10}};
    std::vector<int64_t> ids;
    // Each run is judged before the next is sent, so the queue holds a single run at every lease
    // and ids[k] is sure to get the score of runs[k]. Sending all six first would leave the
    // pairing to the queue's order.
    for (size_t k = 0; k < runs.size(); ++k) {
        ids.push_back(Submit(runs[k].first, "run " + std::to_string(k)));
        const auto leased = store_.queue.LeaseRun("v", 30);
        ASSERT_TRUE(leased);
        ASSERT_TRUE(store_.queue.FinishRun(*leased, Verified(runs[k].second)));
    }
    // A refused run never reaches the board, whatever its score.
    const int64_t forged = Submit(cy, "forged");
    ASSERT_TRUE(store_.queue.FinishRun(*store_.queue.LeaseRun("v", 30), Refused()));
    const int64_t waiting = Submit(cy, "waiting");

    // A run's own place: only a player's best has one.
    const auto rank = [&](int64_t id) { return store_.tables.BoardRank(*store_.runs.Run(id)); };
    // The best runs are Ann's 120 (ids[2]), Bob's 90 (ids[1]) and Cy's 90 (ids[3]). Bob and Cy
    // tie, and Bob's run was stored first, so the places are 1, 2 and 3.
    EXPECT_EQ(rank(ids[2]), 1);
    EXPECT_EQ(rank(ids[1]), 2);
    EXPECT_EQ(rank(ids[3]), 3) << "a tie: the earlier run first";
    // Five ways to have no place: Ann's 50 and 70 lie under her 120, Bob's 10 under his 90, the
    // forged run was refused, and the last one has not been judged.
    for (const int64_t none : {ids[0], ids[4], ids[5], forged, waiting}) {
        EXPECT_EQ(rank(none), std::nullopt) << "run " << none;
    }

    std::vector<std::string> page;
    for (const StoredRun &run : store_.tables.BoardPage(10, 0)) {
        page.push_back(run.name + " " + std::to_string(*run.score));
    }
    EXPECT_EQ(page, (std::vector<std::string>{"Ann 120", "Bob 90", "Cy 90"}));
    // The arguments are a count and an offset: one row after skipping two is the third, which is
    // Cy's.
    ASSERT_EQ(store_.tables.BoardPage(1, 2).size(), 1u);
    EXPECT_EQ(store_.tables.BoardPage(1, 2)[0].name, "Cy");
}

TEST_P(BoardStoreTest, ASeedIssuedToAPlayerMakesOneRunLive) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    int64_t expires = 0;
    // The seed is given out for one player, and its expiry comes back through the reference.
    // Asking for the same pair again while it is held must return false rather than issue a second
    // seed.
    ASSERT_TRUE(store_.runs.IssueSeed(ann, 77, expires, 86400));
    EXPECT_FALSE(store_.runs.IssueSeed(ann, 77, expires, 86400)) << "the player holds it already";
    // The order is the point of this test. Bob's run of seed 77 comes first and must neither count
    // as live nor use up Ann's seed; Ann's first run then spends it, and her second, of the same
    // seed, finds nothing left.
    const auto bobs = store_.runs.SubmitRun(bob, "b", "digest b", "identity b", 77, 100);
    const auto first = store_.runs.SubmitRun(ann, "a1", "digest a1", "identity a1", 77, 100);
    const auto second = store_.runs.SubmitRun(ann, "a2", "digest a2", "identity a2", 77, 100);
    EXPECT_FALSE(store_.runs.Run(bobs.id)->live) << "issued to another player";
    EXPECT_TRUE(store_.runs.Run(first.id)->live);
    EXPECT_FALSE(store_.runs.Run(second.id)->live) << "used up";
}

TEST_P(BoardStoreTest, ANameIsHeldByOneKeyAndTakenOffWithItsRuns) {
    const int64_t ann = NewPlayer("Ann");
    // The same hash that NewPlayer stored, so this is the holder asking again; any other hash for
    // the name is somebody else.
    EXPECT_EQ(store_.players.ClaimName("Ann", "hash of Ann"), PlayerStore::NameClaim::AlreadyYours);
    EXPECT_EQ(store_.players.ClaimName("Ann", "another"), PlayerStore::NameClaim::Taken);
    const int64_t run = Submit(ann, "one");
    store_.players.RemovePlayer(ann);
    EXPECT_FALSE(store_.players.PlayerByName("Ann"));
    EXPECT_FALSE(store_.runs.Run(run));
    EXPECT_FALSE(store_.queue.LeaseRun("v", 30));
}

// The scores are 10 * (k % 3), which gives seven players 20, eight players 10 and eight players 0.
// In pages of four, the second page holds the last three 20s and the first 10, and the sixth holds
// the remaining three rows.
TEST_P(BoardStoreTest, APageAfterACursorWalksTheWholeBoardAcrossTies) {
    // Twenty-three players on three scores: ties across every page.
    for (int k = 0; k < 23; ++k) {
        const int64_t player = NewPlayer("player " + std::to_string(k));
        Submit(player, "run " + std::to_string(k));
        const auto leased = store_.queue.LeaseRun("v", 30);
        ASSERT_TRUE(leased);
        ASSERT_TRUE(store_.queue.FinishRun(*leased, Verified(10 * (k % 3))));
    }
    std::vector<int64_t> whole, walked;
    for (const StoredRun &run : store_.tables.BoardPage(100, 0)) {
        whole.push_back(run.id);
    }
    ASSERT_EQ(whole.size(), 23u);
    std::vector<StoredRun> page = store_.tables.BoardPage(4, 0);
    while (!page.empty()) {
        for (const StoredRun &run : page) {
            walked.push_back(run.id);
        }
        // The cursor is the last row's score together with its id. With the score alone, the next
        // page would either repeat the rows tied with that one or skip those of them not yet
        // shown.
        page = store_.tables.BoardPageAfter(4, *page.back().score, page.back().id);
    }
    EXPECT_EQ(walked, whole) << "no row twice, none missed";
}

// Each claim passes the address, a cap of 3 and a place for the time to wait. The name serves as
// its own key hash, so no claim can be refused because a key is in use.
TEST_P(BoardStoreTest, OneAddressClaimsAFewNamesADay) {
    int64_t wait = 0;
    for (const char *name : {"Ann", "Bob", "Cy"}) {
        EXPECT_EQ(store_.players.ClaimName(name, name, "192.0.2.7", 3, &wait),
                  PlayerStore::NameClaim::Claimed);
    }
    // The fourth new name from this address. The wait must lie within one day, since the claims
    // that fill the count are at most a day old.
    EXPECT_EQ(store_.players.ClaimName("Dee", "Dee", "192.0.2.7", 3, &wait),
              PlayerStore::NameClaim::TooManyFromAddress);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 86400);
    EXPECT_FALSE(store_.players.PlayerByName("Dee")) << "nothing stored from a refused claim";
    EXPECT_EQ(store_.players.ClaimName("Ann", "Ann", "192.0.2.7", 3, &wait),
              PlayerStore::NameClaim::AlreadyYours)
        << "a name already held is its holder's whatever the count";
    EXPECT_EQ(store_.players.ClaimName("Dee", "Dee", "192.0.2.8", 3, &wait),
              PlayerStore::NameClaim::Claimed);

    // Sixteen claims from one address at once: still three.
    std::atomic<int> claimed{0};
    // Every thread has a name and a key of its own and the address is new to the board, so only
    // the address count can turn a claim away. A count read before the write lock is held would
    // let more than three through.
    AtOnce(16, [&](BoardStore &store, int k) {
        const std::string name = "at once " + std::to_string(k);
        claimed += store.players.ClaimName(name, name, "198.51.100.1", 3, &wait) ==
                           PlayerStore::NameClaim::Claimed
                       ? 1
                       : 0;
    });
    EXPECT_EQ(claimed, 3);
}

TEST_P(BoardStoreTest, APlayerKeepsNoMoreBytesThanTheCapAndSweptReplaysFreeThem) {
    const int64_t ann = NewPlayer("Ann");
    const auto submit = [&](const std::string &bytes) {
        // The last argument is the cap on a player's stored bytes, 10 here. The running total is
        // 6; 6 + 5 = 11 is refused, 6 + 4 = 10 just fits, and 3 more would make 13.
        return store_.runs.SubmitRun(ann, bytes, "digest " + bytes, "identity " + bytes, 1, 100, 10)
            .kind;
    };
    using Kind = RunStore::Submission::Kind;
    EXPECT_EQ(submit("123456"), Kind::Added);
    EXPECT_EQ(submit("abcde"), Kind::TooManyBytes);
    EXPECT_EQ(submit("abcd"), Kind::Added) << "10 bytes in all: the refused run counts nothing";
    EXPECT_EQ(submit("xyz"), Kind::TooManyBytes);
    // The first run is refused; once its replay is swept its bytes are free.
    const auto first = store_.queue.LeaseRun("v", 30);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->replay, "123456");
    ASSERT_TRUE(store_.queue.FinishRun(*first, Refused()));
    EXPECT_EQ(submit("xyz"), Kind::TooManyBytes) << "a refused run keeps its bytes for a while";
    // Sweep takes the age a refused run must have reached. A negative age puts the limit ahead of
    // the present, so a run refused this very moment is already old enough. The six bytes of the
    // first run are freed, and 4 + 3 = 7 fits again.
    EXPECT_EQ(store_.sweeping.Sweep(-10).replays, 1);
    EXPECT_EQ(submit("xyz"), Kind::Added);
}

TEST_P(BoardStoreTest, RefusedReplaysAndExpiredSeedsAreSwept) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t kept = Submit(ann, "good");
    ASSERT_TRUE(store_.queue.FinishRun(*store_.queue.LeaseRun("v", 30), Verified(5)));
    const int64_t forged = Submit(ann, "forged");
    ASSERT_TRUE(store_.queue.FinishRun(*store_.queue.LeaseRun("v", 30), Refused()));
    int64_t expires = 0;
    // A lifetime of -10 gives a seed that has expired as it is issued, so the test need not wait.
    // The second seed, good for an hour, shows that the sweep looks at the expiry and not just at
    // the table.
    ASSERT_TRUE(store_.runs.IssueSeed(ann, 1, expires, -10));
    ASSERT_TRUE(store_.runs.IssueSeed(ann, 2, expires, 3600));

    // The two rules are independent: with an age of 3600 the refused run is too recent to lose its
    // replay, while the expired seed goes in the same call.
    const SweepStore::Swept early = store_.sweeping.Sweep(3600);
    EXPECT_EQ(early.replays, 0) << "refused a moment ago";
    EXPECT_EQ(early.seeds, 1);
    EXPECT_EQ(store_.runs.RunReplay(forged)->bytes, "forged");

    const SweepStore::Swept late = store_.sweeping.Sweep(-10);
    EXPECT_EQ(late.replays, 1);
    EXPECT_EQ(late.seeds, 0) << "the unexpired seed stays";
    // A swept replay is marked as removed besides being empty, so a reader can tell it from one
    // whose bytes were empty to begin with.
    EXPECT_TRUE(store_.runs.RunReplay(forged)->removed);
    EXPECT_EQ(store_.runs.RunReplay(forged)->bytes, "");
    EXPECT_EQ(store_.runs.Run(forged)->error, "the play state differs")
        << "the row and reason stay";
    EXPECT_EQ(store_.runs.RunReplay(kept)->bytes, "good") << "a verified run keeps its replay";
    EXPECT_EQ(store_.sweeping.Sweep(-10).replays, 0) << "each replay swept once";
    // The duplicate is still recognised although its bytes are gone, so it has to be found by what
    // stays in the row. Otherwise, a refused replay could be queued again after each sweep.
    EXPECT_EQ(store_.runs.SubmitRun(ann, "forged", "digest forged", "identity forged", 1, 100).kind,
              RunStore::Submission::Kind::AlreadyStored)
        << "the same forged bytes again are still the refused run";
}

TEST_P(BoardStoreTest, OnePlayersThousandRunsDelayAnothersFirstByAtMostOneRunPerVerifier) {
    constexpr int Verifiers = 4;
    const int64_t flood = NewPlayer("Flood");
    const int64_t ann = NewPlayer("Ann");
    for (int k = 0; k < 1000; ++k) {
        // The cap is raised to 2000 because all 1000 runs stay pending at once, far beyond the
        // helper's default of 100.
        Submit(flood, "flood " + std::to_string(k), 2000);
    }
    std::vector<LeasedRun> held;
    for (int k = 0; k < Verifiers; ++k) {
        // Every verifier is busy with the flood before Ann sends anything, the worst moment for
        // her to arrive: no verifier is idle and 996 older runs are waiting.
        held.push_back(*store_.queue.LeaseRun("verifier " + std::to_string(k), 30));
    }
    const int64_t anns = Submit(ann, "Ann's first");
    // Each verifier writes its verdict and takes the next run at once.
    int leases = 0;
    // The verifiers finish in turn, by leases % Verifiers. The increment also runs on the pass
    // that finds Ann's run, so leases counts that lease too: 1 if the first verifier gets it, 4 if
    // the last does. The limit of 8 stops a queue in plain order of arrival early, instead of
    // playing through the flood.
    for (bool found = false; !found; ++leases) {
        ASSERT_LT(leases, 2 * Verifiers) << "Ann's run waits behind the flood";
        LeasedRun &verifier = held[static_cast<size_t>(leases % Verifiers)];
        bool written = false;
        const auto next =
            store_.queue.FinishAndLeaseNext(verifier, Verified(1), written, verifier.token, 30);
        ASSERT_TRUE(written && next);
        EXPECT_EQ(store_.runs.Run(verifier.id)->status, "verified");
        // The slot now holds the new lease. Its next turn must finish this run, since the old
        // lease has been used up by its verdict.
        verifier = *next;
        found = verifier.id == anns;
    }
    EXPECT_LE(leases, Verifiers);
}

// An expired lease makes the run free to be leased again, so finishing it and leasing the next
// must not see it as still waiting. The only run here is the one just judged, so the call has to
// come back empty and yet report the verdict as written.
TEST_P(BoardStoreTest, AVerdictWrittenWithTheNextLeaseNeverHandsOutTheRunJustJudged) {
    const int64_t ann = NewPlayer("Ann");
    Submit(ann, "one");
    // Its lease ran out while it was played, and no other verifier took it.
    const auto late = store_.queue.LeaseRun("slow verifier", -1);
    ASSERT_TRUE(late);
    bool written = false;
    EXPECT_FALSE(store_.queue.FinishAndLeaseNext(*late, Verified(7), written, "next", 30));
    EXPECT_TRUE(written);
    EXPECT_EQ(store_.runs.Run(late->id)->status, "verified");
    // A verdict whose lease another verifier holds is not written, and the
    // next run is leased all the same.
    const int64_t two = Submit(ann, "two");
    const int64_t three = Submit(ann, "three");
    const auto lost = store_.queue.LeaseRun("dead verifier", -1);
    const auto taken = store_.queue.LeaseRun("living verifier", 30);
    ASSERT_TRUE(lost && taken && lost->id == two);
    // The run "two" is under the living verifier's lease, so it can be neither judged through the
    // lost lease nor handed out again, and the next one free is "three". Since written was left
    // true by the earlier call, the check below also proves that it is set on failure.
    const auto next = store_.queue.FinishAndLeaseNext(*lost, Verified(1), written, "next", 30);
    EXPECT_FALSE(written);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, three);
    EXPECT_EQ(store_.runs.Run(two)->status, "pending");
}
TEST_P(BoardStoreTest, RunsSentAtOnceKeepThePendingCapAndTheSameBytesMakeOneRun) {
    const int64_t ann = NewPlayer("Ann");
    // Sized before the threads start, so each writes an element of its own and needs no lock;
    // growing the vector from the threads would move it under the others.
    std::vector<RunStore::Submission> answers(32);
    AtOnce(32, [&](BoardStore &store, int k) {
        answers[static_cast<size_t>(k)] =
            store.runs.SubmitRun(ann, "run " + std::to_string(k), "digest " + std::to_string(k),
                                 "identity " + std::to_string(k), 1, 5);
    });
    int added = 0;
    for (const auto &answer : answers) {
        added += answer.kind == RunStore::Submission::Kind::Added ? 1 : 0;
        EXPECT_TRUE(answer.kind == RunStore::Submission::Kind::Added ||
                    answer.kind == RunStore::Submission::Kind::TooManyPending);
    }
    // Exactly five: with 32 runs sent at once, fewer would mean that a run was refused with room
    // left, and more that two threads had counted the same pending runs before either stored its
    // own.
    EXPECT_EQ(added, 5);

    // The same bytes from eight players at once.
    std::vector<int64_t> players;
    for (int k = 0; k < 8; ++k) {
        players.push_back(NewPlayer("twin " + std::to_string(k)));
    }
    std::vector<RunStore::Submission> twins(8);
    AtOnce(8, [&](BoardStore &store, int k) {
        // Each player sends a single run, so the cap of 5 cannot be what refuses one. One thread
        // stores the bytes, and the other seven must be told of that same run, whichever thread
        // came first.
        twins[static_cast<size_t>(k)] = store.runs.SubmitRun(
            players[static_cast<size_t>(k)], "same", "digest same", "identity same", 1, 5);
    });
    int stored = 0;
    for (const auto &twin : twins) {
        stored += twin.kind == RunStore::Submission::Kind::Added ? 1 : 0;
        EXPECT_TRUE(twin.kind == RunStore::Submission::Kind::Added ||
                    twin.kind == RunStore::Submission::Kind::Copy);
        EXPECT_EQ(twin.id, twins[0].id);
        EXPECT_EQ(twin.status, "pending");
    }
    EXPECT_EQ(stored, 1);
}

TEST_P(BoardStoreTest, StatementsSentTogetherFailAsOneTransactionAndLeaveTheConnectionReady) {
    database_->Run("CREATE TABLE pairs (k INTEGER PRIMARY KEY, v TEXT)", {});
    {
        // The second statement repeats key 1 and fails. The transaction is left without a Commit,
        // so its destructor rolls back and the first row goes as well; the third statement must
        // leave nothing behind either.
        WriteTransaction transaction(*database_);
        EXPECT_THROW(database_->RunEach({{"INSERT INTO pairs VALUES (1, 'a')", {}},
                                         {"INSERT INTO pairs VALUES (1, 'b')", {}},
                                         {"INSERT INTO pairs VALUES (2, 'c')", {}}}),
                     DatabaseError);
    }
    EXPECT_TRUE(database_->Run("SELECT k FROM pairs", {}).empty());

    WriteTransaction transaction(*database_);
    // The same connection straight after the failure: had an error or an unread answer been left
    // on it, this would not run. There is one result for each statement, in order, and the SELECT
    // sees the row inserted just before it in the same transaction.
    const auto results =
        database_->RunEach({{"INSERT INTO pairs VALUES (?, ?) RETURNING k",
                             {SqlParam::Integer(3), SqlParam::Text("d")}},
                            {"SELECT v FROM pairs WHERE k = ?", {SqlParam::Integer(3)}}});
    transaction.Commit();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].at(0).at(0), "3");
    EXPECT_EQ(results[1].at(0).at(0), "d");
    // Transactions that ran nothing, committed and rolled back.
    WriteTransaction(*database_).Commit();
    { WriteTransaction nothing(*database_); }
    EXPECT_EQ(database_->Run("SELECT COUNT(*) FROM pairs", {})[0][0], "1");
}

TEST_P(BoardStoreTest, ClaimsFromAnAddressCountForADayEvenOnceTheNameIsTakenOff) {
    for (const char *name : {"Ann", "Bob"}) {
        ASSERT_EQ(store_.players.ClaimName(name, name, "192.0.2.7", 2),
                  PlayerStore::NameClaim::Claimed);
    }
    // The cap is 2 and both claims are spent. If they were counted from the players who still
    // exist, removing Ann would free a place and an address could go on claiming and removing
    // names without end.
    store_.players.RemovePlayer(store_.players.PlayerByName("Ann")->id);
    EXPECT_EQ(store_.players.ClaimName("Cy", "Cy", "192.0.2.7", 2),
              PlayerStore::NameClaim::TooManyFromAddress);
}

TEST_P(BoardStoreTest, ARunIdIsNeverGivenAgain) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t first = Submit(ann, "one");
    const int64_t last = Submit(ann, "two");
    // This deletes the run with the highest id. A plain INTEGER PRIMARY KEY in SQLite picks the
    // largest id left plus one, and would give Bob an id that was Ann's; an old link to her run
    // would then show his.
    store_.players.RemovePlayer(ann);
    EXPECT_GT(Submit(NewPlayer("Bob"), "three"), last) << "run " << first << " was Ann's";
}

TEST_P(BoardStoreTest, AnAddressSendsItsBudgetOfBytesADayAcrossAllItsNames) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    // The player's own byte cap is passed as 0, which sets no limit here since six bytes are
    // accepted, so only the address's budget of 10 can refuse. Over both names that is 6 + 5 = 11
    // refused, 6 + 4 = 10 accepted, and 3 more refused.
    const auto submit = [&](int64_t player, const std::string &bytes, const char *address) {
        return store_.runs
            .SubmitRun(player, bytes, "digest " + bytes, "identity " + bytes, 1, 100, 0,
                       {address, 10})
            .kind;
    };
    using Kind = RunStore::Submission::Kind;
    EXPECT_EQ(submit(ann, "123456", "192.0.2.7"), Kind::Added);
    EXPECT_EQ(submit(bob, "abcde", "192.0.2.7"), Kind::TooManyAddressBytes);
    EXPECT_FALSE(store_.players.PlayerByName("Bob") && !store_.tables.BoardPage(10, 0).empty());
    EXPECT_EQ(submit(bob, "abcd", "192.0.2.7"), Kind::Added)
        << "10 bytes in all: the refused run counts nothing";
    EXPECT_EQ(submit(bob, "xyz", "192.0.2.7"), Kind::TooManyAddressBytes);
    EXPECT_EQ(submit(bob, "xyz", "192.0.2.8"), Kind::Added) << "another address";
    // The rows are "123456", "abcd" and the "xyz" sent from the second address; the three refused
    // runs left none.
    EXPECT_EQ(database_->Run("SELECT COUNT(*) FROM runs", {})[0][0], "3");
}

// The daily run on a day of the store's own: `now` is passed in.
constexpr int64_t Noon = 1767225600 + 12 * 3600; // 2026-01-01T12:00:00Z

TEST_P(BoardStoreTest, ADaysAttemptBelongsToTheNameAndTheKeyWhateverBecomesOfThePlayer) {
    using Kind = DailyStore::DailyStart::Kind;
    // Each call claims the name as a new player and takes the attempt from the key, so the same
    // key asks with the same attempt even after its player was removed.
    const auto start = [&](const std::string &name, const std::string &key) {
        EXPECT_EQ(store_.players.ClaimName(name, key), PlayerStore::NameClaim::Claimed) << name;
        const Player player = *store_.players.PlayerByName(name);
        return store_.daily.StartDaily(player, "attempt of " + key, Noon, 5).kind;
    };
    const auto remove = [&](const std::string &name) {
        store_.players.RemovePlayer(store_.players.PlayerByName(name)->id);
    };
    EXPECT_EQ(start("Carol", "carol's key"), Kind::Started);
    remove("Carol");
    // The new player matches the earlier start by name, whatever its case, and by key. The next
    // two cases keep one of these each: first the name with another key, then the key with another
    // name. Either one is enough to be refused.
    EXPECT_EQ(start("CAROL", "carol's key"), Kind::OtherAttempt) << "taken off, claimed again";
    remove("CAROL");
    EXPECT_EQ(start("carol", "a new key"), Kind::OtherAttempt) << "claimed with another key";
    remove("carol");
    EXPECT_EQ(start("Dave", "carol's key"), Kind::OtherAttempt) << "the key under another name";
    EXPECT_EQ(start("Erin", "erin's key"), Kind::Started);
    EXPECT_EQ(
        store_.daily
            .StartDaily(*store_.players.PlayerByName("Erin"), "attempt of erin's key", Noon, 5)
            .kind,
        Kind::Started)
        << "the same attempt asked for again";
    // Two starts were granted, Carol's and Erin's. Hers still counts although the player is gone,
    // and neither the refused starts nor Erin's repeated one add to it.
    EXPECT_EQ(store_.daily.DailyPage("2026-01-01", 10, std::nullopt).players, 2);
    EXPECT_EQ(
        store_.daily.StartDaily(*store_.players.PlayerByName("Dave"), "x", Noon + 86400, 5).kind,
        Kind::Started)
        << "the next day";
}

TEST_P(BoardStoreTest, OneAddressStartsTheDaysRunForAFewNames) {
    using Kind = DailyStore::DailyStart::Kind;
    const auto start = [&](const std::string &name, const std::string &address) {
        const Player player = *store_.players.PlayerByName(name);
        return store_.daily.StartDaily(player, "attempt of " + name, Noon, 5, address, 2).kind;
    };
    for (const char *name : {"Ann", "Bob", "Cy"}) {
        NewPlayer(name);
    }
    EXPECT_EQ(start("Ann", "192.0.2.7"), Kind::Started);
    EXPECT_EQ(start("Bob", "192.0.2.7"), Kind::Started);
    EXPECT_EQ(start("Cy", "192.0.2.7"), Kind::TooManyFromAddress);
    // The address has used both of its starts, but Ann already holds one of them. Asking again,
    // after a lost answer for example, must give her the same attempt and not be weighed against
    // the cap.
    EXPECT_EQ(start("Ann", "192.0.2.7"), Kind::Started) << "an attempt asked for again";
    EXPECT_EQ(start("Cy", "192.0.2.8"), Kind::Started);

    std::vector<Player> players;
    for (int k = 0; k < 8; ++k) {
        NewPlayer("at once " + std::to_string(k));
        players.push_back(*store_.players.PlayerByName("at once " + std::to_string(k)));
    }
    std::atomic<int> started{0};
    // All eight send the same attempt text from an address not used before. They are different
    // players, so the attempts do not collide, and the cap of 2 is what decides.
    AtOnce(8, [&](BoardStore &store, int k) {
        const Player &player = players[static_cast<size_t>(k)];
        started +=
            store.daily.StartDaily(player, "a", Noon, 5, "198.51.100.1", 2).kind == Kind::Started;
    });
    EXPECT_EQ(started, 2);
}

TEST_P(BoardStoreTest, TenDailyRunsSentAtOnceTakeTheDaysSlotOnce) {
    NewPlayer("Ann");
    const Player ann = *store_.players.PlayerByName("Ann");
    // {NOW} is not SQL of either database, so Run has to put the database's own expression for the
    // time in its place. The value comes back as text, like every column.
    const int64_t now = std::stoll(*database_->Run("SELECT {NOW}", {})[0][0]);
    const uint32_t seed = store_.daily.StartDaily(ann, "a", now, 5).seed;
    std::vector<int64_t> runs;
    for (int k = 0; k < 10; ++k) {
        runs.push_back(Submit(ann.id, "daily " + std::to_string(k)));
    }
    // Each run, once stored, claims the day's slot: all at once.
    std::atomic<int> daily{0};
    AtOnce(10, [&](BoardStore &store, int k) {
        // The ten runs are stored beforehand, so the threads compete for nothing but the slot.
        // Each thread marks a different run, and only one call may return true.
        daily +=
            store.daily.MarkDailyRun(ann.id, runs[static_cast<size_t>(k)], seed, 600, now) ? 1 : 0;
    });
    EXPECT_EQ(daily, 1);
    EXPECT_EQ(database_->Run("SELECT COUNT(*) FROM runs WHERE daily IS NOT NULL", {})[0][0], "1");
}

TEST_P(BoardStoreTest, ADailyRunIsTheDaysInTheWriteThatStoresItAndOnlyOnce) {
    NewPlayer("Ann");
    NewPlayer("Bob");
    const Player ann = *store_.players.PlayerByName("Ann");
    // SubmitRun is not told the time, so the day has to be started at the present one; with the
    // fixed Noon, the run would not fall on the day that was started.
    const int64_t now = std::stoll(*database_->Run("SELECT {NOW}", {})[0][0]);
    const DailyStore::DailyStart start = store_.daily.StartDaily(ann, "a", now, 5);
    using Kind = RunStore::Submission::Kind;
    const auto submit = [&](BoardStore &store, int64_t player, const std::string &bytes,
                            int64_t byteCap) {
        return store.runs.SubmitRun(player, bytes, "digest " + bytes, "identity " + bytes,
                                    start.seed, 100, byteCap, {}, 600);
    };
    // Turned away by a cap: the day's slot stays free.
    const auto tooBig = submit(store_, ann.id, "too many bytes for the cap", 10);
    EXPECT_EQ(tooBig.kind, Kind::TooManyBytes);
    EXPECT_FALSE(tooBig.daily);
    // Bob never started the day: his run of its seed is no day's.
    EXPECT_FALSE(submit(store_, store_.players.PlayerByName("Bob")->id, "bob's", 0).daily);
    std::atomic<int> daily{0};
    AtOnce(10, [&](BoardStore &store, int k) {
        // All ten are stored, since losing the slot does not refuse a run: the nine others are
        // kept as ordinary runs, with daily left empty.
        const auto submission = submit(store, ann.id, "daily " + std::to_string(k), 0);
        EXPECT_EQ(submission.kind, Kind::Added);
        if (submission.daily) {
            EXPECT_EQ(*submission.daily, start.day);
            ++daily;
        }
    });
    EXPECT_EQ(daily, 1);
    // The answers are checked against the table: one row of Ann's has the day, and it is marked
    // live as well.
    EXPECT_EQ(database_->Run("SELECT COUNT(*) FROM runs WHERE daily IS NOT NULL AND live = 1 "
                             "AND player_id = ?",
                             {SqlParam::Integer(ann.id)})[0][0],
              "1");
}

TEST_P(BoardStoreTest, ADaysSeedStaysHiddenUntilItsGraceIsOver) {
    NewPlayer("Ann");
    const uint32_t seed =
        store_.daily.StartDaily(*store_.players.PlayerByName("Ann"), "a", Noon, 5).seed;
    const int64_t midnight = Noon + 12 * 3600;
    // The day ends at midnight and the grace lasts ten minutes more. Nine minutes in, the seed is
    // still hidden; at exactly ten it no longer is, so the limit itself lies outside. Flipping the
    // lowest bit gives a seed that is not this day's.
    EXPECT_TRUE(store_.daily.IsSeedOfDayInPlay(seed, midnight + 9 * 60));
    EXPECT_FALSE(store_.daily.IsSeedOfDayInPlay(seed, midnight + 10 * 60));
    EXPECT_FALSE(store_.daily.IsSeedOfDayInPlay(seed ^ 1, Noon));
}

TEST_P(BoardStoreTest, ModerationTakesRunsOffTheBoardAtOnceAndLogsWhy) {
    const int64_t ann = NewPlayer("Ann");
    const int64_t bob = NewPlayer("Bob");
    std::vector<int64_t> runs;
    for (const auto &[player, score] :
         std::vector<std::pair<int64_t, int32_t>>{{ann, 50}, {ann, 120}, {bob, 90}}) {
        runs.push_back(Submit(player, "run " + std::to_string(score)));
        ASSERT_TRUE(store_.queue.FinishRun(*store_.queue.LeaseRun("v", 30), Verified(score)));
    }
    const auto board = [&] {
        std::string rows;
        for (const StoredRun &run : store_.tables.BoardPage(10, 0)) {
            rows += run.name + " " + std::to_string(*run.score) + ", ";
        }
        return rows;
    };
    ASSERT_EQ(board(), "Ann 120, Bob 90, ");
    // The operator's own connection, as zeku-board moderate has.
    const auto moderator = OpenDatabase(url_);
    EXPECT_EQ(HideRun(*moderator, runs[1], "played with a bug"), Moderated::Done);
    EXPECT_EQ(board(), "Bob 90, Ann 50, ") << "Ann's best shown run";
    // Bob's 90 was second to Ann's 120. With that run hidden her best is 50, so he moves up to
    // first place.
    EXPECT_EQ(store_.tables.BoardRank(*store_.runs.Run(runs[2])), 1)
        << "a hidden run is ahead of no one";
    EXPECT_EQ(store_.tables.BoardRank(*store_.runs.Run(runs[1])), std::nullopt);
    EXPECT_EQ(store_.runs.Run(runs[1])->hidden, "played with a bug");
    EXPECT_EQ(ShowRun(*moderator, runs[1]), Moderated::Done);
    EXPECT_EQ(board(), "Ann 120, Bob 90, ");
    EXPECT_EQ(ShowRun(*moderator, runs[1]), Moderated::NotFound) << "not hidden";
    EXPECT_EQ(HideRun(*moderator, 999999, "x"), Moderated::NotFound);
    // Hidden while it waits: once verified, the player's best stays the one shown.
    const int64_t waiting = Submit(ann, "run 500");
    EXPECT_EQ(HideRun(*moderator, waiting, "under review"), Moderated::Done);
    ASSERT_TRUE(store_.queue.FinishRun(*store_.queue.LeaseRun("v", 30), Verified(500)));
    EXPECT_EQ(board(), "Ann 120, Bob 90, ");

    EXPECT_EQ(RestrictName(*moderator, "ANN", "shared runs"), Moderated::Done);
    EXPECT_EQ(board(), "Bob 90, ");
    EXPECT_EQ(store_.tables.BoardRank(*store_.runs.Run(runs[2])), 1)
        << "a restricted name is ahead of no one";
    EXPECT_EQ(store_.players.PlayerByKeyHash("hash of Ann")->restriction, "shared runs");
    EXPECT_EQ(store_.runs.Run(runs[0])->restricted, "shared runs");
    // The cursor lies above every score, so this is the whole board read through the other query,
    // which has to leave out restricted names too. Only Bob's row remains.
    EXPECT_EQ(store_.tables.BoardPageAfter(10, 1000, 0).size(), 1u);
    // The restriction belongs to the name and not to the player's row: it outlives the removal and
    // applies to a new player with a new key, in any case of letters.
    store_.players.RemovePlayer(ann);
    EXPECT_EQ(store_.players.ClaimName("ann", "a new key"), PlayerStore::NameClaim::Claimed);
    EXPECT_EQ(store_.players.PlayerByName("ann")->restriction, "shared runs")
        << "the name stays restricted whoever claims it";
    EXPECT_EQ(UnrestrictName(*moderator, "Ann"), Moderated::Done);
    EXPECT_FALSE(store_.players.PlayerByName("ann")->restriction);
    EXPECT_EQ(UnrestrictName(*moderator, "Ann"), Moderated::NotFound);

    // Five actions succeeded and five entries are expected, oldest first. The calls that answered
    // NotFound leave no trace, names are logged in lower case, and an action without a reason ends
    // in a bare space.
    std::vector<std::string> log;
    for (const ModerationEntry &entry : ModerationLog(*moderator)) {
        EXPECT_GT(entry.at, 0);
        log.push_back(entry.action + " " + entry.target + " " + entry.reason);
    }
    const std::string hidden = std::to_string(runs[1]);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "hide-run " + hidden + " played with a bug", "show-run " + hidden + " ",
                       "hide-run " + std::to_string(waiting) + " under review",
                       "restrict ann shared runs", "unrestrict ann "}));
}

// Through a long read, as under a steady load, no checkpoint catches up with
// the log, and it grows; once the reader is done, the log is cut back.
TEST(SqliteLog, ALogGrownWhileAReaderHeldItIsCutBackOnceACheckpointCatchesUp) {
    char path[] = "/tmp/zeku-board-log.XXXXXX";
    close(mkstemp(path));
    const std::string file = path;
    const auto logBytes = [&] {
        // stat fails while there is no log file, and that counts as an empty log.
        struct stat status {};
        return stat((file + "-wal").c_str(), &status) == 0 ? status.st_size : off_t{0};
    };
    {
        SqliteDatabase writer(file), reader(file);
        writer.Run("CREATE TABLE filler (bytes BLOB)", {});
        // A plain BEGIN in SQLite takes no snapshot; the first read does. Without the SELECT the
        // reader would hold nothing, and checkpoints could keep pace with the writer.
        reader.Run("BEGIN", {});
        reader.Run("SELECT COUNT(*) FROM filler", {});
        const std::string megabyte(1 << 20, 'x');
        const auto fill = [&](int megabytes) {
            // Inserting and deleting the same megabyte keeps the table empty while every round
            // passes through the log, so it is the log that grows and not the data.
            for (int k = 0; k < megabytes; ++k) {
                writer.Run("INSERT INTO filler VALUES (?)", {SqlParam::Blob(megabyte)});
                writer.Run("DELETE FROM filler", {});
            }
        };
        fill(48);
        EXPECT_GT(logBytes(), SqliteDatabase::KeptLogBytes);
        // Ending the read lets a checkpoint reach the end of the log. The two further rounds are
        // needed because it is writes that set off a checkpoint and start the log over; the COMMIT
        // by itself does not shorten the file.
        reader.Run("COMMIT", {});
        fill(2);
        EXPECT_LE(logBytes(), SqliteDatabase::KeptLogBytes);
    }
    // Both connections were closed at the end of the block above, so nothing writes to the files
    // any more.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::remove((file + suffix).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, BoardStoreTest, ::testing::ValuesIn(Databases()),
                         [](const auto &param) { return param.param; });

} // namespace
