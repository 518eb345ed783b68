// What keeps the board fair, in the store: names kept apart by their folded
// form, the migration that gives a database an older board left its runs'
// identities and its names' folded forms, refusing the later of two copies,
// and the one that moves PostgreSQL's queue to a table of its own. On SQLite in memory, and on
// PostgreSQL when ZEKU_TEST_POSTGRES names a scratch server (board.store_postgres starts one).
#include "board_store.h"
#include "play_copies.h"
#include "player_name.h"
#include "replay_file.h"
#include "run_identity.h"
#include "run_verdict.h"
#include "schema.h"
#include "scratch_database.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// Folding lowers letters and shrinks a run of spaces to one space, but drops nothing: "Ace   Pi
// lot" becomes "ace pi lot", still apart from "ace pilot", and the hyphen, underscore, dot and
// digit of "a-B_c.D 9" come through as they were.
TEST(FoldedPlayerName, OneCaseAndRunsOfSpacesAsOne) {
    const struct {
        const char *name, *folded;
    } cases[] = {
        {"Ace Pilot", "ace pilot"},     {"ace pilot", "ace pilot"}, {"ACE  PILOT", "ace pilot"},
        {"Ace   Pi lot", "ace pi lot"}, {"a-B_c.D 9", "a-b_c.d 9"}, {"Z", "z"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FoldedPlayerName(c.name), c.folded) << c.name;
    }
}

std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A replay that fails to parse marks the test failed but does not stop it, so the identity
// returned then is that of whatever the parser left in replay.
std::string Identity(const std::string &replayText) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(ParseReplay(replayText, replay, error)) << error;
    return RunIdentity(replay);
}

TEST(RunIdentity, TheHeaderTheDateAndTheLayoutOfThePadsAreNotPartOfIt) {
    const std::string run = ReadFile(ZEKU_SOURCE_DIR "/tests/replays/sim_clear_seed1.replay");
    // Replaces the first place where the text is found. A text the recording lacks makes replace
    // throw, since find gives npos, and the check below catches an edit that changes nothing,
    // which would make the comparisons of identities pass emptily.
    const auto edited = [&](const std::string &from, const std::string &to) {
        std::string copy = run;
        copy.replace(copy.find(from), from.size(), to);
        EXPECT_NE(copy, run);
        return copy;
    };
    const std::string identity = Identity(run);
    // Pads are written as value*frames, so the last edit splits the stretches without changing a
    // frame: 4 + 4 frames of 24 are still 8, and 2 + 50 frames of 16 are still 52.
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"date 2026-12-14T10:54:32+0000", "date 2027-01-02T03:04:05+0100"},
             {"best no", "best yes"},
             {"24*8 16*52 #", "24*4 24*4 16*2 16*50 #"}}) {
        EXPECT_EQ(Identity(edited(from, to)), identity) << from << " -> " << to;
    }
    EXPECT_NE(Identity(edited("seed 1", "seed 2")), identity);
    // The total stays at 60 frames, but the eighth now holds 16 instead of 24: one frame's pads
    // are enough to make another run.
    EXPECT_NE(Identity(edited("24*8 16*52 #", "24*7 16*53 #")), identity);
}

