// The verifier processes of one board process: each a fresh copy of this
// program (fork and exec, since the game keeps global records and the server
// has threads), restarted whenever one dies (ever more slowly while they die
// young), stopped with SIGTERM so that a run in hand is finished. Each tells
// the pool of its verdicts through a pipe, for the board's metrics.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// The variable of a verifier's environment that holds the database's URL.
extern const char *const VerifierDatabaseVariable;
// The status of a verifier that ended itself for a run that overran its
// time: restarted at once, however young.
constexpr int VerifierRanOutOfTime = 75;

class VerifierPool {
  public:
    // A verdict written: the refusal's kind (empty when verified) and the
    // seconds its verification took.
    using VerdictListener = std::function<void(const std::string &kind, double seconds)>;

    // `arguments`: the verifier's command line after the program, to which
    // the pool adds --verifier-worker FD and --verifier-report FD.
    // `databaseUrl` goes in the verifier's environment (VerifierDatabaseVariable),
    // not its command line, which every user of the machine can read.
    VerifierPool(int count, std::vector<std::string> arguments, std::string databaseUrl,
                 VerdictListener onVerdict);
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

    int Running();
    // Verifiers started again after one ended.
    int64_t Restarts() const { return restarts_; }

  private:
    using Clock = std::chrono::steady_clock;
    pid_t Spawn();
    // Starts verifiers until `count_` run; false when one could not start.
    bool FillUp(bool restarting);
    void Supervise();
    // True when the pool stopped during the pause.
    bool PausedUntilStop(Clock::duration pause);
    void ReadVerdicts();

    int count_;
    std::vector<std::string> arguments_;
    // The verifiers' environment: this process's, and the database's URL.
    std::vector<std::string> environment_;
    VerdictListener onVerdict_;
    int wakeRead_ = -1, wakeWrite_ = -1;
    int reportRead_ = -1, reportWrite_ = -1;
    std::mutex mutex_;
    std::condition_variable stopped_;
    // Each running verifier and when it started.
    std::map<pid_t, Clock::time_point> running_;
    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> restarts_{0};
    std::thread supervisor_, reader_;
};
