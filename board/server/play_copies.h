// A run counts once, for whoever played it first: a verified run whose play
// (its PlayIdentity) repeats another player's earlier run is a copy of it,
// refused and never ranked, however its pads were written. A player's own
// runs are never each other's copies.
//
// What is compared: the play digest after the frame at which the craft has
// moved for ten seconds (or the run's last frame, when it moved less), kept
// with each verified run and indexed. So a run that repeats another's first
// ten moving seconds is a copy, and so is one that goes on from the end of a
// stored run that moved less (its digest is compared with the new run's at
// the frame the stored one ended). Such a stored run is found through its
// checkpoint (PlayCheckFrame): the new run's path is probed at the few frames
// a checkpoint can be at, and only the runs met there are compared at their
// end, so a verdict costs the same however many short runs the seed has.
// A short run in which the craft never moved has no checkpoint: every run of
// the seed that waits as long at its start passes through it, and none of
// them is its copy.
// Not caught: a run that moved less than ten
// seconds and is only the beginning of a stored one; and the reverse of the
// second case, when the run that goes on is verified before the one it went
// on from (a later run with the same ten seconds is refused as it should).
#pragma once

#include "board_store.h"
#include "database.h"
#include "play_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a run that moved less than ten seconds and ended after frame
// `lastFrame` keeps its checkpoint: the last multiple of 64 up to its end, or
// its end under 64. Its digest there is on the path of any run going on from
// it, since each digest follows from the one before.
int32_t PlayCheckFrame(int32_t lastFrame);

// The checkpoint's frame and digest as a verdict writes them, both NULL for
// a play that is not whole.
std::vector<SqlParam> PlayCheckParams(const PlayIdentity *play);

// The FROM and WHERE of the earlier runs of other players from the seed that
// moved less than ten seconds, ended before the identity of run `runId` and
// whose checkpoint is on its path (`r`): those it may go on from, once their
// end is on it too. Its parameters WholeRunsOnPathParams.
std::string WholeRunsOnPath(SqlDialect dialect);
std::vector<SqlParam> WholeRunsOnPathParams(SqlDialect dialect, int64_t runId,
                                            const PlayIdentity &play);

// The refusal of a copy of run `holder`, as the 409 gives it.
std::string CopyRefusal(int64_t holder);

// What the runs stored hold of a play: the run of another player stored
// before the run whose play it is, and whether runs of other players stored
// after it hold the same ten seconds (they were verified first).
struct PlayHolders {
    std::optional<int64_t> earlier;
    bool later = false;
};

// For run `runId` and its play `play`, the runs of other players with the
// same ten seconds (or the same whole play): within SQLite's verdict's write
// transaction, whose writers take turns at one lock, so that two copies
// verified at once do not both miss the other.
PlayHolders FindSameOpening(Database &database, int64_t runId, const PlayIdentity &play);

// The earliest run of another player, stored before run `runId`, that moved
// less than ten seconds and that `play` goes on from. SQLite's verdict reads
// it before its write transaction, so that the one lock all writers wait for
// is not held over the probes: a short run verified at the same moment is
// then missed, as it is when it is verified after the run going on from it.
std::optional<int64_t> FindRunGoneOnFrom(Database &database, int64_t runId,
                                         const PlayIdentity &play);

// `holders` with the run gone on from, the earlier of the two.
PlayHolders WithRunGoneOnFrom(PlayHolders holders, std::optional<int64_t> goneOnFrom);

// Both, as a migration alone on the database looks for them (PostgreSQL's
// verdicts look in their own statement, after PlayLock).
PlayHolders FindPlayHolders(Database &database, int64_t runId, const PlayIdentity &play);

// On PostgreSQL, the lock of the play's digest that the verdicts of runs of
// that play take in turn, held to the commit, so that two copies verified at
// once do not both miss the other's ten seconds; runs of other plays never
// wait for it. A statement of its own, before the verdict: a statement sees
// what was committed when it began.
SqlStatement PlayLock(const PlayIdentity &play);

// Within the transaction that verified run `runId` with `play`: the later
// runs FindPlayHolders found, refused as its copies and taken off the board.
void RefuseLaterCopies(Database &database, int64_t runId, const PlayIdentity &play);

// The run that the refused run `runId` is a copy of, when it is one.
std::optional<int64_t> CopiedRun(Database &database, int64_t runId);

// A 64-bit digest as the BIGINT column keeps it, and back.
SqlParam DigestParam(uint64_t digest);
uint64_t DigestOf(const std::optional<std::string> &column);
