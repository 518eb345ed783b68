#include "board_store.h"

#include "play_copies.h"
#include "player_name.h"
#include "queue_sql.h"
#include "store_rows.h"

#include <algorithm>

int64_t Integer(const std::optional<std::string> &value) {
    return value ? std::stoll(*value) : 0;
}

std::optional<int64_t> OptionalInteger(const std::optional<std::string> &value) {
    if (!value) {
        return std::nullopt;
    }
    return std::stoll(*value);
}

namespace {

Player ReadPlayer(const SqlRow &row) {
    return {Integer(row[0]), row[1].value_or(""), row[2].value_or(""), row[3]};
}

// A player's columns that ReadPlayer reads, with their name's restriction.
const char *const PlayerColumns = "SELECT p.id, p.name, p.key_hash, x.reason FROM players p "
                                  "LEFT JOIN restricted_names x ON x.folded_name = p.folded_name ";

} // namespace

const char *const RunColumns =
    "r.id, p.name, r.seed, r.live, r.status, r.score, r.frames, r.error_frame, r.outcome, "
    "r.error, r.submitted_at, r.daily, r.hidden";

const char *const ShownRun = "r.hidden IS NULL AND NOT EXISTS (SELECT 1 FROM restricted_names x "
                             "WHERE x.folded_name = p.folded_name)";

StoredRun ReadRun(const SqlRow &row) {
    StoredRun run;
    run.id = Integer(row[0]);
    run.name = row[1].value_or("");
    run.seed = static_cast<uint32_t>(Integer(row[2]));
    run.live = Integer(row[3]) != 0;
    run.status = row[4].value_or("");
    run.score = OptionalInteger(row[5]);
    run.frames = OptionalInteger(row[6]);
    run.errorFrame = OptionalInteger(row[7]);
    run.outcome = row[8];
    run.error = row[9];
    run.submittedAt = Integer(row[10]);
    run.daily = row[11];
    run.hidden = row[12];
    return run;
}

void RecountBestRun(Database &database, int64_t playerId, const std::string &condition) {
    database.Run("DELETE FROM best_runs WHERE player_id = ?", {SqlParam::Integer(playerId)});
    database.Run("INSERT INTO best_runs (player_id, run_id, score) SELECT player_id, id, score "
                 "FROM runs WHERE player_id = ? AND status = 'verified' " +
                     (condition.empty() ? "" : "AND " + condition + " ") +
                     "ORDER BY score DESC, id LIMIT 1",
                 {SqlParam::Integer(playerId)});
}

void RecountFastestClear(Database &database, int64_t playerId) {
    database.Run("DELETE FROM best_clears WHERE player_id = ?", {SqlParam::Integer(playerId)});
    database.Run("INSERT INTO best_clears (player_id, run_id, frames) SELECT player_id, id, frames "
                 "FROM runs WHERE player_id = ? AND status = 'verified' AND outcome = 'clear' "
                 "AND hidden IS NULL ORDER BY frames, id LIMIT 1",
                 {SqlParam::Integer(playerId)});
}

void BoardStore::Ping() {
    db_.Run("SELECT 1", {});
}

