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

kit::BeforeShowHook beforeShowHook = nullptr;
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
    if (beforeShowHook != nullptr) {
        beforeShowHook();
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

void kit::SetBeforeShowHook(BeforeShowHook hook) {
    beforeShowHook = hook;
}

void kit::ShowOneFrameIn(int32_t count) {
    showEvery = std::max(count, 1);
}

void kit::ShowEachFrameFor(int32_t count) {
    showFor = std::max(count, 1);
}
