#include "verifier_pool.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A verifier that dies young is restarted after a pause that doubles each
// time, up to a minute; one that lived a while is restarted after the least.
constexpr auto LeastPause = std::chrono::seconds(1);
constexpr auto LongestPause = std::chrono::seconds(60);
constexpr auto YoungDeath = std::chrono::seconds(10);
constexpr int VerifierNiceness = 10;

// The verifiers inherit only the end they use; the pool's own end is closed
// on exec.
bool MakePipe(int &readEnd, int &writeEnd, int flags, bool verifiersRead) {
    int ends[2];
    if (pipe2(ends, flags) != 0) {
        std::fprintf(stderr, "zeku-board: no pipe for the verifiers: %s\n", std::strerror(errno));
        return false;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    fcntl(verifiersRead ? writeEnd : readEnd, F_SETFD, FD_CLOEXEC);
    return true;
}

} // namespace

const char *const VerifierDatabaseVariable = "ZEKU_BOARD_VERIFIER_DATABASE";

VerifierPool::VerifierPool(int count, std::vector<std::string> arguments, std::string databaseUrl,
                           VerdictListener onVerdict)
    : count_(count), arguments_(std::move(arguments)), onVerdict_(std::move(onVerdict)) {
    const std::string prefix = std::string(VerifierDatabaseVariable) + "=";
    for (char **variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, prefix.c_str(), prefix.size()) != 0) {
            environment_.emplace_back(*variable);
        }
    }
    environment_.push_back(prefix + databaseUrl);
}

VerifierPool::~VerifierPool() {
    Stop();
    for (const int fd : {wakeRead_, wakeWrite_, reportRead_, reportWrite_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool VerifierPool::Start() {
    if (!MakePipe(wakeRead_, wakeWrite_, O_NONBLOCK, true) ||
        !MakePipe(reportRead_, reportWrite_, 0, false)) {
        return false;
    }
    arguments_.insert(arguments_.end(), {"--verifier-worker", std::to_string(wakeRead_),
                                         "--verifier-report", std::to_string(reportWrite_)});
    if (!FillUp(false)) {
        Stop();
        return false;
    }
    supervisor_ = std::thread([this] { Supervise(); });
    reader_ = std::thread([this] { ReadVerdicts(); });
    return true;
}

pid_t VerifierPool::Spawn() {
    // Made before fork: the child only calls what is safe between fork and exec.
    std::vector<char *> argv;
    static char program[] = "zeku-board";
    argv.push_back(program);
    for (std::string &argument : arguments_) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &variable : environment_) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A board process killed outright takes its verifiers with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Verification is the board's batch work: on a busy machine a
        // request's few round trips get a core before another run is played.
        setpriority(PRIO_PROCESS, 0, VerifierNiceness);
        if (getppid() != parent) {
            _exit(1);
        }
        // Nothing of the server's (its sockets above all) stays open in a
        // verifier but the two pipe ends it uses.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        fcntl(wakeRead_, F_SETFD, 0);
        fcntl(reportWrite_, F_SETFD, 0);
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) {
        std::fprintf(stderr, "zeku-board: cannot start a verifier: %s\n", std::strerror(errno));
    }
    return pid;
}

bool VerifierPool::FillUp(bool restarting) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (static_cast<int>(running_.size()) < count_ && !stopping_) {
        const pid_t pid = Spawn();
        if (pid < 0) {
            return false;
        }
        running_[pid] = Clock::now();
        restarts_ += restarting ? 1 : 0;
    }
    return true;
}

void VerifierPool::Supervise() {
    Clock::duration pause = LeastPause;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR) {
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bool young = ended < 0; // none left: none could be started
            const auto verifier = running_.find(ended);
            if (verifier != running_.end()) {
                // One that ended itself for a run that overran is not failing.
                young = Clock::now() - verifier->second < YoungDeath &&
                        !(WIFEXITED(status) && WEXITSTATUS(status) == VerifierRanOutOfTime);
                running_.erase(verifier);
            }
            if (stopping_) {
                if (running_.empty()) {
                    return;
                }
                continue;
            }
            if (ended > 0) {
                std::fprintf(stderr,
                             "zeku-board: verifier %d ended (status %d); starting another\n", ended,
                             status);
            }
            pause = young ? std::min<Clock::duration>(pause * 2, LongestPause) : LeastPause;
        }
        // Until every verifier runs again, or the pool stops (then the loop
        // waits for those still running).
        while (!PausedUntilStop(pause) && !FillUp(true)) {
            pause = std::min<Clock::duration>(pause * 2, LongestPause);
        }
    }
}

bool VerifierPool::PausedUntilStop(Clock::duration pause) {
    std::unique_lock<std::mutex> lock(mutex_);
    return stopped_.wait_for(lock, pause, [this] { return stopping_.load(); });
}

void VerifierPool::ReadVerdicts() {
    // Each line one write of a verifier: "KIND SECONDS\n", KIND "-" when verified.
    FILE *report = fdopen(dup(reportRead_), "r");
    if (report == nullptr) {
        return;
    }
    char line[64];
    while (std::fgets(line, sizeof line, report) != nullptr) {
        char kind[32];
        double seconds = 0;
        if (std::sscanf(line, "%31s %lf", kind, &seconds) == 2) {
            onVerdict_(std::strcmp(kind, "-") == 0 ? "" : kind, seconds);
        }
    }
    std::fclose(report);
}

void VerifierPool::Wake() {
    const char byte = 1;
    // A full pipe already wakes every verifier.
    (void)!write(wakeWrite_, &byte, 1);
}

int VerifierPool::Running() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(running_.size());
}

void VerifierPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_.exchange(true)) {
            return;
        }
        for (const auto &verifier : running_) {
            kill(verifier.first, SIGTERM);
        }
    }
    stopped_.notify_all();
    if (supervisor_.joinable()) {
        supervisor_.join();
    } else {
        for (const auto &verifier : running_) {
            waitpid(verifier.first, nullptr, 0);
        }
    }
    // With every verifier gone, the reader meets the end of the report pipe.
    if (reportWrite_ >= 0) {
        close(reportWrite_);
        reportWrite_ = -1;
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}
