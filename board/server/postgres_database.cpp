/*
 * Runs the board's SQL over one libpq connection. Run finds or prepares the statement for the SQL
 * text, sends the parameters apart from it, and copies the answer into rows of optional strings
 * before the libpq result is freed. BeginWrite, Commit and Rollback are plain statements sent
 * through Run, so a transaction belongs to this object's connection and its statements must go
 * through the same object. Failures reach the caller as DatabaseError carrying the server's or
 * libpq's reason.
 */
#include "postgres_database.h"

#include "board_sql.h"

#include <libpq-fe.h>

namespace {

// Notices (such as "relation already exists, skipping") are not the
// operator's business.
void IgnoreNotice(void *, const char *) {}

// libpq ends its messages with a newline; it is cut so that the reason can stand inside a longer
// message.
std::string Reason(PGconn *connection) {
    std::string reason = PQerrorMessage(connection);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

std::string Unescaped(const char *text) {
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    if (bytes == nullptr) {
        throw DatabaseError("reading bytes: out of memory");
    }
    // The length is passed on because the bytes may hold zeros.
    std::string value(reinterpret_cast<const char *>(bytes), length);
    PQfreemem(bytes);
    return value;
}

// Throws, with the result freed, unless the statement succeeded.
void CheckResult(PGresult *result, PGconn *connection) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The reason is kept by the connection, not the result, so it can still be read after
        // this.
        PQclear(result);
        throw DatabaseError("PostgreSQL: " + Reason(connection));
    }
}

} // namespace

// The reference points into prepared_ and holds until Run clears the map for a new connection;
// adding further statements does not move it.
const std::string &PostgresDatabase::Prepared(const std::string &sql, int paramCount) {
    const auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        return found->second;
    }
    // The count gives zeku0, then zeku1; names cannot clash, since entries leave the map only all
    // together.
    const std::string name = "zeku" + std::to_string(prepared_.size());
    const std::string text = ExpandSql(sql, SqlDialect::Postgres);
    PGresult *result = PQprepare(connection_, name.c_str(), text.c_str(), paramCount, nullptr);
    CheckResult(result, connection_);
    PQclear(result);
    // Remembered only once the server has accepted it, so a statement that failed is prepared
    // afresh next time.
    return prepared_.emplace(sql, name).first->second;
}

PostgresDatabase::PostgresDatabase(const std::string &url) {
    connection_ = PQconnectdb(url.c_str());
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish frees the connection. The destructor does not run when a
        // constructor throws, so the freeing is done here.
        const std::string reason = connection_ != nullptr ? Reason(connection_) : "out of memory";
        PQfinish(connection_);
        connection_ = nullptr;
        throw DatabaseError("connecting to PostgreSQL: " + reason);
    }
    PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(connection_);
}

std::vector<SqlRow> PostgresDatabase::Run(const std::string &sql,
                                          const std::vector<SqlParam> &params) {
    // A server restarted since the last statement: connect again, with
    // nothing prepared on the new connection.
    if (PQstatus(connection_) != CONNECTION_OK) {
        prepared_.clear();
        PQreset(connection_);
        if (PQstatus(connection_) != CONNECTION_OK) {
            throw DatabaseError("connecting to PostgreSQL: " + Reason(connection_));
        }
    }
    const std::string &statement = Prepared(sql, static_cast<int>(params.size()));
    std::vector<std::string> values(params.size());
    // These point into `values`, which has its full size from the start so that no string moves
    // before the call. A null pointer is how libpq is told of an SQL NULL.
    std::vector<const char *> pointers(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (size_t k = 0; k < params.size(); ++k) {
        const SqlParam &param = params[k];
        if (param.kind == SqlParam::Kind::Null) {
            continue;
        }
        values[k] =
            param.kind == SqlParam::Kind::Integer ? std::to_string(param.integer) : param.text;
        pointers[k] = values[k].c_str();
        lengths[k] = static_cast<int>(values[k].size());
        // Format 1 is binary: a blob goes as raw bytes with its length, while text and integers go
        // as zero-terminated text, 42 as "42".
        formats[k] = param.kind == SqlParam::Kind::Blob ? 1 : 0;
    }
    // The last 0 asks for the results as text, which is why bytea columns need Unescaped below.
    PGresult *result =
        PQexecPrepared(connection_, statement.c_str(), static_cast<int>(params.size()),
                       pointers.data(), lengths.data(), formats.data(), 0);
    CheckResult(result, connection_);
    std::vector<SqlRow> rows;
    const int rowCount = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < rowCount; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
            // Asked first, because PQgetvalue gives an empty string for NULL too.
            if (PQgetisnull(result, r, c)) {
                row.emplace_back();
            } else if (PQftype(result, c) == 17 /* bytea */) {
                row.emplace_back(Unescaped(PQgetvalue(result, r, c)));
            } else {
                row.emplace_back(std::string(PQgetvalue(result, r, c),
                                             static_cast<size_t>(PQgetlength(result, r, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
}

std::vector<SqlRow> PostgresDatabase::RunWrite(const std::string &sql,
                                               const std::vector<SqlParam> &params) {
    return Run(sql, params);
}

void PostgresDatabase::BeginWrite() {
    Run("BEGIN", {});
}

void PostgresDatabase::Commit() {
    Run("COMMIT", {});
}

void PostgresDatabase::Rollback() {
    Run("ROLLBACK", {});
}
