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
    // The day whose daily run this is ("2026-12-15").
    std::optional<std::string> daily;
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
    NameClaim ClaimName(const std::string &name, const std::string &keyHash,
                        const std::string &address = "", int perDay = 0,
                        int64_t *retryAfter = nullptr, std::string *holder = nullptr);
    std::optional<Player> PlayerByKeyHash(const std::string &keyHash);
    std::optional<Player> PlayerByName(const std::string &name);
    // The player, every run of theirs and their seeds.
    void RemovePlayer(int64_t playerId);

    // Records `seed` as issued to the player until `expiresAt` (seconds since
    // 1970, the database's clock); false when the player already holds it.
    bool IssueSeed(int64_t playerId, uint32_t seed, int64_t &expiresAt, int lifetimeSeconds);

    struct Submission {
        enum class Kind {
            Added,
            AlreadyStored,
            Copy,
            TooManyPending,
            TooManyBytes
        } kind = Kind::Added;
        int64_t id = 0;
        std::string status;
        // An added run's, by the database's clock.
        int64_t submittedAt = 0;
    };
    // Adds a run to the queue unless the same bytes are stored already, the
    // same run (its RunIdentity) is held by another player (Copy, `id` the
    // run that holds it), the player has `pendingCap` runs waiting, or the
    // player's replays would come to more than `byteCap` bytes (0: no
    // limit). A run whose seed the board issued to this player, unused and
    // unexpired, is live and uses the seed up. Submissions of one player at
    // once take turns, so the caps hold.
    Submission SubmitRun(int64_t playerId, const std::string &replay, const std::string &digest,
                         const std::string &identity, uint32_t seed, int pendingCap,
                         int64_t byteCap = 0);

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
    // FinishRun (`written` its answer), then LeaseRun with `nextToken`.
    std::optional<LeasedRun> FinishAndLeaseNext(const LeasedRun &run, const RunResult &result,
                                                bool &written, const std::string &nextToken,
                                                int leaseSeconds, RunResult *asWritten = nullptr);

    // The daily run (daily_store.cpp). `now` is the board's clock
    // (BoardNow). The day's seed is drawn once, by whichever board process
    // asks first; `drawn` is this process's candidate.
    struct DailyStart {
        enum class Kind { Started, OtherAttempt } kind = Kind::Started;
        std::string day;
        uint32_t seed = 0;
        int64_t startedAt = 0;
    };
    DailyStart StartDaily(int64_t playerId, const std::string &attempt, int64_t now,
                          uint32_t drawn);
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
    // The seed is that of a day not over at `now`: runs from it keep it hidden.
    bool IsSeedOfDayNotOver(uint32_t seed, int64_t now);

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
