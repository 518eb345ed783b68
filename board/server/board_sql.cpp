/*
 * Turns a statement written once, with words in braces, into the SQL of one database by plain text
 * replacement. The words are spelt out first, and for PostgreSQL the parameters are numbered last,
 * over the finished text.
 */
#include "board_sql.h"

#include <cstdlib>
#include <utility>

namespace {

struct Spelling {
    const char *word;
    const char *sqlite;
    const char *postgres;
};

// The closing brace is part of the word, so {ID} never matches within {ID_NEVER_AGAIN}.
const Spelling Spellings[] = {
    {"{ID}", "INTEGER PRIMARY KEY", "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"},
    // An id that is never given again once its row is deleted (SQLite's own
    // ids are, without AUTOINCREMENT).
    {"{ID_NEVER_AGAIN}", "INTEGER PRIMARY KEY AUTOINCREMENT",
     "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"},
    {"{BLOB}", "BLOB", "BYTEA"},
    {"{SKIP_LOCKED}", "", "FOR UPDATE SKIP LOCKED"},
    {"{FOR_UPDATE}", "", "FOR UPDATE"},
};

// The tests' way to move the board's clock (ZEKU_BOARD_CLOCK_OFFSET, in
// seconds): every {NOW} of every board process started with it.
std::string ClockOffset() {
    const char *offset = std::getenv("ZEKU_BOARD_CLOCK_OFFSET");
    if (offset == nullptr || offset[0] == '\0') {
        return "";
    }
    // Passing through a number keeps other text out of the SQL: "90" gives " + 90", "abc" gives "
    // + 0".
    return " + " + std::to_string(std::strtoll(offset, nullptr, 10));
}

std::string Now(SqlDialect dialect) {
    // Read once a process; later changes to the environment have no effect.
    static const std::string offset = ClockOffset();
    const std::string now =
        dialect == SqlDialect::Sqlite ? "unixepoch()" : "CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)";
    // The parentheses keep the sum whole in {NOW} / 86400.
    return offset.empty() ? now : "(" + now + offset + ")";
}

void ReplaceAll(std::string &text, const std::string &word, const std::string &spelling) {
    for (size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + spelling.size())) {
        text.replace(at, word.size(), spelling);
    }
}

// Quotes are not recognised, so a statement may hold ? only as a parameter: "a = ? AND b = ?"
// becomes "a = $1 AND b = $2".
std::string NumberParameters(const std::string &sql) {
    std::string numbered;
    int next = 1;
    for (const char c : sql) {
        if (c == '?') {
            numbered += '$' + std::to_string(next++);
        } else {
            numbered += c;
        }
    }
    return numbered;
}

} // namespace

std::string ExpandSql(const std::string &sql, SqlDialect dialect) {
    std::string expanded = sql;
    ReplaceAll(expanded, "{NOW}", Now(dialect));
    for (const Spelling &spelling : Spellings) {
        ReplaceAll(expanded, spelling.word,
                   dialect == SqlDialect::Sqlite ? spelling.sqlite : spelling.postgres);
    }
    return dialect == SqlDialect::Postgres ? NumberParameters(expanded) : expanded;
}
