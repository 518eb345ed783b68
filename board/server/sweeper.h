// What the board forgets on its own, in a thread of the board process: at
// start and then every hour, the replays of runs refused long enough ago and
// the seeds that expired, whether or not anyone asks for them again; every
// second, PostgreSQL's dead rows of the queue.
#pragma once

#include "board_store.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Sweeper {
  public:
    Sweeper(std::string databaseUrl, int keepRefusedDays);
    // Stops the thread, letting a sweep in hand finish.
    ~Sweeper();
    Sweeper(const Sweeper &) = delete;
    Sweeper &operator=(const Sweeper &) = delete;

  private:
    void Run();
    void SweepOnce(BoardStore &store);

    std::string databaseUrl_;
    int keepRefusedDays_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};
