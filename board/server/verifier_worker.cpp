#include "verifier_worker.h"

#include "board_metrics.h"
#include "headless_run.h"
#include "kit_setup.h"
#include "log_line.h"
#include "open_database.h"
#include "picture_folders.h"
#include "player_key.h"
#include "queue_store.h"
#include "run_verdict.h"
#include "verifier_pool.h"
#include "verifier_watchdog.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int) {
    stopping = 1;
}

// How long an idle verifier waits before looking at the queue again without
// being woken: runs sent to other board processes, and leases that ran out.
constexpr int IdlePollMs = 250;
constexpr int RetryAfterFailureMs = 1000;
// A run whose verifiers all died in its middle is not tried for ever.
constexpr int64_t MostAttempts = 3;

void InstallStopHandler() {
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

// One wake byte taken, if one is left: the pipe does not block, and another
// verifier may have taken it.
bool TakeWakeByte(int wakeFd) {
    char byte;
    return read(wakeFd, &byte, 1) == 1;
}

// Until a wake byte is this verifier's, the time is up or it is stopped. A
// byte wakes every idle verifier's poll, but only the one that takes it goes
// to the queue: the others would only fight over the database's lock for a
// run one of them can have.
void WaitForWork(int wakeFd, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd wake{wakeFd, POLLIN, 0};
        if (left <= 0 || poll(&wake, 1, static_cast<int>(left)) <= 0 || stopping ||
            TakeWakeByte(wakeFd)) {
            return;
        }
    }
}

std::string LeaseToken() {
    char host[64] = "";
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + NewPlayerKey().substr(0, 16);
}

void Report(const LeasedRun &run, const RunResult &result, bool written) {
    if (!written) {
        std::fprintf(stderr,
                     "zeku-board[%d]: run %lld: the lease ran out, another verifier has it\n",
                     getpid(), static_cast<long long>(run.id));
    } else if (result.verified) {
        std::fprintf(stderr, "zeku-board[%d]: run %lld verified: score %d, %s, %d frames\n",
                     getpid(), static_cast<long long>(run.id), result.score, result.outcome.c_str(),
                     result.frames);
    } else {
        std::fprintf(stderr, "zeku-board[%d]: run %lld refused: %s\n", getpid(),
                     static_cast<long long>(run.id), LogSafe(result.error).c_str());
    }
}

// One line, in one write, on the pool's report pipe.
void ReportToPool(int reportFd, const RunResult &result, double seconds) {
    if (reportFd < 0) {
        return;
    }
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%s %.6f\n",
                      result.verified ? "-" : RefusalKind(result.error).c_str(), seconds);
    (void)!write(reportFd, line, static_cast<size_t>(length));
}

// For tests alone (ZEKU_BOARD_TEST_VERIFIER_STALL=1): every run is played
// for ever, on the processor, as a game stuck in a loop would be.
bool stallForTests = false;

void StallForTests() {
    volatile uint64_t spins = 0;
    for (;;) {
        spins = spins + 1;
    }
}

RunResult Judge(const LeasedRun &run) {
    RunResult result;
    if (run.attempts > MostAttempts) {
        result.error = "its verification failed " + std::to_string(MostAttempts) + " times";
        return result;
    }
    if (stallForTests) {
        StallForTests();
    }
    return JudgeReplay(run.replay);
}

// On the watchdog's thread, before the verifier ends: a run whose last try
// overran is refused; before that, its lease is given up and another
// verifier tries it at once.
void OnOverrun(const std::string &databaseUrl, int reportFd, const LeasedRun &run, double seconds) {
    std::fprintf(stderr,
                 "zeku-board[%d]: run %lld: out of time after %.1f s of play (try %lld of %lld); "
                 "this verifier ends\n",
                 getpid(), static_cast<long long>(run.id), seconds,
                 static_cast<long long>(run.attempts), static_cast<long long>(MostAttempts));
    RunResult result;
    result.error = RanOutOfTime;
    try {
        const auto database = OpenDatabase(databaseUrl, LogCheckpoints::ByCheckpointer);
        QueueStore store(*database);
        if (run.attempts < MostAttempts) {
            store.ReleaseLease(run);
            return;
        }
        const bool written = store.FinishRun(run, result);
        Report(run, result, written);
        if (written) {
            ReportToPool(reportFd, result, seconds);
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "zeku-board[%d]: %s\n", getpid(), error.what());
    }
}

