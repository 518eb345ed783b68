// What the kit asks of an X11 desktop: its scale and whether it can render on
// a graphics card. SDL built without X11 (the browser build) has no X display.
#include "sdl/sdl_backend.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>

namespace {

// X desktops count their scale in dots per inch, 96 being 100 %.
constexpr long UnscaledDpi = 96;
// Beyond any real desktop: a larger number is a mistake, not a scale.
constexpr long LargestDesktopScale = 16;

Display *X11DisplayOf(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

// A whole number from 1 to LargestDesktopScale spelled out in full, else 0.
long WholeScale(const char *text, long unit) {
    if (text == nullptr) {
        return 0;
    }
    char *end = nullptr;
    const double value = strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= static_cast<double>(unit))) {
        return 0;
    }
    return std::min(static_cast<long>(value) / unit, LargestDesktopScale);
}

} // namespace

bool sdlkit::IsOnX11(SDL_Window *window) {
    return X11DisplayOf(window) != nullptr;
}

// GDK_SCALE where it is set, else the X resource Xft.dpi.
int32_t sdlkit::DesktopScale(SDL_Window *window) {
    Display *display = X11DisplayOf(window);
    if (display == nullptr) {
        return 1;
    }
    if (const long scale = WholeScale(getenv("GDK_SCALE"), 1); scale > 0) {
        return static_cast<int32_t>(scale);
    }
    const char *resources = XResourceManagerString(display);
    if (resources == nullptr) {
        return 1;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char *type = nullptr;
    XrmValue value{};
    long scale = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True &&
        value.addr != nullptr) {
        scale = WholeScale(value.addr, UnscaledDpi);
    }
    XrmDestroyDatabase(database);
    return static_cast<int32_t>(std::max(scale, 1L));
}

// An X server without direct rendering (a virtual one, a remote display) can
// only have OpenGL drawn by the processor. Trying it there would load the whole
// software rasteriser, tens of megabytes that stay resident, and take hundreds
// of milliseconds, only to be thrown away.
bool sdlkit::MayHaveGraphicsCard(SDL_Window *window) {
    Display *display = X11DisplayOf(window);
    if (display == nullptr) {
        return true;
    }
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) != 0 ||
           XQueryExtension(display, "DRI2", &opcode, &event, &error) != 0;
}

#else

bool sdlkit::IsOnX11(SDL_Window *) {
    return false;
}

int32_t sdlkit::DesktopScale(SDL_Window *) {
    return 1;
}

#if defined(__EMSCRIPTEN__)
// In a browser without a graphics card WebGL is drawn by the processor; the
// page's 2D canvas takes the frame as it is, and the page scales either the
// same sharp way.
bool sdlkit::MayHaveGraphicsCard(SDL_Window *) {
    return false;
}
#else
bool sdlkit::MayHaveGraphicsCard(SDL_Window *) {
    return true;
}
#endif

#endif
