// Pacing on the desktop at a steady 60 frames a second: by the display's
// vertical retrace where that really runs at 60 Hz, else by deadlines on the
// monotonic clock. (The browser paces by its own frame clock instead:
// web/browser_pacing.cpp.)
#include "sdl/frame_pacing.h"
#include "sdl/presenters.h"
#include "sdl/sdl_backend.h"

#include "core/kit_core.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

// 60 Hz displays, those at 59.94 Hz included, give medians within this band.
constexpr int64_t SixtyHertzLow = 16400000;
constexpr int64_t SixtyHertzHigh = 17000000;

sdlkit::Pacing pacing = sdlkit::Pacing::Clock;
sdlkit::FrameClock frameClock;

// Present intervals while the retrace paces, judged again every
// JudgedIntervals frames in case the display changes under us.
int64_t intervals[sdlkit::JudgedIntervals];
int32_t intervalCount = 0;
int64_t lastPresent = 0;

int64_t Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * sdlkit::NanosPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t due) {
    const timespec until{static_cast<time_t>(due / sdlkit::NanosPerSecond),
                         static_cast<long>(due % sdlkit::NanosPerSecond)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

void ChoosePacing(sdlkit::Pacing judged) {
    pacing = judged;
    if (pacing == sdlkit::Pacing::ClockWithoutVsync) {
        sdlkit::SetCardVsync(false);
    }
    frameClock = {};
}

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

// SDL reports vsync even where it only imitates it, so the renderer's word is
// not taken: back-to-back presents of the black window are timed instead.
void sdlkit::StartPacing() {
    if (!PresentsThroughCard() || !CardOffersVsync()) {
        ChoosePacing(Pacing::Clock);
        return;
    }
    int64_t measured[JudgedIntervals];
    int64_t previous = Now();
    for (int64_t &interval : measured) {
        PumpEvents();
        ShowPicture(kit::FramePixels());
        const int64_t now = Now();
        interval = now - previous;
        previous = now;
    }
    ChoosePacing(JudgeVsync(measured));
    lastPresent = previous;
    intervalCount = 0;
}

void sdlkit::WaitUntilFrameDue() {
    if (pacing != Pacing::Vsync) {
        SleepUntil(NextFrameDue(frameClock, Now()));
    }
}

void sdlkit::NoteFrameHandedOver() {
    if (pacing != Pacing::Vsync) {
        return;
    }
    const int64_t now = Now();
    intervals[intervalCount++] = now - lastPresent;
    lastPresent = now;
    if (intervalCount == JudgedIntervals) {
        intervalCount = 0;
        const Pacing judged = JudgeVsync(intervals);
        if (judged != Pacing::Vsync) {
            ChoosePacing(judged);
        }
    }
}
