/*
 * Bounds each run by processor time, with a second thread looking on. Begin records the run, the
 * verifying thread's clock and a bound worked out from the replay's claimed frames; End clears the
 * run. Watch sleeps while there is no run and otherwise compares the clock with the bound at
 * intervals. The mutex guards the state these share.
 */
#include "verifier_watchdog.h"

#include "pad_notation.h"
#include "replay_file.h"
#include "verifier_pool.h"

#include <csignal>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr double LeastBound = 2.0;
constexpr double BoundPerFrame = 20e-6;
// How often a run in hand is looked at.
constexpr auto Look = std::chrono::milliseconds(100);

} // namespace

// A claim of 1,000,000 frames gives 2 + 20 = 22 s; a claim of 0 still leaves 2 s.
double RunTimeBound(uint64_t frames) {
    return LeastBound + BoundPerFrame * static_cast<double>(frames);
}

uint64_t ClaimedFrames(const std::string &replay) {
    // The leading newline makes the label match only at the start of a line, and never on the
    // replay's first.
    const std::string label = "\nframes ";
    const size_t at = replay.find(label);
    if (at == std::string::npos) {
        return 0;
    }
    const size_t start = at + label.size();
    uint64_t frames = 0;
    const size_t end = replay.find('\n', start);
    const std::string digits =
        replay.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return ParseDecimal(digits, MaxReplayFrames, frames) ? frames : 0;
}

VerifierWatchdog::VerifierWatchdog(OverrunListener onOverrun) : onOverrun_(std::move(onOverrun)) {
    // Taken before the thread starts: inside it, pthread_self() would name the watchdog itself.
    pthread_getcpuclockid(pthread_self(), &clock_);
    thread_ = std::thread([this] {
        // SIGTERM is for the verifying thread, whose waits it ends.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        Watch();
    });
}

VerifierWatchdog::~VerifierWatchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that Watch cannot miss the notification between its test and its
        // wait.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

double VerifierWatchdog::ThreadSeconds() const {
    timespec now{};
    clock_gettime(clock_, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void VerifierWatchdog::Begin(const LeasedRun &run) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // What the listener needs of it; not its replay, copied for each run.
        run_ = LeasedRun{run.id, "", run.token, run.attempts};
        started_ = ThreadSeconds();
        bound_ = RunTimeBound(ClaimedFrames(run.replay));
    }
    changed_.notify_all();
}

void VerifierWatchdog::End() {
    // Watch holds the mutex while the listener runs, so a run that finishes just then waits here
    // until the process ends.
    std::lock_guard<std::mutex> lock(mutex_);
    run_.reset();
}

void VerifierWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (!run_) {
            changed_.wait(lock);
            continue;
        }
        changed_.wait_for(lock, Look);
        // The wait lets go of the mutex, so End may have cleared the run meanwhile.
        const double took = run_ ? ThreadSeconds() - started_ : 0;
        if (run_ && took > bound_) {
            onOverrun_(*run_, took);
            // Ends the process without destructors or exit handlers, since the verifying thread is
            // still in the run.
            _exit(VerifierRanOutOfTime);
        }
    }
}
