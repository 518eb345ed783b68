/*
 * Replays stored verified runs in id order and records what each one did, either as an identity
 * and checkpoint on its row or as a refusal naming the run it copies. Both entry points hand a
 * SELECT and a callback to one loop, which loads a replay, judges it and passes the play on. The
 * writes for one run are seen by the lookups for the next, so the order of the SELECT decides
 * which of two copies stays.
 */
#include "play_migration.h"

#include "headless_run.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "play_copies.h"
#include "run_verdict.h"
#include "store_rows.h"

#include <cstdio>
#include <functional>

namespace {

// The game without a window, as a verifier process has it; once a process.
bool StartVerifyingGame() {
    // A static local runs its initializer once, even with several threads calling, and keeps the
    // result: a failed start is remembered and not tried again. The picture folders are set before
    // the game starts.
    static const bool started = [] {
        kit::SetPictureFolders(PictureFolders());
        return StartHeadlessGame(false, false);
    }();
    return started;
}

// Writes the five play columns together, so a checkpoint kept earlier is overwritten, with NULLs
// when PlayCheckParams gives none. A whole run that moved and ended at frame 200 gets check_frame
// 192, since 200 - 200 % 64 = 192.
void KeepPlay(Database &database, int64_t id, const PlayIdentity &play) {
    const std::vector<SqlParam> check = PlayCheckParams(&play);
    database.Run("UPDATE runs SET play_frame = ?, play_digest = ?, play_whole = ?, "
                 "check_frame = ?, check_digest = ? WHERE id = ?",
                 {SqlParam::Integer(play.frame), DigestParam(play.digest),
                  SqlParam::Integer(play.whole ? 1 : 0), check[0], check[1],
                  SqlParam::Integer(id)});
}

// Writes no play columns, so the refused run gains no digest here that a later run could be
// matched with.
void RefuseAsCopy(Database &database, int64_t id, int64_t player, int64_t holder) {
    const std::string reason = "a copy of run " + std::to_string(holder);
    database.Run("UPDATE runs SET status = 'refused', error = ?, error_frame = NULL, "
                 "copy_of = ? WHERE id = ?",
                 {SqlParam::Text(reason), SqlParam::Integer(holder), SqlParam::Integer(id)});
    // After the UPDATE, so that the recount already finds the run refused.
    RecountBestRun(database, player);
    std::fprintf(stderr, "zeku-board: run %lld is refused: %s\n", static_cast<long long>(id),
                 reason.c_str());
}

// Plays again each run `select` lists (its id first), one replay in memory
// at a time however many are stored, and hands `played` the run's row and
// what it did; `what` names them on standard error.
void PlayRunsStored(Database &database, const char *select, const char *what,
                    const std::function<void(const SqlRow &, const PlayIdentity &)> &played) {
    const auto runs = database.Run(select, {});
    // With nothing to play the game is not started, so a board without such runs does not depend
    // on its starting.
    if (runs.empty()) {
        return;
    }
    if (!StartVerifyingGame()) {
        throw DatabaseError("the game did not start to play the runs stored");
    }
    std::fprintf(stderr, "zeku-board: playing the %zu %s stored again\n", runs.size(), what);
    for (const SqlRow &run : runs) {
        const int64_t id = Integer(run[0]);
        const auto replay =
            database.Run("SELECT replay FROM runs WHERE id = ?", {SqlParam::Integer(id)});
        const RunResult result = JudgeReplay(replay[0][0].value_or(""));
        // A replay that yields no play costs only its own run: the callback is not called, the row
        // stays unchanged and the loop goes on.
        if (!result.play) {
            std::fprintf(stderr, "zeku-board: run %lld no longer verifies (%s); left as it was\n",
                         static_cast<long long>(id), result.error.c_str());
            continue;
        }
        played(run, *result.play);
    }
}

} // namespace

// With runs 3 and 8 of two players holding the same play, 3 is played first, finds no holder and
// keeps its play; 8 then finds 3 and is refused. The same two runs by one player would both be
// kept, as the lookup passes over a player's own.
void FillPlayIdentities(Database &database) {
    PlayRunsStored(database, "SELECT id, player_id FROM runs WHERE status = 'verified' ORDER BY id",
                   "verified runs", [&](const SqlRow &run, const PlayIdentity &play) {
                       const int64_t id = Integer(run[0]);
                       // The runs are played in the order stored: none later
                       // holds a play yet.
                       if (const auto holder = FindPlayHolders(database, id, play).earlier) {
                           RefuseAsCopy(database, id, Integer(run[1]), *holder);
                       } else {
                           KeepPlay(database, id, play);
                       }
                   });
}

// Looks for no copies: the status of these runs stays as it is, and the play columns alone are
// written again.
void RedoShortRunCheckpoints(Database &database) {
    PlayRunsStored(database,
                   "SELECT id FROM runs WHERE status = 'verified' AND play_whole = 1 ORDER BY id",
                   "short runs", [&](const SqlRow &run, const PlayIdentity &play) {
                       KeepPlay(database, Integer(run[0]), play);
                   });
}
