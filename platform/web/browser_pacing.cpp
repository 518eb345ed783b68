// Pacing in the browser: by the page's frame clock (requestAnimationFrame).
// Waiting for it hands control back to the browser (through Asyncify), so the
// game's own loops run unchanged; a hidden tab gets no frames, and the game
// waits where it stands until the tab shows again.
#include "sdl/frame_pacing.h"
#include "sdl/presenters.h"
#include "touch_keys.h"

#include <emscripten.h>

namespace {

constexpr double FrameMillis = 1000.0 / sdlkit::FramesPerSecond;
// A display's frames come a little early or late; one within this much of the
// game's deadline shows the game's frame.
constexpr double EarlyMillis = 4.0;

double due = 0.0;

// Resolves with the frame clock's time (milliseconds) at the next frame the
// browser draws.
// clang-format off
EM_ASYNC_JS(double, NextBrowserFrame, (), {
    return await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on

} // namespace

void sdlkit::StartPacing() {
    due = 0.0;
}

// On a 60 Hz display every browser frame shows one of the game's; on a faster
// one, some pass by, so that the game keeps its 60 a second.
void sdlkit::WaitUntilFrameDue() {
    double now = NextBrowserFrame();
    while (now < due - EarlyMillis) {
        now = NextBrowserFrame();
    }
    const bool fellBehind = now - due > sdlkit::MaxLagFrames * FrameMillis;
    due = fellBehind ? now + FrameMillis : due + FrameMillis;
}

// The options may have bound other keys during the frame.
void sdlkit::NoteFrameHandedOver() {
    sdlkit::TellPageBoundKeys();
}
