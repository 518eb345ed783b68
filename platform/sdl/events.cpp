// The event pump: the end request (close box, the window manager's close,
// SIGINT and SIGTERM, which SDL turns into SDL_QUIT) and whether the window is
// active. While it is not, the game waits here, so it pauses in the
// background and resumes the same frame. The pause key, F1 (the options) and
// F12 are heard here too; they act between frames, so a frame is never cut in
// two.
#include "core/kit_core.h"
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
// Paused, events are polled rather than waited for: SDL wakes a waiting pump
// through the window, and a wake-up still on its way when Escape closes the
// window is an X error that ends the program.
constexpr Uint32 PausedPollMillis = 10;

// A game that pumps messages again before presenting a frame is polling in a
// loop (the title waits so for every key to be released): each such turn gives
// the processor away for a millisecond instead of spinning.
bool framePresentedSincePump = true;
constexpr Uint32 PollingPauseMillis = 1;

// Whether the events were pumped since the last frame went out, and when.
// ProcessMessage and WaitMillis always pump; ReadPad only where that was over
// a millisecond ago; IsKeyDown and presenting in the same frame need not ask
// the window system again.
bool pumpedThisFrame = false;
Uint64 lastPumpTicks = 0;

// Presses heard since the last frame.
bool pauseAsked = false;
bool screenshotAsked = false;
bool (*pauseAllowed)() = nullptr;
// While paused, the window shows the paused picture again when it may have
// lost it.
bool repaintNeeded = false;

kit::PressListener pressListener = nullptr;

kit::OptionsHook optionsHook = nullptr;
// Once the options are asked for, the events after the asking press wait in
// SDL's queue: they are the options' to read, not the game's.
bool optionsAsked = false;
bool optionsShown = false;

bool AsksForOptions(const SDL_Event &event) {
    if (event.type == SDL_KEYDOWN) {
        return event.key.repeat == 0 && event.key.keysym.sym == SDLK_F1;
    }
    return event.type == SDL_CONTROLLERBUTTONDOWN &&
           sdlkit::PressedButton(event) == SDL_CONTROLLER_BUTTON_BACK;
}

// What any screen handles alike: the end request, focus, the window's
// content, pads plugged in and pulled out.
void HandleWindowEvent(const SDL_Event &event) {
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
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            sdlkit::NoteWindowDamaged();
        }
        repaintNeeded = true;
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

void HandleEvent(const SDL_Event &event) {
    optionsAsked = optionsAsked || (optionsHook != nullptr && AsksForOptions(event));
    if (pressListener != nullptr && (event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN ||
                                     event.type == SDL_CONTROLLERBUTTONDOWN)) {
        pressListener(sdlkit::MenuPressOf(event));
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
            sdlkit::NoteKeyPressed();
            sdlkit::OnKeyPressed(event.key.keysym);
            if (event.key.keysym.sym == SDLK_m) {
                sdlkit::ToggleMute();
            }
            screenshotAsked = screenshotAsked || event.key.keysym.scancode == SDL_SCANCODE_F12;
        }
        pauseAsked = pauseAsked || sdlkit::IsPressOf(kit::ActionPause, event);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        pauseAsked = pauseAsked || sdlkit::IsPressOf(kit::ActionPause, event);
        break;
    default:
        HandleWindowEvent(event);
        break;
    }
}

// A press while the options are shown: the keys of the display and F12 act
// as ever; the mute key is the options' own, since it may be a letter of a
// name.
void HandleMenuEvent(const SDL_Event &event, std::vector<kit::MenuPress> &presses) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        sdlkit::OnKeyPressed(event.key.keysym);
        screenshotAsked = screenshotAsked || event.key.keysym.scancode == SDL_SCANCODE_F12;
    }
    HandleWindowEvent(event);
    kit::MenuPress press = sdlkit::MenuPressOf(event);
    if (press.move != kit::MenuMove::None || !press.binding.empty() || !press.text.empty()) {
        presses.push_back(std::move(press));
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
    pumpedThisFrame = false;
    pauseAsked = false;
    screenshotAsked = false;
    optionsAsked = false;
}

void kit::SetPressListener(PressListener listener) {
    pressListener = listener;
}

void kit::SetPauseAllowed(bool (*allowed)()) {
    pauseAllowed = allowed;
}

void sdlkit::NoteFramePresented() {
    framePresentedSincePump = true;
    pumpedThisFrame = false;
}

int32_t sdlkit::ServiceWindow() {
    PumpEvents();
    WaitWhileInactive();
    return endRequested ? -1 : 0;
}

