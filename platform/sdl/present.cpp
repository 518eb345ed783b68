// Presentation: the back buffer goes to the window at 60 frames a second,
// through a graphics card where one is at hand, else straight into the
// window's own surface.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/frame_pacing.h"
#include "sdl/presenters.h"
#include "sdl/sdl_backend.h"

#include <algorithm>
#include <ctime>

namespace {

bool opened = false;
bool throughCard = false;

sdlkit::Pacing pacing = sdlkit::Pacing::Clock;
sdlkit::FrameClock frameClock;

// Present intervals while the retrace paces, judged again every
// JudgedIntervals frames in case the display changes under us.
int64_t intervals[sdlkit::JudgedIntervals];
int32_t intervalCount = 0;
int64_t lastPresent = 0;

kit::PresentHook presentHook = nullptr;
// Fast-forward: only one frame in showEvery is shown and paced.
int32_t showEvery = 1;
int32_t passedOver = 0;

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

void Draw(const uint32_t *pixels = kit::BackBufferPixels()) {
    if (throughCard) {
        sdlkit::DrawWithCard(pixels);
    } else {
        sdlkit::DrawOnSurface(pixels);
    }
}

void HandOver() {
    if (throughCard) {
        sdlkit::HandOverWithCard();
    } else {
        sdlkit::HandOverSurface();
    }
}

// The paused picture: the frame, dimmed so that the word stands out on any
// scene, with "PAUSE" in the middle of the field.
uint32_t pausedPicture[ScreenWidth * ScreenHeight];
constexpr int32_t PauseTextSize = 60;
constexpr int32_t PauseTextX = 245;
constexpr int32_t PauseTextY = 200;

void ChoosePacing(sdlkit::Pacing judged) {
    pacing = judged;
    if (pacing == sdlkit::Pacing::ClockWithoutVsync) {
        sdlkit::SetCardVsync(false);
    }
    frameClock = {};
}

// SDL reports vsync even where it only imitates it, so the renderer's word is
// not taken: back-to-back presents of the black window are timed instead.
void MeasureVsync() {
    if (!throughCard || !sdlkit::CardOffersVsync()) {
        ChoosePacing(sdlkit::Pacing::Clock);
        return;
    }
    int64_t measured[sdlkit::JudgedIntervals];
    int64_t previous = Now();
    for (int64_t &interval : measured) {
        sdlkit::PumpEvents();
        Draw();
        HandOver();
        const int64_t now = Now();
        interval = now - previous;
        previous = now;
    }
    ChoosePacing(sdlkit::JudgeVsync(measured));
    lastPresent = previous;
    intervalCount = 0;
}

void WatchVsync() {
    const int64_t now = Now();
    intervals[intervalCount++] = now - lastPresent;
    lastPresent = now;
    if (intervalCount == sdlkit::JudgedIntervals) {
        intervalCount = 0;
        const sdlkit::Pacing judged = sdlkit::JudgeVsync(intervals);
        if (judged != sdlkit::Pacing::Vsync) {
            ChoosePacing(judged);
        }
    }
}

} // namespace

bool sdlkit::OpenPresentation(SDL_Window *window) {
    throughCard = OpenCardRenderer(window);
    if (!throughCard && !OpenSurface(window)) {
        kit::ReportFailure("cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    opened = true;
    std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, 0u);
    Draw();
    HandOver();
    SDL_ShowWindow(window);
    Draw();
    HandOver();
    MeasureVsync();
    return true;
}

void sdlkit::ClosePresentation() {
    CloseCardRenderer();
    CloseSurface();
    opened = false;
}

void sdlkit::NoteWindowDamaged() {
    RedrawWholeSurface();
}

void sdlkit::ShowPaused() {
    const uint32_t *frame = kit::BackBufferPixels();
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        pausedPicture[i] = (frame[i] >> 1) & 0x7F7F7Fu;
    }
    kit::DrawTextOnto(pausedPicture, PauseTextX, PauseTextY, PauseTextSize, "PAUSE", 0xFFFFFFu);
    Draw(pausedPicture);
    HandOver();
}

int32_t PresentFrame() {
    if (!opened) {
        return -1;
    }
    sdlkit::WaitWhileInactive();
    if (presentHook != nullptr) {
        presentHook();
    }
    if (++passedOver < showEvery) {
        sdlkit::NoteFramePresented();
        return 0;
    }
    passedOver = 0;
    Draw();
    sdlkit::TakeAskedScreenshot();
    if (pacing != sdlkit::Pacing::Vsync) {
        SleepUntil(sdlkit::NextFrameDue(frameClock, Now()));
    }
    HandOver();
    sdlkit::NoteFramePresented();
    kit::ForgetSoundStarts();
    if (pacing == sdlkit::Pacing::Vsync) {
        WatchVsync();
    }
    sdlkit::PauseIfAsked();
    return 0;
}

void kit::SetPresentHook(PresentHook hook) {
    presentHook = hook;
}

void kit::ShowOneFrameIn(int32_t count) {
    showEvery = std::max(count, 1);
}

// Each turn services the window, so closing it ends the wait at once. The
// game waits with its last frame on screen: F12 saves that.
int32_t WaitMillis(int32_t ms) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < static_cast<Uint64>(std::max(ms, 0))) {
        if (sdlkit::ServiceWindow() != 0) {
            return -1;
        }
        sdlkit::TakeAskedScreenshot();
        SDL_Delay(1);
    }
    return 0;
}
