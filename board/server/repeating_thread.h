// A thread of the board process that does a round of its work, waits as long
// as the round asks, and so on until it is destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class RepeatingThread {
  public:
    // `round` runs on the thread and returns the wait before the next round.
    explicit RepeatingThread(std::function<std::chrono::milliseconds()> round);
    // Stops the thread, letting a round in hand finish.
    ~RepeatingThread();
    RepeatingThread(const RepeatingThread &) = delete;
    RepeatingThread &operator=(const RepeatingThread &) = delete;

  private:
    void Run();

    std::function<std::chrono::milliseconds()> round_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};
