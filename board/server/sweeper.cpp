#include "sweeper.h"

#include "board_store.h"
#include "open_database.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr auto SweepEvery = std::chrono::hours(1);
// A busy board takes thousands of runs a second out of its queue.
constexpr auto VacuumQueueEvery = std::chrono::seconds(1);

} // namespace

Sweeper::Sweeper(std::string databaseUrl, int keepRefusedDays)
    : databaseUrl_(std::move(databaseUrl)), keepRefusedDays_(keepRefusedDays),
      thread_([this] { Run(); }) {}

Sweeper::~Sweeper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void Sweeper::Run() {
    std::unique_ptr<Database> database;
    auto nextSweep = std::chrono::steady_clock::now();
    bool failing = false;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        try {
            if (!database) {
                database = OpenDatabase(databaseUrl_);
            }
            BoardStore store(*database);
            if (std::chrono::steady_clock::now() >= nextSweep) {
                SweepOnce(store);
                nextSweep = std::chrono::steady_clock::now() + SweepEvery;
            }
            store.VacuumQueue();
            failing = false;
        } catch (const DatabaseError &error) {
            // Said once, not every second; the next round tries again.
            if (!failing) {
                std::fprintf(stderr, "zeku-board: sweeping: %s\n", error.what());
            }
            failing = true;
            database.reset();
        }
        // SQLite has no queue to vacuum: it waits for the next sweep.
        const auto wait = database && database->Dialect() == SqlDialect::Sqlite
                              ? std::chrono::duration_cast<std::chrono::seconds>(SweepEvery)
                              : VacuumQueueEvery;
        lock.lock();
        stop_.wait_for(lock, wait, [this] { return stopping_; });
    }
}

void Sweeper::SweepOnce(BoardStore &store) {
    const BoardStore::Swept swept = store.Sweep(int64_t{keepRefusedDays_} * 24 * 60 * 60);
    if (swept.replays > 0 || swept.seeds > 0) {
        std::fprintf(stderr,
                     "zeku-board: removed %lld replays of refused runs and %lld expired seeds\n",
                     static_cast<long long>(swept.replays), static_cast<long long>(swept.seeds));
    }
}