BoardStore::NameClaim BoardStore::ClaimName(const std::string &name, const std::string &keyHash,
                                            const std::string &address, int perDay,
                                            int64_t *retryAfter, std::string *holder,
                                            const std::string &label,
                                            const std::string &recoveryHash) {
    WriteTransaction transaction(db_);
    // The name itself first: one of two old names that fold alike is still
    // its holder's.
    const std::string folded = FoldedPlayerName(name);
    const auto held =
        db_.Run("SELECT p.name, (SELECT COUNT(*) FROM devices d WHERE d.player_id = p.id AND "
                "d.key_hash = ?) FROM players p WHERE p.name = ? OR p.folded_name = ? "
                "ORDER BY CASE WHEN p.name = ? THEN 0 ELSE 1 END LIMIT 1",
                {SqlParam::Text(keyHash), SqlParam::Text(name), SqlParam::Text(folded),
                 SqlParam::Text(name)});
    if (!held.empty()) {
        if (holder != nullptr) {
            *holder = held[0][0].value_or("");
        }
        return Integer(held[0][1]) > 0 ? NameClaim::AlreadyYours : NameClaim::Taken;
    }
    if (perDay > 0) {
        if (db_.Dialect() == SqlDialect::Postgres) {
            // Claims from one address at once take turns, so that the count
            // below holds (SQLite's write transaction already serialises).
            db_.Run("SELECT pg_advisory_xact_lock(hashtext(?))", {SqlParam::Text(address)});
        }
        const auto today =
            db_.Run("SELECT COUNT(*), MIN(claimed_at) + 86400 - {NOW} FROM name_claims "
                    "WHERE claimed_from = ? AND claimed_at > {NOW} - 86400",
                    {SqlParam::Text(address)});
        if (Integer(today[0][0]) >= perDay) {
            if (retryAfter != nullptr) {
                *retryAfter = std::max<int64_t>(1, Integer(today[0][1]));
            }
            return NameClaim::TooManyFromAddress;
        }
    }
    const auto inserted =
        db_.Run("INSERT INTO players (name, folded_name, key_hash, created_at, claimed_from, "
                "recovery_hash, recovery_made_at) VALUES (?, ?, ?, {NOW}, ?, ?, "
                "CASE WHEN ? = '' THEN NULL ELSE {NOW} END) ON CONFLICT DO NOTHING RETURNING id",
                {SqlParam::Text(name), SqlParam::Text(folded), SqlParam::Text(keyHash),
                 SqlParam::Text(address),
                 recoveryHash.empty() ? SqlParam::Null() : SqlParam::Text(recoveryHash),
                 SqlParam::Text(recoveryHash)});
    if (inserted.empty()) {
        return NameClaim::Taken;
    }
    // A key already holding another name, on any device, cannot hold a second.
    if (db_.Run("INSERT INTO devices (player_id, key_hash, label, added_at, used_at) "
                "VALUES (?, ?, ?, {NOW}, {NOW}) ON CONFLICT DO NOTHING RETURNING id",
                {SqlParam::Integer(Integer(inserted[0][0])), SqlParam::Text(keyHash),
                 SqlParam::Text(label)})
            .empty()) {
        return NameClaim::Taken;
    }
    db_.Run("INSERT INTO name_claims (claimed_from, claimed_at) VALUES (?, {NOW})",
            {SqlParam::Text(address)});
    transaction.Commit();
    return NameClaim::Claimed;
}

std::optional<Player> BoardStore::PlayerByKeyHash(const std::string &keyHash) {
    // A device's last use is written at most once an hour: not a write a request.
    const auto rows = db_.Run("SELECT p.id, p.name, d.key_hash, x.reason, d.id, "
                              "CASE WHEN d.used_at < {NOW} - 3600 THEN 1 ELSE 0 END "
                              "FROM devices d JOIN players p ON p.id = d.player_id "
                              "LEFT JOIN restricted_names x ON x.folded_name = p.folded_name "
                              "WHERE d.key_hash = ?",
                              {SqlParam::Text(keyHash)});
    if (rows.empty()) {
        return std::nullopt;
    }
    Player player = ReadPlayer(rows[0]);
    player.deviceId = Integer(rows[0][4]);
    player.deviceUseStale = Integer(rows[0][5]) != 0;
    return player;
}

