// Picture loading on arbitrary bytes, whatever format the first bytes claim.
// A load gives -1 or a picture of an accepted size whose pixels are all there;
// drawn anywhere, with or without the colour key, it touches no pixel outside
// its own rectangle. Pictures are released after every input.
#include "back_buffer_checks.h"
#include "core/kit_core.h"
#include "core/picture.h"
#include "fuzz_check.h"
#include "kit.h"
#include "memory_file.h"

#include <cstdint>
#include <string>

namespace {

// LoadImage takes a path: the input goes into an in-memory file first.
MemoryFile *pictureFile = nullptr;

void DrawEverywhere(int32_t image, int32_t width, int32_t height) {
    // Wholly inside, over each corner of the buffer, and a single pixel showing.
    const int32_t positions[][2] = {
        {0, 0},
        {-width / 2, -height / 2},
        {ScreenWidth - width / 2, -height / 2},
        {-width / 2, ScreenHeight - height / 2},
        {ScreenWidth - width / 2, ScreenHeight - height / 2},
        {ScreenWidth - 1, ScreenHeight - 1},
        {1 - width, 1 - height},
    };
    int32_t transparent = 0;
    for (const auto &position : positions) {
        const int32_t x = position[0], y = position[1];
        FillWithSentinel();
        DrawImage(x, y, image, transparent);
        Require(IsUnchangedOutside({x, y, int64_t{x} + width, int64_t{y} + height}),
                "a picture draws only inside its own rectangle");
        transparent ^= 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    pictureFile = new MemoryFile("zeku-fuzz-picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    pictureFile->Write(data, size);
    const int32_t image = LoadImage(pictureFile->Path());
    if (image >= 0) {
        const kit::Picture *picture = kit::FindPicture(image);
        Require(picture != nullptr, "a handle names a picture");
        Require(kit::IsPictureSizeAcceptable(picture->width, picture->height),
                "a loaded picture has an accepted size");
        Require(picture->pixels.size() == size_t(picture->width) * size_t(picture->height),
                "a loaded picture has all its pixels");
        DrawEverywhere(image, picture->width, picture->height);
    }
    // Loaded while no pixels are drawn, only its headers are read; decoded
    // when first looked at, it is the same picture or an empty one.
    kit::SetPixelsDrawn(false);
    const int32_t deferred = LoadImage(pictureFile->Path());
    kit::SetPixelsDrawn(true);
    Require(image < 0 || deferred >= 0, "what loads whole loads from its headers alone");
    if (deferred >= 0) {
        const kit::Picture *later = kit::FindPicture(deferred);
        Require(later != nullptr && (later->width == 0 || image >= 0),
                "a picture decoded later decodes as a whole load does, or is empty");
        if (image >= 0) {
            Require(later->pixels == kit::FindPicture(image)->pixels,
                    "a picture decoded later has the pixels of a whole load");
        }
        DrawEverywhere(deferred, later->width, later->height);
    }
    kit::ReleaseImages();
    return 0;
}
