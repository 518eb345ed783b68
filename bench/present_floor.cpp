// The floor for the game's processor share: a minimal SDL program that clears
// a window of the game's size (or the whole screen) and presents it at 60
// frames a second the cheapest way SDL allows: straight into the window's own
// surface, paced by the clock.
//
//   zeku_present_floor [--scale N | --fullscreen]   until SIGTERM or SIGINT
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr long NanosPerFrame = 1000000000L / 60;

void Advance(timespec &due) {
    due.tv_nsec += NanosPerFrame;
    if (due.tv_nsec >= 1000000000L) {
        due.tv_nsec -= 1000000000L;
        ++due.tv_sec;
    }
}

} // namespace

int main(int argc, char **argv) {
    int scale = 1;
    bool fullScreen = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--fullscreen") == 0) {
            fullScreen = true;
        } else {
            fprintf(stderr, "usage: zeku_present_floor [--scale N | --fullscreen]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "zeku_present_floor: %s\n", SDL_GetError());
        return 1;
    }
    // As the game does on X11: the surface goes to the X server as it is.
    if (strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window *window =
        SDL_CreateWindow("ZEKU floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                         480 * scale, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (window == nullptr) {
        fprintf(stderr, "zeku_present_floor: %s\n", SDL_GetError());
        return 1;
    }
    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_Surface *surface = SDL_GetWindowSurface(window);
        if (surface != nullptr) {
            SDL_FillRect(surface, nullptr, 0);
        }
        Advance(due);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
