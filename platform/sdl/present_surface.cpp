// Presentation into the window's own surface: the back buffer is copied once,
// scaled by a whole factor, straight into the memory the window system shows
// (where that memory still holds the last frame, only what changed since), and
// only the picture's part of it is handed over; the black borders round it
// (full screen) are drawn when the surface is new or was damaged. Where the
// surface is the picture itself (1 x, the back buffer's format and row length)
// the kit is lent the surface's memory as its back buffer after that copy:
// the game then draws straight into it and a frame is handed over uncopied.
#include "core/kit_core.h"
#include "kit.h"
#include "sdl/presenters.h"
#include "sdl/scaled_copy.h"

#include <algorithm>

namespace {

SDL_Window *window = nullptr;
// The picture drawn as an SDL surface, for a window surface of another pixel
// format, which SDL converts while it scales.
SDL_Surface *source = nullptr;

// The surface drawn last, and whether all of it is to be handed over.
SDL_Surface *drawn = nullptr;
int drawnWidth = 0;
int drawnHeight = 0;
bool wholeSurface = true;
SDL_Rect picture{};

// The surface whose memory the kit draws into, and the window size it was made
// for: SDL frees it at the next SDL_GetWindowSurface after a resize.
SDL_Surface *lentFrom = nullptr;
int lentWidth = 0;
int lentHeight = 0;

// Whether the surface holds the back buffer as it was copied last, where
// nothing but the next copy of it writes: then only what changed since is
// copied.
bool frameKept = false;

bool CanLend(const SDL_Surface *surface) {
    return surface->w == ScreenWidth && surface->h == ScreenHeight &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 &&
           surface->pitch == ScreenWidth * static_cast<int>(sizeof(uint32_t)) &&
           !SDL_MUSTLOCK(surface);
}

void TakeBack() {
    kit::TakeBackBufferBack();
    lentFrom = nullptr;
}

// Before anything that may free the surface or put another picture into it.
void TakeBackUnlessStillShown(const uint32_t *pixels) {
    if (lentFrom == nullptr) {
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    if (width != lentWidth || height != lentHeight || pixels != lentFrom->pixels) {
        TakeBack();
    }
}

// A surface of the picture's own size with red and blue the other way round
// (the browser's canvas): each pixel swapped as it is copied, far cheaper than
// SDL's general conversion.
bool TakesSwapped(const SDL_Surface *surface) {
    return surface->w == ScreenWidth && surface->h == ScreenHeight &&
           surface->format->format == SDL_PIXELFORMAT_BGR888;
}

} // namespace

bool sdlkit::OpenSurface(SDL_Window *target) {
    window = target;
    source = SDL_CreateRGBSurfaceWithFormatFrom(
        kit::BackBufferPixels(), ScreenWidth, ScreenHeight, 32,
        ScreenWidth * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (source == nullptr || SDL_GetWindowSurface(window) == nullptr) {
        CloseSurface();
        return false;
    }
    RedrawWholeSurface();
    return true;
}

void sdlkit::CloseSurface() {
    if (lentFrom != nullptr) {
        TakeBack();
    }
    if (source != nullptr) {
        SDL_FreeSurface(source);
        source = nullptr;
    }
    window = nullptr;
    drawn = nullptr;
}

void sdlkit::RedrawWholeSurface() {
    wholeSurface = true;
}

void sdlkit::DrawOnSurface(const uint32_t *pixels) {
    // The back buffer may move below, out of memory about to be freed.
    const bool backBuffer = pixels == kit::FramePixels();
    TakeBackUnlessStillShown(pixels);
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (lentFrom != nullptr && surface != lentFrom) {
        // Made anew after all (resized and back within one frame): the
        // memory lent is gone, and with it this frame.
        kit::LendBackBuffer(nullptr);
        lentFrom = nullptr;
    }
    if (backBuffer) {
        pixels = kit::FramePixels();
    }
    if (surface == nullptr) {
        return;
    }
    if (lentFrom != nullptr) {
        // The frame is already where the window shows it.
        return;
    }
    if (surface != drawn || surface->w != drawnWidth || surface->h != drawnHeight) {
        drawn = surface;
        drawnWidth = surface->w;
        drawnHeight = surface->h;
        wholeSurface = true;
    }
    if (wholeSurface) {
        SDL_FillRect(surface, nullptr, 0);
        frameKept = false;
    }
    const Placement place = PlacePicture(surface->w, surface->h);
    picture = {place.x, place.y, ScreenWidth * place.scale, ScreenHeight * place.scale};
    const bool frame = pixels == kit::FramePixels();
    const uint64_t *changed = frame && frameKept ? kit::ChangedPieces() : nullptr;
    const bool copied = surface->format->format == SDL_PIXELFORMAT_RGB888 || TakesSwapped(surface);
    if (copied && SDL_LockSurface(surface) == 0) {
        if (TakesSwapped(surface)) {
            CopySwapped(pixels, static_cast<uint32_t *>(surface->pixels), surface->pitch, changed);
        } else {
            CopyScaled(pixels, static_cast<uint32_t *>(surface->pixels), surface->pitch, surface->w,
                       surface->h, place, changed);
        }
        SDL_UnlockSurface(surface);
        if (frame) {
            kit::ForgetChanges();
        }
        frameKept = frame;
    } else {
        frameKept = false;
        SDL_Rect target = picture;
        // Only read: the surface's pixels are the caller's.
        source->pixels = const_cast<uint32_t *>(pixels);
        SDL_BlitScaled(source, nullptr, surface, &target);
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_IntersectRect(&picture, &whole, &picture);
    if (pixels == kit::FramePixels() && CanLend(surface)) {
        frameKept = false;
        kit::LendBackBuffer(static_cast<uint32_t *>(surface->pixels));
        lentFrom = surface;
        SDL_GetWindowSizeInPixels(window, &lentWidth, &lentHeight);
    }
}

void sdlkit::HandOverSurface() {
    if (drawn == nullptr) {
        return;
    }
    ShowWindowSurface(window, drawn, wholeSurface ? nullptr : &picture);
    wholeSurface = false;
}
