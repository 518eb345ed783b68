// Frame pacing at a steady 60 frames a second: by the display's vertical
// retrace where that really runs at 60 Hz, else by deadlines on the monotonic
// clock. The game's speeds are per frame, so 60 a second is its speed.
#pragma once

#include <cstdint>

namespace sdlkit {

constexpr int64_t NanosPerSecond = 1000000000;
constexpr int64_t FramesPerSecond = 60;

// A clock further behind than this starts over rather than rushing frames out.
constexpr int64_t MaxLagFrames = 4;

// Frame k is due k/60 s after the origin, in whole nanoseconds worked out
// afresh each time, so that the deadlines never drift.
struct FrameClock {
    int64_t origin = 0;
    int64_t frames = -1; // -1 until the first frame
};

// When the next frame is due, given the time now (both in nanoseconds). The
// first frame, and the first after falling behind, is due at once.
int64_t NextFrameDue(FrameClock &clock, int64_t now);

enum class Pacing {
    Vsync,            // the retrace gives 60 Hz: presenting paces alone
    Clock,            // the retrace is faster or does not block: the clock paces
    ClockWithoutVsync // the retrace is slower than 60 Hz: it is switched off
};

// Judges the intervals (nanoseconds) between presents that waited for the
// retrace and did nothing else, by their median.
constexpr int32_t JudgedIntervals = 30;
Pacing JudgeVsync(const int64_t (&intervals)[JudgedIntervals]);

} // namespace sdlkit
