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

// The player's row, locked (PostgreSQL) and counting the bytes: two runs of
// one player sent at once take turns here. On PostgreSQL, two players
// sending the same run at once take turns at the lock on its identity,
// taken first, in the same order by everyone.
std::string AddBytes(SqlDialect dialect) {
    const std::string update = "UPDATE players SET stored_bytes = stored_bytes + ? ";
    if (dialect == SqlDialect::Postgres) {
        return "WITH locked AS (SELECT pg_advisory_xact_lock(hashtext(?))) " + update +
               "FROM locked WHERE id = ? RETURNING stored_bytes";
    }
    return update + "WHERE id = ? RETURNING stored_bytes";
}

// The replay's bytes added to its address's of the day; the day's bytes.
const char *const AddAddressBytes =
    "INSERT INTO address_bytes (address, day, bytes) VALUES (?, {NOW} / 86400, ?) "
    "ON CONFLICT (address, day) DO UPDATE SET bytes = address_bytes.bytes + excluded.bytes "
    "RETURNING bytes";

// SQLite's seed used and run added, after the checks: the run's id and the
// time it was received, or none if the same bytes were stored meanwhile.
SqlRow AddRun(Database &db, const std::vector<SqlParam> &run, const SqlRow &known) {
    const auto used = db.Run(std::string(UseSeed) + "RETURNING seed", {run[0], run[4]});
    std::vector<SqlParam> values = run;
    values.insert(values.end(),
                  {SqlParam::Integer(used.empty() ? 0 : 1),
                   SqlParam::Integer(std::max(Integer(known[1]), Integer(known[2])))});
    const auto inserted = db.Run(std::string(RunInsert) +
                                     ", turn) VALUES (?, ?, ?, ?, ?, ?, {NOW}, ?) "
                                     "ON CONFLICT (digest) DO NOTHING RETURNING id, submitted_at",
                                 values);
    return inserted.empty() ? SqlRow(2) : inserted[0];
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
std::optional<RunStore::Submission> AddSubmission(Database &db, const std::vector<SqlParam> &checks,
                                                  const std::string &replay, uint32_t seed,
                                                  int pendingCap, int64_t byteCap,
                                                  const AddressBudget &budget,
                                                  std::optional<int64_t> dailyFrames) {
    using Submission = RunStore::Submission;
    const int64_t playerId = checks[0].integer;
    const std::string &identity = checks[2].text;
    const bool postgres = db.Dialect() == SqlDialect::Postgres;
    std::vector<SqlParam> bytes = {SqlParam::Integer(static_cast<int64_t>(replay.size())),
                                   SqlParam::Integer(playerId)};
    if (postgres) {
        bytes.insert(bytes.begin(), SqlParam::Text(identity));
    }
    const std::vector<SqlParam> run = {checks[0], checks[1], checks[2], SqlParam::Blob(replay),
                                       SqlParam::Integer(seed)};
    const SqlStatement addressBytes = {
        AddAddressBytes,
        {SqlParam::Text(budget.address), SqlParam::Integer(static_cast<int64_t>(replay.size()))}};
    const bool countAddress = budget.bytesADay > 0;
    std::vector<SqlRow> player, address;
    SqlRow known(6);
    if (postgres) {
        // The bytes with their locks, then the checks and the run added, in
        // one round trip.
        std::vector<SqlParam> checkAndAdd = checks;
        checkAndAdd.insert(checkAndAdd.end(),
                           {SqlParam::Integer(playerId), SqlParam::Integer(seed)});
        checkAndAdd.insert(checkAndAdd.end(), run.begin(), run.end());
        std::vector<SqlStatement> statements = {{AddBytes(db.Dialect()), bytes},
                                                {ChecksAndAdd, checkAndAdd}};
        if (countAddress) {
            statements.push_back(addressBytes);
        }
        auto results = db.RunEach(statements);
        player = std::move(results[0]);
        known = std::move(results[1][0]);
        if (countAddress) {
            address = std::move(results[2]);
        }
    } else {
        player = db.Run(AddBytes(db.Dialect()), bytes);
        if (!player.empty()) {
            known = db.Run(SubmissionChecks(SqlDialect::Sqlite), checks)[0];
            if (countAddress) {
                address = db.Run(addressBytes.sql, addressBytes.params);
            }
        }
    }
    if (player.empty() || known[3]) {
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
    if (byteCap > 0 && Integer(player[0][0]) > byteCap) {
        submission.kind = Submission::Kind::TooManyBytes;
        return submission;
    }
    if (countAddress && Integer(address.at(0).at(0)) > budget.bytesADay) {
        submission.kind = Submission::Kind::TooManyAddressBytes;
        return submission;
    }
    const SqlRow added = postgres ? SqlRow{known[6], known[7]} : AddRun(db, run, known);
    // Two players sending the same bytes at once: the second finds the
    // first's run once it is committed.
    if (!added[0]) {
        return std::nullopt;
    }
    submission.id = Integer(added[0]);
    submission.submittedAt = Integer(added[1]);
    submission.status = "pending";
    if (dailyFrames) {
        submission.daily = DailyStore(db).MarkDailyRun(playerId, submission.id, seed, *dailyFrames,
                                                       submission.submittedAt);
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
    std::optional<Submission> answer;
    const WriteGroup::Write write = [&](Database &db) {
        answer = AddSubmission(db, checks, replay, seed, pendingCap, byteCap, budget, dailyFrames);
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
