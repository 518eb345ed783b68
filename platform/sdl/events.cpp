// The event pump: the end request (close box, the window manager's close,
// SIGINT and SIGTERM, which SDL turns into SDL_QUIT) and whether the window is
// active. While it is not, the game waits here, so it pauses in the
// background and resumes the same frame.
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

namespace {

bool endRequested = false;

// Focus counts as held until a focus-lost event says otherwise: without a
// window manager the X server may never announce focus to a fresh window,
// yet the user can type into it.
bool focusLost = false;

// Long enough to sleep soundly, short enough to notice a signal promptly
// should it not wake the wait.
constexpr int InactiveWaitMillis = 100;

// A game that pumps messages again before presenting a frame is polling in a
// loop (the title waits so for every key to be released): each such turn gives
// the processor away for a millisecond instead of spinning.
bool framePresentedSincePump = true;
constexpr Uint32 PollingPauseMillis = 1;

void HandleEvent(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        endRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            endRequested = true;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focusLost = true;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focusLost = false;
        }
        break;
    case SDL_JOYDEVICEADDED:
        sdlkit::OnJoystickAdded(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        sdlkit::OnJoystickRemoved(event.jdevice.which);
        break;
    default:
        break;
    }
}

bool IsActive() {
    SDL_Window *window = sdlkit::OpenWindow();
    if (window == nullptr) {
        return true;
    }
    const uint32_t hiddenOrMinimised = SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED;
    return !focusLost && (SDL_GetWindowFlags(window) & hiddenOrMinimised) == 0;
}

} // namespace

void sdlkit::ResetEvents() {
    endRequested = false;
    focusLost = false;
    framePresentedSincePump = true;
}

void sdlkit::NoteFramePresented() {
    framePresentedSincePump = true;
}

int32_t sdlkit::ServiceWindow() {
    WaitWhileInactive();
    return endRequested ? -1 : 0;
}

void sdlkit::PumpEvents() {
    if (OpenWindow() == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

bool sdlkit::EndRequested() {
    return endRequested;
}

void sdlkit::WaitWhileInactive() {
    PumpEvents();
    while (!endRequested && !IsActive()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, InactiveWaitMillis) != 0) {
            HandleEvent(event);
        }
        PumpEvents();
    }
}

int32_t ProcessMessage() {
    if (!framePresentedSincePump) {
        SDL_Delay(PollingPauseMillis);
    }
    framePresentedSincePump = false;
    sdlkit::UnlatchPad();
    return sdlkit::ServiceWindow();
}

void kit::RequestEnd() {
    endRequested = true;
}