// The parameter names the kind of database, and the tests of this suite run once for each. A skip
// in SetUp keeps the test's body from running, so the bodies may dereference database_ without
// asking whether it is null.
class FairPlayStore : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override {
        database_ = ScratchDatabase(GetParam());
        if (database_ == nullptr) {
            GTEST_SKIP() << "no scratch PostgreSQL (ZEKU_TEST_POSTGRES)";
        }
    }

    // A player and a verified run as the first board stored them.
    int64_t OldPlayer(const std::string &name) {
        // RETURNING gives the new id as text in the first column of the first row. The key's hash
        // is built from the name, which lets a test claim a name later as its old owner by passing
        // "hash of " and that name.
        return std::stoll(
            *database_->Run("INSERT INTO players (name, key_hash, created_at) VALUES "
                            "(?, ?, 0) RETURNING id",
                            {SqlParam::Text(name), SqlParam::Text("hash of " + name)})[0][0]);
    }
    // The digest is made from the replay's text, so runs meant to be separate rows need texts that
    // differ, if only by a line's end. Seed, outcome and frames are the same whatever the replay
    // holds; the caller picks the score.
    int64_t OldVerifiedRun(int64_t player, const std::string &replay, int32_t score) {
        const int64_t id = std::stoll(
            *database_->Run("INSERT INTO runs (player_id, digest, replay, seed, status, score, "
                            "outcome, frames, submitted_at) VALUES (?, ?, ?, 1, 'verified', ?, "
                            "'clear', 2888, 0) RETURNING id",
                            {SqlParam::Integer(player), SqlParam::Text("digest " + replay),
                             SqlParam::Blob(replay), SqlParam::Integer(score)})[0][0]);
        // A player has one best run, replaced only by a higher score, so a tie leaves the earlier
        // one. A copy scoring 128 after an own run of 20 therefore takes the player's place, and a
        // migration that refuses the copy has to give it back.
        database_->Run(
            "INSERT INTO best_runs (player_id, run_id, score) VALUES (?, ?, ?) "
            "ON CONFLICT (player_id) DO UPDATE SET run_id = excluded.run_id, "
            "score = excluded.score WHERE excluded.score > best_runs.score",
            {SqlParam::Integer(player), SqlParam::Integer(id), SqlParam::Integer(score)});
        return id;
    }

    std::unique_ptr<Database> database_;
};

// The rows go in while the schema is at version 1, through plain SQL, and the second migration
// carries them the rest of the way. Rows written after it would not pass through the steps tested
// here.
TEST_P(FairPlayStore, TheMigrationRefusesTheLaterCopyAndKeepsAlikeNamesApart) {
    MigrateSchema(*database_, 1);
    const std::string run = ReadFile(ZEKU_SOURCE_DIR "/tests/replays/sim_clear_seed1.replay");
    std::string redated = run;
    // The nine characters are the length of "date 2026"; only the year changes, so the replay has
    // other bytes but the same identity.
    redated.replace(redated.find("date 2026"), 9, "date 2027");
    const std::string other = ReadFile(ZEKU_SOURCE_DIR "/tests/replays/sim_idle_seed1.replay");
    const int64_t ace = OldPlayer("Ace Pilot");
    const int64_t copier = OldPlayer("ace  pilot");
    const int64_t original = OldVerifiedRun(ace, run, 128);
    // The added line end makes this text differ from the copier's, which is the redated replay as
    // it stands. Both have the original's identity, so what sets them apart is whose they are.
    const int64_t ownRedate = OldVerifiedRun(ace, redated + "\n", 128);
    const int64_t copiersOwn = OldVerifiedRun(copier, other, 20);
    const int64_t copy = OldVerifiedRun(copier, redated, 128);

    MigrateSchema(*database_);
    BoardStore store(*database_);
    const auto copied = store.runs.Run(copy);
    EXPECT_EQ(copied->status, "refused");
    EXPECT_EQ(copied->error, "a copy of run " + std::to_string(original));
    EXPECT_EQ(store.runs.Run(original)->status, "verified");
    EXPECT_EQ(store.runs.Run(ownRedate)->status, "verified")
        << "a player's own run twice is theirs";
    const auto board = store.tables.BoardPage(10, 0);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].id, original);
    EXPECT_EQ(board[1].id, copiersOwn) << "the copier's best is their own run again";

    // Both names fold to "ace pilot", and the first player has that form. The second is known by
    // the hash of their key, so the exact name they already had is still theirs.
    EXPECT_EQ(store.players.ClaimName("ace  pilot", "hash of ace  pilot"),
              PlayerStore::NameClaim::AlreadyYours)
        << "the later of two alike names keeps working";
    EXPECT_EQ(store.players.ClaimName("Someone Else", "hash of ace  pilot"),
              PlayerStore::NameClaim::Taken)
        << "and can claim no other";
    // The holder comes back as the name was stored, "Ace Pilot", not as it was asked for in
    // capitals.
    std::string holder;
    EXPECT_EQ(store.players.ClaimName("ACE PILOT", "a new key", "", 0, nullptr, &holder),
              PlayerStore::NameClaim::Taken);
    EXPECT_EQ(holder, "Ace Pilot");

    // The bytes and the digest are new, so the identity alone can show this to be a copy. The
    // answer names the original, not the copier's own refused run of the same identity.
    const auto again =
        store.runs.SubmitRun(copier, run + " ", "digest again", Identity(run), 1, 100);
    EXPECT_EQ(again.kind, RunStore::Submission::Kind::Copy);
    EXPECT_EQ(again.id, original);
}

