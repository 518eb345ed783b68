/*
 * Turns text columns into StoredRun values and rebuilds a player's rows in best_runs and
 * best_clears. RunColumns and ReadRun are tied by position, so a column added to one has to be
 * added to the other at the same index. The two recounts delete the player's row and then select
 * its replacement from runs.
 */
#include "store_rows.h"

// Text that is not a number makes std::stoll throw rather than give 0.
int64_t Integer(const std::optional<std::string> &value) {
    return value ? std::stoll(*value) : 0;
}

std::optional<int64_t> OptionalInteger(const std::optional<std::string> &value) {
    if (!value) {
        return std::nullopt;
    }
    return std::stoll(*value);
}

const char *const RunColumns =
    "r.id, p.name, r.seed, r.live, r.status, r.score, r.frames, r.error_frame, r.outcome, "
    "r.error, r.submitted_at, r.daily, r.hidden";

// Needs the aliases r and p in the query around it; x is its own.
const char *const ShownRun = "r.hidden IS NULL AND NOT EXISTS (SELECT 1 FROM restricted_names x "
                             "WHERE x.folded_name = p.folded_name)";

StoredRun ReadRun(const SqlRow &row) {
    StoredRun run;
    run.id = Integer(row[0]);
    run.name = row[1].value_or("");
    run.seed = static_cast<uint32_t>(Integer(row[2]));
    run.live = Integer(row[3]) != 0;
    run.status = row[4].value_or("");
    run.score = OptionalInteger(row[5]);
    run.frames = OptionalInteger(row[6]);
    run.errorFrame = OptionalInteger(row[7]);
    run.outcome = row[8];
    run.error = row[9];
    run.submittedAt = Integer(row[10]);
    run.daily = row[11];
    run.hidden = row[12];
    return run;
}

// The condition is joined into the SQL as text and only the player's id is bound, so it can hold
// no placeholder of its own. With scores 900 (id 7) and 900 (id 4), run 4 is kept; with no
// matching run the player has no row.
void RecountBestRun(Database &database, int64_t playerId, const std::string &condition) {
    database.Run("DELETE FROM best_runs WHERE player_id = ?", {SqlParam::Integer(playerId)});
    database.Run("INSERT INTO best_runs (player_id, run_id, score) SELECT player_id, id, score "
                 "FROM runs WHERE player_id = ? AND status = 'verified' " +
                     (condition.empty() ? "" : "AND " + condition + " ") +
                     "ORDER BY score DESC, id LIMIT 1",
                 {SqlParam::Integer(playerId)});
}

// Hidden runs are left out here by the statement itself, whereas RecountBestRun leaves them out
// only if its condition says so.
void RecountFastestClear(Database &database, int64_t playerId) {
    database.Run("DELETE FROM best_clears WHERE player_id = ?", {SqlParam::Integer(playerId)});
    database.Run("INSERT INTO best_clears (player_id, run_id, frames) SELECT player_id, id, frames "
                 "FROM runs WHERE player_id = ? AND status = 'verified' AND outcome = 'clear' "
                 "AND hidden IS NULL ORDER BY frames, id LIMIT 1",
                 {SqlParam::Integer(playerId)});
}

std::vector<StoredRun> ReadRuns(const std::vector<SqlRow> &rows) {
    std::vector<StoredRun> runs;
    runs.reserve(rows.size());
    for (const SqlRow &row : rows) {
        runs.push_back(ReadRun(row));
    }
    return runs;
}
