/*
 * Saves each replay as a file of its own, named by local time and score, and keeps the folder from
 * growing without end. SaveReplay writes and syncs a temporary file, links it to a free final
 * name, and then has PruneReplays delete the older ones. A final name thus appears only with its
 * whole content behind it.
 */
#include "replay_folder.h"

#include "atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const TemporaryPrefix = ".replay-";
const char *const Extension = ".replay";
const char *const BestMark = "_best";
// Enough for the unlikely case of many games ending in one second.
constexpr int32_t MaxSameSecond = 1000;

std::string Reason(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// Has to match each name SaveReplay can build, the "-2" and "_best" parts included; a file it does
// not match is never pruned.
bool IsSavedReplayName(const std::string &name) {
    static const std::regex pattern(
        R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_score-\d+(-\d+)?(_best)?\.replay)");
    return std::regex_match(name, pattern);
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string ReplayFileStem(std::time_t when, int32_t score) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(stamp) + "_score-" + std::to_string(score);
}

bool SaveReplay(const std::string &folder, const Replay &replay, std::time_t when,
                std::string &error) {
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = Reason("cannot make the folder " + folder);
        return false;
    }
    std::string temporary = folder + '/' + TemporaryPrefix + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Reason("cannot write in " + folder);
        return false;
    }
    const bool written = WriteAll(fd, FormatReplay(replay)) && fsync(fd) == 0;
    // Built before close and unlink, which may overwrite the errno of a failed write.
    const std::string writeError = Reason("cannot write " + temporary);
    if (close(fd) != 0 || !written) {
        error = writeError;
        unlink(temporary.c_str());
        return false;
    }
    const std::string stem = folder + '/' + ReplayFileStem(when, replay.score);
    const std::string end = std::string(replay.bestScore ? BestMark : "") + Extension;
    bool linked = false;
    // link fails with EEXIST where rename would replace the older replay. A second game with the
    // same second and score 1200 becomes "..._score-1200-2.replay".
    for (int32_t n = 1; n <= MaxSameSecond && !linked; ++n) {
        const std::string path = stem + (n > 1 ? "-" + std::to_string(n) : "") + end;
        linked = link(temporary.c_str(), path.c_str()) == 0;
        if (!linked && errno != EEXIST) {
            error = Reason("cannot name the replay " + path);
            break;
        }
    }
    if (!linked && error.empty()) {
        error = "too many replays saved in one second";
    }
    unlink(temporary.c_str());
    SyncFolder(folder);
    if (linked) {
        PruneReplays(folder, KeptReplays);
    }
    return linked;
}

// Also clears temporary files left by a save that was cut off, so it must not run while another
// save is writing in the folder.
void PruneReplays(const std::string &folder, size_t keep) {
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> saved;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(TemporaryPrefix, 0) == 0) {
            unlink((folder + '/' + name).c_str());
        } else if (IsSavedReplayName(name)) {
            saved.push_back(name);
        }
    }
    closedir(dir);
    // The names begin with the date and time: the newest sort last.
    std::sort(saved.rbegin(), saved.rend());
    // The newest come first here. Best replays take up places among the `keep` but are not deleted
    // beyond them: with `keep` 2 and five files, the three oldest go, except those marked best.
    for (size_t i = keep; i < saved.size(); ++i) {
        if (!EndsWith(saved[i], std::string(BestMark) + Extension)) {
            unlink((folder + '/' + saved[i]).c_str());
        }
    }
}
