// Runs and their intake: the seeds handed out, a submission with its caps,
// its budgets and its copies, and a run and its replay read back. Every
// call throws DatabaseError when the database fails.
#pragma once

#include "board_records.h"
#include "database.h"
#include "write_group.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a run comes from (AddressKey), and the replay bytes it may send a
// UTC day across all its names; 0: no limit.
struct AddressBudget {
    std::string address;
    int64_t bytesADay = 0;
};

class RunStore {
  public:
    // Runs submitted through one `group` share write transactions with the
    // others sent at once; without, each has one of its own.
    explicit RunStore(Database &database, WriteGroup *group = nullptr)
        : db_(database), group_(group) {}

    // Records `seed` as issued to the player until `expiresAt` (seconds since
    // 1970, the database's clock); false when the player already holds it.
    bool IssueSeed(int64_t playerId, uint32_t seed, int64_t &expiresAt, int lifetimeSeconds);

    struct Submission {
        enum class Kind {
            Added,
            AlreadyStored,
            Copy,
            TooManyPending,
            TooManyBytes,
            TooManyAddressBytes
        } kind = Kind::Added;
        int64_t id = 0;
        std::string status;
        // An added run's, by the database's clock.
        int64_t submittedAt = 0;
        // The day whose daily run an added run became (DailyStore::MarkDailyRun).
        std::optional<std::string> daily;
    };
    // Adds a run to the queue unless the same bytes are stored already, the
    // same run (its RunIdentity) is held by another player (Copy, `id` the
    // run that holds it), the player has `pendingCap` runs waiting, the
    // player's replays would come to more than `byteCap` bytes (0: no
    // limit), or its address's bytes of the day past its budget. A run whose
    // seed the board issued to this player, unused and unexpired, is live
    // and uses the seed up. Submissions of one player at once take turns, so
    // the caps hold. An added run of `frames` frames becomes the player's
    // daily run, as DailyStore::MarkDailyRun says, in the same transaction.
    Submission SubmitRun(int64_t playerId, const std::string &replay, const std::string &digest,
                         const std::string &identity, uint32_t seed, int pendingCap,
                         int64_t byteCap = 0, const AddressBudget &budget = {}, int64_t frames = 0);

    std::optional<StoredRun> Run(int64_t id);
    struct StoredReplay {
        std::string bytes;
        // The run was refused long enough ago that its replay was removed.
        bool removed = false;
    };
    std::optional<StoredReplay> RunReplay(int64_t id);

  private:
    Database &db_;
    WriteGroup *group_;
};
