// The verifier's queue: the runs waiting for a verdict leased to verifiers
// in turn, and their verdicts written with the best runs they make. Where
// each database keeps the queue is told in queue_sql.h. Every call throws
// DatabaseError when the database fails.
#pragma once

#include "database.h"
#include "play_identity.h"

#include <cstdint>
#include <optional>
#include <string>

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

class QueueStore {
  public:
    explicit QueueStore(Database &database);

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
    // PostgreSQL's dead rows of the queue removed, and their index entries,
    // which every lease would otherwise walk past; nothing on SQLite.
    void VacuumQueue();

  private:
    // How each database writes a verdict: SQLite in a write transaction of a
    // few statements, PostgreSQL in one statement a run.
    struct Verdicts {
        bool (*finish)(Database &, const LeasedRun &, const RunResult &, RunResult *);
        std::optional<LeasedRun> (*finishAndLeaseNext)(Database &, const LeasedRun &,
                                                       const RunResult &, bool &,
                                                       const std::string &, int, RunResult *);
    };
    static const Verdicts SqliteVerdicts, PostgresVerdicts;

    Database &db_;
    const Verdicts &verdicts_;
};
