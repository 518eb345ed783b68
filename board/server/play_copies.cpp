#include "play_copies.h"

#include "store_rows.h"

#include <algorithm>

namespace {

// The first run of another player with this run's identity, and this run;
// its parameters the run and the digest.
const char *const SameOpening =
    "SELECT r.id, me.id FROM runs r JOIN runs me ON me.id = ? WHERE r.play_digest = ? "
    "AND r.player_id <> me.player_id ORDER BY r.id LIMIT 1";

// Earlier runs of other players from the seed that moved less than ten
// seconds and ended before this run's identity: those it may go on from. Its
// parameters the run and the frame.
const char *const WholeRunsBefore =
    "SELECT r.id, r.play_frame, r.play_digest FROM runs r JOIN runs me ON me.id = ? "
    "WHERE r.seed = me.seed AND r.play_whole = 1 AND r.play_frame < ? "
    "AND r.player_id <> me.player_id AND r.id < me.id ORDER BY r.id";

} // namespace

SqlStatement PlayLock(const PlayIdentity &play) {
    // Locks of two keys are apart from those of one (the names', the
    // migration's).
    return {"SELECT pg_advisory_xact_lock(?::integer, ?::integer)",
            {SqlParam::Integer(static_cast<int32_t>(play.digest >> 32)),
             SqlParam::Integer(static_cast<int32_t>(play.digest))}};
}

std::string CopyRefusal(int64_t holder) {
    return "this run is already on the board as run " + std::to_string(holder);
}

SqlParam DigestParam(uint64_t digest) {
    return SqlParam::Integer(static_cast<int64_t>(digest));
}

uint64_t DigestOf(const std::optional<std::string> &column) {
    return static_cast<uint64_t>(Integer(column));
}

PlayHolders FindPlayHolders(Database &database, int64_t runId, const PlayIdentity &play) {
    const auto results = database.RunEach(
        {{SameOpening, {SqlParam::Integer(runId), DigestParam(play.digest)}},
         {WholeRunsBefore, {SqlParam::Integer(runId), SqlParam::Integer(play.frame)}}});
    PlayHolders holders;
    const auto &opening = results[0];
    if (!opening.empty()) {
        const int64_t first = Integer(opening[0][0]);
        if (first < Integer(opening[0][1])) {
            holders.earlier = first;
        } else {
            holders.later = true;
        }
    }
    for (const SqlRow &whole : results.back()) {
        const int64_t frame = Integer(whole[1]);
        if (frame >= 1 && DigestOf(whole[2]) == play.path[static_cast<size_t>(frame - 1)]) {
            const int64_t id = Integer(whole[0]);
            holders.earlier = holders.earlier ? std::min(*holders.earlier, id) : id;
            break;
        }
    }
    return holders;
}

void RefuseLaterCopies(Database &database, int64_t runId, const PlayIdentity &play) {
    const auto copies = database.Run(
        "UPDATE runs SET status = 'refused', error = ?, error_frame = NULL, copy_of = ?, "
        "play_digest = NULL, play_whole = 0 WHERE id IN (SELECT r.id FROM runs r JOIN runs me "
        "ON me.id = ? WHERE r.play_digest = ? AND r.player_id <> me.player_id AND r.id > me.id) "
        "RETURNING player_id",
        {SqlParam::Text(CopyRefusal(runId)), SqlParam::Integer(runId), SqlParam::Integer(runId),
         DigestParam(play.digest)});
    for (const SqlRow &copy : copies) {
        RecountBestRun(database, Integer(copy[0]), "hidden IS NULL");
        RecountFastestClear(database, Integer(copy[0]));
    }
}

std::optional<int64_t> CopiedRun(Database &database, int64_t runId) {
    const auto rows =
        database.Run("SELECT copy_of FROM runs WHERE id = ?", {SqlParam::Integer(runId)});
    return rows.empty() ? std::nullopt : OptionalInteger(rows[0][0]);
}
