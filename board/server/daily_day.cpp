/*
 * Converts between seconds since 1970 and UTC day names or clock times; the server's time zone
 * plays no part. ParseDay relies on DayOf to undo its own conversion, which is how it tells a real
 * date.
 */
#include "daily_day.h"

#include <cstdio>
#include <ctime>

namespace {

std::string Formatted(int64_t secondsSince1970, const char *format) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

} // namespace

std::string DayOf(int64_t secondsSince1970) {
    return Formatted(secondsSince1970, "%Y-%m-%d");
}

int64_t DayStart(int64_t secondsSince1970) {
    // The remainder takes the sign of the time: -1 gives -1, raised to 86399, so the day starts at
    // -86400.
    const int64_t into = secondsSince1970 % SecondsADay;
    return secondsSince1970 - (into < 0 ? into + SecondsADay : into);
}

bool ParseDay(const std::string &text, int64_t &start) {
    int year = 0, month = 0, day = 0;
    char end = 0;
    // The %c must find nothing: "2026-1-15x" has ten characters but converts four items.
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 || year < 2000 ||
        month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    // Written before the last check, so `start` may change even when the result is false.
    start = static_cast<int64_t>(timegm(&utc));
    // 2026-02-30 comes out as March 2nd: not a date.
    return DayOf(start) == text;
}

std::string ClockTime(int64_t secondsSince1970) {
    return Formatted(secondsSince1970, "%H:%M");
}