TEST_P(FairPlayStore, AnOlderBoardsRunsKeepTheirIdsAndADeletedOnesIsNotGivenAgain) {
    MigrateSchema(*database_, 5);
    const int64_t ace = OldPlayer("Ace");
    const int64_t first = OldVerifiedRun(ace, "one", 10);
    const int64_t last = OldVerifiedRun(ace, "two", 20);
    MigrateSchema(*database_);
    BoardStore store(*database_);
    EXPECT_EQ(store.runs.Run(first)->score, 10);
    EXPECT_EQ(store.tables.BoardPage(10, 0).at(0).id, last);
    // The best run's row goes first, so that none is left naming a deleted run. The run deleted
    // has the highest id, the case that matters: SQLite gives a plain integer key the highest id
    // left plus one, which would be this one again.
    database_->Run("DELETE FROM best_runs", {});
    database_->Run("DELETE FROM runs WHERE id = ?", {SqlParam::Integer(last)});
    const auto next = store.runs.SubmitRun(ace, "three", "digest three", "identity three", 1, 100);
    EXPECT_EQ(next.kind, RunStore::Submission::Kind::Added);
    EXPECT_GT(next.id, last);
    EXPECT_EQ(store.queue.LeaseRun("v", 30)->id, next.id) << "the queue's index came along";
}

// zeku-sim's recording of `pads` from seed 1.
std::string Recorded(const std::string &pads, int frames) {
    // Apart from those of the tests running beside it, each a process.
    const std::string folder = ::testing::TempDir() + "/" + std::to_string(getpid());
    // The process id is a prefix of the file names, not a folder. A second recording in the same
    // test overwrites both files, which does no harm because the text has been read and returned
    // by then.
    const std::string input = folder + "-pads.txt", output = folder + "-recorded.replay";
    // The stream is a temporary, closed at the end of this statement, so the pads are on disk
    // before the simulator opens them.
    std::ofstream(input) << pads << '\n';
    const std::string command = std::string(ZEKU_SIM) + " --seed 1 --input " + input +
                                " --frames " + std::to_string(frames) + " --record " + output +
                                " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(output);
}

// Identities cannot find these copies, since the pads themselves differ; the migration has to play
// the stored replays and compare what happened. The scores stored are made up to set the order of
// the board: 128, 30 and, once the copier's 128 and 40 are refused, 9.
TEST_P(FairPlayStore, TheMigrationPlaysTheRunsStoredAndRefusesTheirCopies) {
    MigrateSchema(*database_, 5);
    const std::string run = ReadFile(ZEKU_SOURCE_DIR "/tests/replays/sim_clear_seed1.replay");
    const auto edited = [&](const std::string &to) {
        std::string copy = run;
        copy.replace(copy.find("24*8 16*52 #"), 12, to);
        return copy;
    };
    const int64_t ace = OldPlayer("Ace Pilot");
    const int64_t gil = OldPlayer("Gil");
    const int64_t copier = OldPlayer("Copier");
    const int64_t original = OldVerifiedRun(ace, run, 128);
    // A quit run that hardly moved, and the same run played on.
    const int64_t quit = OldVerifiedRun(gil, Recorded("2*10 16*890", 900), 30);
    const int64_t ownCopy = OldVerifiedRun(ace, edited("24*8 22*52 #"), 128);
    // 56 is 24 with the bit of 32 added. The pads differ from the original's, yet the run is
    // expected to play the same and be refused.
    const int64_t unreadBit = OldVerifiedRun(copier, edited("56*8 16*52 #"), 128);
    // The first 10 + 890 frames are the whole of the quit run, and 300 more follow, so the shorter
    // run lies complete inside this one.
    const int64_t goneOn = OldVerifiedRun(copier, Recorded("2*10 16*890 20*300", 1200), 40);
    const int64_t parted = OldVerifiedRun(copier, Recorded("24*8 16*52 16*36 18*5 20*200", 900), 9);

    MigrateSchema(*database_);
    BoardStore store(*database_);
    for (const auto &[copy, holder] :
         std::vector<std::pair<int64_t, int64_t>>{{unreadBit, original}, {goneOn, quit}}) {
        const auto refused = store.runs.Run(copy);
        EXPECT_EQ(refused->status, "refused") << copy;
        EXPECT_EQ(refused->error, "a copy of run " + std::to_string(holder));
        EXPECT_EQ(CopiedRun(*database_, copy), holder);
    }
    for (const int64_t kept : {original, quit, ownCopy, parted}) {
        EXPECT_EQ(store.runs.Run(kept)->status, "verified") << kept;
    }
    const auto board = store.tables.BoardPage(10, 0);
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[2].id, parted) << "the copier's best is their own run";
}

