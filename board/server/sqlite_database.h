// The board's database in one SQLite file: write-ahead log, so that readers
// never wait for the writer, and a busy timeout, so that the verifier
// processes and the server take turns instead of failing.
#pragma once

#include "database.h"

#include <memory>
#include <string>

struct sqlite3;

class SqliteDatabase : public Database {
  public:
    // Throws DatabaseError when the file cannot be opened or created.
    explicit SqliteDatabase(const std::string &path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::vector<SqlRow> Run(const std::string &sql, const std::vector<SqlParam> &params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;

  private:
    sqlite3 *db_ = nullptr;
};
