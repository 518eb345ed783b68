// The devices part of PlayerStore: the keys that hold a name, the link codes
// that add one, the recovery code, and the wrong codes each address sent.
#include "player_store.h"

#include "player_name.h"
#include "store_rows.h"
#include "take_turns.h"

namespace {

// Link codes good at once for one player: enough for a few devices at a
// time, too few to make walking the codes any easier.
constexpr int64_t LinkCodesAPlayer = 5;

// Wrong codes one address may send in the window before it waits.
constexpr int64_t MissesAWindow = 5;

// The seconds the address waits before it may send another code, or 0.
// Within a write transaction; one address's codes take turns here, so that
// the count holds.
int64_t MissWait(Database &db, const std::string &address) {
    TakeTurns(db, "codes " + address);
    const auto misses = db.Run("SELECT COUNT(*), MIN(missed_at) + ? - {NOW} FROM code_misses "
                               "WHERE address = ? AND missed_at > {NOW} - ?",
                               {SqlParam::Integer(MissWindowSeconds), SqlParam::Text(address),
                                SqlParam::Integer(MissWindowSeconds)});
    return Integer(misses[0][0]) >= MissesAWindow ? std::max<int64_t>(1, Integer(misses[0][1])) : 0;
}

// Whether a code from the address waits, right or not, so that codes cannot
// be walked; `linking` then says so.
bool MustWait(Database &db, const std::string &address, PlayerStore::Linking &linking) {
    linking.retryAfter = MissWait(db, address);
    if (linking.retryAfter == 0) {
        return false;
    }
    linking.kind = PlayerStore::Linking::Kind::TooManyMisses;
    return true;
}

void CountMiss(Database &db, const std::string &address) {
    db.Run("DELETE FROM code_misses WHERE address = ? AND missed_at <= {NOW} - ?",
           {SqlParam::Text(address), SqlParam::Integer(MissWindowSeconds)});
    db.Run("INSERT INTO code_misses (address, missed_at) VALUES (?, {NOW})",
           {SqlParam::Text(address)});
}

// The player's row locked, so that two devices added at once count each
// other; their devices.
int64_t LockedDeviceCount(Database &db, int64_t playerId) {
    db.Run("SELECT id FROM players WHERE id = ? {FOR_UPDATE}", {SqlParam::Integer(playerId)});
    return Integer(db.Run("SELECT COUNT(*) FROM devices WHERE player_id = ?",
                          {SqlParam::Integer(playerId)})[0][0]);
}

// The device added; 0 when the key already holds a name.
int64_t AddDevice(Database &db, int64_t playerId, const std::string &keyHash,
                  const std::string &label) {
    const auto added =
        db.Run("INSERT INTO devices (player_id, key_hash, label, added_at, used_at) "
               "VALUES (?, ?, ?, {NOW}, {NOW}) ON CONFLICT DO NOTHING RETURNING id",
               {SqlParam::Integer(playerId), SqlParam::Text(keyHash), SqlParam::Text(label)});
    return added.empty() ? 0 : Integer(added[0][0]);
}

Player PlayerOfId(Database &db, int64_t playerId) {
    const auto row = db.Run("SELECT name FROM players WHERE id = ?", {SqlParam::Integer(playerId)});
    return {playerId, row.empty() ? "" : row[0][0].value_or(""), "", std::nullopt};
}

// The name's link codes, once a device that may have made them is in other
// hands (taken away, or lost before a recovery): none links another device.
void EndLinkCodes(Database &db, int64_t playerId) {
    db.Run("DELETE FROM link_codes WHERE player_id = ?", {SqlParam::Integer(playerId)});
}

} // namespace

std::vector<Device> PlayerStore::Devices(int64_t playerId) {
    std::vector<Device> devices;
    for (const SqlRow &row : db_.Run("SELECT id, label, added_at, used_at FROM devices "
                                     "WHERE player_id = ? ORDER BY id",
                                     {SqlParam::Integer(playerId)})) {
        devices.push_back({Integer(row[0]), row[1].value_or(""), Integer(row[2]), Integer(row[3])});
    }
    return devices;
}

void PlayerStore::TouchDevice(int64_t deviceId) {
    db_.RunWrite("UPDATE devices SET used_at = {NOW} WHERE id = ?", {SqlParam::Integer(deviceId)});
}

PlayerStore::DeviceRemoval PlayerStore::RemoveDevice(int64_t playerId, int64_t deviceId) {
    WriteTransaction transaction(db_);
    const auto found = db_.Run("SELECT added_at FROM devices WHERE id = ? AND player_id = ?",
                               {SqlParam::Integer(deviceId), SqlParam::Integer(playerId)});
    if (found.empty()) {
        return DeviceRemoval::NotFound;
    }
    if (LockedDeviceCount(db_, playerId) <= 1) {
        return DeviceRemoval::LastOne;
    }
    KeepDailyKeys(db_, playerId, "d.id = " + std::to_string(deviceId));
    db_.Run("DELETE FROM devices WHERE id = ?", {SqlParam::Integer(deviceId)});
    EndLinkCodes(db_, playerId);
    // A recovery code made after the device was added may be of its making,
    // and would bring the name back to whoever holds it.
    db_.Run("UPDATE players SET recovery_hash = NULL, recovery_made_at = NULL "
            "WHERE id = ? AND recovery_made_at > ?",
            {SqlParam::Integer(playerId), SqlParam::Integer(Integer(found[0][0]))});
    transaction.Commit();
    return DeviceRemoval::Removed;
}

