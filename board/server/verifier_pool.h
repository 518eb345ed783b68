// The verifier processes of one board process: each a fresh copy of this
// program (fork and exec, since the game keeps global records and the server
// has threads), restarted if one dies, stopped with SIGTERM so that a run in
// hand is finished.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class VerifierPool {
  public:
    // `arguments`: the verifier's command line after the program, to which
    // the pool adds --verifier-worker FD.
    VerifierPool(int count, std::vector<std::string> arguments);
    ~VerifierPool();
    VerifierPool(const VerifierPool &) = delete;
    VerifierPool &operator=(const VerifierPool &) = delete;

    // False, with the reason on standard error, when the wake pipe or a
    // process cannot be made.
    bool Start();
    // An idle verifier looks at the queue now rather than at its next poll.
    void Wake();
    // SIGTERM to every verifier; returns once all have ended.
    void Stop();

  private:
    pid_t Spawn();
    void Supervise();

    int count_;
    std::vector<std::string> arguments_;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::mutex mutex_;
    std::vector<pid_t> running_;
    std::atomic<bool> stopping_{false};
    std::thread supervisor_;
};
