/*
 * Saves each finished game under a name of its own and then trims the folder. SaveReplay puts the
 * name together, SaveNewFile writes and syncs a temporary file before giving it that name, and
 * PruneReplays deletes the surplus. The names carry the facts that pruning needs: the date in
 * front gives the order of age and the "_best" ending exempts a file from deletion.
 * ReplayFileStem, SaveNewFile and IsSavedReplayName therefore have to agree on one pattern.
 */
#include "replay_folder.h"

#include "atomic_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const TemporaryPrefix = ".replay-";
const char *const Extension = ".replay";
const char *const BestMark = "_best";
// Enough for the unlikely case of many games ending in one second.
constexpr int32_t MaxSameSecond = 1000;

// Reads errno, so it has to run before another call can overwrite the code of the failure.
std::string Reason(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Takes `word` from the front of `text`, if it stands there.
bool Take(std::string_view &text, std::string_view word) {
    if (text.substr(0, word.size()) != word) {
        return false;
    }
    text.remove_prefix(word.size());
    return true;
}

// Takes one or more digits from the front of `text`.
bool TakeDigits(std::string_view &text) {
    size_t count = 0;
    while (count < text.size() && std::isdigit(static_cast<unsigned char>(text[count])) != 0) {
        ++count;
    }
    text.remove_prefix(count);
    return count > 0;
}

// Gives the written file the name, unless a file has it already: 0, or the
// errno. A hard link does that in one step; where the file system has none
// (FAT, the browser's), the name is claimed by making it, empty, and the
// file renamed over it.
int NameWithoutReplacing(const std::string &temporary, const std::string &path) {
    // link fails with EEXIST when the name is taken, where rename would replace the file. The
    // temporary name stays behind for the caller to remove.
    if (link(temporary.c_str(), path.c_str()) == 0) {
        return 0;
    }
    // These three codes lead to the fallback below. Any other goes back to SaveNewFile, which
    // tries its next number on EEXIST and gives up on the rest.
    if (errno != EPERM && errno != EMLINK && errno != ENOSYS) {
        return errno;
    }
    // O_EXCL lets the creation succeed only if the name was free, so the rename below replaces the
    // empty file made here and not an earlier replay.
    const int claim = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (claim < 0) {
        return errno;
    }
    close(claim);
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        // Kept aside because unlink may change errno. The empty claim is removed so that a failed
        // save does not leave its name occupied.
        const int renameError = errno;
        unlink(path.c_str());
        return renameError;
    }
    return 0;
}

} // namespace

bool IsSavedReplayName(const std::string &name) {
    constexpr std::string_view DateAndTime = "dddd-dd-dd_dd-dd-dd";
    std::string_view rest = name;
    if (rest.size() < DateAndTime.size()) {
        return false;
    }
    // A 'd' in the pattern stands for any digit; the other characters must match exactly. The
    // length check above keeps rest[i] in range.
    for (size_t i = 0; i < DateAndTime.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(rest[i])) != 0;
        if (DateAndTime[i] == 'd' ? !digit : rest[i] != DateAndTime[i]) {
            return false;
        }
    }
    rest.remove_prefix(DateAndTime.size());
    if (!Take(rest, "_score-") || !TakeDigits(rest)) {
        return false;
    }
    if (Take(rest, "-") && !TakeDigits(rest)) {
        return false;
    }
    // The mark is optional, so the result is ignored. After "_score-42-2_best.replay" has lost its
    // score, number and mark, exactly ".replay" must remain; text behind the extension makes the
    // name foreign.
    Take(rest, BestMark);
    return rest == Extension;
}

std::string ReplayFileStem(std::time_t when, int32_t score) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // Year first and zero-padded fields make the order of the names follow the local clock, which
    // the sort in PruneReplays relies on.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(stamp) + "_score-" + std::to_string(score);
}

bool SaveNewFile(const std::string &folder, const std::string &stem, const std::string &end,
                 const std::string &contents, std::string &error) {
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = Reason("cannot make the folder " + folder);
        return false;
    }
    // mkstemp fills in the X's in place, so `temporary` then holds the real name. It lies in the
    // target folder because neither link nor rename works across file systems.
    std::string temporary = folder + '/' + TemporaryPrefix + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Reason("cannot write in " + folder);
        return false;
    }
    const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
    // Built before close can overwrite the errno of a failed write or sync.
    const std::string writeError = Reason("cannot write " + temporary);
    if (close(fd) != 0 || !written) {
        error = writeError;
        unlink(temporary.c_str());
        return false;
    }
    const std::string path = folder + '/' + stem;
    bool linked = false;
    // The first try has no number. With STEM.replay and STEM-2.replay taken, n reaches 3 and the
    // file becomes STEM-3.replay.
    for (int32_t n = 1; n <= MaxSameSecond && !linked; ++n) {
        const std::string name = path + (n > 1 ? "-" + std::to_string(n) : "") + end;
        const int namingError = NameWithoutReplacing(temporary, name);
        linked = namingError == 0;
        if (!linked && namingError != EEXIST) {
            errno = namingError;
            error = Reason("cannot name the file " + name);
            break;
        }
    }
    if (!linked && error.empty()) {
        error = "too many files saved in one second";
    }
    // After a link this drops the second name of the same file and the contents stay. After a
    // rename the temporary name is already gone.
    unlink(temporary.c_str());
    SyncFolder(folder);
    return linked;
}

bool SaveReplay(const std::string &folder, const Replay &replay, std::time_t when,
                std::string &error) {
    const std::string end = std::string(replay.bestScore ? BestMark : "") + Extension;
    if (!SaveNewFile(folder, ReplayFileStem(when, replay.score), end, FormatReplay(replay),
                     error)) {
        return false;
    }
    // Runs only after a successful save, so a failed one costs no older replay, and the new file
    // counts towards the number kept.
    PruneReplays(folder, KeptReplays);
    return true;
}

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
    // Best scores take up places among the newest but are never deleted. With keep 100 and 103
    // names, the last three are candidates; if one of them is a best score, two go and 101 stay.
    for (size_t i = keep; i < saved.size(); ++i) {
        if (!EndsWith(saved[i], std::string(BestMark) + Extension)) {
            unlink((folder + '/' + saved[i]).c_str());
        }
    }
}
