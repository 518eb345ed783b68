/*
 * Replaces a file by filling a temporary neighbour and renaming it over the target, so the path
 * names either the old file or the finished new one. The order matters: contents are written and
 * flushed before the rename, and the folder is synced after it. A failure up to the rename removes
 * the temporary and reports the system's error text.
 */
#include "atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// "a.txt" gives ".", "/a.txt" gives "/", and "/data/a.txt" gives "/data".
std::string FolderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WriteAll(int file, const std::string &contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(file, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string &folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

bool ReplaceFile(const std::string &path, const std::string &contents, std::string &reason) {
    const std::string temporary = path + ".tmp";
    const int file =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(file, contents) && fsync(file) == 0;
    // The close below can change errno, so the cause of a failed write or flush is kept first.
    const int writeError = errno;
    if (close(file) != 0 || !written) {
        reason = std::strerror(written ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}
