/*
 * Finds the longest and the current streak in one pass, comparing each day's start with the one
 * before; this needs the days sorted and without duplicates.
 */
#include "daily_streak.h"

#include "daily_day.h"

#include <algorithm>

DailyStreak StreakOf(const std::vector<std::string> &days, const std::string &today) {
    DailyStreak streak;
    int64_t run = 0, previous = 0, start = 0;
    for (const std::string &day : days) {
        if (!ParseDay(day, start)) {
            continue;
        }
        run = run > 0 && start == previous + SecondsADay ? run + 1 : 1;
        previous = start;
        streak.best = std::max(streak.best, run);
    }
    int64_t todayStart = 0;
    // A last day of yesterday still counts, as today may yet be played; one day earlier leaves
    // current at 0.
    if (run > 0 && ParseDay(today, todayStart) && previous >= todayStart - SecondsADay) {
        streak.current = run;
    }
    return streak;
}
