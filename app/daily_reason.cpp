#include "daily_reason.h"

#include <cstdio>
#include <ctime>

namespace {

// "HH:MM" of the board's day (UTC) as the player's clock shows it, with its
// zone: "05:20 CET". As given when it is no time.
std::string LocalClock(const std::string &utc) {
    int hours = 0, minutes = 0;
    if (utc.size() != 5 || std::sscanf(utc.c_str(), "%2d:%2d", &hours, &minutes) != 2) {
        return utc;
    }
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    day.tm_hour = hours;
    day.tm_min = minutes;
    day.tm_sec = 0;
    const std::time_t then = timegm(&day);
    std::tm local{};
    localtime_r(&then, &local);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M %Z", &local);
    return text;
}

} // namespace

std::string DailyReason(const std::string &reason) {
    const std::string started = "today's run was started at ";
    if (reason.rfind(started, 0) == 0) {
        return started + LocalClock(reason.substr(started.size())) + ": one try a day";
    }
    return reason.rfind("today's run", 0) == 0 ? reason : "today's run: " + reason;
}
