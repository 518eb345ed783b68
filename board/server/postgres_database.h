// The board's database on a PostgreSQL server, through libpq: many board
// processes on many machines share one.
#pragma once

#include "database.h"

#include <string>
#include <unordered_map>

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
    std::vector<std::vector<SqlRow>> RunEach(const std::vector<SqlStatement> &statements) override;
    std::vector<SqlRow> RunWrite(const std::string &sql,
                                 const std::vector<SqlParam> &params) override;
    void BeginWrite() override;
    void Commit() override;
    void Rollback() override;

  private:
    // The name of the statement prepared on this connection for `sql`,
    // prepared on first use: the server parses and plans each once.
    const std::string &Prepared(const std::string &sql, int paramCount);
    // Connected anew if the server was restarted since the last statement,
    // or a pipeline was left half read when the connection failed.
    void Reconnect();

    std::string url_;
    pg_conn *connection_ = nullptr;
    // BEGIN waits to go out with the transaction's first statement.
    bool beginWaiting_ = false;
    std::unordered_map<std::string, std::string> prepared_;
};
