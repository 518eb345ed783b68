// The window's surface handed to the window system, as SDL does it.
#include "sdl/presenters.h"

void sdlkit::ShowWindowSurface(SDL_Window *window, SDL_Surface *, const SDL_Rect *part) {
    if (part == nullptr) {
        SDL_UpdateWindowSurface(window);
    } else {
        SDL_UpdateWindowSurfaceRects(window, part, 1);
    }
}
