// What the board keeps: players, their runs and the queue of runs to verify,
// the seeds it hands out, and each player's best run. Written once over
// Database, for SQLite and PostgreSQL alike. Every call throws DatabaseError
// when the database fails.
#pragma once

#include "database.h"
#include "play_identity.h"
#include "write_group.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Player {
    int64_t id = 0;
    std::string name;
    std::string keyHash;
    // The operator's reason, when the name is restricted (moderation.h).
    std::optional<std::string> restriction;
    // The device whose key asks (PlayerByKeyHash), and whether its last use
    // was long enough ago to be written again.
    int64_t deviceId = 0;
    bool deviceUseStale = false;
};

// One of the keys that hold a name.
struct Device {
    int64_t id = 0;
    std::string label;
    int64_t addedAt = 0, usedAt = 0;
};

// Most devices one name is held on.
constexpr int64_t DevicesAName = 10;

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
    // The day whose daily run this is ("2026-12-15").
    std::optional<std::string> daily;
    // The operator's reasons for the run hidden, or its name restricted:
    // either keeps it off every table.
    std::optional<std::string> hidden, restricted;
};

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

// What playing a run made, written by the verifier that holds its lease.
struct RunResult {
    bool verified = false;
    int32_t score = 0;
    std::string outcome;
    int32_t frames = 0;
    std::string error;
    // The frame at fault for a refusal, when one is.
    std::optional<int64_t> frame;
    // What the run did, when verified (play_copies.h); the run it repeats,
    // once found to be a copy.
    std::optional<PlayIdentity> play;
    std::optional<int64_t> copyOf;
};

// A run taken from the queue; `token` is the lease's own.
struct LeasedRun {
    int64_t id = 0;
    std::string replay;
    std::string token;
    // Leases taken on this run, this one included.
    int64_t attempts = 0;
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
        : db_(database), group_(group) {}

