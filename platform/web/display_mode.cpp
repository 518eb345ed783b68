// In the browser the page sizes the picture (index.html scales the canvas to
// fit it) and full screen is the browser's own: the canvas stays 640 x 480,
// and the display settings and keys have nothing to change.
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

void kit::ChooseDisplayMode(DisplayMode) {}

void kit::SetDisplayModeListener(DisplayModeListener) {}

kit::DisplayMode kit::CurrentDisplayMode() {
    return {1, false};
}

void kit::ChangeDisplayMode(DisplayMode) {}

SDL_Point sdlkit::WindowPosition(int, int) {
    return {0, 0};
}

void sdlkit::StartDisplayMode(SDL_Window *, bool) {}

void sdlkit::OnKeyPressed(const SDL_Keysym &) {}
