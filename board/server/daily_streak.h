// A player's daily streak: consecutive UTC days, each with a verified daily
// run. Today not yet played ends nothing; a day missed ends the streak.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DailyStreak {
    int64_t current = 0, best = 0;
};

// `days`: the days played ("2026-12-15"), the earliest first, each once.
DailyStreak StreakOf(const std::vector<std::string> &days, const std::string &today);
