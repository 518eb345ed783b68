/*
 * Turns a caller-held clock into frame deadlines, and separately picks a pacing mode from the
 * median of measured retrace intervals.
 */
#include "sdl/frame_pacing.h"

#include <algorithm>
#include <iterator>

namespace {

// 60 Hz displays, those at 59.94 Hz included, give medians within this band.
constexpr int64_t SixtyHertzLow = 16400000;
constexpr int64_t SixtyHertzHigh = 17000000;

} // namespace

int64_t sdlkit::NextFrameDue(FrameClock &clock, int64_t now) {
    if (clock.frames >= 0) {
        ++clock.frames;
        if (clock.frames == FramesPerSecond) {
            clock.origin += NanosPerSecond;
            clock.frames = 0;
        }
        // Multiplying before dividing keeps rounding below a nanosecond: frame 1 is due 16666666
        // ns after the origin, frame 3 exactly 50000000.
        const int64_t due = clock.origin + clock.frames * NanosPerSecond / FramesPerSecond;
        // A lag up to 66666666 ns keeps the schedule, as does an early call, whose lag is
        // negative.
        if (now - due <= MaxLagFrames * NanosPerSecond / FramesPerSecond) {
            return due;
        }
    }
    clock.origin = now;
    clock.frames = 0;
    return now;
}

sdlkit::Pacing sdlkit::JudgeVsync(const int64_t (&intervals)[JudgedIntervals]) {
    int64_t sorted[JudgedIntervals];
    std::copy(std::begin(intervals), std::end(intervals), sorted);
    int64_t *median = sorted + JudgedIntervals / 2;
    // Puts the sixteenth smallest of 30 in place, so a few stalled presents barely move it.
    std::nth_element(sorted, median, std::end(sorted));
    if (*median < SixtyHertzLow) {
        return Pacing::Clock;
    }
    if (*median > SixtyHertzHigh) {
        return Pacing::ClockWithoutVsync;
    }
    return Pacing::Vsync;
}
