// In the browser the window's surface is the picture itself, 640 x 480, its
// bytes red, green, blue and an opaque alpha: the canvas takes it straight
// from the program's memory. (SDL's own hand-over copies it into an image of
// its own and sets each pixel's alpha again, a sixth of the page's time in
// play.) Then, as SDL's does, it hands control to the browser for a moment:
// the game's loops that show pictures between frames rely on it.
#include "sdl/presenters.h"

#include <emscripten.h>

namespace {

// The image over the surface's memory is made again when that memory moves
// or grows (a new buffer).
// clang-format off
EM_JS(void, PutPicture, (const uint8_t *pixels, int width, int height), {
    var canvas = Module['canvas'];
    var shown = Module['zekuShown'] || (Module['zekuShown'] = {});
    if (shown.canvas !== canvas) {
        shown.canvas = canvas;
        shown.context = canvas.getContext('2d');
        shown.image = null;
    }
    if (!shown.image || shown.pixels !== pixels || shown.image.data.buffer !== HEAPU8.buffer) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        shown.image = new ImageData(bytes, width, height);
        shown.pixels = pixels;
    }
    shown.context.putImageData(shown.image, 0, 0);
});
// clang-format on

} // namespace

void sdlkit::ShowWindowSurface(SDL_Window *, SDL_Surface *surface, const SDL_Rect *) {
    PutPicture(static_cast<const uint8_t *>(surface->pixels), surface->w, surface->h);
    emscripten_sleep(0);
}
