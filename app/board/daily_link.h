// What the daily run's title line (daily_title.h) asks of the way to the
// board: the sender's core, on the desktop and the page alike
// (sender_calls.cpp). Each call only hands over or looks; none waits for the
// network.
#pragma once

#include <cstdint>
#include <string>

// A board is there to ask: the title offers the daily run.
bool IsDailyRunOffered();

// Asks the board for the day's seed under the client's `attempt` (32 hex
// digits; the same one again gets the same answer).
void AskDailyRun(const std::string &attempt);

// The board's answer to AskDailyRun, handed over once: the seed and the day,
// or (`started` false) a one-line reason.
struct DailyStart {
    bool started = false;
    uint32_t seed = 0;
    std::string day;
    std::string reason;
};
bool TakeDailyStart(DailyStart &start);

// The run of `seed` sent next is watched: once the board calls it the day's
// and has played it, DailyVerdict tells its place.
void WatchDailyRun(uint32_t seed);
// True once known: `rank` on the day (0 if the board did not count it as
// the day's), or why it was refused.
bool DailyVerdict(int64_t &rank, std::string &refusal);

// 32 random hex digits for an attempt; false with a reason when the
// system's random source gives nothing.
bool NewDailyAttempt(std::string &attempt, std::string &error);
