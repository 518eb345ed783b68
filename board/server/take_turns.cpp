#include "take_turns.h"

namespace {

// Each database's statement; none where the transaction already serialises.
struct TurnSql {
    const char *sqlite;
    const char *postgres;
};

constexpr TurnSql Turn = {nullptr, "SELECT pg_advisory_xact_lock(hashtext(?))"};

} // namespace

void TakeTurns(Database &database, const std::string &key) {
    const char *sql = database.Dialect() == SqlDialect::Postgres ? Turn.postgres : Turn.sqlite;
    if (sql != nullptr) {
        database.Run(sql, {SqlParam::Text(key)});
    }
}