// Every run of a seed that waits at its start passes through a short run in
// which the craft never moved: none of them is its copy. A board that kept
// such runs' checkpoints plays its short runs again.
TEST_P(FairPlayStore, NoRunGoesOnFromAShortRunThatNeverMoved) {
    MigrateSchema(*database_, 5);
    const int64_t waited = OldVerifiedRun(OldPlayer("Gil"), Recorded("16*300", 300), 10);
    const int64_t moved = OldVerifiedRun(OldPlayer("Ann"), Recorded("2*10 16*890", 900), 30);
    MigrateSchema(*database_, 10);
    // As the board before kept it.
    database_->Run("UPDATE runs SET check_frame = 256, check_digest = 0 WHERE id = ?",
                   {SqlParam::Integer(waited)});
    MigrateSchema(*database_);

    BoardStore store(*database_);
    // Takes one run all the way: submitted, leased, judged and finished. As it is finished before
    // the next is submitted, the lease is sure to be of this run. It returns what the store wrote,
    // which can be a refusal where the judge alone found the run verified.
    const auto verdict = [&](const char *name, const std::string &replay) {
        store.runs.SubmitRun(OldPlayer(name), replay, std::string("digest of ") + name,
                             Identity(replay), 1, 100);
        const LeasedRun run = store.queue.LeaseRun("verifier", 60).value();
        RunResult written;
        EXPECT_TRUE(store.queue.FinishRun(run, JudgeReplay(replay), &written)) << name;
        return written;
    };
    // Its first 300 frames are exactly those of the waiting run, which would make it a copy if a
    // run without movement counted.
    const RunResult honest = verdict("Carol", Recorded("16*300 20*400", 700));
    EXPECT_TRUE(honest.verified) << honest.error;
    // The other side of the rule: a short run that did move is still found inside a longer one, so
    // the check above does not pass merely because nothing is compared.
    EXPECT_EQ(verdict("Copier", Recorded("2*10 16*890 20*300", 1200)).copyOf, moved);
}

