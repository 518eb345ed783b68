// What the board forgets on its own, in a thread of the board process: at
// start and then every hour, the replays of runs refused long enough ago and
// the seeds that expired, whether or not anyone asks for them again; every
// second, PostgreSQL's dead rows of the queue.
#pragma once

#include "board_store.h"
#include "repeating_thread.h"

#include <chrono>
#include <memory>
#include <string>

class Sweeper {
  public:
    Sweeper(std::string databaseUrl, int keepRefusedDays);

  private:
    std::chrono::milliseconds Round();
    void SweepOnce(BoardStore &store);

    std::string databaseUrl_;
    int keepRefusedDays_;
    std::unique_ptr<Database> database_;
    std::chrono::steady_clock::time_point nextSweep_ = std::chrono::steady_clock::now();
    bool failing_ = false;
    // Last, so that it stops before what its rounds use goes.
    RepeatingThread thread_;
};
