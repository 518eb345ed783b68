/*
 * Claims names, finds players by key or by name, and removes them, with SQL run over db_.
 * ClaimName and RemovePlayer work inside a WriteTransaction and commit as their last write step,
 * so a refusal on the way leaves before Commit. A claim writes the name to players, its key to
 * devices and its address to name_claims, where later claims are counted. Lookups by key go
 * through devices, so a name is found by the key of each device that holds it.
 */
#include "player_store.h"

#include "player_name.h"
#include "queue_sql.h"
#include "store_rows.h"
#include "take_turns.h"

#include <algorithm>

namespace {

// Relies on the column order id, name, key hash, restriction. The restriction stays optional: null
// means the name has none.
Player ReadPlayer(const SqlRow &row) {
    return {Integer(row[0]), row[1].value_or(""), row[2].value_or(""), row[3]};
}

// A player's columns that ReadPlayer reads, with their name's restriction.
const char *const PlayerColumns = "SELECT p.id, p.name, p.key_hash, x.reason FROM players p "
                                  "LEFT JOIN restricted_names x ON x.folded_name = p.folded_name ";

} // namespace

PlayerStore::NameClaim PlayerStore::ClaimName(const std::string &name, const std::string &keyHash,
                                              const std::string &address, int perDay,
                                              int64_t *retryAfter, std::string *holder,
                                              const std::string &label,
                                              const std::string &recoveryHash) {
    WriteTransaction transaction(db_);
    // The name itself first: one of two old names that fold alike is still
    // its holder's.
    const std::string folded = FoldedPlayerName(name);
    // The subquery counts the found name's devices with this key, so one row tells both that the
    // name is held and whether the caller holds it.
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
        // A claim repeated by a key of the name ends here, before the day's limit is looked at.
        return Integer(held[0][1]) > 0 ? NameClaim::AlreadyYours : NameClaim::Taken;
    }
    if (perDay > 0) {
        // Claims from one address at once take turns, so that the count
        // below holds.
        TakeTurns(db_, address);
        const auto today =
            db_.Run("SELECT COUNT(*), MIN(claimed_at) + 86400 - {NOW} FROM name_claims "
                    "WHERE claimed_from = ? AND claimed_at > {NOW} - 86400",
                    {SqlParam::Text(address)});
        // With a limit of 3 and three claims, the oldest made 86000 seconds ago, the wait is 86400
        // - 86000 = 400 seconds. The count is at least one here, so MIN is not null.
        if (Integer(today[0][0]) >= perDay) {
            if (retryAfter != nullptr) {
                *retryAfter = std::max<int64_t>(1, Integer(today[0][1]));
            }
            return NameClaim::TooManyFromAddress;
        }
    }
    // The recovery hash is bound twice. The column gets null when there is none, but the CASE
    // needs the text: a null would compare as unknown there and fall to ELSE, dating a code that
    // was never made.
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
        // Leaves before Commit, since the players row inserted above must not stay without a
        // device.
        return NameClaim::Taken;
    }
    // Written even when no limit is set, and only for names really claimed: refusals do not count
    // towards the day.
    db_.Run("INSERT INTO name_claims (claimed_from, claimed_at) VALUES (?, {NOW})",
            {SqlParam::Text(address)});
    transaction.Commit();
    return NameClaim::Claimed;
}

std::optional<Player> PlayerStore::PlayerByKeyHash(const std::string &keyHash) {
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
    // Only reported here, not written: last used 3601 seconds ago is stale, 3600 is not.
    player.deviceUseStale = Integer(rows[0][5]) != 0;
    return player;
}

// Matches the name exactly as stored; one that merely folds alike is not found.
std::optional<Player> PlayerStore::PlayerByName(const std::string &name) {
    const auto rows =
        db_.Run(std::string(PlayerColumns) + "WHERE p.name = ?", {SqlParam::Text(name)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadPlayer(rows[0]);
}

void PlayerStore::RemovePlayer(int64_t playerId) {
    WriteTransaction transaction(db_);
    // The player's daily attempts stay: they hold the name's and the keys'
    // days.
    KeepDailyKeys(db_, playerId, "1 = 1");
    // Rows that carry the player's id go before the players row itself.
    for (const char *statement :
         {"DELETE FROM best_runs WHERE player_id = ?", "DELETE FROM seeds WHERE player_id = ?",
          "DELETE FROM runs WHERE player_id = ?", "DELETE FROM best_clears WHERE player_id = ?",
          "DELETE FROM devices WHERE player_id = ?", "DELETE FROM link_codes WHERE player_id = ?",
          "DELETE FROM players WHERE id = ?"}) {
        db_.Run(statement, {SqlParam::Integer(playerId)});
    }
    const std::string queued = RemoveQueuedOfPlayerSql(db_.Dialect());
    if (!queued.empty()) {
        db_.Run(queued, {SqlParam::Integer(playerId)});
    }
    transaction.Commit();
}
