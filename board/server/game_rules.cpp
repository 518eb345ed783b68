#include "game_rules.h"

#include "replay_file.h"

bool HasTodaysRules(const std::string &gameVersion) {
    // A release that changes a rule drops the versions before it from here.
    static const char *const SameRules[] = {"1.0.0"};
    for (const char *version : SameRules) {
        if (gameVersion == version) {
            return true;
        }
    }
    return gameVersion == GameVersion;
}
