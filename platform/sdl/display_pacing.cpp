// Pacing on the desktop: by the display's vertical retrace where that really
// runs at 60 Hz, else by deadlines on the monotonic clock.
#include "sdl/frame_pacing.h"
#include "sdl/presenters.h"
#include "sdl/sdl_backend.h"

#include "core/kit_core.h"

#include <ctime>

namespace {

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
