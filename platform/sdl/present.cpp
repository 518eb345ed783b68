// Presentation: the back buffer goes to the window through one streaming
// texture, at 60 frames a second.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/frame_pacing.h"
#include "sdl/sdl_backend.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
// Full screen keeps the picture's shape with black borders round it; in a
// window the picture covers every pixel, so there is nothing to clear.
bool letterboxed = false;

sdlkit::Pacing pacing = sdlkit::Pacing::Clock;
sdlkit::FrameClock frameClock;

// Present intervals while the retrace paces, judged again every
// JudgedIntervals frames in case the display changes under us.
int64_t intervals[sdlkit::JudgedIntervals];
int32_t intervalCount = 0;
int64_t lastPresent = 0;

kit::PresentHook presentHook = nullptr;
// Fast-forward: only one frame in showEvery is shown and paced.
int32_t showEvery = 1;
int32_t passedOver = 0;

int64_t Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * sdlkit::NanosPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t due) {
    const timespec until{static_cast<time_t>(due / sdlkit::NanosPerSecond),
                         static_cast<long>(due % sdlkit::NanosPerSecond)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

// OpenGL drawn by the processor (a virtual X server, a machine without a
// graphics driver) spends milliseconds a frame on what the plain software
// renderer does in a fraction of one.
bool DrawsOnProcessor(SDL_Renderer *candidate) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(candidate, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const GLubyte *(APIENTRY *)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte *name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const char *rendererName = reinterpret_cast<const char *>(name);
    for (const char *rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (strstr(rendererName, rasteriser) != nullptr) {
            return true;
        }
    }
    return false;
}

// An X server without direct rendering (a virtual one, a remote display) can
// only have OpenGL drawn by the processor. Trying it there would load the whole
// software rasteriser, tens of megabytes that stay resident, and take hundreds
// of milliseconds, only to be thrown away.
bool MayHaveGraphicsCard(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    int opcode = 0, event = 0, error = 0;
    Display *display = info.info.x11.display;
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) != 0 ||
           XQueryExtension(display, "DRI2", &opcode, &event, &error) != 0;
}

// A graphics card's renderer with vsync, else the software renderer, which
// has none: the clock paces it.
SDL_Renderer *CreateRenderer(SDL_Window *window) {
    if (!MayHaveGraphicsCard(window)) {
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Renderer *accelerated =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (accelerated != nullptr && !DrawsOnProcessor(accelerated)) {
        return accelerated;
    }
    if (accelerated != nullptr) {
        SDL_DestroyRenderer(accelerated);
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void Show() {
    SDL_UpdateTexture(texture, nullptr, kit::BackBufferPixels(),
                      ScreenWidth * static_cast<int>(sizeof(uint32_t)));
    if (letterboxed) {
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

void ChoosePacing(sdlkit::Pacing judged) {
    pacing = judged;
    if (pacing == sdlkit::Pacing::ClockWithoutVsync) {
        SDL_RenderSetVSync(renderer, 0);
    }
    frameClock = {};
}

// SDL reports vsync even where it only imitates it, so the renderer's word is
// not taken: back-to-back presents of the black window are timed instead.
void MeasureVsync() {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0) {
        ChoosePacing(sdlkit::Pacing::Clock);
        return;
    }
    int64_t measured[sdlkit::JudgedIntervals];
    int64_t previous = Now();
    for (int64_t &interval : measured) {
        sdlkit::PumpEvents();
        Show();
        SDL_RenderPresent(renderer);
        const int64_t now = Now();
        interval = now - previous;
        previous = now;
    }
    ChoosePacing(sdlkit::JudgeVsync(measured));
    lastPresent = previous;
    intervalCount = 0;
}

void WatchVsync() {
    const int64_t now = Now();
    intervals[intervalCount++] = now - lastPresent;
    lastPresent = now;
    if (intervalCount == sdlkit::JudgedIntervals) {
        intervalCount = 0;
        const sdlkit::Pacing judged = sdlkit::JudgeVsync(intervals);
        if (judged != sdlkit::Pacing::Vsync) {
            ChoosePacing(judged);
        }
    }
}

} // namespace

bool sdlkit::OpenPresentation(SDL_Window *window, bool fullScreen) {
    renderer = CreateRenderer(window);
    if (renderer == nullptr) {
        kit::ReportFailure("cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                ScreenWidth, ScreenHeight);
    if (texture == nullptr) {
        kit::ReportFailure("cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    letterboxed = fullScreen;
    if (fullScreen) {
        SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, 0u);
    Show();
    SDL_RenderPresent(renderer);
    SDL_ShowWindow(window);
    Show();
    SDL_RenderPresent(renderer);
    MeasureVsync();
    return true;
}

void sdlkit::ClosePresentation() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

int32_t PresentFrame() {
    if (renderer == nullptr) {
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
    Show();
    if (pacing != sdlkit::Pacing::Vsync) {
        SleepUntil(sdlkit::NextFrameDue(frameClock, Now()));
    }
    SDL_RenderPresent(renderer);
    sdlkit::NoteFramePresented();
    if (pacing == sdlkit::Pacing::Vsync) {
        WatchVsync();
    }
    return 0;
}

void kit::SetPresentHook(PresentHook hook) {
    presentHook = hook;
}

void kit::ShowOneFrameIn(int32_t count) {
    showEvery = std::max(count, 1);
}

// Each turn services the window, so closing it ends the wait at once.
int32_t WaitMillis(int32_t ms) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < static_cast<Uint64>(std::max(ms, 0))) {
        if (sdlkit::ServiceWindow() != 0) {
            return -1;
        }
        SDL_Delay(1);
    }
    return 0;
}