// Runs leased, played and written, each verdict written with the next run's
// lease, until the queue is empty or the verifier is stopped.
void VerifyWhileQueued(QueueStore &store, VerifierWatchdog &watchdog, int leaseSeconds, int wakeFd,
                       int reportFd) {
    std::optional<LeasedRun> run = store.LeaseRun(LeaseToken(), leaseSeconds);
    while (run) {
        const auto started = std::chrono::steady_clock::now();
        watchdog.Begin(*run);
        const RunResult judged = Judge(*run);
        watchdog.End();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        bool written = false;
        // Refused when it turns out to be a copy.
        RunResult result = judged;
        std::optional<LeasedRun> next;
        if (stopping) {
            written = store.FinishRun(*run, judged, &result);
        } else {
            next = store.FinishAndLeaseNext(*run, judged, written, LeaseToken(), leaseSeconds,
                                            &result);
            if (next) {
                // The byte sent for this run (the first came with the wake),
                // so that no idle verifier is woken for it once it is done.
                TakeWakeByte(wakeFd);
            }
        }
        Report(*run, result, written);
        if (written) {
            ReportToPool(reportFd, result, took.count());
        }
        run = std::move(next);
    }
}

// The URL, taken out of the environment and its bytes overwritten, so that
// /proc/PID/environ no longer shows it either.
std::string TakeDatabaseUrl() {
    char *value = std::getenv(VerifierDatabaseVariable);
    if (value == nullptr) {
        return "";
    }
    std::string url = value;
    std::memset(value, 0, url.size());
    unsetenv(VerifierDatabaseVariable);
    return url;
}

} // namespace

int RunVerifierWorker(const BoardOptions &options) {
    // Started as /proc/self/exe, it would show in ps and top as "exe".
    prctl(PR_SET_NAME, "zeku-verifier");
    const std::string databaseUrl = TakeDatabaseUrl();
    if (databaseUrl.empty()) {
        std::fprintf(stderr, "zeku-board: a verifier started without %s\n",
                     VerifierDatabaseVariable);
        return 1;
    }
    InstallStopHandler();
    // The pictures are looked up as zeku-sim looks them up; the play state
    // does not depend on them.
    kit::SetPictureFolders(PictureFolders());
    if (!StartHeadlessGame(false, false)) {
        std::fprintf(stderr, "zeku-board: the verifier's game did not start\n");
        return 1;
    }
    const char *stall = std::getenv("ZEKU_BOARD_TEST_VERIFIER_STALL");
    stallForTests = stall != nullptr && std::strcmp(stall, "1") == 0;
    VerifierWatchdog watchdog(
        [&databaseUrl, reportFd = options.verifierReportFd](const LeasedRun &run, double seconds) {
            OnOverrun(databaseUrl, reportFd, run, seconds);
        });
    std::unique_ptr<Database> database;
    while (!stopping) {
        try {
            if (!database) {
                database = OpenDatabase(databaseUrl, LogCheckpoints::ByCheckpointer);
                if (database->Dialect() == SqlDialect::Postgres) {
                    // A lease or verdict lost in a crash costs a run played
                    // again, nothing more: no verifier waits for the disk.
                    database->Run("SET synchronous_commit = off", {});
                }
            }
            QueueStore store(*database);
            VerifyWhileQueued(store, watchdog, options.leaseSeconds, options.verifierWakeFd,
                              options.verifierReportFd);
            if (!stopping) {
                WaitForWork(options.verifierWakeFd, IdlePollMs);
            }
        } catch (const DatabaseError &error) {
            std::fprintf(stderr, "zeku-board[%d]: %s\n", getpid(), error.what());
            database.reset();
            WaitForWork(options.verifierWakeFd, RetryAfterFailureMs);
        }
    }
    return 0;
}
