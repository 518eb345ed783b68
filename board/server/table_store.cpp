// The board's table; a player's page is in player_page_store.cpp.
#include "table_store.h"

#include "store_rows.h"

namespace {

// The board's rows, in the order of the index best_runs_order, but those
// the operator keeps off it.
const std::string BoardRows = std::string("SELECT ") + RunColumns +
                              " FROM best_runs b JOIN runs r ON r.id = b.run_id "
                              "JOIN players p ON p.id = b.player_id WHERE " +
                              ShownRun + " ";

// The page's length is written into the statement, a statement for each of
// the few lengths a page may have: PostgreSQL plans a statement whose
// LIMIT is a parameter for every call (a plan for any LIMIT would sort
// the whole board), and planning costs more than the page itself.
std::string PageLimit(int64_t limit) {
    return " LIMIT " + std::to_string(limit);
}

} // namespace

std::vector<StoredRun> TableStore::BoardPage(int64_t limit, int64_t offset) {
    const std::string order = BoardRows + "ORDER BY b.score DESC, b.run_id" + PageLimit(limit);
    // The first page, the one most asked for, with one plan kept.
    if (offset == 0) {
        return ReadRuns(db_.Run(order, {}));
    }
    return ReadRuns(db_.Run(order + " OFFSET ?", {SqlParam::Integer(offset)}));
}

std::vector<StoredRun> TableStore::BoardPageAfter(int64_t limit, int64_t score, int64_t runId) {
    // The first condition is a range of the index; the second passes over
    // the rows of the same score up to the cursor's.
    return ReadRuns(
        db_.Run(BoardRows +
                    "AND b.score <= ? AND (b.score < ? OR b.run_id > ?) "
                    "ORDER BY b.score DESC, b.run_id" +
                    PageLimit(limit),
                {SqlParam::Integer(score), SqlParam::Integer(score), SqlParam::Integer(runId)}));
}

std::optional<int64_t> TableStore::BoardRank(const StoredRun &run) {
    if (run.status != "verified" || run.hidden || run.restricted ||
        db_.Run("SELECT 1 FROM runs r JOIN best_runs b ON b.player_id = r.player_id "
                "WHERE r.id = ? AND b.run_id = r.id",
                {SqlParam::Integer(run.id)})
            .empty()) {
        return std::nullopt;
    }
    // The rows ahead counted on the index alone (a join for each row would
    // cost seconds a million rows down), less those of the few restricted
    // names, found from their list (CROSS JOIN keeps SQLite to that order);
    // best_runs holds no hidden run, since hiding one recounts its player's.
    const std::string ahead = " b.score >= ? AND (b.score > ? OR b.run_id < ?)";
    const SqlParam score = SqlParam::Integer(run.score.value_or(0));
    const SqlParam id = SqlParam::Integer(run.id);
    return Integer(db_.Run("SELECT (SELECT COUNT(*) FROM best_runs b WHERE" + ahead +
                               ") - (SELECT COUNT(*) FROM restricted_names x CROSS JOIN "
                               "players p CROSS JOIN best_runs b WHERE p.folded_name = "
                               "x.folded_name AND b.player_id = p.id AND" +
                               ahead + ")",
                           {score, score, id, score, score, id})[0][0]) +
           1;
}