void sdlkit::PumpEvents() {
    if (OpenWindow() == nullptr) {
        return;
    }
    SDL_Event event;
    while (!optionsAsked && SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    pumpedThisFrame = true;
    lastPumpTicks = SDL_GetTicks64();
}

// A frame reads the pad twice, microseconds after ProcessMessage pumped: asking
// the window system (and the joypads' udev) again each time cost a dozen
// system calls a frame and brought nothing new. A loop that reads the pad
// without presenting or pumping still hears of new presses within a
// millisecond or two.
void sdlkit::PumpEventsUnlessFresh() {
    if (!pumpedThisFrame || SDL_GetTicks64() - lastPumpTicks >= 1) {
        PumpEvents();
    }
}

bool sdlkit::EndRequested() {
    return endRequested;
}

void sdlkit::WaitWhileInactive() {
    if (!pumpedThisFrame) {
        PumpEvents();
    }
    if (endRequested || IsActive()) {
        return;
    }
    // The sound pauses with the game and resumes where it stopped.
    PauseSound();
    while (!endRequested && !IsActive()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, InactiveWaitMillis) != 0) {
            HandleEvent(event);
        }
        PumpEvents();
    }
    ResumeSound();
}

void sdlkit::TakeAskedScreenshot() {
    if (screenshotAsked) {
        screenshotAsked = false;
        SaveScreenshot(kit::FramePixels());
    }
}

namespace {

// The paused picture: the frame, dimmed so that the word stands out on any
// scene, with "PAUSE" in the middle of the field.
uint32_t pausedPicture[ScreenWidth * ScreenHeight];
constexpr int32_t PauseTextSize = 60;
constexpr int32_t PauseTextX = 245;
constexpr int32_t PauseTextY = 200;

// The last frame dimmed with "PAUSE" over it; the back buffer is left as the
// game drew it.
void ShowPaused() {
    const uint32_t *frame = kit::FramePixels();
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        pausedPicture[i] = (frame[i] >> 1) & 0x7F7F7Fu;
    }
    kit::DrawTextOnto(pausedPicture, PauseTextX, PauseTextY, PauseTextSize, "PAUSE", 0xFFFFFFu);
    kit::ShowInPlaceOfFrame(pausedPicture);
}

} // namespace

// Like the inactive wait: nothing of the game runs until the pause key comes
// again. Escape still ends the game.
void sdlkit::PauseIfAsked() {
    const bool asked = pauseAsked;
    pauseAsked = false;
    if (!asked || pauseAllowed == nullptr || !pauseAllowed()) {
        return;
    }
    ShowPaused();
    repaintNeeded = false;
    while (!endRequested && !pauseAsked) {
        SDL_Delay(PausedPollMillis);
        PumpEvents();
        if (sdlkit::HeldKeys()[SDL_SCANCODE_ESCAPE] != 0) {
            endRequested = true;
        }
        TakeAskedScreenshot();
        if (ShowOptionsIfAsked() || repaintNeeded) {
            repaintNeeded = false;
            ShowPaused();
        }
    }
    pauseAsked = false;
}

void kit::SetOptionsHook(OptionsHook hook) {
    optionsHook = hook;
    optionsAsked = false;
}

bool sdlkit::ShowOptionsIfAsked() {
    if (!optionsAsked || optionsShown || endRequested) {
        return false;
    }
    optionsAsked = false;
    optionsShown = true;
    optionsHook();
    optionsShown = false;
    optionsAsked = false;
    ShowFrameAgain();
    // The pause key read by the options is theirs.
    pauseAsked = false;
    IgnoreHeldInput();
    return true;
}

bool kit::ReadMenuPresses(std::vector<MenuPress> &presses) {
    presses.clear();
    SDL_Delay(PausedPollMillis);
    SDL_Event event;
    while (!endRequested && SDL_PollEvent(&event) != 0) {
        HandleMenuEvent(event, presses);
    }
    // The sound pauses with the window inactive, as in the game.
    pumpedThisFrame = true;
    sdlkit::WaitWhileInactive();
    sdlkit::TakeAskedScreenshot();
    if (repaintNeeded) {
        repaintNeeded = false;
        sdlkit::ShowAgain();
    }
    return !endRequested;
}

int32_t ProcessMessage() {
    if (!framePresentedSincePump) {
        SDL_Delay(PollingPauseMillis);
    }
    framePresentedSincePump = false;
    sdlkit::UnlatchPad();
    if (sdlkit::ServiceWindow() != 0) {
        return -1;
    }
    sdlkit::ShowOptionsIfAsked();
    return endRequested ? -1 : 0;
}

void kit::RequestEnd() {
    endRequested = true;
}
