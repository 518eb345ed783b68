#include "run_store.h"

#include "daily_store.h"
#include "queue_sql.h"
#include "store_rows.h"

#include <algorithm>

bool RunStore::IssueSeed(int64_t playerId, uint32_t seed, int64_t &expiresAt, int lifetimeSeconds) {
    WriteTransaction transaction(db_);
    // Seeds long expired are of no more use to anyone.
    db_.Run("DELETE FROM seeds WHERE player_id = ? AND expires_at < {NOW} - 86400",
            {SqlParam::Integer(playerId)});
    const auto rows = db_.Run(
        "INSERT INTO seeds (player_id, seed, expires_at) VALUES (?, ?, {NOW} + ?) "
        "ON CONFLICT DO NOTHING RETURNING expires_at",
        {SqlParam::Integer(playerId), SqlParam::Integer(seed), SqlParam::Integer(lifetimeSeconds)});
    transaction.Commit();
    if (rows.empty()) {
        return false;
    }
    expiresAt = Integer(rows[0][0]);
    return true;
}

namespace {

// What SubmitRun decides by, in one row: the player's pending runs, the
// player's next turn and the queue's, the run of the same bytes, and the
// run's holder (a refused run holds nothing, so that its player may send
// the run as played) and the holder's player. Its parameters: the player,
// the digest and the identity.
std::string SubmissionChecks(SqlDialect dialect) {
    return "SELECT q.pending, q.next_turn, q.queue_turn, same.id AS same_id, "
           "holder.id AS holder_id, holder.player_id AS holder_player FROM (" +
           PlayerInQueueSql(dialect) +
           ") AS q LEFT JOIN (SELECT id FROM runs WHERE digest = ?) AS same ON 1 = 1 "
           "LEFT JOIN (SELECT id, player_id FROM runs WHERE identity = ? AND status <> 'refused' "
           "ORDER BY id LIMIT 1) AS holder ON 1 = 1";
}

const char *const RunInsert =
    "INSERT INTO runs (player_id, digest, identity, replay, seed, live, submitted_at";

// The player's seed, used by the run if it is still to be used; its
// parameters the player and the seed.
const char *const UseSeed = "UPDATE seeds SET used = 1 WHERE player_id = ? AND seed = ? "
                            "AND used = 0 AND expires_at >= {NOW} ";

// PostgreSQL's checks with, unless the same bytes are stored, the seed used
// and the run added to the board and to the queue, in one statement: the
// seed and the run are undone with the transaction if the checks turn the
// run away.
const std::string ChecksAndAdd =
    "WITH known AS (" + SubmissionChecks(SqlDialect::Postgres) + "), used AS (" + UseSeed +
    "AND (SELECT same_id FROM known) IS NULL RETURNING seed), added AS (" + RunInsert +
    ") SELECT ?, ?, ?, ?, ?, (SELECT COUNT(*) FROM used), {NOW} "
    "FROM known WHERE same_id IS NULL ON CONFLICT (digest) DO NOTHING "
    "RETURNING id, player_id, submitted_at), queued AS ("
    "INSERT INTO queue (run_id, player_id, turn) "
    "SELECT added.id, added.player_id, GREATEST(next_turn, queue_turn) FROM added, known) "
    "SELECT known.*, added.id, added.submitted_at FROM known LEFT JOIN added ON TRUE";

// The replay's bytes added to its address's of the day; the day's bytes.
const char *const AddAddressBytes =
    "INSERT INTO address_bytes (address, day, bytes) VALUES (?, {NOW} / 86400, ?) "
    "ON CONFLICT (address, day) DO UPDATE SET bytes = address_bytes.bytes + excluded.bytes "
    "RETURNING bytes";

// What a submission writes: the checks' parameters (the player, the digest
// and the identity), the run's columns, and its address's bytes of the day.
struct Intake {
    std::vector<SqlParam> checks, run;
    SqlStatement addressBytes;
    bool countAddress = false;

