// What the board keeps: players, their runs and the queue of runs to verify,
// the seeds it hands out, and each player's best run. Written once over
// Database, for SQLite and PostgreSQL alike. Every call throws DatabaseError
// when the database fails.
#pragma once

#include "board_records.h"
#include "daily_store.h"
#include "database.h"
#include "player_store.h"
#include "queue_store.h"
#include "write_group.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A player's daily run in their history.
struct DailyResult {
    std::string day;
    int64_t rank = 0, score = 0;
};

// What a player's page shows (player_page_store.cpp).
struct PlayerPage {
    Player player;
    int64_t claimedAt = 0;
    std::optional<StoredRun> best, fastestClear;
    // Verified runs, and the UTC days they were sent on.
    int64_t runs = 0, days = 0;
    // Every day the player has a verified daily run of, the earliest first.
    std::vector<std::string> dailyDays;
    // The daily results since `since`, the earliest first.
    std::vector<DailyResult> recentDaily;
};

// Where a run comes from (AddressKey), and the replay bytes it may send a
// UTC day across all its names; 0: no limit.
struct AddressBudget {
    std::string address;
    int64_t bytesADay = 0;
};

class BoardStore {
  public:
    // Runs submitted through one `group` share write transactions with the
    // others sent at once; without, each has one of its own.
    explicit BoardStore(Database &database, WriteGroup *group = nullptr)
        : players(database), queue(database), daily(database), db_(database), group_(group) {}

    PlayerStore players;
    QueueStore queue;
    DailyStore daily;

    void Ping();
    Database &Db() { return db_; }

    // The player's page (player_page_store.cpp): daily results of days from
    // `since` ("2026-12-15") on.
    std::optional<PlayerPage> PlayerPageOf(const std::string &name, const std::string &since);
    // The player's runs, newest first, those before run `beforeId` when given.
    std::vector<StoredRun> PlayerRuns(int64_t playerId, int64_t limit,
                                      std::optional<int64_t> beforeId);
    // Each player's fastest verified clear, fewest frames first, the earlier
    // on a tie, from the `offset`th; `after`: the frames and id of the last
    // row of the page before.
    std::vector<StoredRun> FastestClears(int64_t limit, int64_t offset,
                                         std::optional<std::pair<int64_t, int64_t>> after);
    // The day's verified clears so ordered (each player has one daily run a
    // day); `firstRank` set to the first's place.
    std::vector<StoredRun> DailyFastestClears(const std::string &day, int64_t limit,
                                              std::optional<std::pair<int64_t, int64_t>> after,
                                              int64_t &firstRank);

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
    // Each player's best verified run, highest score first, the earlier first
    // on a tie.
    std::vector<StoredRun> BoardPage(int64_t limit, int64_t offset);
    // The page after the row of `score` and run `runId` in that order: read
    // from the index where that row is, however deep.
    std::vector<StoredRun> BoardPageAfter(int64_t limit, int64_t score, int64_t runId);

    struct Swept {
        int64_t replays = 0, seeds = 0;
    };
    // Removes the replays of runs refused over `keepRefusedSeconds` ago
    // (their rows and reasons stay) and every expired seed.
    Swept Sweep(int64_t keepRefusedSeconds);

  private:
    Database &db_;
    WriteGroup *group_;
};
