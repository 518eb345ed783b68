// The pacing rules: deadlines that do not drift, starting over when far
// behind, and the judgement of measured retrace intervals.
#include "sdl/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using sdlkit::FrameClock;
using sdlkit::NanosPerSecond;
using sdlkit::NextFrameDue;

constexpr int64_t Millis = 1000000;
constexpr int64_t Start = 5 * NanosPerSecond;

} // namespace

TEST(FramePacingTest, DeadlinesFallEverySixtiethOfASecondWithoutDrift) {
    FrameClock clock;
    EXPECT_EQ(NextFrameDue(clock, Start), Start);
    int64_t previous = Start;
    for (int64_t frame = 1; frame <= 600; ++frame) {
        // Each frame is presented on time, a little after its deadline.
        const int64_t due = NextFrameDue(clock, previous + 100000);
        const int64_t gap = due - previous;
        ASSERT_TRUE(gap == 16666666 || gap == 16666667) << "frame " << frame << " gap " << gap;
        previous = due;
    }
    // Ten seconds of frames end exactly ten seconds after the first.
    EXPECT_EQ(previous, Start + 10 * NanosPerSecond);
}

TEST(FramePacingTest, ASlowFrameIsCaughtUpWithoutMovingTheDeadlines) {
    FrameClock clock;
    NextFrameDue(clock, Start);
    // The first frame's work took 40 ms: frames 1 and 2 are already due.
    EXPECT_EQ(NextFrameDue(clock, Start + 40 * Millis), Start + 16666666);
    EXPECT_EQ(NextFrameDue(clock, Start + 41 * Millis), Start + 33333333);
    EXPECT_EQ(NextFrameDue(clock, Start + 42 * Millis), Start + 50000000);
}

TEST(FramePacingTest, FarBehindStartsOverFromNowInsteadOfRushing) {
    FrameClock clock;
    NextFrameDue(clock, Start);
    // Two seconds without a frame (a pause, a minimised window).
    const int64_t later = Start + 2 * NanosPerSecond;
    EXPECT_EQ(NextFrameDue(clock, later), later);
    EXPECT_EQ(NextFrameDue(clock, later + Millis), later + 16666666);
}

TEST(FramePacingTest, JudgesTheRetraceByTheMedianInterval) {
    const struct {
        const char *display;
        int64_t interval;
        sdlkit::Pacing expected;
    } cases[] = {
        {"60 Hz", 16666667, sdlkit::Pacing::Vsync},
        {"59.94 Hz", 16683350, sdlkit::Pacing::Vsync},
        {"SDL's imitation, 16 ms sleeps", 16 * Millis, sdlkit::Pacing::Clock},
        {"144 Hz", 6944444, sdlkit::Pacing::Clock},
        {"no blocking at all", 300000, sdlkit::Pacing::Clock},
        {"50 Hz", 20 * Millis, sdlkit::Pacing::ClockWithoutVsync},
    };
    for (const auto &c : cases) {
        int64_t intervals[sdlkit::JudgedIntervals];
        std::fill(std::begin(intervals), std::end(intervals), c.interval);
        // A few outliers: a two-second pause and presents that did not wait.
        intervals[3] = 2 * NanosPerSecond;
        intervals[10] = 0;
        intervals[20] = 1000;
        EXPECT_EQ(sdlkit::JudgeVsync(intervals), c.expected) << c.display;
    }
}