    int64_t Player() const { return checks[0].integer; }
    const SqlParam &Seed() const { return run[4]; }
    SqlParam Bytes() const { return SqlParam::Integer(static_cast<int64_t>(run[3].text.size())); }
};

// What the write found: the player's stored bytes (none once the player was
// removed), the checks (SubmissionChecks), and the address's bytes of the
// day when counted.
struct Found {
    std::vector<SqlRow> player;
    SqlRow known = SqlRow(6);
    std::vector<SqlRow> address;
};

// SQLite's checks, statement by statement in its write transaction, which
// already lets one writer in at a time.
Found CheckOnSqlite(Database &db, const Intake &intake) {
    Found found;
    found.player = db.Run("UPDATE players SET stored_bytes = stored_bytes + ? WHERE id = ? "
                          "RETURNING stored_bytes",
                          {intake.Bytes(), intake.checks[0]});
    if (!found.player.empty()) {
        found.known = db.Run(SubmissionChecks(SqlDialect::Sqlite), intake.checks)[0];
        if (intake.countAddress) {
            found.address = db.Run(intake.addressBytes.sql, intake.addressBytes.params);
        }
    }
    return found;
}

// SQLite's seed used and run added, after the checks: the run's id and the
// time it was received, or none if the same bytes were stored meanwhile.
SqlRow AddOnSqlite(Database &db, const Intake &intake, const SqlRow &known) {
    const auto used =
        db.Run(std::string(UseSeed) + "RETURNING seed", {intake.checks[0], intake.Seed()});
    std::vector<SqlParam> values = intake.run;
    values.insert(values.end(),
                  {SqlParam::Integer(used.empty() ? 0 : 1),
                   SqlParam::Integer(std::max(Integer(known[1]), Integer(known[2])))});
    const auto inserted = db.Run(std::string(RunInsert) +
                                     ", turn) VALUES (?, ?, ?, ?, ?, ?, {NOW}, ?) "
                                     "ON CONFLICT (digest) DO NOTHING RETURNING id, submitted_at",
                                 values);
    return inserted.empty() ? SqlRow(2) : inserted[0];
}

// PostgreSQL's bytes with their locks, then the checks and the run added
// (ChecksAndAdd), in one round trip. The player's row is locked and counts
// the bytes: two runs of one player sent at once take turns there. Two
// players sending the same run at once take turns at the lock on its
// identity, taken first, in the same order by everyone.
Found CheckOnPostgres(Database &db, const Intake &intake) {
    std::vector<SqlParam> checkAndAdd = intake.checks;
    checkAndAdd.insert(checkAndAdd.end(), {intake.checks[0], intake.Seed()});
    checkAndAdd.insert(checkAndAdd.end(), intake.run.begin(), intake.run.end());
    std::vector<SqlStatement> statements = {
        {"WITH locked AS (SELECT pg_advisory_xact_lock(hashtext(?))) UPDATE players SET "
         "stored_bytes = stored_bytes + ? FROM locked WHERE id = ? RETURNING stored_bytes",
         {intake.checks[2], intake.Bytes(), intake.checks[0]}},
        {ChecksAndAdd, checkAndAdd}};
    if (intake.countAddress) {
        statements.push_back(intake.addressBytes);
    }
    auto results = db.RunEach(statements);
    Found found;
    found.player = std::move(results[0]);
    found.known = std::move(results[1][0]);
    if (intake.countAddress) {
        found.address = std::move(results[2]);
    }
    return found;
}

// PostgreSQL's run was added with the checks: its id and time are their
// last two columns.
SqlRow AddOnPostgres(Database &, const Intake &, const SqlRow &known) {
    return {known[6], known[7]};
}

// How each database checks a submission and adds its run.
struct IntakeWay {
    Found (*check)(Database &, const Intake &);
    SqlRow (*add)(Database &, const Intake &, const SqlRow &known);
};

constexpr IntakeWay SqliteIntake = {CheckOnSqlite, AddOnSqlite};
constexpr IntakeWay PostgresIntake = {CheckOnPostgres, AddOnPostgres};

const IntakeWay &IntakeOf(SqlDialect dialect) {
    return dialect == SqlDialect::Postgres ? PostgresIntake : SqliteIntake;
}

// A new run of a player whose queue is full: not the same bytes again, nor
// a run another player holds.
bool QueueFull(const SqlRow &checks, int64_t playerId, int pendingCap) {
    const bool copy = checks[4] && Integer(checks[5]) != playerId;
    return !checks[3] && !copy && Integer(checks[0]) >= pendingCap;
}

// The run added, unless the checks turn it away, within a write
// transaction: the answer, or none when the same bytes are stored or the
// player was removed (answered from what is stored once it is over). Only an
// Added answer keeps what was written.
std::optional<RunStore::Submission> AddSubmission(Database &db, const IntakeWay &way,
                                                  const Intake &intake, int pendingCap,
                                                  int64_t byteCap, int64_t bytesADay,
                                                  std::optional<int64_t> dailyFrames) {
    using Submission = RunStore::Submission;
    const int64_t playerId = intake.Player();
    const Found found = way.check(db, intake);
    const SqlRow &known = found.known;
    if (found.player.empty() || known[3]) {
        return std::nullopt;
    }
    Submission submission;
    if (known[4] && Integer(known[5]) != playerId) {
        submission.kind = Submission::Kind::Copy;
        submission.id = Integer(known[4]);
        return submission;
    }
    if (Integer(known[0]) >= pendingCap) {
        submission.kind = Submission::Kind::TooManyPending;
        return submission;
    }
    if (byteCap > 0 && Integer(found.player[0][0]) > byteCap) {
        submission.kind = Submission::Kind::TooManyBytes;
        return submission;
    }
    if (intake.countAddress && Integer(found.address.at(0).at(0)) > bytesADay) {
        submission.kind = Submission::Kind::TooManyAddressBytes;
        return submission;
    }
    const SqlRow added = way.add(db, intake, known);
    // Two players sending the same bytes at once: the second finds the
    // first's run once it is committed.
    if (!added[0]) {
        return std::nullopt;
    }
    submission.id = Integer(added[0]);
    submission.submittedAt = Integer(added[1]);
    submission.status = "pending";
    if (dailyFrames) {
        submission.daily = DailyStore(db).MarkDailyRun(playerId, submission.id,
                                                       static_cast<uint32_t>(intake.Seed().integer),
                                                       *dailyFrames, submission.submittedAt);
    }
    return submission;
}

} // namespace

