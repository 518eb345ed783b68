// The days of the daily run: UTC days, named as "2026-12-15".
#pragma once

#include <cstdint>
#include <string>

constexpr int64_t SecondsADay = 24 * 60 * 60;
// A run sent this long after its day ended still counts for it: a game
// started at 23:59 is finished.
constexpr int64_t DailyGraceSeconds = 10 * 60;
// A daily run is sent at most this long after its attempt started, beyond
// the time its frames take to play: room for pauses and a board that was
// away for a moment, but not for playing the day's seed over and over
// offline and sending the best.
constexpr int64_t DailySlackSeconds = 15 * 60;

// The day that `secondsSince1970` falls in, and when that day started.
std::string DayOf(int64_t secondsSince1970);
int64_t DayStart(int64_t secondsSince1970);

// "YYYY-MM-DD" of a real date: false for anything else. `start` is the
// day's first second.
bool ParseDay(const std::string &text, int64_t &start);

// "HH:MM" UTC.
std::string ClockTime(int64_t secondsSince1970);
