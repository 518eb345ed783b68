// Presentation: the back buffer goes to the window at 60 frames a second,
// through a graphics card where one is at hand, else straight into the
// window's own surface.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/presenters.h"
#include "sdl/sdl_backend.h"

#include <algorithm>

namespace {

bool opened = false;
bool throughCard = false;

kit::PresentHook presentHook = nullptr;
// Fast-forward: only one frame in showEvery is shown and paced.
int32_t showEvery = 1;
int32_t passedOver = 0;
// Slow motion: each frame shown stays for showFor frame times.
int32_t showFor = 1;

void Draw(const uint32_t *pixels = kit::FramePixels()) {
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

// What stands in place of the frame while the game is held.
const uint32_t *shownInstead = nullptr;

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
    sdlkit::StartPacing();
    return true;
}

bool sdlkit::PresentsThroughCard() {
    return throughCard;
}

void sdlkit::ShowPicture(const uint32_t *pixels) {
    Draw(pixels);
    HandOver();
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
    const uint32_t *frame = kit::FramePixels();
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        pausedPicture[i] = (frame[i] >> 1) & 0x7F7F7Fu;
    }
    kit::DrawTextOnto(pausedPicture, PauseTextX, PauseTextY, PauseTextSize, "PAUSE", 0xFFFFFFu);
    kit::ShowInPlaceOfFrame(pausedPicture);
}

void sdlkit::ShowAgain() {
    if (opened && shownInstead != nullptr) {
        Draw(shownInstead);
        HandOver();
    }
}

void sdlkit::ShowFrameAgain() {
    shownInstead = nullptr;
    if (opened) {
        Draw();
        HandOver();
    }
}

void kit::ShowInPlaceOfFrame(const uint32_t *pixels) {
    shownInstead = pixels;
    sdlkit::ShowAgain();
}

const uint32_t *kit::LastFrame() {
    return kit::FramePixels();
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
    shownInstead = nullptr;
    Draw();
    sdlkit::TakeAskedScreenshot();
    sdlkit::WaitUntilFrameDue();
    HandOver();
    for (int32_t again = 1; again < showFor; ++again) {
        Draw();
        sdlkit::WaitUntilFrameDue();
        HandOver();
    }
    sdlkit::NoteFramePresented();
    kit::ForgetSoundStarts();
    sdlkit::NoteFrameHandedOver();
    sdlkit::PauseIfAsked();
    return 0;
}

void kit::SetPresentHook(PresentHook hook) {
    presentHook = hook;
}

void kit::ShowOneFrameIn(int32_t count) {
    showEvery = std::max(count, 1);
}

void kit::ShowEachFrameFor(int32_t count) {
    showFor = std::max(count, 1);
}

// Each turn services the window, so closing it ends the wait at once. The
// game waits with its last frame on screen: F12 saves that.
// The options hold the wait as they hold a frame: their time does not count.
int32_t WaitMillis(int32_t ms) {
    Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < static_cast<Uint64>(std::max(ms, 0))) {
        if (sdlkit::ServiceWindow() != 0) {
            return -1;
        }
        sdlkit::TakeAskedScreenshot();
        const Uint64 before = SDL_GetTicks64();
        if (sdlkit::ShowOptionsIfAsked()) {
            start += SDL_GetTicks64() - before;
        }
        SDL_Delay(1);
    }
    return 0;
}
