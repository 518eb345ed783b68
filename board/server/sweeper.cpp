/*
 * Runs sweeps on a background thread, each over its own database connection, waiting between them
 * until the hour passes or the destructor sets the stop flag.
 */
#include "sweeper.h"

#include "board_store.h"
#include "open_database.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr auto SweepEvery = std::chrono::hours(1);

} // namespace

// thread_ is declared last, so Run finds every other member already built.
Sweeper::Sweeper(std::string databaseUrl, int keepRefusedDays)
    : databaseUrl_(std::move(databaseUrl)), keepRefusedDays_(keepRefusedDays),
      thread_([this] { Run(); }) {}

Sweeper::~Sweeper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, or the notify could fall between Run's check and its wait and be
        // lost.
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void Sweeper::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        SweepOnce();
        lock.lock();
        // Returns at once if the flag was set during the sweep.
        stop_.wait_for(lock, SweepEvery, [this] { return stopping_; });
    }
}

void Sweeper::SweepOnce() {
    try {
        const auto database = OpenDatabase(databaseUrl_);
        // Widened before multiplying: 25000 days in seconds would overflow a 32-bit int.
        const BoardStore::Swept swept =
            BoardStore(*database).Sweep(int64_t{keepRefusedDays_} * 24 * 60 * 60);
        if (swept.replays > 0 || swept.seeds > 0) {
            std::fprintf(stderr,
                         "zeku-board: removed %lld replays of refused runs and %lld expired "
                         "seeds\n",
                         static_cast<long long>(swept.replays),
                         static_cast<long long>(swept.seeds));
        }
    } catch (const DatabaseError &error) {
        // The next sweep tries again.
        std::fprintf(stderr, "zeku-board: sweeping: %s\n", error.what());
    }
}
