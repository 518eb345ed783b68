#include "play_copies.h"

#include "store_rows.h"

#include <algorithm>

namespace {

// The first run of another player with this run's identity, and this run;
// its parameters the run and the digest.
const char *const SameOpening =
    "SELECT r.id, me.id FROM runs r JOIN runs me ON me.id = ? WHERE r.play_digest = ? "
    "AND r.player_id <> me.player_id ORDER BY r.id LIMIT 1";

constexpr int32_t CheckEvery = 64;

// The frames, counted from 1, at which a whole run that ended before the
// play's identity can keep its checkpoint: every one under CheckEvery, then
// each multiple of it.
template <typename Probe> void EachProbe(const PlayIdentity &play, Probe probe) {
    const int32_t below = std::min(play.frame, static_cast<int32_t>(play.path.size()) + 1);
    for (int32_t frame = 1; frame < below; frame += frame < CheckEvery ? 1 : CheckEvery) {
        probe(frame, play.path[static_cast<size_t>(frame - 1)]);
    }
}

// SQLite's probes: a JSON array of [frame, digest].
SqlParam ProbesJson(const PlayIdentity &play) {
    std::string json = "[";
    EachProbe(play, [&](int32_t frame, uint64_t digest) {
        json += (json.size() > 1 ? ",[" : "[") + std::to_string(frame) + "," +
                std::to_string(static_cast<int64_t>(digest)) + "]";
    });
    return SqlParam::Text(json + "]");
}

// PostgreSQL's probes: an integer[] of frames and a bigint[] of digests.
std::vector<SqlParam> ProbeArrays(const PlayIdentity &play) {
    std::string frames = "{", digests = "{";
    EachProbe(play, [&](int32_t frame, uint64_t digest) {
        const char *comma = frames.size() > 1 ? "," : "";
        frames += comma + std::to_string(frame);
        digests += comma + std::to_string(static_cast<int64_t>(digest));
    });
    return {SqlParam::Text(frames + "}"), SqlParam::Text(digests + "}")};
}

} // namespace

int32_t PlayCheckFrame(int32_t lastFrame) {
    return lastFrame < CheckEvery ? lastFrame : lastFrame - lastFrame % CheckEvery;
}

std::vector<SqlParam> PlayCheckParams(const PlayIdentity *play) {
    // A run in which the craft never moved is where every run of its seed
    // begins that waits as long: none goes on from it.
    if (play == nullptr || !play->whole || play->movingFrames == 0 || play->frame < 1 ||
        static_cast<size_t>(play->frame) > play->path.size()) {
        return {SqlParam::Null(), SqlParam::Null()};
    }
    const int32_t frame = PlayCheckFrame(play->frame);
    return {SqlParam::Integer(frame), DigestParam(play->path[static_cast<size_t>(frame - 1)])};
}

std::string WholeRunsOnPath(SqlDialect dialect) {
    // Probe by probe, each an index lookup: a plan that read every short run
    // of the seed and compared it with the probes would grow with the board.
    // On PostgreSQL the lateral subquery, kept from being joined into the
    // rest by its OFFSET, says so; SQLite plans it that way itself.
    if (dialect == SqlDialect::Postgres) {
        return "FROM runs me CROSS JOIN unnest(?::integer[], ?::bigint[]) AS p(frame, digest) "
               "CROSS JOIN LATERAL (SELECT r.id, r.player_id, r.play_frame, r.play_digest "
               "FROM runs r WHERE r.seed = me.seed AND r.play_whole = 1 AND r.check_frame = "
               "p.frame AND r.check_digest = p.digest OFFSET 0) AS r WHERE me.id = ? AND "
               "r.play_frame < ? AND r.player_id <> me.player_id AND r.id < me.id";
    }
    return "FROM (SELECT value ->> 0 AS frame, value ->> 1 AS digest FROM json_each(?)) AS p "
           "JOIN runs me ON me.id = ? JOIN runs r ON r.seed = me.seed AND r.play_whole = 1 "
           "AND r.check_frame = p.frame AND r.check_digest = p.digest WHERE r.play_frame < ? "
           "AND r.player_id <> me.player_id AND r.id < me.id";
}

std::vector<SqlParam> WholeRunsOnPathParams(SqlDialect dialect, int64_t runId,
                                            const PlayIdentity &play) {
    std::vector<SqlParam> params =
        dialect == SqlDialect::Postgres ? ProbeArrays(play) : std::vector{ProbesJson(play)};
    params.push_back(SqlParam::Integer(runId));
    params.push_back(SqlParam::Integer(play.frame));
    return params;
}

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

PlayHolders FindSameOpening(Database &database, int64_t runId, const PlayIdentity &play) {
    const auto opening =
        database.Run(SameOpening, {SqlParam::Integer(runId), DigestParam(play.digest)});
    PlayHolders holders;
    if (!opening.empty()) {
        const int64_t first = Integer(opening[0][0]);
        if (first < Integer(opening[0][1])) {
            holders.earlier = first;
        } else {
            holders.later = true;
        }
    }
    return holders;
}

std::optional<int64_t> FindRunGoneOnFrom(Database &database, int64_t runId,
                                         const PlayIdentity &play) {
    const auto wholes = database.Run("SELECT r.id, r.play_frame, r.play_digest " +
                                         WholeRunsOnPath(database.Dialect()) + " ORDER BY r.id",
                                     WholeRunsOnPathParams(database.Dialect(), runId, play));
    for (const SqlRow &whole : wholes) {
        const int64_t frame = Integer(whole[1]);
        if (frame >= 1 && DigestOf(whole[2]) == play.path[static_cast<size_t>(frame - 1)]) {
            return Integer(whole[0]);
        }
    }
    return std::nullopt;
}

PlayHolders WithRunGoneOnFrom(PlayHolders holders, std::optional<int64_t> goneOnFrom) {
    if (goneOnFrom) {
        holders.earlier = holders.earlier ? std::min(*holders.earlier, *goneOnFrom) : *goneOnFrom;
    }
    return holders;
}

PlayHolders FindPlayHolders(Database &database, int64_t runId, const PlayIdentity &play) {
    return WithRunGoneOnFrom(FindSameOpening(database, runId, play),
                             FindRunGoneOnFrom(database, runId, play));
}

void RefuseLaterCopies(Database &database, int64_t runId, const PlayIdentity &play) {
    const auto copies = database.Run(
        "UPDATE runs SET status = 'refused', error = ?, error_frame = NULL, copy_of = ?, "
        "play_digest = NULL, play_whole = 0, check_frame = NULL, check_digest = NULL WHERE id IN "
        "(SELECT r.id FROM runs r JOIN runs me "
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
