// F12 in the browser: the back buffer is offered as a PNG download, named as
// the desktop game names its screenshots.
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <emscripten.h>

namespace {

// The back buffer holds 0x00RRGGBB; the canvas wants R, G, B, A bytes.
EM_JS(void, OfferPicture, (const uint32_t *pixels, int width, int height), {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, height);
    const words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    for (let i = 0; i < words.length; ++i) {
        image.data[4 * i] = (words[i] >> 16) & 255;
        image.data[4 * i + 1] = (words[i] >> 8) & 255;
        image.data[4 * i + 2] = words[i] & 255;
        image.data[4 * i + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    const now = new Date();
    const two = n = > String(n).padStart(2, '0');
    const name = 'zeku-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' +
                 two(now.getDate()) + '-' + two(now.getHours()) + two(now.getMinutes()) +
                 two(now.getSeconds()) + '.png';
    canvas.toBlob(
        blob = >
               {
                   const link = document.createElement('a');
                   link.href = URL.createObjectURL(blob);
                   link.download = name;
                   link.click();
                   setTimeout(() = > URL.revokeObjectURL(link.href), 1000);
               },
        'image/png');
});

} // namespace

void sdlkit::SaveScreenshot(const uint32_t *pixels) {
    OfferPicture(pixels, ScreenWidth, ScreenHeight);
}

// Each picture is handed to the browser at once: nothing is left to wait for.
void sdlkit::FinishScreenshots() {}
