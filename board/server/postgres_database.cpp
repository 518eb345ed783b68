/*
 * Runs the board's SQL on one libpq connection, each statement prepared once and then run by name.
 * Run sends a single statement and waits; RunEach sends several in a pipeline, in one round trip
 * once they are prepared. BeginWrite only sets beginWaiting_, and the next statement takes BEGIN
 * along through RunEach. Both paths call Reconnect first, which replaces a broken connection and
 * empties prepared_, and both turn results into rows through Rows, which throws DatabaseError on
 * failure.
 */
#include "postgres_database.h"

#include "board_sql.h"

#include <libpq-fe.h>

#include <utility>

namespace {

// Notices (such as "relation already exists, skipping") are not the
// operator's business.
void IgnoreNotice(void *, const char *) {}

// libpq ends its messages with a newline, trimmed here so that the text fits inside an exception's
// message.
std::string Reason(PGconn *connection) {
    std::string reason = PQerrorMessage(connection);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason;
}

// Decodes bytea from its text form, so \x00ff becomes two bytes. The length is passed on because
// the bytes may hold zeros.
std::string Unescaped(const char *text) {
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    if (bytes == nullptr) {
        throw DatabaseError("reading bytes: out of memory");
    }
    std::string value(reinterpret_cast<const char *>(bytes), length);
    PQfreemem(bytes);
    return value;
}

// Throws, with the result freed, unless the statement succeeded.
void CheckResult(PGresult *result, PGconn *connection) {
    // A statement that returns rows ends in TUPLES_OK even when there are none. A null result
    // reads as a fatal error, so it throws too.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PQclear(result);
        throw DatabaseError("PostgreSQL: " + Reason(connection));
    }
}

// A statement's parameters as libpq takes them: integers in decimal, blobs
// as bytes.
struct Values {
    // The pointers lead into the strings of `texts`, which is sized up front so that they stay
    // put. A copy of this struct would still point into the original.
    explicit Values(const std::vector<SqlParam> &params)
        : texts(params.size()), pointers(params.size(), nullptr), lengths(params.size(), 0),
          formats(params.size(), 0) {
        for (size_t k = 0; k < params.size(); ++k) {
            const SqlParam &param = params[k];
            if (param.kind == SqlParam::Kind::Null) {
                // A null pointer is how libpq is told SQL NULL; an empty text has a pointer of its
                // own.
                continue;
            }
            texts[k] =
                param.kind == SqlParam::Kind::Integer ? std::to_string(param.integer) : param.text;
            pointers[k] = texts[k].c_str();
            lengths[k] = static_cast<int>(texts[k].size());
            // Format 1 is binary, for which libpq needs the length; 0 is text, so the integer 42
            // goes as "42".
            formats[k] = param.kind == SqlParam::Kind::Blob ? 1 : 0;
        }
    }
    int count() const { return static_cast<int>(texts.size()); }

    std::vector<std::string> texts;
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
};

// The rows of a statement that succeeded, with the result freed; throws
// otherwise.
std::vector<SqlRow> Rows(PGconn *connection, PGresult *result) {
    CheckResult(result, connection);
    std::vector<SqlRow> rows;
    const int rowCount = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < rowCount; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
            // Asked first, because PQgetvalue gives an empty string for a null as well.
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

} // namespace

// Keyed by the SQL before ExpandSql. The reference returned outlives later insertions, as an
// unordered_map does not move its elements, but not Reconnect, which clears the map.
const std::string &PostgresDatabase::Prepared(const std::string &sql, int paramCount) {
    const auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        return found->second;
    }
    // Entries are never removed singly, so the count is a free name: with two prepared, the next
    // is zeku2.
    const std::string name = "zeku" + std::to_string(prepared_.size());
    const std::string text = ExpandSql(sql, SqlDialect::Postgres);
    // No parameter types are given, so the server infers them from the SQL.
    PGresult *result = PQprepare(connection_, name.c_str(), text.c_str(), paramCount, nullptr);
    CheckResult(result, connection_);
    PQclear(result);
    return prepared_.emplace(sql, name).first->second;
}

PostgresDatabase::PostgresDatabase(const std::string &url) : url_(url) {
    connection_ = PQconnectdb(url.c_str());
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
        const std::string reason = connection_ != nullptr ? Reason(connection_) : "out of memory";
        // A constructor that throws gets no destructor call, so the connection is freed here,
        // after its message was copied.
        PQfinish(connection_);
        connection_ = nullptr;
        throw DatabaseError("connecting to PostgreSQL: " + reason);
    }
    PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
}

PostgresDatabase::~PostgresDatabase() {
    PQfinish(connection_);
}

