// The game's timed wait (WaitMillis), on SDL's millisecond clock: the result
// screen's pause, for one. The frames' own pacing is frame_pacing.cpp's.
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <algorithm>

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
