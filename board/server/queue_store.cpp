// The verifier's queue: leases taken and given up, verdicts written.
#include "queue_store.h"

#include "play_copies.h"
#include "queue_sql.h"
#include "store_rows.h"

#include <algorithm>

namespace {

std::optional<LeasedRun> ReadLease(const std::string &token, const std::optional<std::string> &id,
                                   const std::optional<std::string> &replay,
                                   const std::optional<std::string> &attempts) {
    if (!id) {
        return std::nullopt;
    }
    return LeasedRun{Integer(id), replay.value_or(""), token, Integer(attempts)};
}

// A verified run's play, if it has one: only a verified run holds its play.
const PlayIdentity *PlayOf(const RunResult &result) {
    return result.verified && result.play ? &*result.play : nullptr;
}

// `alone`: as a transaction of its own, else within the one open.
std::optional<LeasedRun> Lease(Database &db, const std::string &token, int leaseSeconds,
                               bool alone) {
    const std::string statement = LeaseSql(db.Dialect());
    const std::vector<SqlParam> params = {SqlParam::Text(token), SqlParam::Integer(leaseSeconds)};
    const auto rows = alone ? db.RunWrite(statement, params) : db.Run(statement, params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadLease(token, rows[0][0], rows[0][1], rows[0][2]);
}

// The verdict; its parameters the first twelve of VerdictParams.
const char *const WriteVerdict =
    "UPDATE runs SET status = ?, score = ?, outcome = ?, frames = ?, error = ?, "
    "error_frame = ?, play_frame = ?, play_digest = ?, play_whole = ?, check_frame = ?, "
    "check_digest = ?, copy_of = ?, verified_at = {NOW}";

// SQLite's verdict, written only while the lease is this one's and the run
// has none; its parameters those of VerdictParams.
const std::string WriteVerdictWhileLeased =
    std::string(WriteVerdict) +
    ", lease_token = NULL WHERE id = ? AND lease_token = ? AND status NOT IN ('verified', "
    "'refused')";

// The player's best run, moved up when `excluded` beats it.
const char *const RaiseBest =
    "ON CONFLICT (player_id) DO UPDATE SET run_id = excluded.run_id, "
    "score = excluded.score WHERE excluded.score > best_runs.score "
    "OR (excluded.score = best_runs.score AND excluded.run_id < best_runs.run_id)";

// The player's fastest clear, moved when `excluded` is faster.
const char *const RaiseFastest =
    "ON CONFLICT (player_id) DO UPDATE SET run_id = excluded.run_id, "
    "frames = excluded.frames WHERE excluded.frames < best_clears.frames "
    "OR (excluded.frames = best_clears.frames AND excluded.run_id < best_clears.run_id)";

std::vector<SqlParam> VerdictParams(const LeasedRun &run, const RunResult &result) {
    const PlayIdentity *play = PlayOf(result);
    const std::vector<SqlParam> check = PlayCheckParams(play);
    return {SqlParam::Text(result.verified ? "verified" : "refused"),
            SqlParam::Integer(result.score),
            SqlParam::Text(result.outcome),
            SqlParam::Integer(result.frames),
            result.verified ? SqlParam::Null() : SqlParam::Text(result.error),
            result.frame ? SqlParam::Integer(*result.frame) : SqlParam::Null(),
            play ? SqlParam::Integer(play->frame) : SqlParam::Null(),
            play ? DigestParam(play->digest) : SqlParam::Null(),
            SqlParam::Integer(play && play->whole ? 1 : 0),
            check[0],
            check[1],
            result.copyOf ? SqlParam::Integer(*result.copyOf) : SqlParam::Null(),
            SqlParam::Integer(run.id),
            SqlParam::Text(run.token)};
}

// PostgreSQL's run taken out of the queue while its lease is this one's,
// its verdict and the best run, as the statements `held`, `done` and `best`
// of a WITH; its parameters those of PostgresVerdictParams.
std::string VerdictAndBest() {
    return std::string("WITH held AS (DELETE FROM queue WHERE run_id = ? AND lease_token = ? "
                       "RETURNING run_id), done AS (") +
           WriteVerdict +
           " FROM held WHERE runs.id = held.run_id RETURNING runs.player_id, runs.id, "
           "runs.score, runs.status, runs.outcome, runs.frames, runs.hidden), best AS (INSERT "
           "INTO best_runs (player_id, run_id, score) SELECT player_id, id, score FROM done "
           "WHERE status = 'verified' AND hidden IS NULL " +
           RaiseBest +
           "), fastest AS (INSERT INTO best_clears (player_id, run_id, frames) SELECT "
           "player_id, id, frames FROM done WHERE status = 'verified' AND outcome = 'clear' "
           "AND hidden IS NULL " +
           RaiseFastest + ")";
}

// VerdictParams with the run and the token first.
std::vector<SqlParam> PostgresVerdictParams(std::vector<SqlParam> verdict) {
    std::rotate(verdict.begin(), verdict.end() - 2, verdict.end());
    return verdict;
}

// PostgreSQL's verdict of a verified run, as VerdictAndBest with the run's
// copies looked for in the same statement: `holder`, the earliest run of
// another player whose play it repeats (play_copies.h), and `later`, whether
// runs of other players stored after it hold its play. Its parameters those
// of PlayVerdictParams; run after the play's lock (PlayLock).
std::string PlayVerdictAndBest() {
    const std::string refusal = CopyRefusal(0);
    return "WITH held AS (DELETE FROM queue WHERE run_id = ? AND lease_token = ? "
           "RETURNING run_id), holder AS (SELECT MIN(id) AS id FROM ("
           "SELECT r.id FROM runs r JOIN runs me ON me.id = ? WHERE r.play_digest = ? "
           "AND r.player_id <> me.player_id AND r.id < me.id UNION ALL "
           "SELECT r.id " +
           WholeRunsOnPath(SqlDialect::Postgres) +
           " AND substring(?::bytea FROM r.play_frame * 8 - 7 FOR 8) = int8send(r.play_digest)"
           ") AS h), later AS (SELECT EXISTS (SELECT 1 FROM runs r JOIN runs me ON me.id = ? "
           "WHERE r.play_digest = ? AND r.player_id <> me.player_id AND r.id > me.id) AS found), "
           "done AS (UPDATE runs SET "
           "status = CASE WHEN holder.id IS NULL THEN 'verified' ELSE 'refused' END, "
           "score = ?, outcome = ?, frames = ?, error = '" +
           refusal.substr(0, refusal.size() - 1) +
           "' || holder.id, error_frame = NULL, "
           "play_frame = CASE WHEN holder.id IS NULL THEN ?::integer END, "
           "play_digest = CASE WHEN holder.id IS NULL THEN ?::bigint END, "
           "play_whole = CASE WHEN holder.id IS NULL THEN ?::integer ELSE 0 END, "
           "check_frame = CASE WHEN holder.id IS NULL THEN ?::integer END, "
           "check_digest = CASE WHEN holder.id IS NULL THEN ?::bigint END, "
           "copy_of = holder.id, verified_at = {NOW} FROM held, holder "
           "WHERE runs.id = held.run_id RETURNING runs.player_id, runs.id, runs.score, "
           "runs.status, runs.copy_of, runs.outcome, runs.frames, runs.hidden), best AS (INSERT "
           "INTO best_runs (player_id, run_id, score) SELECT player_id, id, score FROM done "
           "WHERE status = 'verified' AND hidden IS NULL " +
           std::string(RaiseBest) +
           "), fastest AS (INSERT INTO best_clears (player_id, run_id, frames) SELECT "
           "player_id, id, frames FROM done WHERE status = 'verified' AND outcome = 'clear' "
           "AND hidden IS NULL " +
           RaiseFastest + ")";
}

// The play's path as PostgreSQL's int8send writes each digest: eight bytes,
// the most significant first.
std::string PathBytes(const std::vector<uint64_t> &path) {
    std::string bytes;
    bytes.reserve(path.size() * 8);
    for (const uint64_t digest : path) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>(digest >> shift));
        }
    }
    return bytes;
}

