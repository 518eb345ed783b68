// Names, the keys and devices that hold them, and the link and recovery
// codes that bring a name to another device. Every call throws
// DatabaseError when the database fails.
#pragma once

#include "board_records.h"
#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One of the keys that hold a name.
struct Device {
    int64_t id = 0;
    std::string label;
    int64_t addedAt = 0, usedAt = 0;
};

// Most devices one name is held on.
constexpr int64_t DevicesAName = 10;

// How long an address's wrong codes count against it.
constexpr int64_t MissWindowSeconds = 10 * 60;

class PlayerStore {
  public:
    explicit PlayerStore(Database &database) : db_(database) {}

    enum class NameClaim { Claimed, AlreadyYours, Taken, TooManyFromAddress };
    // A name is taken by another that folds alike (FoldedPlayerName) too;
    // `holder`, when given, is set to the name as its holder typed it.
    // `address`: where the claim comes from (AddressKey); a new name is
    // refused once `perDay` names were claimed from it in the last 24 hours
    // (0: no limit), with `retryAfter` the seconds until the next may be.
    // The key becomes the name's first device, called `label`; a new name
    // keeps `recoveryHash` (the hash of its recovery code) when one is given.
    NameClaim ClaimName(const std::string &name, const std::string &keyHash,
                        const std::string &address = "", int perDay = 0,
                        int64_t *retryAfter = nullptr, std::string *holder = nullptr,
                        const std::string &label = "first device",
                        const std::string &recoveryHash = "");
    std::optional<Player> PlayerByKeyHash(const std::string &keyHash);
    std::optional<Player> PlayerByName(const std::string &name);
    // The player, every run of theirs and their seeds.
    void RemovePlayer(int64_t playerId);

    // The devices that hold a name (device_store.cpp). Codes are given as
    // their hashes; `address` is where the request comes from (AddressKey).
    std::vector<Device> Devices(int64_t playerId);
    // Writes the device's last use now.
    void TouchDevice(int64_t deviceId);
    enum class DeviceRemoval { Removed, NotFound, LastOne };
    DeviceRemoval RemoveDevice(int64_t playerId, int64_t deviceId);
    // A link code of the player, good once until `lifetimeSeconds` from now;
    // when it runs out. A player holds a few at once: a new one past them
    // ends the oldest.
    int64_t AddLinkCode(int64_t playerId, const std::string &codeHash, int lifetimeSeconds);
    struct Linking {
        enum class Kind { Linked, NoSuchCode, KeyTaken, TooManyDevices, TooManyMisses } kind;
        Player player;
        int64_t deviceId = 0;
        // TooManyMisses: the seconds until the address may try again.
        int64_t retryAfter = 0;
    };
    // The code's name on a new device of `keyHash`, the code used up.
    Linking UseLinkCode(const std::string &codeHash, const std::string &keyHash,
                        const std::string &label, const std::string &address);
    // The name on a new device of `keyHash` (the least lately used making
    // room, if the name has all its devices), its recovery code replaced by
    // `newRecoveryHash`.
    Linking Recover(const std::string &name, const std::string &recoveryHash,
                    const std::string &newRecoveryHash, const std::string &keyHash,
                    const std::string &label, const std::string &address);
    // A new recovery code for the player; the old one answers no more.
    void SetRecoveryCode(int64_t playerId, const std::string &recoveryHash);
    // When the player's recovery code was made, if it has one.
    std::optional<int64_t> RecoveryMadeAt(int64_t playerId);

  private:
    Database &db_;
};