    void Ping();
    Database &Db() { return db_; }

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
    // Link codes run out and wrong codes older than their window: neither
    // counts any more. How many rows went.
    int64_t SweepCodes();
    // A new recovery code for the player; the old one answers no more.
    void SetRecoveryCode(int64_t playerId, const std::string &recoveryHash);
    // When the player's recovery code was made, if it has one.
    std::optional<int64_t> RecoveryMadeAt(int64_t playerId);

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
    };
    // Adds a run to the queue unless the same bytes are stored already, the
    // same run (its RunIdentity) is held by another player (Copy, `id` the
    // run that holds it), the player has `pendingCap` runs waiting, the
    // player's replays would come to more than `byteCap` bytes (0: no
    // limit), or its address's bytes of the day past its budget. A run whose
    // seed the board issued to this player, unused and unexpired, is live
    // and uses the seed up. Submissions of one player at once take turns, so
    // the caps hold.
    Submission SubmitRun(int64_t playerId, const std::string &replay, const std::string &digest,
                         const std::string &identity, uint32_t seed, int pendingCap,
                         int64_t byteCap = 0, const AddressBudget &budget = {});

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
    // The run's place on the board, when it is its player's best and shown:
    // the shown rows ahead of it, read from the index up to its own.
    std::optional<int64_t> BoardRank(const StoredRun &run);

    struct Swept {
        int64_t replays = 0, seeds = 0;
    };
    // Removes the replays of runs refused over `keepRefusedSeconds` ago
    // (their rows and reasons stay) and every expired seed.
    Swept Sweep(int64_t keepRefusedSeconds);
    // PostgreSQL's dead rows of the queue removed, and their index entries,
    // which every lease would otherwise walk past; nothing on SQLite.
    void VacuumQueue();

    // The pending run of the earliest turn whose lease is free or ran out,
    // leased to `token` for `leaseSeconds`: players take turns, each
    // player's runs in the order sent.
    std::optional<LeasedRun> LeaseRun(const std::string &token, int leaseSeconds);
    // Writes the result if the lease is still this one's; false when another
    // verifier took the run meanwhile (or the player was removed). A
    // verified run that repeats another player's (play_copies.h) is written
    // refused, as `asWritten`, when given, says.
    bool FinishRun(const LeasedRun &run, const RunResult &result, RunResult *asWritten = nullptr);
    // The lease given up, if it is still this one's: another verifier may
    // take the run at once.
    void ReleaseLease(const LeasedRun &run);
    // FinishRun (`written` its answer), then LeaseRun with `nextToken`.
    std::optional<LeasedRun> FinishAndLeaseNext(const LeasedRun &run, const RunResult &result,
                                                bool &written, const std::string &nextToken,
                                                int leaseSeconds, RunResult *asWritten = nullptr);

    // The daily run (daily_store.cpp). `now` is the board's clock
    // (BoardNow). The day's seed is drawn once, by whichever board process
    // asks first; `drawn` is this process's candidate.
    struct DailyStart {
        enum class Kind { Started, OtherAttempt, TooManyFromAddress } kind = Kind::Started;
        std::string day;
        uint32_t seed = 0;
        // The start of the day's attempt of the name or key (OtherAttempt).
        int64_t startedAt = 0;
    };
    // The day's one attempt of the player's folded name and of their key,
    // whoever held either before; `address` (AddressKey) starts the day's
    // run for `perAddress` names at most (0: no limit).
    DailyStart StartDaily(const Player &player, const std::string &attempt, int64_t now,
                          uint32_t drawn, const std::string &address = "", int perAddress = 0);
    // The run, of `frames` frames, becomes the player's daily run, and live,
    // when its seed is that of a day they started, it comes before that
    // day's end and grace and within its play and DailySlackSeconds of the
    // start, and no other run of theirs was the day's; the day, if so.
    std::optional<std::string> MarkDailyRun(int64_t playerId, int64_t runId, uint32_t seed,
                                            int64_t frames, int64_t now);
    struct DailyTable {
        std::optional<uint32_t> seed;
        int64_t players = 0;
        // Verified daily runs after the cursor, highest first; `firstRank`
        // is the first's place on the day.
        std::vector<StoredRun> runs;
        int64_t firstRank = 1;
    };
    // `after`: the score and id of the last run of the page before, if any.
    DailyTable DailyPage(const std::string &day, int64_t limit,
                         std::optional<std::pair<int64_t, int64_t>> after);
    // The run's place on its day's table, once it is verified and daily.
    std::optional<int64_t> DailyRank(const StoredRun &run);
    struct DailyDay {
        std::string day;
        int64_t players = 0;
    };
    // The days whose seed was drawn, the latest first, at most `limit`.
    std::vector<DailyDay> DailyDays(int64_t limit);
    // The seed is that of a day whose runs may still be sent at `now` (the
    // day or its grace): runs from it keep it and their replays hidden.
    bool IsSeedOfDayInPlay(uint32_t seed, int64_t now);

  private:
    // `alone`: as a transaction of its own, else within the one open.
    std::optional<LeasedRun> Lease(const std::string &token, int leaseSeconds, bool alone);
    static std::vector<SqlParam> VerdictParams(const LeasedRun &run, const RunResult &result);
    // SQLite's verdict and best run, within the transaction open.
    bool WriteVerdictWithin(const LeasedRun &run, const RunResult &result);
    // Within a write transaction: the result, refused when it is a verified
    // run that repeats another player's earlier one; `laterCopies` whether
    // runs stored after it that repeat it are to be refused.
    RunResult AgainstCopies(const LeasedRun &run, const RunResult &result, bool &laterCopies);
    // Within the same transaction, once `judged` is written.
    void AfterVerdict(const LeasedRun &run, const RunResult &judged, bool laterCopies,
                      RunResult *asWritten);
    // PostgreSQL's verdict, then `tail` (a statement after its WITH, whose
    // parameters `more` are), in one round trip; a verified run's copies
    // looked for in the same transaction, its last two columns then the
    // holder and whether later runs hold the play. Returns its rows.
    std::vector<SqlRow> WritePostgresVerdict(const LeasedRun &run, const RunResult &result,
                                             const std::string &tail,
                                             const std::vector<SqlParam> &more,
                                             RunResult *asWritten);

    Database &db_;
    WriteGroup *group_;
};
