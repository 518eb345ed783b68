// The game's window: its mode and caption, start-up and shut-down.
#include "core/kit_core.h"
#include "core/sjis.h"
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

constexpr size_t MaxTitleBytes = 255;

bool windowed = true;
char title[MaxTitleBytes + 1] = "";
bool sdlStarted = false;
SDL_Window *window = nullptr;

// The caption is Shift-JIS like every text of the game; the window system
// wants UTF-8. A character iconv cannot convert ends the caption there.
std::string TitleInUtf8() {
    std::string utf8(sizeof title * 3, '\0');
    iconv_t converter = kit::OpenSjisConverter("UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    char *in = title;
    size_t inLeft = strlen(title);
    char *out = utf8.data();
    size_t outLeft = utf8.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

// Where no display can be opened SDL falls back on drivers that draw
// nowhere; those count only when asked for by name (SDL_VIDEODRIVER).
bool HasDisplay() {
    const char *driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere =
        driver == nullptr || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0;
    return !drawsNowhere || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
}

uint32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return static_cast<uint32_t>(nanoseconds ^ (nanoseconds >> 32));
}

int32_t FailStart() {
    KitFinish();
    return -1;
}

} // namespace

SDL_Window *sdlkit::OpenWindow() {
    return window;
}

int32_t ChangeWindowMode(int32_t mode) {
    windowed = mode != 0;
    return 0;
}

int32_t SetWindowTitle(const char *text) {
    if (text == nullptr) {
        text = "";
    }
    strncpy(title, text, MaxTitleBytes);
    title[MaxTitleBytes] = '\0';
    if (window != nullptr) {
        SDL_SetWindowTitle(window, TitleInUtf8().c_str());
    }
    return 0;
}

int32_t KitStart() {
    if (window != nullptr) {
        return 0;
    }
    if (!sdlkit::AcquireInstanceLock()) {
        return -1;
    }
    // SDL would drop joypad input while it thinks another window has the
    // focus; whether the game is active is decided by the event pump alone.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        kit::ReportFailure("cannot open the display: %s", SDL_GetError());
        return FailStart();
    }
    sdlStarted = true;
    if (!HasDisplay()) {
        const char *display = getenv("DISPLAY");
        if (display == nullptr) {
            kit::ReportFailure("no display to open the window on: DISPLAY is not set");
        } else {
            kit::ReportFailure("cannot open the display %s", display);
        }
        return FailStart();
    }
    // Left to itself SDL hands the window's surface to OpenGL every frame,
    // milliseconds of processor time where OpenGL is drawn by the processor
    // too; plain X11 puts it up cheaply. Other window systems (Wayland) have
    // no window surface but through a renderer.
    if (strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    sdlkit::ResetEvents();

    // Made hidden, so that nothing but black ever shows: presentation opens
    // it once the renderer is there and has drawn a black frame.
    const SDL_Point position = sdlkit::WindowPosition(ScreenWidth, ScreenHeight);
    window = SDL_CreateWindow(TitleInUtf8().c_str(), position.x, position.y, ScreenWidth,
                              ScreenHeight, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        kit::ReportFailure("cannot open the window: %s", SDL_GetError());
        return FailStart();
    }
    SDL_SetWindowMinimumSize(window, ScreenWidth, ScreenHeight);
    SDL_SetWindowMaximumSize(window, ScreenWidth, ScreenHeight);
    sdlkit::StartDisplayMode(window, windowed);
    SDL_ShowCursor(SDL_ENABLE);
    if (!sdlkit::OpenPresentation(window)) {
        return FailStart();
    }
    kit::SeedRandom(ClockSeed());
    sdlkit::OpenSound();
    return 0;
}

int32_t ReseedRandom() {
    kit::ReseedForGame(ClockSeed());
    return 0;
}

int32_t KitFinish() {
    sdlkit::CloseSound();
    sdlkit::FinishScreenshots();
    sdlkit::ClosePad();
    sdlkit::ClosePresentation();
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (sdlStarted) {
        SDL_Quit();
        sdlStarted = false;
    }
    kit::ReleaseImages();
    kit::ReleaseText();
    sdlkit::ReleaseInstanceLock();
    return 0;
}
