/*
 * Builds the SQL for the queue of waiting runs, in one form for PostgreSQL's queue table and
 * another for the pending rows of runs. Both forms take the same parameters in the same order and
 * return the same columns, so callers need not tell them apart. An empty string means there is
 * nothing to run.
 */
#include "queue_sql.h"

namespace {

bool Postgres(SqlDialect dialect) {
    return dialect == SqlDialect::Postgres;
}

} // namespace

std::string PendingOfPlayerSql(SqlDialect dialect) {
    return Postgres(dialect)
               ? "SELECT COUNT(*) FROM queue WHERE player_id = ?"
               : "SELECT COUNT(*) FROM runs WHERE player_id = ? AND status = 'pending'";
}

std::string PlayerInQueueSql(SqlDialect dialect) {
    // Two endings are needed: `waiting` stands complete, while `ofPlayer` must run on into the
    // player's condition.
    const std::string waiting = Postgres(dialect) ? "queue" : "runs WHERE status = 'pending'";
    const std::string ofPlayer =
        Postgres(dialect) ? "queue WHERE" : "runs WHERE status = 'pending' AND";
    // With turns 3 and 5 waiting, next_turn is 6; with none, MAX is null and it is 0.
    return "SELECT COUNT(*) AS pending, COALESCE(MAX(turn) + 1, 0) AS next_turn, "
           "(SELECT COALESCE(MIN(turn), 0) FROM " +
           waiting + ") AS queue_turn FROM " + ofPlayer + " player_id = ?";
}

std::string LeaseSql(SqlDialect dialect, bool passOver) {
    const std::string lease =
        "SET lease_token = ?, lease_until = {NOW} + ?, attempts = attempts + 1 ";
    if (Postgres(dialect)) {
        // The replay is fetched from runs, as the queue row has none. RETURNING gives the new
        // count: attempts of 2 comes back as 3.
        return "UPDATE queue " + lease +
               "WHERE run_id = (SELECT run_id FROM queue WHERE lease_until < {NOW} " +
               (passOver ? "AND run_id <> ? " : "") +
               "ORDER BY turn, run_id LIMIT 1 {SKIP_LOCKED}) RETURNING run_id AS id, "
               "(SELECT replay FROM runs WHERE runs.id = queue.run_id) AS replay, attempts";
    }
    return "UPDATE runs " + lease +
           "WHERE id = (SELECT id FROM runs WHERE status = 'pending' AND lease_until < {NOW} " +
           (passOver ? "AND id <> ? " : "") +
           "ORDER BY turn, id LIMIT 1) RETURNING id, replay, attempts";
}

std::string ReleaseLeaseSql(SqlDialect dialect) {
    // Zero lies before any current time, so LeaseSql finds the run free.
    return Postgres(dialect)
               ? "UPDATE queue SET lease_until = 0 WHERE run_id = ? AND lease_token = ?"
               : "UPDATE runs SET lease_until = 0 WHERE id = ? AND lease_token = ? "
                 "AND status = 'pending'";
}

std::string QueueDepthSql(SqlDialect dialect) {
    // With nothing waiting the count is 0 and the age null.
    return Postgres(dialect) ? "SELECT COUNT(*), {NOW} - MIN(r.submitted_at) FROM queue q "
                               "JOIN runs r ON r.id = q.run_id"
                             : "SELECT COUNT(*), {NOW} - MIN(submitted_at) FROM runs "
                               "WHERE status = 'pending'";
}

std::string VacuumQueueSql(SqlDialect dialect) {
    // PostgreSQL refuses VACUUM inside a transaction, so this must run on its own.
    return Postgres(dialect) ? "VACUUM (SKIP_LOCKED) queue" : "";
}

std::string RemoveQueuedOfPlayerSql(SqlDialect dialect) {
    return Postgres(dialect) ? "DELETE FROM queue WHERE player_id = ?" : "";
}
