#include "sweeper.h"

#include "open_database.h"

#include <cstdio>

namespace {

constexpr auto SweepEvery = std::chrono::hours(1);
// A busy board takes thousands of runs a second out of its queue.
constexpr auto VacuumQueueEvery = std::chrono::seconds(1);

} // namespace

Sweeper::Sweeper(std::string databaseUrl, int keepRefusedDays)
    : databaseUrl_(std::move(databaseUrl)), keepRefusedDays_(keepRefusedDays),
      thread_([this] { return Round(); }) {}

std::chrono::milliseconds Sweeper::Round() {
    try {
        if (!database_) {
            database_ = OpenDatabase(databaseUrl_, LogCheckpoints::ByCheckpointer);
        }
        BoardStore store(*database_);
        if (std::chrono::steady_clock::now() >= nextSweep_) {
            SweepOnce(store);
            nextSweep_ = std::chrono::steady_clock::now() + SweepEvery;
        }
        store.queue.VacuumQueue();
        failing_ = false;
    } catch (const DatabaseError &error) {
        // Said once, not every second; the next round tries again.
        if (!failing_) {
            std::fprintf(stderr, "zeku-board: sweeping: %s\n", error.what());
        }
        failing_ = true;
        database_.reset();
    }
    // SQLite has no queue to vacuum: it waits for the next sweep.
    return database_ && database_->Dialect() == SqlDialect::Sqlite ? SweepEvery : VacuumQueueEvery;
}

void Sweeper::SweepOnce(BoardStore &store) {
    const SweepStore::Swept swept = store.sweeping.Sweep(int64_t{keepRefusedDays_} * 24 * 60 * 60);
    // Said by no line: they are many and mean nothing on their own.
    store.sweeping.SweepCodes();
    if (swept.replays > 0 || swept.seeds > 0) {
        std::fprintf(stderr,
                     "zeku-board: removed %lld replays of refused runs and %lld expired seeds\n",
                     static_cast<long long>(swept.replays), static_cast<long long>(swept.seeds));
    }
}
