#include "board_store.h"

#include "player_name.h"
#include "store_rows.h"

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
    return {Integer(row[0]), row[1].value_or(""), row[2].value_or("")};
}

} // namespace

const char *const RunColumns =
    "r.id, p.name, r.seed, r.live, r.status, r.score, r.frames, r.error_frame, r.outcome, "
    "r.error, r.submitted_at, r.daily";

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
    return run;
}

void BoardStore::Ping() {
    db_.Run("SELECT 1", {});
}

BoardStore::NameClaim BoardStore::ClaimName(const std::string &name, const std::string &keyHash,
                                            std::string *holder) {
    WriteTransaction transaction(db_);
    // The name itself first: one of two old names that fold alike is still
    // its holder's.
    const std::string folded = FoldedPlayerName(name);
    const auto held =
        db_.Run("SELECT name, key_hash FROM players WHERE name = ? OR folded_name = ? "
                "ORDER BY CASE WHEN name = ? THEN 0 ELSE 1 END LIMIT 1",
                {SqlParam::Text(name), SqlParam::Text(folded), SqlParam::Text(name)});
    if (!held.empty()) {
        if (holder != nullptr) {
            *holder = held[0][0].value_or("");
        }
        return held[0][1] == keyHash ? NameClaim::AlreadyYours : NameClaim::Taken;
    }
    // A key already holding another name cannot hold a second.
    const auto inserted = db_.Run(
        "INSERT INTO players (name, folded_name, key_hash, created_at) VALUES (?, ?, ?, {NOW}) "
        "ON CONFLICT DO NOTHING RETURNING id",
        {SqlParam::Text(name), SqlParam::Text(folded), SqlParam::Text(keyHash)});
    transaction.Commit();
    return inserted.empty() ? NameClaim::Taken : NameClaim::Claimed;
}

