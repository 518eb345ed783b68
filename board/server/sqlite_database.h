// The board's database in one SQLite file: write-ahead log, so that readers
// never wait for the writer, and a busy handler, so that the verifier
// processes and the server take turns instead of failing.
#pragma once

#include "database.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDatabase : public Database {
  public:
    // Throws DatabaseError when the file cannot be opened or created.
    explicit SqliteDatabase(const std::string &path,
                            LogCheckpoints checkpoints = LogCheckpoints::InCommits);
    // The bytes of write-ahead log kept once it is used again from its start.
    static constexpr long long KeptLogBytes = 64LL * 1024 * 1024;
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::vector<SqlRow> Run(const std::string &sql, const std::vector<SqlParam> &params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;
    void EndFailedTransaction() override;

    struct LogFrames {
        // False when another connection was copying it back.
        bool counted = false;
        int64_t written = 0;
        int64_t copied = 0;
    };
    // Copies into the database what no reader still needs of the log,
    // waiting for no one.
    LogFrames CopyLogBack();
    // Copies all of the log back and has the next writer start it again from
    // its beginning; EmptyLog also cuts its file to nothing. Every writer
    // waits while they wait for the readers still in the log, so they give
    // up (false) after a few milliseconds.
    bool RestartLog();
    bool EmptyLog();

  private:
    bool CheckpointBriefly(int mode);
    // Each statement prepared once, by its text: the board runs a few dozen.
    sqlite3_stmt *Prepared(const std::string &sql);

    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> prepared_;
};
