// A verifier's bound on the run in hand: the processor time its frames may
// take, measured on the verifying thread. A run past it (a fault in the game
// that loops, a replay built to stall it) cannot be stopped midway, since the
// game's records are global: the watchdog hands it to its listener, on a
// thread of its own, and ends the process, which the pool starts again.
#pragma once

#include "queue_store.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The processor seconds a run of `frames` frames may take: 2 s, and 20 µs a
// frame, forty times the half microsecond a frame takes a verifier.
double RunTimeBound(uint64_t frames);

// The frames the replay's header claims, or 0 when it has no readable count.
uint64_t ClaimedFrames(const std::string &replay);

class VerifierWatchdog {
  public:
    // `onOverrun`: called once, off the verifying thread, with the run (its
    // id, token and attempts; not its replay) and the processor seconds it
    // took, before the process ends.
    using OverrunListener = std::function<void(const LeasedRun &run, double seconds)>;

    // To be made on the verifying thread, whose time it measures.
    explicit VerifierWatchdog(OverrunListener onOverrun);
    ~VerifierWatchdog();
    VerifierWatchdog(const VerifierWatchdog &) = delete;
    VerifierWatchdog &operator=(const VerifierWatchdog &) = delete;

    void Begin(const LeasedRun &run);
    void End();

  private:
    double ThreadSeconds() const;
    void Watch();

    OverrunListener onOverrun_;
    clockid_t clock_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<LeasedRun> run_;
    double started_ = 0, bound_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
