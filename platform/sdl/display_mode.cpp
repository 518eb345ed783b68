// Window or full screen, and the window's whole-number scale: chosen at start
// (by the layer above the game, else the game's ChangeWindowMode and the
// desktop's own scale) and changed by the player's keys while the game runs.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

#include <algorithm>

namespace {

bool chosenByPlayer = false;
kit::DisplayMode chosen{0, false};
kit::DisplayModeListener listener = nullptr;

int32_t windowScale = 1;
bool fullScreen = false;

// The largest scale whose window fits the desktop's usable area.
int32_t LargestWindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
}

// Sizes the window for the scale (fixed: no dragging its edges, no maximise)
// and places it by the same rule as the first window.
void ApplyWindowScale(SDL_Window *window) {
    const int width = ScreenWidth * windowScale;
    const int height = ScreenHeight * windowScale;
    int largestWidth = 0;
    int largestHeight = 0;
    SDL_GetWindowMaximumSize(window, &largestWidth, &largestHeight);
    // SDL refuses a smallest size above the largest one, and the reverse.
    if (width > largestWidth) {
        SDL_SetWindowMaximumSize(window, width, height);
        SDL_SetWindowMinimumSize(window, width, height);
    } else {
        SDL_SetWindowMinimumSize(window, width, height);
        SDL_SetWindowMaximumSize(window, width, height);
    }
    SDL_SetWindowSize(window, width, height);
    const SDL_Point position = sdlkit::WindowPosition(width, height);
    SDL_SetWindowPosition(window, position.x, position.y);
}

void ApplyFullScreen(SDL_Window *window) {
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void TellListener() {
    if (listener != nullptr) {
        listener({windowScale, fullScreen});
    }
}

void ToggleFullScreen(SDL_Window *window) {
    fullScreen = !fullScreen;
    ApplyFullScreen(window);
    TellListener();
}

void StepWindowScale(SDL_Window *window, int32_t step) {
    const int32_t scale = std::clamp(windowScale + step, 1, LargestWindowScale());
    if (fullScreen || scale == windowScale) {
        return;
    }
    windowScale = scale;
    ApplyWindowScale(window);
    TellListener();
}

} // namespace

void kit::ChooseDisplayMode(DisplayMode mode) {
    chosenByPlayer = true;
    chosen = mode;
}

void kit::SetDisplayModeListener(DisplayModeListener newListener) {
    listener = newListener;
}

SDL_Point sdlkit::WindowPosition(int width, int height) {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(0, &display) != 0) {
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    }
    const int x = display.x + (display.w - width) / 2;
    const int y = display.y + (display.h - height) / 2;
    if (x < display.x || y < display.y) {
        return {display.x, display.y};
    }
    return {x, y};
}

void sdlkit::StartDisplayMode(SDL_Window *window, bool windowedByGame) {
    fullScreen = chosenByPlayer ? chosen.fullScreen : !windowedByGame;
    const int32_t wanted =
        chosenByPlayer && chosen.scale > 0 ? chosen.scale : sdlkit::DesktopScale(window);
    const int32_t largest = LargestWindowScale();
    if (wanted > largest && chosenByPlayer && chosen.scale > 0) {
        kit::ReportFailure("a window at scale %d does not fit the desktop; scale %d is used",
                           static_cast<int>(wanted), static_cast<int>(largest));
    }
    windowScale = std::clamp(wanted, 1, largest);
    if (windowScale != 1) {
        ApplyWindowScale(window);
    }
    if (fullScreen) {
        ApplyFullScreen(window);
    }
}

void sdlkit::OnKeyPressed(const SDL_Keysym &key) {
    SDL_Window *window = OpenWindow();
    if (window == nullptr) {
        return;
    }
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (key.sym == SDLK_F11 || (alt && key.sym == SDLK_RETURN)) {
        ToggleFullScreen(window);
    } else if (key.sym == SDLK_F9) {
        StepWindowScale(window, -1);
    } else if (key.sym == SDLK_F10) {
        StepWindowScale(window, +1);
    }
}

kit::DisplayMode kit::CurrentDisplayMode() {
    return {windowScale, fullScreen};
}

void kit::ChangeDisplayMode(DisplayMode mode) {
    SDL_Window *window = sdlkit::OpenWindow();
    if (window == nullptr) {
        return;
    }
    if (mode.fullScreen != fullScreen) {
        ToggleFullScreen(window);
    }
    if (mode.scale != windowScale) {
        StepWindowScale(window, mode.scale - windowScale);
    }
}
