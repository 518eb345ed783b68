// What the board keeps: players, their runs and the queue of runs to verify,
// the seeds it hands out, and each player's best run. Written once over
// Database, for SQLite and PostgreSQL alike. Every call throws DatabaseError
// when the database fails.
#pragma once

#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Player {
    int64_t id = 0;
    std::string name;
    std::string keyHash;
};

// A run as GET /api/v1/runs/N shows it; the numbers only once verification
// has played it.
struct StoredRun {
    int64_t id = 0;
    std::string name;
    uint32_t seed = 0;
    bool live = false;
    std::string status;
    std::optional<int64_t> score, frames, errorFrame;
    std::optional<std::string> outcome, error;
    int64_t submittedAt = 0;
};

// What playing a run made, written by the verifier that holds its lease.
struct RunResult {
    bool verified = false;
    int32_t score = 0;
    std::string outcome;
    int32_t frames = 0;
    std::string error;
    // The frame at fault for a refusal, when one is.
    std::optional<int64_t> frame;
};

// A run taken from the queue; `token` is the lease's own.
struct LeasedRun {
    int64_t id = 0;
    std::string replay;
    std::string token;
    // Leases taken on this run, this one included.
    int64_t attempts = 0;
};

class BoardStore {
  public:
    explicit BoardStore(Database &database) : db_(database) {}

    void Ping();

    enum class NameClaim { Claimed, AlreadyYours, Taken };
    NameClaim ClaimName(const std::string &name, const std::string &keyHash);
    std::optional<Player> PlayerByKeyHash(const std::string &keyHash);
    std::optional<Player> PlayerByName(const std::string &name);
    // The player, every run of theirs and their seeds.
    void RemovePlayer(int64_t playerId);

    // Records `seed` as issued to the player until `expiresAt` (seconds since
    // 1970, the database's clock); false when the player already holds it.
    bool IssueSeed(int64_t playerId, uint32_t seed, int64_t &expiresAt, int lifetimeSeconds);

    struct Submission {
        enum class Kind { Added, AlreadyStored, TooManyPending } kind = Kind::Added;
        int64_t id = 0;
        std::string status;
    };
    // Adds a run to the queue unless the same bytes are stored already or the
    // player has `pendingCap` runs waiting. A run whose seed the board issued
    // to this player, unused and unexpired, is live and uses the seed up.
    Submission SubmitRun(int64_t playerId, const std::string &replay, const std::string &digest,
                         uint32_t seed, int pendingCap);

    std::optional<StoredRun> Run(int64_t id);
    std::optional<std::string> RunReplay(int64_t id);
    // Each player's best verified run, highest score first, the earlier first
    // on a tie.
    std::vector<StoredRun> BoardPage(int64_t limit, int64_t offset);

    // The oldest pending run whose lease is free or ran out, leased to
    // `token` for `leaseSeconds`.
    std::optional<LeasedRun> LeaseRun(const std::string &token, int leaseSeconds);
    // Writes the result if the lease is still this one's; false when another
    // verifier took the run meanwhile (or the player was removed).
    bool FinishRun(const LeasedRun &run, const RunResult &result);

  private:
    Database &db_;
};