// What verifiers found the runs did, written as they come: a copy verified
// before the run it copies is refused once that one is; a run that goes on
// from a shorter one is its copy; a player's own runs are theirs.
TEST_P(FairPlayStore, VerdictsRefuseCopiesOfPlayWhicheverIsVerifiedFirst) {
    MigrateSchema(*database_);
    BoardStore store(*database_);
    // Leases the run as soon as it is sent. Those sent before are held under leases of their own,
    // so the one handed out is this one, and the test can then finish them in any order.
    const auto sent = [&](int64_t player, const std::string &name) {
        const auto submission = store.runs.SubmitRun(player, "replay " + name, "digest " + name,
                                                     "identity " + name, 1, 100);
        EXPECT_EQ(submission.kind, RunStore::Submission::Kind::Added) << name;
        return store.queue.LeaseRun("verifier", 60).value();
    };
    // Score, outcome and frames are the same for all, which leaves the play as the one thing that
    // can tell a copy.
    const auto verified = [](const PlayIdentity &play) {
        RunResult result;
        result.verified = true;
        result.score = 50;
        result.outcome = "quit";
        result.frames = 900;
        result.play = play;
        return result;
    };
    PlayIdentity opening{700, 0x1234567890abcdefu, false, {}};
    PlayIdentity shortRun{300, 0xfedcba0987654321u, true, std::vector<uint64_t>(300, 7), 20};
    shortRun.path.back() = shortRun.digest;
    // Each digest follows from the one before: a run that goes on from
    // another passes through all of its digests.
    PlayIdentity goneOn{700, 0x1111u, false, std::vector<uint64_t>(700, 8)};
    // The first 300 digests are the short run's and the other 400 stay at 8, so the digest at the
    // 300th frame is the one the short run ended with.
    std::copy(shortRun.path.begin(), shortRun.path.end(), goneOn.path.begin());

    const int64_t ace = OldPlayer("Ace"), bob = OldPlayer("Bob"), gil = OldPlayer("Gil");
    const LeasedRun original = sent(ace, "original");
    const LeasedRun copy = sent(bob, "copy");
    const LeasedRun quit = sent(gil, "quit");
    const LeasedRun ownAgain = sent(ace, "own again");
    const LeasedRun playedOn = sent(bob, "played on");
    RunResult written;
    ASSERT_TRUE(store.queue.FinishRun(copy, verified(opening), &written));
    EXPECT_TRUE(written.verified) << "the run it copies is not verified yet";
    // The verdict that comes back is about the run being finished. The copy, verified a moment
    // ago, is changed behind it, so its new state has to be read from the store. The run sent
    // first counts as the original, not the one verified first.
    ASSERT_TRUE(store.queue.FinishRun(original, verified(opening), &written));
    EXPECT_TRUE(written.verified);
    EXPECT_EQ(store.runs.Run(copy.id)->status, "refused");
    EXPECT_EQ(store.runs.Run(copy.id)->error, CopyRefusal(original.id));
    EXPECT_EQ(CopiedRun(*database_, copy.id), original.id);
    ASSERT_TRUE(store.queue.FinishRun(ownAgain, verified(opening), &written));
    EXPECT_TRUE(written.verified) << "a player's own run again";

    ASSERT_TRUE(store.queue.FinishRun(quit, verified(shortRun), &written));
    bool more = false;
    const auto next =
        store.queue.FinishAndLeaseNext(playedOn, verified(goneOn), more, "next", 60, &written);
    EXPECT_TRUE(more);
    EXPECT_FALSE(next);
    EXPECT_FALSE(written.verified);
    EXPECT_EQ(written.copyOf, quit.id);
    EXPECT_EQ(store.runs.Run(playedOn.id)->error, CopyRefusal(quit.id));

    const auto board = store.tables.BoardPage(10, 0);
    ASSERT_EQ(board.size(), 2u) << "Bob has no run on the board";
    EXPECT_EQ(board[0].id, original.id);
    EXPECT_EQ(board[1].id, quit.id);
}

// A run that goes on from a short one is found through the short run's
// checkpoint, wherever its end falls, and only when its end is on the path
// too; the short runs of other cases stored beside are no copies of it.
TEST_P(FairPlayStore, ARunGoingOnFromAShortOneIsFoundWhereverItEnds) {
    MigrateSchema(*database_);
    BoardStore store(*database_);
    // A run is a copy when the frames shared reach the short run's end. With an end at 300 and 256
    // shared, both agree up to the checkpoint and differ at the end; with 40 and 39, the last
    // digest alone differs.
    const struct {
        const char *name;
        int32_t shortEnd, sharedFrames;
        bool copy;
    } cases[] = {
        {"ends off a checkpoint", 300, 300, true},
        {"ends on a checkpoint", 256, 256, true},
        {"ends between two early checkpoints", 40, 40, true},
        {"ends at its first frame", 1, 1, true},
        {"parts between the checkpoint and the end", 300, 256, false},
        {"parts at the end", 40, 39, false},
    };
    int64_t players = 0;
    // Digests of one case lie between base and base + 10699, and the next case starts 100000
    // higher, so the short runs left in the store by earlier cases cannot match by chance.
    uint64_t base = 1;
    for (const auto &c : cases) {
        const auto sent = [&](const std::string &what) {
            // A new player for each run, since a player's own run would be let through even where
            // it is a copy.
            const int64_t player = OldPlayer("P" + std::to_string(++players));
            const std::string name = std::string(c.name) + " " + what;
            store.runs.SubmitRun(player, "replay " + name, "digest " + name, "identity " + name, 1,
                                 100);
            return store.queue.LeaseRun("verifier", 60).value();
        };
        const auto verified = [](const PlayIdentity &play) {
            RunResult result;
            result.verified = true;
            result.outcome = "quit";
            result.frames = play.frame;
            result.play = play;
            return result;
        };
        PlayIdentity shortRun{c.shortEnd, 0, true, {}, 1};
        PlayIdentity longer{700, base + 5000, false, {}};
        for (int32_t frame = 0; frame < 700; ++frame) {
            if (frame < c.shortEnd) {
                shortRun.path.push_back(base + static_cast<uint64_t>(frame));
            }
            // In the fifth case base is 400001: the short run ends with digest 400300 at index
            // 299, while the longer one, past its 256 shared frames, has 410300 there, so it is no
            // copy.
            longer.path.push_back(base + static_cast<uint64_t>(frame) +
                                  (frame < c.sharedFrames ? 0 : 10000));
        }
        shortRun.digest = shortRun.path.back();
        base += 100000;

        const LeasedRun first = sent("short"), second = sent("longer");
        RunResult written;
        ASSERT_TRUE(store.queue.FinishRun(first, verified(shortRun), &written)) << c.name;
        ASSERT_TRUE(written.verified) << c.name;
        ASSERT_TRUE(store.queue.FinishRun(second, verified(longer), &written)) << c.name;
        EXPECT_EQ(written.verified, !c.copy) << c.name;
        EXPECT_EQ(written.copyOf, c.copy ? std::optional<int64_t>(first.id) : std::nullopt)
            << c.name;
    }
}

