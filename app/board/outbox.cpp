/*
 * Keeps unsent runs as files in a folder, with no list in memory: the folder itself is the queue.
 * PutInOutbox adds a file, WaitingRuns lists them, and a run leaves through RemoveSentRun or
 * SetRefusedRunAside. The names that WaitingRuns returns are the ones the last two expect, without
 * the folder.
 */
#include "outbox.h"

#include "atomic_file.h"
#include "replay_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const RefusedFolder = "refused";

} // namespace

bool PutInOutbox(const std::string &folder, const Replay &replay, std::time_t when,
                 std::string &error) {
    return SaveNewFile(folder, ReplayFileStem(when, replay.score), ".replay", FormatReplay(replay),
                       error);
}

void ClearInterruptedWrites(const std::string &folder) {
    // Keeping every replay, it removes only what interrupted writes left.
    PruneReplays(folder, std::numeric_limits<size_t>::max());
}

std::vector<std::string> WaitingRuns(const std::string &folder) {
    std::vector<std::string> runs;
    // A folder that cannot be opened, such as one not yet made, counts as having no runs.
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return runs;
    }
    while (const dirent *entry = readdir(dir)) {
        if (IsSavedReplayName(entry->d_name)) {
            runs.push_back(entry->d_name);
        }
    }
    closedir(dir);
    // The names begin with the date and time: the oldest sort first.
    std::sort(runs.begin(), runs.end());
    return runs;
}

void RemoveSentRun(const std::string &folder, const std::string &name) {
    unlink((folder + '/' + name).c_str());
    SyncFolder(folder);
}

bool SetRefusedRunAside(const std::string &folder, const std::string &name, std::string &error) {
    const std::string aside = folder + '/' + RefusedFolder;
    // EEXIST is the usual case after the first refusal. The `||` skips the rename when mkdir
    // fails, so errno still belongs to the call that failed.
    if ((mkdir(aside.c_str(), 0755) != 0 && errno != EEXIST) ||
        rename((folder + '/' + name).c_str(), (aside + '/' + name).c_str()) != 0) {
        error = "cannot move " + name + " to " + aside + ": " + std::strerror(errno);
        return false;
    }
    // The rename changes two folders, so both are synced.
    SyncFolder(aside);
    SyncFolder(folder);
    return true;
}
