// The board's database on a PostgreSQL server, through libpq: many board
// processes on many machines share one.
#pragma once

#include "database.h"

#include <string>

struct pg_conn;

class PostgresDatabase : public Database {
  public:
    // `url`: postgresql://... as libpq reads it. Throws DatabaseError when the
    // server cannot be reached.
    explicit PostgresDatabase(const std::string &url);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase &) = delete;
    PostgresDatabase &operator=(const PostgresDatabase &) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    std::vector<SqlRow> Run(const std::string &sql, const std::vector<SqlParam> &params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;

  private:
    pg_conn *connection_ = nullptr;
};
