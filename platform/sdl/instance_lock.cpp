// Only one copy of the game runs for a user at a time: each holds an exclusive
// flock on a per-user lock file for as long as it runs. The kernel drops the
// lock when the process dies, so a crash never leaves a stale lock behind.
#include "core/kit_core.h"
#include "sdl/sdl_backend.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int lockFile = -1;

// $XDG_RUNTIME_DIR when it is a private directory of ours, else a per-user
// name in /tmp. Either way a planted symbolic link is refused when opening.
std::string LockPath() {
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0) {
        return std::string(runtime) + "/zeku.lock";
    }
    return "/tmp/zeku-" + std::to_string(geteuid()) + ".lock";
}

} // namespace

bool sdlkit::AcquireInstanceLock() {
    if (lockFile >= 0) {
        return true;
    }
    const std::string path = LockPath();
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
        kit::ReportFailure("cannot open the lock file %s: %s", path.c_str(), strerror(errno));
        return false;
    }
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        kit::ReportFailure("the lock file %s is not a file of ours", path.c_str());
        close(file);
        return false;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            kit::ReportFailure("another copy of the game is already running");
        } else {
            kit::ReportFailure("cannot lock %s: %s", path.c_str(), strerror(errno));
        }
        close(file);
        return false;
    }
    lockFile = file;
    return true;
}

void sdlkit::ReleaseInstanceLock() {
    if (lockFile >= 0) {
        close(lockFile);
        lockFile = -1;
    }
}
