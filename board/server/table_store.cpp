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
