// What the board asks of a SQL database: statements with `?` parameters run on
// one connection, in transactions. SQLite and PostgreSQL both answer it, so
// the board's queries are written once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SqlParam {
    enum class Kind { Text, Integer, Blob, Null };
    Kind kind = Kind::Null;
    std::string text;
    int64_t integer = 0;

    static SqlParam Text(std::string value) { return {Kind::Text, std::move(value), 0}; }
    static SqlParam Integer(int64_t value) { return {Kind::Integer, "", value}; }
    static SqlParam Blob(std::string bytes) { return {Kind::Blob, std::move(bytes), 0}; }
    static SqlParam Null() { return {}; }
};

// A column's value as text (integers in decimal, blobs as their bytes); empty
// for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// The database failed or cannot be reached: the request answers 503.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class SqlDialect { Sqlite, Postgres };

// Who copies SQLite's write-ahead log back into its database: each connection
// whose commit leaves the log long (SQLite's own way), or the board's
// checkpointer alone (log_checkpointer.h), so that no request and no verifier
// waits for a checkpoint. PostgreSQL has nothing of the kind.
enum class LogCheckpoints { InCommits, ByCheckpointer };

struct SqlStatement {
    std::string sql;
    std::vector<SqlParam> params;
};

class Database {
  public:
    virtual ~Database() = default;
    virtual SqlDialect Dialect() const = 0;
    // Runs one statement; `sql` may use the words of ExpandSql (board_sql.h).
    virtual std::vector<SqlRow> Run(const std::string &sql,
                                    const std::vector<SqlParam> &params) = 0;
    // Runs the statements one after another, as Run does, and returns each
    // one's rows; the first that fails throws. PostgreSQL sends them all in
    // one round trip, so a statement's parameters cannot depend on the rows
    // of one before it.
    virtual std::vector<std::vector<SqlRow>> RunEach(const std::vector<SqlStatement> &statements);
    // A transaction that takes the write lock at once (SQLite's IMMEDIATE),
    // so that two writers never both read before either writes.
    virtual void BeginWrite() = 0;
    // One statement as a write transaction of its own: between BeginWrite
    // and Commit, unless the database makes each statement one (PostgreSQL,
    // which saves two round trips).
    virtual std::vector<SqlRow> RunWrite(const std::string &sql,
                                         const std::vector<SqlParam> &params);
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// Commits when Commit() is called, rolls back when left otherwise.
class WriteTransaction {
  public:
    explicit WriteTransaction(Database &database) : database_(database) { database_.BeginWrite(); }
    ~WriteTransaction() {
        if (!done_) {
            try {
                database_.Rollback();
            } catch (const DatabaseError &) {
                // The connection is gone; the server rolled back for us.
            }
        }
    }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    void Commit() {
        database_.Commit();
        done_ = true;
    }

  private:
    Database &database_;
    bool done_ = false;
};

inline std::vector<std::vector<SqlRow>>
Database::RunEach(const std::vector<SqlStatement> &statements) {
    std::vector<std::vector<SqlRow>> results;
    for (const SqlStatement &statement : statements) {
        results.push_back(Run(statement.sql, statement.params));
    }
    return results;
}

inline std::vector<SqlRow> Database::RunWrite(const std::string &sql,
                                              const std::vector<SqlParam> &params) {
    WriteTransaction transaction(*this);
    std::vector<SqlRow> rows = Run(sql, params);
    transaction.Commit();
    return rows;
}