std::optional<Player> BoardStore::PlayerByName(const std::string &name) {
    const auto rows =
        db_.Run(std::string(PlayerColumns) + "WHERE p.name = ?", {SqlParam::Text(name)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadPlayer(rows[0]);
}

void BoardStore::RemovePlayer(int64_t playerId) {
    WriteTransaction transaction(db_);
    // The player's daily attempts stay: they hold the name's and the key's
    // days.
    for (const char *statement :
         {"DELETE FROM best_runs WHERE player_id = ?", "DELETE FROM seeds WHERE player_id = ?",
          "DELETE FROM runs WHERE player_id = ?", "DELETE FROM best_clears WHERE player_id = ?",
          "DELETE FROM devices WHERE player_id = ?", "DELETE FROM link_codes WHERE player_id = ?",
          "DELETE FROM players WHERE id = ?"}) {
        db_.Run(statement, {SqlParam::Integer(playerId)});
    }
    if (db_.Dialect() == SqlDialect::Postgres) {
        db_.Run("DELETE FROM queue WHERE player_id = ?", {SqlParam::Integer(playerId)});
    }
    transaction.Commit();
}

bool BoardStore::IssueSeed(int64_t playerId, uint32_t seed, int64_t &expiresAt,
                           int lifetimeSeconds) {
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
std::optional<BoardStore::Submission>
AddSubmission(Database &db, const std::vector<SqlParam> &checks, const std::string &replay,
              uint32_t seed, int pendingCap, int64_t byteCap, const AddressBudget &budget) {
    using Submission = BoardStore::Submission;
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
    return submission;
}

} // namespace

BoardStore::Submission BoardStore::SubmitRun(int64_t playerId, const std::string &replay,
                                             const std::string &digest, const std::string &identity,
                                             uint32_t seed, int pendingCap, int64_t byteCap,
                                             const AddressBudget &budget) {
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
    std::optional<Submission> answer;
    const WriteGroup::Write write = [&](Database &db) {
        answer = AddSubmission(db, checks, replay, seed, pendingCap, byteCap, budget);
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

std::optional<StoredRun> BoardStore::Run(int64_t id) {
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

std::optional<BoardStore::StoredReplay> BoardStore::RunReplay(int64_t id) {
    const auto rows =
        db_.Run("SELECT replay, replay_removed FROM runs WHERE id = ?", {SqlParam::Integer(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredReplay{rows[0][0].value_or(""), Integer(rows[0][1]) != 0};
}

std::vector<StoredRun> ReadRuns(const std::vector<SqlRow> &rows) {
    std::vector<StoredRun> runs;
    runs.reserve(rows.size());
    for (const SqlRow &row : rows) {
        runs.push_back(ReadRun(row));
    }
    return runs;
}

namespace {

// The board's rows, in the order of the index best_runs_order, but those
// the operator keeps off it.
const std::string BoardRows = std::string("SELECT ") + RunColumns +
                              " FROM best_runs b JOIN runs r ON r.id = b.run_id "
                              "JOIN players p ON p.id = b.player_id WHERE " +
                              ShownRun + " ";

// The page's length is written into the statement, a statement for each of
// the few lengths a page may have: PostgreSQL plans a statement whose
// LIMIT is a parameter for every call (a plan for any LIMIT would sort
// the whole board), and planning costs more than the page itself.
std::string PageLimit(int64_t limit) {
    return " LIMIT " + std::to_string(limit);
}

} // namespace

std::vector<StoredRun> BoardStore::BoardPage(int64_t limit, int64_t offset) {
    const std::string order = BoardRows + "ORDER BY b.score DESC, b.run_id" + PageLimit(limit);
    // The first page, the one most asked for, with one plan kept.
    if (offset == 0) {
        return ReadRuns(db_.Run(order, {}));
    }
    return ReadRuns(db_.Run(order + " OFFSET ?", {SqlParam::Integer(offset)}));
}

std::vector<StoredRun> BoardStore::BoardPageAfter(int64_t limit, int64_t score, int64_t runId) {
    // The first condition is a range of the index; the second passes over
    // the rows of the same score up to the cursor's.
    return ReadRuns(
        db_.Run(BoardRows +
                    "AND b.score <= ? AND (b.score < ? OR b.run_id > ?) "
                    "ORDER BY b.score DESC, b.run_id" +
                    PageLimit(limit),
                {SqlParam::Integer(score), SqlParam::Integer(score), SqlParam::Integer(runId)}));
}

std::optional<int64_t> BoardStore::BoardRank(const StoredRun &run) {
    if (run.status != "verified" || run.hidden || run.restricted ||
        db_.Run("SELECT 1 FROM runs r JOIN best_runs b ON b.player_id = r.player_id "
                "WHERE r.id = ? AND b.run_id = r.id",
                {SqlParam::Integer(run.id)})
            .empty()) {
        return std::nullopt;
    }
    // The rows ahead counted on the index alone (a join for each row would
    // cost seconds a million rows down), less those of the few restricted
    // names, found from their list (CROSS JOIN keeps SQLite to that order);
    // best_runs holds no hidden run, since hiding one recounts its player's.
    const std::string ahead = " b.score >= ? AND (b.score > ? OR b.run_id < ?)";
    const SqlParam score = SqlParam::Integer(run.score.value_or(0));
    const SqlParam id = SqlParam::Integer(run.id);
    return Integer(db_.Run("SELECT (SELECT COUNT(*) FROM best_runs b WHERE" + ahead +
                               ") - (SELECT COUNT(*) FROM restricted_names x CROSS JOIN "
                               "players p CROSS JOIN best_runs b WHERE p.folded_name = "
                               "x.folded_name AND b.player_id = p.id AND" +
                               ahead + ")",
                           {score, score, id, score, score, id})[0][0]) +
           1;
}

BoardStore::Swept BoardStore::Sweep(int64_t keepRefusedSeconds) {
    // A few hundred at a time, so that no transaction holds the board long.
    constexpr int64_t Batch = 500;
    Swept swept;
    for (;;) {
        WriteTransaction transaction(db_);
        const auto refused =
            db_.Run("SELECT id, player_id, LENGTH(replay) FROM runs WHERE status = 'refused' "
                    "AND replay_removed = 0 AND verified_at < {NOW} - ? LIMIT ?",
                    {SqlParam::Integer(keepRefusedSeconds), SqlParam::Integer(Batch)});
        for (const SqlRow &run : refused) {
            // Another board process sweeping at once removes each replay once.
            if (db_.Run("UPDATE runs SET replay = ?, replay_removed = 1 "
                        "WHERE id = ? AND replay_removed = 0 RETURNING id",
                        {SqlParam::Blob(""), SqlParam::Integer(Integer(run[0]))})
                    .empty()) {
                continue;
            }
            db_.Run("UPDATE players SET stored_bytes = stored_bytes - ? WHERE id = ?",
                    {SqlParam::Integer(Integer(run[2])), SqlParam::Integer(Integer(run[1]))});
            ++swept.replays;
        }
        transaction.Commit();
        if (static_cast<int64_t>(refused.size()) < Batch) {
            break;
        }
    }
    swept.seeds = static_cast<int64_t>(
        db_.RunWrite("DELETE FROM seeds WHERE expires_at < {NOW} RETURNING player_id", {}).size());
    // Claims and bytes no limit counts any more.
    db_.RunWrite("DELETE FROM name_claims WHERE claimed_at <= {NOW} - 86400", {});
    db_.RunWrite("DELETE FROM address_bytes WHERE day < {NOW} / 86400", {});
    return swept;
}

void BoardStore::VacuumQueue() {
    if (db_.Dialect() == SqlDialect::Postgres) {
        // Another board process vacuuming it at once has it done.
        db_.Run("VACUUM (SKIP_LOCKED) queue", {});
    }
}

std::optional<LeasedRun> BoardStore::LeaseRun(const std::string &token, int leaseSeconds) {
    return Lease(token, leaseSeconds, true);
}

namespace {

std::optional<LeasedRun> ReadLease(const std::string &token, const std::optional<std::string> &id,
                                   const std::optional<std::string> &replay,
                                   const std::optional<std::string> &attempts) {
    if (!id) {
        return std::nullopt;
    }
    return LeasedRun{Integer(id), replay.value_or(""), token, Integer(attempts)};
}

} // namespace

std::optional<LeasedRun> BoardStore::Lease(const std::string &token, int leaseSeconds, bool alone) {
    const std::string statement = LeaseSql(db_.Dialect());
    const std::vector<SqlParam> params = {SqlParam::Text(token), SqlParam::Integer(leaseSeconds)};
    const auto rows = alone ? db_.RunWrite(statement, params) : db_.Run(statement, params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadLease(token, rows[0][0], rows[0][1], rows[0][2]);
}

void BoardStore::ReleaseLease(const LeasedRun &run) {
    db_.RunWrite(ReleaseLeaseSql(db_.Dialect()),
                 {SqlParam::Integer(run.id), SqlParam::Text(run.token)});
}

namespace {

// The verdict; its parameters the first ten of VerdictParams.
const char *const WriteVerdict =
    "UPDATE runs SET status = ?, score = ?, outcome = ?, frames = ?, error = ?, "
    "error_frame = ?, play_frame = ?, play_digest = ?, play_whole = ?, copy_of = ?, "
    "verified_at = {NOW}";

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

} // namespace

std::vector<SqlParam> BoardStore::VerdictParams(const LeasedRun &run, const RunResult &result) {
    // Only a verified run holds its play.
    const PlayIdentity *play = result.verified && result.play ? &*result.play : nullptr;
    return {SqlParam::Text(result.verified ? "verified" : "refused"),
            SqlParam::Integer(result.score),
            SqlParam::Text(result.outcome),
            SqlParam::Integer(result.frames),
            result.verified ? SqlParam::Null() : SqlParam::Text(result.error),
            result.frame ? SqlParam::Integer(*result.frame) : SqlParam::Null(),
            play ? SqlParam::Integer(play->frame) : SqlParam::Null(),
            play ? DigestParam(play->digest) : SqlParam::Null(),
            SqlParam::Integer(play && play->whole ? 1 : 0),
            result.copyOf ? SqlParam::Integer(*result.copyOf) : SqlParam::Null(),
            SqlParam::Integer(run.id),
            SqlParam::Text(run.token)};
}

namespace {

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
           "SELECT r.id FROM runs r JOIN runs me ON me.id = ? WHERE r.seed = me.seed "
           "AND r.play_whole = 1 AND r.play_frame < ? AND r.player_id <> me.player_id "
           "AND r.id < me.id "
           "AND substring(?::bytea FROM r.play_frame * 8 - 7 FOR 8) = int8send(r.play_digest)"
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
    return {id,
            SqlParam::Text(run.token),
            id,
            DigestParam(play.digest),
            id,
            SqlParam::Integer(play.frame),
            SqlParam::Blob(PathBytes(play.path)),
            id,
            DigestParam(play.digest),
            SqlParam::Integer(result.score),
            SqlParam::Text(result.outcome),
            SqlParam::Integer(result.frames),
            SqlParam::Integer(play.frame),
            DigestParam(play.digest),
            SqlParam::Integer(play.whole ? 1 : 0)};
}

} // namespace

RunResult BoardStore::AgainstCopies(const LeasedRun &run, const RunResult &result,
                                    bool &laterCopies) {
    RunResult judged = result;
    laterCopies = false;
    if (!result.verified || !result.play) {
        return judged;
    }
    const PlayHolders holders = FindPlayHolders(db_, run.id, *result.play);
    if (holders.earlier) {
        judged.verified = false;
        judged.error = CopyRefusal(*holders.earlier);
        judged.copyOf = holders.earlier;
    } else {
        laterCopies = holders.later;
    }
    return judged;
}

void BoardStore::AfterVerdict(const LeasedRun &run, const RunResult &judged, bool laterCopies,
                              RunResult *asWritten) {
    if (laterCopies) {
        RefuseLaterCopies(db_, run.id, *judged.play);
    }
    if (asWritten != nullptr) {
        *asWritten = judged;
    }
}

std::vector<SqlRow> BoardStore::WritePostgresVerdict(const LeasedRun &run, const RunResult &result,
                                                     const std::string &tail,
                                                     const std::vector<SqlParam> &more,
                                                     RunResult *asWritten) {
    RunResult judged = result;
    if (!result.verified || !result.play) {
        // One round trip and one commit a run.
        std::vector<SqlParam> params = PostgresVerdictParams(VerdictParams(run, result));
        params.insert(params.end(), more.begin(), more.end());
        std::vector<SqlRow> rows = db_.Run(VerdictAndBest() + tail, params);
        AfterVerdict(run, judged, false, asWritten);
        return rows;
    }
    // The play's lock, and the verdict that looks for its copies, in one
    // transaction and one round trip.
    std::vector<SqlParam> params = PlayVerdictParams(run, result);
    params.insert(params.end(), more.begin(), more.end());
    std::vector<SqlRow> rows = db_.RunEach({{"BEGIN", {}},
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
        WriteTransaction transaction(db_);
        db_.Run(PlayLock(*result.play).sql, PlayLock(*result.play).params);
        AfterVerdict(run, judged, true, asWritten);
        transaction.Commit();
    } else {
        AfterVerdict(run, judged, false, asWritten);
    }
    return rows;
}

bool BoardStore::FinishRun(const LeasedRun &run, const RunResult &result, RunResult *asWritten) {
    if (db_.Dialect() == SqlDialect::Postgres) {
        const bool played = result.verified && result.play;
        return !WritePostgresVerdict(run, result,
                                     played ? " SELECT done.id, done.copy_of, later.found "
                                              "FROM done, later"
                                            : " SELECT id FROM done",
                                     {}, asWritten)
                    .empty();
    }
    WriteTransaction transaction(db_);
    bool laterCopies = false;
    const RunResult judged = AgainstCopies(run, result, laterCopies);
    const bool written = WriteVerdictWithin(run, judged);
    if (written) {
        AfterVerdict(run, judged, laterCopies, asWritten);
    }
    transaction.Commit();
    return written;
}

bool BoardStore::WriteVerdictWithin(const LeasedRun &run, const RunResult &result) {
    const auto rows = db_.Run(WriteVerdictWhileLeased + " RETURNING player_id, hidden",
                              VerdictParams(run, result));
    if (rows.empty()) {
        return false;
    }
    // A run the operator hid while it waited stays off the board.
    if (result.verified && !rows[0][1]) {
        db_.Run(std::string("INSERT INTO best_runs (player_id, run_id, score) VALUES (?, ?, ?) ") +
                    RaiseBest,
                {SqlParam::Integer(Integer(rows[0][0])), SqlParam::Integer(run.id),
                 SqlParam::Integer(result.score)});
    }
    if (result.verified && !rows[0][1] && result.outcome == "clear") {
        db_.Run(std::string("INSERT INTO best_clears (player_id, run_id, frames) "
                            "VALUES (?, ?, ?) ") +
                    RaiseFastest,
                {SqlParam::Integer(Integer(rows[0][0])), SqlParam::Integer(run.id),
                 SqlParam::Integer(result.frames)});
    }
    return true;
}

std::optional<LeasedRun> BoardStore::FinishAndLeaseNext(const LeasedRun &run,
                                                        const RunResult &result, bool &written,
                                                        const std::string &nextToken,
                                                        int leaseSeconds, RunResult *asWritten) {
    if (db_.Dialect() == SqlDialect::Postgres) {
        // The verdict and the next lease in one statement. Its parts see the
        // queue as it was before it, where this run is still waiting: it is
        // passed over by its id.
        const bool played = result.verified && result.play;
        const auto rows = WritePostgresVerdict(
            run, result,
            ", next AS (" + LeaseSql(SqlDialect::Postgres, true) +
                ") SELECT (SELECT COUNT(*) FROM done), next.id, next.replay, next.attempts" +
                (played ? ", (SELECT copy_of FROM done), (SELECT found FROM later, done)" : "") +
                " FROM (SELECT 1) AS one LEFT JOIN next ON TRUE",
            {SqlParam::Text(nextToken), SqlParam::Integer(leaseSeconds), SqlParam::Integer(run.id)},
            asWritten);
        written = Integer(rows[0][0]) > 0;
        return ReadLease(nextToken, rows[0][1], rows[0][2], rows[0][3]);
    }
    // On SQLite one write lock taken a run, not two.
    WriteTransaction transaction(db_);
    bool laterCopies = false;
    const RunResult judged = AgainstCopies(run, result, laterCopies);
    written = WriteVerdictWithin(run, judged);
    if (written) {
        AfterVerdict(run, judged, laterCopies, asWritten);
    }
    std::optional<LeasedRun> next = Lease(nextToken, leaseSeconds, false);
    transaction.Commit();
    return next;
}
