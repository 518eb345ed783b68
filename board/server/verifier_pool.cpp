#include "verifier_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A verifier that dies at once again and again is restarted no faster.
constexpr auto RestartPause = std::chrono::seconds(1);

} // namespace

VerifierPool::VerifierPool(int count, std::vector<std::string> arguments)
    : count_(count), arguments_(std::move(arguments)) {}

VerifierPool::~VerifierPool() {
    Stop();
    if (wakeRead_ >= 0) {
        close(wakeRead_);
        close(wakeWrite_);
    }
}

bool VerifierPool::Start() {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK) != 0) {
        std::fprintf(stderr, "zeku-board: no pipe for the verifiers: %s\n", std::strerror(errno));
        return false;
    }
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    fcntl(wakeWrite_, F_SETFD, FD_CLOEXEC);
    arguments_.push_back("--verifier-worker");
    arguments_.push_back(std::to_string(wakeRead_));
    for (int k = 0; k < count_; ++k) {
        const pid_t pid = Spawn();
        if (pid < 0) {
            Stop();
            return false;
        }
        running_.push_back(pid);
    }
    supervisor_ = std::thread([this] { Supervise(); });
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
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A board process killed outright takes its verifiers with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(1);
        }
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (pid < 0) {
        std::fprintf(stderr, "zeku-board: cannot start a verifier: %s\n", std::strerror(errno));
    }
    return pid;
}

void VerifierPool::Supervise() {
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // no child left
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.erase(std::remove(running_.begin(), running_.end(), ended), running_.end());
            if (stopping_) {
                if (running_.empty()) {
                    return;
                }
                continue;
            }
        }
        std::fprintf(stderr, "zeku-board: verifier %d ended (status %d); starting another\n", ended,
                     status);
        std::this_thread::sleep_for(RestartPause);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            continue;
        }
        const pid_t pid = Spawn();
        if (pid > 0) {
            running_.push_back(pid);
        }
    }
}

void VerifierPool::Wake() {
    const char byte = 1;
    // A full pipe already wakes every verifier.
    (void)!write(wakeWrite_, &byte, 1);
}

void VerifierPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_.exchange(true)) {
            return;
        }
        for (const pid_t pid : running_) {
            kill(pid, SIGTERM);
        }
    }
    if (supervisor_.joinable()) {
        supervisor_.join();
        return;
    }
    for (const pid_t pid : running_) {
        waitpid(pid, nullptr, 0);
    }
}
