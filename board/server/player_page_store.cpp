// A player's own page in TableStore: what they played and how their days
// went, their runs by cursor, and the tables of the fastest clears.
#include "table_store.h"

#include "daily_store.h"
#include "player_name.h"
#include "store_rows.h"

namespace {

// Takes the first row and ignores the rest, so a query that could give several must order them
// itself.
std::optional<StoredRun> FirstRun(const std::vector<SqlRow> &rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadRun(rows[0]);
}

// Ends in a space so that a JOIN or WHERE can be appended directly. What is appended relies on the
// aliases r for the run and p for its player.
const std::string RunsOfPlayers =
    std::string("SELECT ") + RunColumns + " FROM runs r JOIN players p ON p.id = r.player_id ";

// After the row of `frames` and `id`, in the order fewest frames first.
void AfterFrames(std::string &sql, std::vector<SqlParam> &params, const char *frames,
                 const char *id, std::optional<std::pair<int64_t, int64_t>> after) {
    // Without a cursor neither the SQL nor the parameters change, so the first page uses the same
    // statement less this condition.
    if (!after) {
        return;
    }
    // After the cursor (900, 12), run 15 with 900 frames passes, run 12 does not, and run 3 with
    // 901 frames does. The leading >= follows from the rest and drops no row; it gives the
    // database one plain lower bound on frames. The column names are pasted into the SQL, so they
    // must stay fixed strings and not come from a request.
    sql += std::string(" AND ") + frames + " >= ? AND (" + frames + " > ? OR " + id + " > ?)";
    params.insert(params.end(), {SqlParam::Integer(after->first), SqlParam::Integer(after->first),
                                 SqlParam::Integer(after->second)});
}

} // namespace

std::optional<PlayerPage> TableStore::PlayerPageOf(const std::string &name,
                                                   const std::string &since) {
    // The name as typed, else as it folds: a link written in another case
    // still finds its player.
    const auto held = db_.Run(
        "SELECT p.id, p.name, p.created_at, x.reason FROM players p LEFT JOIN restricted_names x "
        "ON x.folded_name = p.folded_name WHERE p.name = ? OR p.folded_name = ? "
        "ORDER BY CASE WHEN p.name = ? THEN 0 ELSE 1 END LIMIT 1",
        {SqlParam::Text(name), SqlParam::Text(FoldedPlayerName(name)), SqlParam::Text(name)});
    if (held.empty()) {
        return std::nullopt;
    }
    PlayerPage page;
    // The LEFT JOIN leaves the reason NULL for a name that is not restricted, so the restriction
    // is then empty.
    page.player = {Integer(held[0][0]), held[0][1].value_or(""), "", held[0][3]};
    page.claimedAt = Integer(held[0][2]);
    const SqlParam id = SqlParam::Integer(page.player.id);
    page.best = FirstRun(db_.Run(RunsOfPlayers + "JOIN best_runs b ON b.run_id = r.id "
                                                 "WHERE b.player_id = ?",
                                 {id}));
    page.fastestClear = FirstRun(db_.Run(RunsOfPlayers + "JOIN best_clears c ON c.run_id = r.id "
                                                         "WHERE c.player_id = ?",
                                         {id}));
    // Whole-number division by 86400 seconds numbers the days: runs at 86399 and 86400 fall on
    // days 0 and 1 and count as two. Hidden runs are counted too, as nothing here filters them. A
    // COUNT without GROUP BY gives a row even for no runs, so counts[0] exists.
    const auto counts = db_.Run("SELECT COUNT(*), COUNT(DISTINCT submitted_at / 86400) FROM runs "
                                "WHERE player_id = ? AND status = 'verified'",
                                {id});
    page.runs = Integer(counts[0][0]);
    page.days = Integer(counts[0][1]);
    for (const SqlRow &row :
         db_.Run("SELECT daily, score, id, hidden FROM runs WHERE player_id = ? AND "
                 "status = 'verified' AND daily IS NOT NULL ORDER BY daily",
                 {id})) {
        const std::string day = row[0].value_or("");
        page.dailyDays.push_back(day);
        // Compared as text, which needs days written so that their text order is their date order.
        // Each earlier day still goes into dailyDays, but no rank is looked up for it.
        if (day >= since) {
            // A partly filled run, with just the fields set here: if DailyRank comes to read
            // another, it must be added here and, where it is a column, to the SELECT above.
            StoredRun run;
            run.id = Integer(row[2]);
            run.status = "verified";
            run.daily = day;
            run.score = Integer(row[1]);
            run.hidden = row[3];
            run.restricted = page.player.restriction;
            page.recentDaily.push_back({day, DailyStore(db_).DailyRank(run), *run.score});
        }
    }
    return page;
}