void PostgresDatabase::Reconnect() {
    // A server restarted since the last statement, or a pipeline left
    // half read when the connection failed: a new connection, with nothing
    // prepared on it.
    if (PQstatus(connection_) == CONNECTION_OK &&
        PQpipelineStatus(connection_) == PQ_PIPELINE_OFF) {
        return;
    }
    // Prepared statements belong to the session, so names kept from the old one would be unknown
    // to the new.
    prepared_.clear();
    PQfinish(connection_);
    connection_ = PQconnectdb(url_.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        // The failed connection is kept: its status makes the next call try again, and the
        // destructor frees it.
        throw DatabaseError("connecting to PostgreSQL: " + Reason(connection_));
    }
    PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
}

std::vector<SqlRow> PostgresDatabase::Run(const std::string &sql,
                                          const std::vector<SqlParam> &params) {
    if (beginWaiting_) {
        // RunEach drops BEGIN's own rows, so the first entry is this statement's.
        return RunEach({{sql, params}})[0];
    }
    Reconnect();
    const std::string &statement = Prepared(sql, static_cast<int>(params.size()));
    const Values values(params);
    return Rows(connection_, PQexecPrepared(connection_, statement.c_str(), values.count(),
                                            values.pointers.data(), values.lengths.data(),
                                            values.formats.data(), 0));
}

std::vector<std::vector<SqlRow>>
PostgresDatabase::RunEach(const std::vector<SqlStatement> &statements) {
    Reconnect();
    std::vector<SqlStatement> pipeline;
    // Cleared before anything below can throw, so that a Rollback after a failure sends ROLLBACK.
    const bool begin = std::exchange(beginWaiting_, false);
    if (begin) {
        pipeline.push_back({"BEGIN", {}});
    }
    pipeline.insert(pipeline.end(), statements.begin(), statements.end());
    std::vector<const std::string *> names;
    for (const SqlStatement &statement : pipeline) {
        // All are prepared before the pipeline starts, since PQprepare may not be called in
        // pipeline mode.
        names.push_back(&Prepared(statement.sql, static_cast<int>(statement.params.size())));
    }
    if (PQenterPipelineMode(connection_) != 1) {
        throw DatabaseError("PostgreSQL: " + Reason(connection_));
    }
    for (size_t k = 0; k < pipeline.size(); ++k) {
        // May go at the end of each turn of the loop: libpq copies the parameters as it queues the
        // statement.
        const Values values(pipeline[k].params);
        if (PQsendQueryPrepared(connection_, names[k]->c_str(), values.count(),
                                values.pointers.data(), values.lengths.data(),
                                values.formats.data(), 0) != 1) {
            throw DatabaseError("PostgreSQL: " + Reason(connection_));
        }
    }
    // Marks where the server takes up work again after a failure; the statements between the two
    // are skipped.
    if (PQpipelineSync(connection_) != 1) {
        throw DatabaseError("PostgreSQL: " + Reason(connection_));
    }
    // Every result is read, up to the pipeline's end, before any failure is
    // thrown: the connection is then ready for the next statement.
    std::vector<std::vector<SqlRow>> results;
    std::string failure;
    for (size_t k = 0; k < pipeline.size(); ++k) {
        PGresult *result = PQgetResult(connection_);
        if (result == nullptr) {
            throw DatabaseError("PostgreSQL: " + Reason(connection_));
        }
        // If the second of three statements fails, its message is kept and the third's result,
        // merely marked as aborted, is freed unread.
        if (failure.empty()) {
            try {
                results.push_back(Rows(connection_, result));
            } catch (const DatabaseError &error) {
                failure = error.what();
            }
        } else {
            PQclear(result);
        }
        // The null that ends each statement's results.
        PQgetResult(connection_);
    }
    PGresult *sync = PQgetResult(connection_);
    const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    // Thrown with the pipeline still on, which Reconnect sees at the next call and answers with a
    // new connection.
    if (!synced || PQexitPipelineMode(connection_) != 1) {
        throw DatabaseError("PostgreSQL: " + Reason(connection_));
    }
    if (!failure.empty()) {
        throw DatabaseError(failure);
    }
    if (begin) {
        // Takes out BEGIN's empty rows, so that results[k] belongs to statements[k].
        results.erase(results.begin());
    }
    return results;
}

std::vector<SqlRow> PostgresDatabase::RunWrite(const std::string &sql,
                                               const std::vector<SqlParam> &params) {
    return Run(sql, params);
}

void PostgresDatabase::BeginWrite() {
    beginWaiting_ = true;
}

// A transaction that ran no statement was never sent.
void PostgresDatabase::Commit() {
    // The flag is cleared as it is read; left set, it would open a transaction with the next
    // statement.
    if (!std::exchange(beginWaiting_, false)) {
        Run("COMMIT", {});
    }
}

void PostgresDatabase::Rollback() {
    if (!std::exchange(beginWaiting_, false)) {
        Run("ROLLBACK", {});
    }
}
