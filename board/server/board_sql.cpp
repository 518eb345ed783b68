#include "board_sql.h"

#include <utility>

namespace {

struct Spelling {
    const char *word;
    const char *sqlite;
    const char *postgres;
};

const Spelling Spellings[] = {
    {"{NOW}", "unixepoch()", "CAST(EXTRACT(EPOCH FROM now()) AS BIGINT)"},
    {"{ID}", "INTEGER PRIMARY KEY", "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"},
    {"{BLOB}", "BLOB", "BYTEA"},
    {"{SKIP_LOCKED}", "", "FOR UPDATE SKIP LOCKED"},
};

void ReplaceAll(std::string &text, const std::string &word, const std::string &spelling) {
    for (size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + spelling.size())) {
        text.replace(at, word.size(), spelling);
    }
}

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
    for (const Spelling &spelling : Spellings) {
        ReplaceAll(expanded, spelling.word,
                   dialect == SqlDialect::Sqlite ? spelling.sqlite : spelling.postgres);
    }
    return dialect == SqlDialect::Postgres ? NumberParameters(expanded) : expanded;
}
