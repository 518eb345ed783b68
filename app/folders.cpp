/*
 * Finds the player's home folder and makes a folder path prefix by prefix, parents first.
 */
#include "folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string HomeFolder() {
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd *user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool MakeFolders(const std::string &path, std::string &reason) {
    // The search starts at 1 to skip a leading slash: "/a/b" gives "/a", then "/a/b", where npos
    // makes substr take the whole path.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}
