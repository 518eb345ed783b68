#include "sqlite_database.h"

#include "board_sql.h"

#include <algorithm>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// A writer that finds the database locked tries again soon and often, for up
// to some 10 seconds: SQLite's own busy timeout sleeps up to 100 ms at a time,
// long beside the fraction of a millisecond a write transaction holds the lock.
constexpr int BusyAttempts = 12000;
// The first tries only give up the core, some 2 ms in all, longer than a
// group of runs received holds the lock: a writer asleep when the lock comes
// free leaves it unused until it wakes (docs/performance.md measures fewer
// tries).
constexpr int YieldingAttempts = 1000;

int RetryBriefly(void *, int attempts) {
    if (attempts >= YieldingAttempts) {
        return 0;
    }
    sched_yield();
    return 1;
}

int RetrySoon(void *, int attempts) {
    if (attempts >= BusyAttempts) {
        return 0;
    }
    if (attempts < YieldingAttempts) {
        sched_yield();
    } else {
        usleep(static_cast<useconds_t>(std::min(1000, 20 + attempts * 10)));
    }
    return 1;
}

// SQLite is a file of this process: a failed statement leaves the
// connection as usable as before.
[[noreturn]] void Fail(sqlite3 *db, const std::string &what) {
    throw DatabaseError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"),
                        DatabaseError::Kind::Statement);
}

// `index` counts from 1, as SQLite does. SQLITE_TRANSIENT makes SQLite copy the bytes, so the
// parameter need not outlive the call.
void Bind(sqlite3 *db, sqlite3_stmt *statement, int index, const SqlParam &param) {
    int status = SQLITE_OK;
    switch (param.kind) {
    case SqlParam::Kind::Text:
        status = sqlite3_bind_text(statement, index, param.text.data(),
                                   static_cast<int>(param.text.size()), SQLITE_TRANSIENT);
        break;
    case SqlParam::Kind::Integer:
        status = sqlite3_bind_int64(statement, index, param.integer);
        break;
    case SqlParam::Kind::Blob:
        status = sqlite3_bind_blob(statement, index, param.text.data(),
                                   static_cast<int>(param.text.size()), SQLITE_TRANSIENT);
        break;
    case SqlParam::Kind::Null:
        status = sqlite3_bind_null(statement, index);
        break;
    }
    if (status != SQLITE_OK) {
        Fail(db, "binding a parameter");
    }
}

SqlRow ReadRow(sqlite3_stmt *statement) {
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
        // The type is asked before the value is read, since reading may convert it.
        if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
            row.emplace_back();
            continue;
        }
        const void *bytes = sqlite3_column_blob(statement, column);
        // Read after the blob call, so that it is the size of the converted value: the integer 42
        // comes out as the two characters "42".
        const int size = sqlite3_column_bytes(statement, column);
        row.emplace_back(std::string(static_cast<const char *>(bytes), static_cast<size_t>(size)));
    }
    return row;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::string &path, LogCheckpoints checkpoints) {
    // No count of the memory SQLite holds, set before the first connection
    // (after it SQLite ignores it): kept, it puts one process-wide mutex
    // around every allocation, at which the server's threads wait for one
    // another (measured in docs/performance.md).
    static const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    static_cast<void>(uncounted);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("opening " + path + ": " + reason);
    }
    sqlite3_busy_handler(db_, RetrySoon, nullptr);
    Run("PRAGMA journal_mode=WAL", {});
    Run("PRAGMA synchronous=NORMAL", {});
    if (checkpoints == LogCheckpoints::InCommits) {
        // Once the log is used again from its start, it is cut back to this
        // size rather than kept at its largest.
        Run("PRAGMA journal_size_limit=" + std::to_string(KeptLogBytes), {});
    } else {
        // No checkpoint after this connection's commits, and no cut of the
        // log's file after a restart (cutting 1 GB takes some 70 ms, which the
        // first writer after it would spend holding the write lock): the
        // checkpointer does both.
        Run("PRAGMA wal_autocheckpoint=0", {});
    }
}

SqliteDatabase::~SqliteDatabase() {
    // SQLite will not close a connection that still has statements, so they go first.
    for (const auto &entry : prepared_) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(db_);
}

sqlite3_stmt *SqliteDatabase::Prepared(const std::string &sql) {
    const auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        return found->second;
    }
    const std::string text = ExpandSql(sql, SqlDialect::Sqlite);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Fail(db_, "preparing a statement");
    }
    // Kept under the text before expansion, which is what callers pass and what the look-up uses.
    prepared_.emplace(sql, statement);
    return statement;
}

std::vector<SqlRow> SqliteDatabase::Run(const std::string &sql,
                                        const std::vector<SqlParam> &params) {
    sqlite3_stmt *statement = Prepared(sql);
    // Ready for its next use however this one ends.
    struct Reset {
        sqlite3_stmt *statement;
        ~Reset() {
            sqlite3_reset(statement);
            // A reset alone keeps the bound values, and a later run would see them in any
            // parameter it left unbound.
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};
    for (size_t k = 0; k < params.size(); ++k) {
        Bind(db_, statement, static_cast<int>(k + 1), params[k]);
    }
    std::vector<SqlRow> rows;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(ReadRow(statement));
    }
    if (status != SQLITE_DONE) {
        // The message is taken before the guard resets the statement.
        Fail(db_, "running a statement");
    }
    return rows;
}

SqliteDatabase::LogFrames SqliteDatabase::CopyLogBack() {
    int written = -1;
    int copied = -1;
    const int status =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &written, &copied);
    if (status != SQLITE_OK && status != SQLITE_BUSY) {
        Fail(db_, "copying the log back");
    }
    return {status == SQLITE_OK, written, copied};
}

bool SqliteDatabase::RestartLog() {
    return CheckpointBriefly(SQLITE_CHECKPOINT_RESTART);
}

bool SqliteDatabase::EmptyLog() {
    return CheckpointBriefly(SQLITE_CHECKPOINT_TRUNCATE);
}

bool SqliteDatabase::CheckpointBriefly(int mode) {
    sqlite3_busy_handler(db_, RetryBriefly, nullptr);
    const int status = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    sqlite3_busy_handler(db_, RetrySoon, nullptr);
    if (status != SQLITE_OK && status != SQLITE_BUSY) {
        Fail(db_, "checkpointing the log");
    }
    return status == SQLITE_OK;
}

void SqliteDatabase::BeginWrite() {
    // IMMEDIATE takes the write lock at once, so any wait happens here. A plain BEGIN would take
    // it at the first write, where a transaction that has already read can fail as busy without a
    // retry.
    Run("BEGIN IMMEDIATE", {});
}

void SqliteDatabase::Commit() {
    Run("COMMIT", {});
}

void SqliteDatabase::Rollback() {
    Run("ROLLBACK", {});
}

void SqliteDatabase::EndFailedTransaction() {
    if (sqlite3_get_autocommit(db_) == 0) {
        Run("ROLLBACK", {});
    }
}