std::vector<SqlParam> PlayVerdictParams(const LeasedRun &run, const RunResult &result) {
    const PlayIdentity &play = *result.play;
    const SqlParam id = SqlParam::Integer(run.id);
    const std::vector<SqlParam> check = PlayCheckParams(&play);
    std::vector<SqlParam> params = {id, SqlParam::Text(run.token), id, DigestParam(play.digest)};
    const std::vector<SqlParam> whole = WholeRunsOnPathParams(SqlDialect::Postgres, run.id, play);
    params.insert(params.end(), whole.begin(), whole.end());
    params.insert(params.end(), {SqlParam::Blob(PathBytes(play.path)), id, DigestParam(play.digest),
                                 SqlParam::Integer(result.score), SqlParam::Text(result.outcome),
                                 SqlParam::Integer(result.frames), SqlParam::Integer(play.frame),
                                 DigestParam(play.digest), SqlParam::Integer(play.whole ? 1 : 0),
                                 check[0], check[1]});
    return params;
}

// Read before SQLite's write transaction: the run a verified run goes on
// from, if any (FindRunGoneOnFrom).
std::optional<int64_t> GoneOnFrom(Database &db, const LeasedRun &run, const RunResult &result) {
    const PlayIdentity *play = PlayOf(result);
    return play ? FindRunGoneOnFrom(db, run.id, *play) : std::nullopt;
}