std::optional<Player> BoardStore::PlayerByKeyHash(const std::string &keyHash) {
    const auto rows = db_.Run("SELECT id, name, key_hash FROM players WHERE key_hash = ?",
                              {SqlParam::Text(keyHash)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadPlayer(rows[0]);
}

std::optional<Player> BoardStore::PlayerByName(const std::string &name) {
    const auto rows =
        db_.Run("SELECT id, name, key_hash FROM players WHERE name = ?", {SqlParam::Text(name)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadPlayer(rows[0]);
}

void BoardStore::RemovePlayer(int64_t playerId) {
    WriteTransaction transaction(db_);
    for (const char *statement :
         {"DELETE FROM best_runs WHERE player_id = ?", "DELETE FROM seeds WHERE player_id = ?",
          "DELETE FROM daily_attempts WHERE player_id = ?", "DELETE FROM runs WHERE player_id = ?",
          "DELETE FROM players WHERE id = ?"}) {
        db_.Run(statement, {SqlParam::Integer(playerId)});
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

BoardStore::Submission BoardStore::SubmitRun(int64_t playerId, const std::string &replay,
                                             const std::string &digest, const std::string &identity,
                                             uint32_t seed, int pendingCap) {
    WriteTransaction transaction(db_);
    if (db_.Dialect() == SqlDialect::Postgres) {
        // Two players sending the same run at once: one after the other.
        db_.Run("SELECT pg_advisory_xact_lock(hashtext(?))", {SqlParam::Text(identity)});
    }
    Submission submission;
    const auto stored =
        db_.Run("SELECT id, status FROM runs WHERE digest = ?", {SqlParam::Text(digest)});
    if (!stored.empty()) {
        submission.kind = Submission::Kind::AlreadyStored;
        submission.id = Integer(stored[0][0]);
        submission.status = stored[0][1].value_or("");
        return submission;
    }
    // A refused run holds nothing: its player may send the run as played.
    const auto holder = db_.Run("SELECT id, player_id FROM runs WHERE identity = ? "
                                "AND status <> 'refused' ORDER BY id LIMIT 1",
                                {SqlParam::Text(identity)});
    if (!holder.empty() && Integer(holder[0][1]) != playerId) {
        submission.kind = Submission::Kind::Copy;
        submission.id = Integer(holder[0][0]);
        return submission;
    }
    const auto pending =
        db_.Run("SELECT COUNT(*) FROM runs WHERE player_id = ? AND status = 'pending'",
                {SqlParam::Integer(playerId)});
    if (Integer(pending[0][0]) >= pendingCap) {
        submission.kind = Submission::Kind::TooManyPending;
        return submission;
    }
    const auto used =
        db_.Run("UPDATE seeds SET used = 1 WHERE player_id = ? AND seed = ? AND used = 0 "
                "AND expires_at >= {NOW} RETURNING seed",
                {SqlParam::Integer(playerId), SqlParam::Integer(seed)});
    const auto inserted = db_.Run(
        "INSERT INTO runs (player_id, digest, identity, replay, seed, live, submitted_at) "
        "VALUES (?, ?, ?, ?, ?, ?, {NOW}) RETURNING id",
        {SqlParam::Integer(playerId), SqlParam::Text(digest), SqlParam::Text(identity),
         SqlParam::Blob(replay), SqlParam::Integer(seed), SqlParam::Integer(used.empty() ? 0 : 1)});
    transaction.Commit();
    submission.id = Integer(inserted[0][0]);
    submission.status = "pending";
    return submission;
}

std::optional<StoredRun> BoardStore::Run(int64_t id) {
    const auto rows =
        db_.Run(std::string("SELECT ") + RunColumns +
                    " FROM runs r JOIN players p ON p.id = r.player_id WHERE r.id = ?",
                {SqlParam::Integer(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadRun(rows[0]);
}

std::optional<std::string> BoardStore::RunReplay(int64_t id) {
    const auto rows = db_.Run("SELECT replay FROM runs WHERE id = ?", {SqlParam::Integer(id)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows[0][0].value_or("");
}

std::vector<StoredRun> BoardStore::BoardPage(int64_t limit, int64_t offset) {
    const auto rows = db_.Run(std::string("SELECT ") + RunColumns +
                                  " FROM best_runs b JOIN runs r ON r.id = b.run_id "
                                  "JOIN players p ON p.id = b.player_id "
                                  "ORDER BY b.score DESC, b.run_id LIMIT ? OFFSET ?",
                              {SqlParam::Integer(limit), SqlParam::Integer(offset)});
    std::vector<StoredRun> runs;
    runs.reserve(rows.size());
    for (const SqlRow &row : rows) {
        runs.push_back(ReadRun(row));
    }
    return runs;
}

std::optional<LeasedRun> BoardStore::LeaseRun(const std::string &token, int leaseSeconds) {
    WriteTransaction transaction(db_);
    const auto rows =
        db_.Run("UPDATE runs SET lease_token = ?, lease_until = {NOW} + ?, attempts = attempts + 1 "
                "WHERE id = (SELECT id FROM runs WHERE status = 'pending' AND lease_until < {NOW} "
                "ORDER BY id LIMIT 1 {SKIP_LOCKED}) RETURNING id, replay, attempts",
                {SqlParam::Text(token), SqlParam::Integer(leaseSeconds)});
    transaction.Commit();
    if (rows.empty()) {
        return std::nullopt;
    }
    return LeasedRun{Integer(rows[0][0]), rows[0][1].value_or(""), token, Integer(rows[0][2])};
}

bool BoardStore::FinishRun(const LeasedRun &run, const RunResult &result) {
    WriteTransaction transaction(db_);
    const auto rows = db_.Run(
        "UPDATE runs SET status = ?, score = ?, outcome = ?, frames = ?, error = ?, "
        "error_frame = ?, verified_at = {NOW}, lease_token = NULL "
        "WHERE id = ? AND lease_token = ? AND status = 'pending' RETURNING player_id",
        {SqlParam::Text(result.verified ? "verified" : "refused"), SqlParam::Integer(result.score),
         SqlParam::Text(result.outcome), SqlParam::Integer(result.frames),
         result.verified ? SqlParam::Null() : SqlParam::Text(result.error),
         result.frame ? SqlParam::Integer(*result.frame) : SqlParam::Null(),
         SqlParam::Integer(run.id), SqlParam::Text(run.token)});
    if (rows.empty()) {
        return false;
    }
    if (result.verified) {
        db_.Run("INSERT INTO best_runs (player_id, run_id, score) VALUES (?, ?, ?) "
                "ON CONFLICT (player_id) DO UPDATE SET run_id = excluded.run_id, "
                "score = excluded.score WHERE excluded.score > best_runs.score "
                "OR (excluded.score = best_runs.score AND excluded.run_id < best_runs.run_id)",
                {SqlParam::Integer(Integer(rows[0][0])), SqlParam::Integer(run.id),
                 SqlParam::Integer(result.score)});
    }
    transaction.Commit();
    return true;
}
