#include "data_folder.h"

#include "folders.h"
#include "kit_setup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsDirectory(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The data folder as data_folder.h describes it; empty when there is no home
// folder at all.
std::string ChooseDataFolder(const std::string &namedFolder) {
    if (!namedFolder.empty()) {
        return namedFolder;
    }
    if (IsDirectory("media")) {
        return ".";
    }
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/zeku";
    }
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.local/share/zeku";
}

// A folder that is gone by the time the game saves: creating a file in it fails.
void EnterVanishedFolder() {
    const char *temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
        "/zeku-nothing-saved-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr && chdir(pattern.c_str()) == 0 &&
        rmdir(pattern.c_str()) == 0) {
        return;
    }
    // No temporary folder either: /proc takes no files, not even root's.
    if (chdir("/proc") != 0) {
        kit::ReportFailure("cannot leave the working directory: %s", std::strerror(errno));
    }
}

} // namespace

bool EnterDataFolder(const std::string &namedFolder) {
    const std::string folder = ChooseDataFolder(namedFolder);
    if (folder.empty()) {
        kit::ReportFailure("no data folder (no home folder and no XDG_DATA_HOME): the best score "
                           "will not be saved");
        EnterVanishedFolder();
        return false;
    }
    std::string reason;
    if (!MakeFolders(folder, reason) || chdir(folder.c_str()) != 0) {
        kit::ReportFailure("cannot use the data folder %s (%s): the best score will not be saved",
                           folder.c_str(), reason.empty() ? std::strerror(errno) : reason.c_str());
        EnterVanishedFolder();
        return false;
    }
    if (access(".", W_OK) != 0) {
        kit::ReportFailure("the data folder %s is not writable (%s): the best score will not be "
                           "saved",
                           folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