// Within a write transaction: the result, refused when it is a verified
// run that repeats another player's earlier one (or goes on from
// `goneOnFrom`); `laterCopies` whether runs stored after it that repeat it
// are to be refused.
RunResult AgainstCopies(Database &db, const LeasedRun &run, const RunResult &result,
                        std::optional<int64_t> goneOnFrom, bool &laterCopies) {
    RunResult judged = result;
    laterCopies = false;
    const PlayIdentity *play = PlayOf(result);
    if (play == nullptr) {
        return judged;
    }
    const PlayHolders holders = WithRunGoneOnFrom(FindSameOpening(db, run.id, *play), goneOnFrom);
    if (holders.earlier) {
        judged.verified = false;
        judged.error = CopyRefusal(*holders.earlier);
        judged.copyOf = holders.earlier;
    } else {
        laterCopies = holders.later;
    }
    return judged;
}

// Within the same transaction, once `judged` is written.
void AfterVerdict(Database &db, const LeasedRun &run, const RunResult &judged, bool laterCopies,
                  RunResult *asWritten) {
    if (laterCopies) {
        RefuseLaterCopies(db, run.id, *judged.play);
    }
    if (asWritten != nullptr) {
        *asWritten = judged;
    }
}

// PostgreSQL's verdict, then `tail` (a statement after its WITH, whose
// parameters `more` are), in one round trip; a verified run's copies looked
// for in the same transaction, its last two columns then the holder and
// whether later runs hold the play. Returns its rows.
std::vector<SqlRow> WritePostgresVerdict(Database &db, const LeasedRun &run,
                                         const RunResult &result, const std::string &tail,
                                         const std::vector<SqlParam> &more, RunResult *asWritten) {
    RunResult judged = result;
    if (!result.verified || !result.play) {
        // One round trip and one commit a run.
        std::vector<SqlParam> params = PostgresVerdictParams(VerdictParams(run, result));
        params.insert(params.end(), more.begin(), more.end());
        std::vector<SqlRow> rows = db.Run(VerdictAndBest() + tail, params);
        AfterVerdict(db, run, judged, false, asWritten);
        return rows;
    }
    // The play's lock, and the verdict that looks for its copies, in one
    // transaction and one round trip.
    std::vector<SqlParam> params = PlayVerdictParams(run, result);
    params.insert(params.end(), more.begin(), more.end());
    std::vector<SqlRow> rows = db.RunEach({{"BEGIN", {}},
                                           PlayLock(*result.play),
                                           {PlayVerdictAndBest() + tail, params},
                                           {"COMMIT", {}}})[2];
    // The tail's last two columns: the holder, and whether later runs hold
    // the play.
    bool laterCopies = false;
    if (!rows.empty()) {
        const SqlRow &row = rows[0];
        if (const std::optional<int64_t> holder = OptionalInteger(row[row.size() - 2])) {
            judged.verified = false;
            judged.copyOf = holder;
            judged.error = CopyRefusal(*holder);
        }
        laterCopies = judged.verified && row.back() == "t";
    }
    if (laterCopies) {
        // Rare: a copy verified before the run it copies.
        WriteTransaction transaction(db);
        db.Run(PlayLock(*result.play).sql, PlayLock(*result.play).params);
        AfterVerdict(db, run, judged, true, asWritten);
        transaction.Commit();
    } else {
        AfterVerdict(db, run, judged, false, asWritten);
    }
    return rows;
}

// SQLite's verdict and best run, within the transaction open.
bool WriteVerdictWithin(Database &db, const LeasedRun &run, const RunResult &result) {
    const auto rows = db.Run(WriteVerdictWhileLeased + " RETURNING player_id, hidden",
                             VerdictParams(run, result));
    if (rows.empty()) {
        return false;
    }
    // A run the operator hid while it waited stays off the board.
    if (result.verified && !rows[0][1]) {
        db.Run(std::string("INSERT INTO best_runs (player_id, run_id, score) VALUES (?, ?, ?) ") +
                   RaiseBest,
               {SqlParam::Integer(Integer(rows[0][0])), SqlParam::Integer(run.id),
                SqlParam::Integer(result.score)});
    }
    if (result.verified && !rows[0][1] && result.outcome == "clear") {
        db.Run(std::string("INSERT INTO best_clears (player_id, run_id, frames) "
                           "VALUES (?, ?, ?) ") +
                   RaiseFastest,
               {SqlParam::Integer(Integer(rows[0][0])), SqlParam::Integer(run.id),
                SqlParam::Integer(result.frames)});
    }
    return true;
}

