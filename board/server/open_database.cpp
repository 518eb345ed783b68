/*
 * Tells which database a URL names by its prefix, and opens it.
 */
#include "open_database.h"

#include "postgres_database.h"
#include "sqlite_database.h"

namespace {

const std::string SqlitePrefix = "sqlite:";

bool StartsWith(const std::string &text, const std::string &prefix) {
    // A text shorter than the prefix compares unequal, so it needs no length test.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsPostgresUrl(const std::string &url) {
    return StartsWith(url, "postgresql://") || StartsWith(url, "postgres://");
}

} // namespace

// A bare "sqlite:" names no file and does not count.
bool IsSqliteUrl(const std::string &url) {
    return StartsWith(url, SqlitePrefix) && url.size() > SqlitePrefix.size();
}

std::string SqlitePath(const std::string &url) {
    // Cuts the prefix's seven characters: sqlite:board.db gives board.db.
    return url.substr(SqlitePrefix.size());
}

bool IsDatabaseUrl(const std::string &url, std::string &error) {
    if (IsSqliteUrl(url) || IsPostgresUrl(url)) {
        return true;
    }
    error = "the database '" + url + "' is neither sqlite:PATH nor postgresql://...";
    return false;
}

// Whatever is not PostgreSQL is opened as SQLite, so check the URL with IsDatabaseUrl first;
// `checkpoints` is passed to SQLite alone.
std::unique_ptr<Database> OpenDatabase(const std::string &url, LogCheckpoints checkpoints) {
    if (IsPostgresUrl(url)) {
        return std::make_unique<PostgresDatabase>(url);
    }
    return std::make_unique<SqliteDatabase>(SqlitePath(url), checkpoints);
}