// At version 4 the turns and leases are still columns of runs, so the waiting runs are written
// there and the migration has to carry them into the queue's own table.
TEST_P(FairPlayStore, RunsWaitingWhenTheQueueMovesKeepTheirTurnsAndLeases) {
    MigrateSchema(*database_, 4);
    const int64_t player = OldPlayer("Ace Pilot");
    const auto waiting = [&](int turn, const char *token, int64_t leaseUntil) {
        return std::stoll(*database_->Run(
            "INSERT INTO runs (player_id, digest, identity, replay, seed, submitted_at, turn, "
            "lease_token, lease_until, attempts) VALUES (?, ?, ?, 'bytes', 1, 0, ?, ?, ?, 1) "
            "RETURNING id",
            {SqlParam::Integer(player), SqlParam::Text("digest " + std::to_string(turn)),
             SqlParam::Text("identity " + std::to_string(turn)), SqlParam::Integer(turn),
             SqlParam::Text(token), SqlParam::Integer(leaseUntil)})[0][0]);
    };
    // A lease far in the future is still held when the test runs, so this run is passed over
    // although its turn is the earliest. The 64-bit type is needed, as an int cannot be shifted by
    // 40.
    const int64_t held = waiting(0, "a verifier's", int64_t{1} << 40);
    // Stored before the run of turn 1, so the order of ids is the reverse of the order of turns,
    // and leasing by id would hand out the wrong one.
    const int64_t later = waiting(2, "a lease run out", 0);
    const int64_t first = waiting(1, "a lease run out", 0);

    MigrateSchema(*database_);
    BoardStore store(*database_);
    const auto leased = store.queue.LeaseRun("next", 60);
    ASSERT_TRUE(leased);
    EXPECT_EQ(leased->id, first) << "the earliest turn not held";
    // One attempt came along from the old columns, and leasing the run again counts the second.
    EXPECT_EQ(leased->attempts, 2);
    RunResult result;
    result.verified = true;
    result.score = 128;
    EXPECT_TRUE(store.queue.FinishRun(*leased, result));
    EXPECT_EQ(store.runs.Run(first)->status, "verified");
    EXPECT_FALSE(store.queue.FinishRun({held, "bytes", "a lease run out", 1}, result))
        << "a verdict is written only under the run's lease";
    // The same run and verdict as in the refused call, with the token it was leased under: the
    // lease taken before the move is still good after it.
    EXPECT_TRUE(store.queue.FinishRun({held, "bytes", "a verifier's", 1}, result));
    EXPECT_EQ(store.queue.LeaseRun("next", 60)->id, later);
    // Two runs are finished and the third has just been leased, so nothing is left to hand out.
    EXPECT_FALSE(store.queue.LeaseRun("next", 60));
}

// The parameter doubles as the end of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, FairPlayStore, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return std::string(param.param);
                         });

} // namespace