// SQLite's verdict: the copies looked for, the verdict and the best run
// written, in the write transaction open.
bool JudgeWithin(Database &db, const LeasedRun &run, const RunResult &result,
                 std::optional<int64_t> goneOnFrom, RunResult *asWritten) {
    bool laterCopies = false;
    const RunResult judged = AgainstCopies(db, run, result, goneOnFrom, laterCopies);
    const bool written = WriteVerdictWithin(db, run, judged);
    if (written) {
        AfterVerdict(db, run, judged, laterCopies, asWritten);
    }
    return written;
}

bool FinishOnSqlite(Database &db, const LeasedRun &run, const RunResult &result,
                    RunResult *asWritten) {
    const std::optional<int64_t> goneOnFrom = GoneOnFrom(db, run, result);
    WriteTransaction transaction(db);
    const bool written = JudgeWithin(db, run, result, goneOnFrom, asWritten);
    transaction.Commit();
    return written;
}

bool FinishOnPostgres(Database &db, const LeasedRun &run, const RunResult &result,
                      RunResult *asWritten) {
    const bool played = result.verified && result.play;
    return !WritePostgresVerdict(db, run, result,
                                 played ? " SELECT done.id, done.copy_of, later.found "
                                          "FROM done, later"
                                        : " SELECT id FROM done",
                                 {}, asWritten)
                .empty();
}

std::optional<LeasedRun> FinishAndLeaseNextOnSqlite(Database &db, const LeasedRun &run,
                                                    const RunResult &result, bool &written,
                                                    const std::string &nextToken, int leaseSeconds,
                                                    RunResult *asWritten) {
    const std::optional<int64_t> goneOnFrom = GoneOnFrom(db, run, result);
    // One write lock taken a run, not two.
    WriteTransaction transaction(db);
    written = JudgeWithin(db, run, result, goneOnFrom, asWritten);
    std::optional<LeasedRun> next = Lease(db, nextToken, leaseSeconds, false);
    transaction.Commit();
    return next;
}

std::optional<LeasedRun> FinishAndLeaseNextOnPostgres(Database &db, const LeasedRun &run,
                                                      const RunResult &result, bool &written,
                                                      const std::string &nextToken,
                                                      int leaseSeconds, RunResult *asWritten) {
    // The verdict and the next lease in one statement. Its parts see the
    // queue as it was before it, where this run is still waiting: it is
    // passed over by its id.
    const bool played = result.verified && result.play;
    const auto rows = WritePostgresVerdict(
        db, run, result,
        ", next AS (" + LeaseSql(SqlDialect::Postgres, true) +
            ") SELECT (SELECT COUNT(*) FROM done), next.id, next.replay, next.attempts" +
            (played ? ", (SELECT copy_of FROM done), (SELECT found FROM later, done)" : "") +
            " FROM (SELECT 1) AS one LEFT JOIN next ON TRUE",
        {SqlParam::Text(nextToken), SqlParam::Integer(leaseSeconds), SqlParam::Integer(run.id)},
        asWritten);
    written = Integer(rows[0][0]) > 0;
    return ReadLease(nextToken, rows[0][1], rows[0][2], rows[0][3]);
}

} // namespace

const QueueStore::Verdicts QueueStore::SqliteVerdicts = {FinishOnSqlite,
                                                         FinishAndLeaseNextOnSqlite};
const QueueStore::Verdicts QueueStore::PostgresVerdicts = {FinishOnPostgres,
                                                           FinishAndLeaseNextOnPostgres};

QueueStore::QueueStore(Database &database)
    : db_(database),
      verdicts_(database.Dialect() == SqlDialect::Postgres ? PostgresVerdicts : SqliteVerdicts) {}

std::optional<LeasedRun> QueueStore::LeaseRun(const std::string &token, int leaseSeconds) {
    return Lease(db_, token, leaseSeconds, true);
}

void QueueStore::ReleaseLease(const LeasedRun &run) {
    db_.RunWrite(ReleaseLeaseSql(db_.Dialect()),
                 {SqlParam::Integer(run.id), SqlParam::Text(run.token)});
}

bool QueueStore::FinishRun(const LeasedRun &run, const RunResult &result, RunResult *asWritten) {
    return verdicts_.finish(db_, run, result, asWritten);
}

std::optional<LeasedRun> QueueStore::FinishAndLeaseNext(const LeasedRun &run,
                                                        const RunResult &result, bool &written,
                                                        const std::string &nextToken,
                                                        int leaseSeconds, RunResult *asWritten) {
    return verdicts_.finishAndLeaseNext(db_, run, result, written, nextToken, leaseSeconds,
                                        asWritten);
}

void QueueStore::VacuumQueue() {
    // Another board process vacuuming it at once has it done.
    const std::string vacuum = VacuumQueueSql(db_.Dialect());
    if (!vacuum.empty()) {
        db_.Run(vacuum, {});
    }
}