RunStore::Submission RunStore::SubmitRun(int64_t playerId, const std::string &replay,
                                         const std::string &digest, const std::string &identity,
                                         uint32_t seed, int pendingCap, int64_t byteCap,
                                         const AddressBudget &budget, int64_t frames) {
    Submission submission;
    const std::vector<SqlParam> checks = {SqlParam::Integer(playerId), SqlParam::Text(digest),
                                          SqlParam::Text(identity)};
    // A player whose queue is full is told so after a read or two, without
    // the write lock and the player's row: a client that keeps sending while
    // it waits costs the board little. The count of the player's runs
    // waiting is one index read; the whole checks (is it the same bytes
    // again, or a copy?) are read only when it says full. Checked again
    // below, where it holds.
    if (Integer(db_.Run(PendingOfPlayerSql(db_.Dialect()), {checks[0]})[0][0]) >= pendingCap &&
        QueueFull(db_.Run(SubmissionChecks(db_.Dialect()), checks)[0], playerId, pendingCap)) {
        submission.kind = Submission::Kind::TooManyPending;
        return submission;
    }
    // Most runs are no day's: the daily run is looked for in the write only
    // when this read says it may be one.
    std::optional<int64_t> dailyFrames;
    if (DailyStore(db_).MayBeDailyRun(playerId, seed)) {
        dailyFrames = frames;
    }
    const Intake intake = {
        checks,
        {checks[0], checks[1], checks[2], SqlParam::Blob(replay), SqlParam::Integer(seed)},
        {AddAddressBytes,
         {SqlParam::Text(budget.address), SqlParam::Integer(static_cast<int64_t>(replay.size()))}},
        budget.bytesADay > 0};
    std::optional<Submission> answer;
    const WriteGroup::Write write = [&](Database &db) {
        answer = AddSubmission(db, IntakeOf(db.Dialect()), intake, pendingCap, byteCap,
                               budget.bytesADay, dailyFrames);
        return answer && answer->kind == Submission::Kind::Added;
    };
    if (group_ != nullptr) {
        group_->Run(db_, write);
    } else {
        WriteGroup::RunAlone(db_, write);
    }
    if (answer) {
        return *answer;
    }
    const auto stored = db_.Run("SELECT id, status, player_id FROM runs WHERE digest = ?",
                                {SqlParam::Text(digest)});
    if (stored.empty()) {
        throw DatabaseError("the player was removed while their run was stored");
    }
    submission.id = Integer(stored[0][0]);
    submission.status = stored[0][1].value_or("");
    // The same bytes from another player are a copy like any other, unless
    // the run was refused (and so holds nothing).
    submission.kind = Integer(stored[0][2]) != playerId && submission.status != "refused"
                          ? Submission::Kind::Copy
                          : Submission::Kind::AlreadyStored;
    return submission;
}

std::optional<StoredRun> RunStore::Run(int64_t id) {
    const auto rows = db_.Run(std::string("SELECT ") + RunColumns +
                                  ", x.reason FROM runs r JOIN players p ON p.id = r.player_id "
                                  "LEFT JOIN restricted_names x ON x.folded_name = p.folded_name "
                                  "WHERE r.id = ?",
                              {SqlParam::Integer(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    StoredRun run = ReadRun(rows[0]);
    run.restricted = rows[0].back();
    return run;
}

std::optional<RunStore::StoredReplay> RunStore::RunReplay(int64_t id) {
    const auto rows =
        db_.Run("SELECT replay, replay_removed FROM runs WHERE id = ?", {SqlParam::Integer(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredReplay{rows[0][0].value_or(""), Integer(rows[0][1]) != 0};
}
