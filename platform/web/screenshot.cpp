// F12 in the browser: the back buffer is offered as a PNG download, named as
// the desktop game names its screenshots.
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <emscripten.h>

namespace {

// The back buffer holds 0x00RRGGBB; the canvas wants R, G, B, A bytes.
// clang-format off
EM_JS(void, OfferPicture, (const uint32_t *pixels, int width, int height), {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var image = context.createImageData(width, height);
    var words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    for (var i = 0; i < words.length; ++i) {
        image.data[4 * i] = (words[i] >> 16) & 255;
        image.data[4 * i + 1] = (words[i] >> 8) & 255;
        image.data[4 * i + 2] = words[i] & 255;
        image.data[4 * i + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    function two(n) { return String(n).padStart(2, '0'); }
    var now = new Date();
    var name = 'zeku-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' +
               two(now.getDate()) + '-' + two(now.getHours()) + two(now.getMinutes()) +
               two(now.getSeconds()) + '.png';
    canvas.toBlob(function(blob) {
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
});
// clang-format on

} // namespace

void sdlkit::SaveScreenshot(const uint32_t *pixels) {
    OfferPicture(pixels, ScreenWidth, ScreenHeight);
}

// Each picture is handed to the browser at once: nothing is left to wait for.
void sdlkit::FinishScreenshots() {}