int64_t PlayerStore::AddLinkCode(int64_t playerId, const std::string &codeHash,
                                 int lifetimeSeconds) {
    WriteTransaction transaction(db_);
    // Codes that ran out are of no more use to anyone.
    db_.Run("DELETE FROM link_codes WHERE player_id = ? AND expires_at < {NOW}",
            {SqlParam::Integer(playerId)});
    const auto rows = db_.Run("INSERT INTO link_codes (code_hash, player_id, expires_at) "
                              "VALUES (?, ?, {NOW} + ?) RETURNING expires_at",
                              {SqlParam::Text(codeHash), SqlParam::Integer(playerId),
                               SqlParam::Integer(lifetimeSeconds)});
    db_.Run("DELETE FROM link_codes WHERE player_id = ? AND code_hash NOT IN (SELECT code_hash "
            "FROM link_codes WHERE player_id = ? ORDER BY expires_at DESC, code_hash LIMIT ?)",
            {SqlParam::Integer(playerId), SqlParam::Integer(playerId),
             SqlParam::Integer(LinkCodesAPlayer)});
    transaction.Commit();
    return Integer(rows[0][0]);
}

PlayerStore::Linking PlayerStore::UseLinkCode(const std::string &codeHash,
                                              const std::string &keyHash, const std::string &label,
                                              const std::string &address) {
    Linking linking{Linking::Kind::NoSuchCode, {}, 0, 0};
    WriteTransaction transaction(db_);
    if (MustWait(db_, address, linking)) {
        return linking;
    }
    // Used up whatever follows: a code is good once.
    const auto code =
        db_.Run("DELETE FROM link_codes WHERE code_hash = ? RETURNING player_id, expires_at, "
                "CASE WHEN expires_at >= {NOW} THEN 1 ELSE 0 END",
                {SqlParam::Text(codeHash)});
    if (code.empty() || Integer(code[0][2]) == 0) {
        CountMiss(db_, address);
        transaction.Commit();
        return linking;
    }
    const int64_t playerId = Integer(code[0][0]);
    linking.player = PlayerOfId(db_, playerId);
    if (LockedDeviceCount(db_, playerId) >= DevicesAName) {
        linking.kind = Linking::Kind::TooManyDevices;
        transaction.Commit();
        return linking;
    }
    if ((linking.deviceId = AddDevice(db_, playerId, keyHash, label)) == 0) {
        // The code stays good for a device with a key of its own.
        linking.kind = Linking::Kind::KeyTaken;
        return linking;
    }
    transaction.Commit();
    linking.kind = Linking::Kind::Linked;
    return linking;
}

PlayerStore::Linking PlayerStore::Recover(const std::string &name, const std::string &recoveryHash,
                                          const std::string &newRecoveryHash,
                                          const std::string &keyHash, const std::string &label,
                                          const std::string &address) {
    Linking linking{Linking::Kind::NoSuchCode, {}, 0, 0};
    WriteTransaction transaction(db_);
    if (MustWait(db_, address, linking)) {
        return linking;
    }
    // The name as a person copies it from paper, in any case. The code is
    // used up in the statement that finds it: of recoveries sent at once,
    // one finds it (PostgreSQL's others wait for the row, then find the new
    // code); a recovery that fails below rolls it back.
    const auto held =
        db_.Run("UPDATE players SET recovery_hash = ?, recovery_made_at = {NOW} "
                "WHERE (name = ? OR folded_name = ?) AND recovery_hash = ? "
                "RETURNING id, name",
                {SqlParam::Text(newRecoveryHash), SqlParam::Text(name),
                 SqlParam::Text(FoldedPlayerName(name)), SqlParam::Text(recoveryHash)});
    if (held.empty()) {
        CountMiss(db_, address);
        transaction.Commit();
        return linking;
    }
    const int64_t playerId = Integer(held[0][0]);
    linking.player = {playerId, held[0][1].value_or(""), "", std::nullopt};
    // A player who recovers has likely lost devices: the one least lately
    // used makes room for the new.
    if (LockedDeviceCount(db_, playerId) >= DevicesAName) {
        const std::string leastUsed =
            "(SELECT id FROM devices WHERE player_id = " + std::to_string(playerId) +
            " ORDER BY used_at, id LIMIT 1)";
        KeepDailyKeys(db_, playerId, "d.id = " + leastUsed);
        db_.Run("DELETE FROM devices WHERE id = " + leastUsed, {});
    }
    if ((linking.deviceId = AddDevice(db_, playerId, keyHash, label)) == 0) {
        linking.kind = Linking::Kind::KeyTaken;
        return linking;
    }
    EndLinkCodes(db_, playerId);
    transaction.Commit();
    linking.kind = Linking::Kind::Linked;
    return linking;
}

void PlayerStore::SetRecoveryCode(int64_t playerId, const std::string &recoveryHash) {
    db_.RunWrite("UPDATE players SET recovery_hash = ?, recovery_made_at = {NOW} WHERE id = ?",
                 {SqlParam::Text(recoveryHash), SqlParam::Integer(playerId)});
}

std::optional<int64_t> PlayerStore::RecoveryMadeAt(int64_t playerId) {
    const auto rows =
        db_.Run("SELECT recovery_made_at FROM players WHERE id = ? AND recovery_hash IS NOT NULL",
                {SqlParam::Integer(playerId)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Integer(rows[0][0]);
}