// Lists the player's runs of every status, hidden ones too, newest id first. The cursor is an id
// and not an offset, so runs added between two requests do not shift the next page.
std::vector<StoredRun> TableStore::PlayerRuns(int64_t playerId, int64_t limit,
                                              std::optional<int64_t> beforeId) {
    std::string sql = RunsOfPlayers + "WHERE r.player_id = ?";
    std::vector<SqlParam> params = {SqlParam::Integer(playerId)};
    if (beforeId) {
        sql += " AND r.id < ?";
        params.push_back(SqlParam::Integer(*beforeId));
    }
    // Pushed last because the placeholders are filled by position and LIMIT comes after the
    // optional cursor.
    params.push_back(SqlParam::Integer(limit));
    return ReadRuns(db_.Run(sql + " ORDER BY r.id DESC LIMIT ?", params));
}

std::vector<StoredRun> TableStore::FastestClears(int64_t limit, int64_t offset,
                                                 std::optional<std::pair<int64_t, int64_t>> after) {
    std::string sql = RunsOfPlayers + "JOIN best_clears c ON c.run_id = r.id WHERE " + ShownRun;
    std::vector<SqlParam> params;
    // The cursor's columns must be those of the ORDER BY below, in the same order, or pages would
    // skip or repeat runs. Its parameters go in before those of LIMIT and OFFSET.
    AfterFrames(sql, params, "c.frames", "c.run_id", after);
    params.insert(params.end(), {SqlParam::Integer(limit), SqlParam::Integer(offset)});
    return ReadRuns(db_.Run(sql + " ORDER BY c.frames, c.run_id LIMIT ? OFFSET ?", params));
}

std::vector<StoredRun>
TableStore::DailyFastestClears(const std::string &day, int64_t limit,
                               std::optional<std::pair<int64_t, int64_t>> after,
                               int64_t &firstRank) {
    // Shared by the page and by the count of the rows ahead, so that the rank is counted over the
    // same runs that are listed.
    const std::string clears =
        std::string("WHERE r.daily = ? AND r.status = 'verified' AND r.outcome = 'clear' AND ") +
        ShownRun;
    std::string sql = RunsOfPlayers + clears;
    std::vector<SqlParam> params = {SqlParam::Text(day)};
    AfterFrames(sql, params, "r.frames", "r.id", after);
    firstRank = 1;
    if (after) {
        std::vector<SqlParam> ahead = {SqlParam::Text(day)};
        std::string count =
            std::string("SELECT COUNT(*) FROM runs r JOIN players p ON p.id = r.player_id ") +
            clears;
        // The rows up to the cursor's, itself too.
        count += " AND (r.frames < ? OR (r.frames = ? AND r.id <= ?))";
        ahead.insert(ahead.end(), {SqlParam::Integer(after->first), SqlParam::Integer(after->first),
                                   SqlParam::Integer(after->second)});
        // With clears of 800 frames (run 4), 900 (run 7) and 900 (run 9), the cursor (900, 7)
        // counts two rows, so the page begins at rank 3 with run 9. Without a cursor the rank
        // stays 1.
        firstRank = Integer(db_.Run(count, ahead)[0][0]) + 1;
    }
    params.push_back(SqlParam::Integer(limit));
    return ReadRuns(db_.Run(sql + " ORDER BY r.frames, r.id LIMIT ?", params));
}
