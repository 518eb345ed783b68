// Pictures onto the back buffer at their own size, clipped, optionally with
// the colour key.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <algorithm>
#include <cstring>

int32_t DrawImage(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    if (kit::IsDrawObserved()) {
        // The observer hears of the call before any check, so bad handles and off-screen pictures
        // are reported too.
        kit::NotifyDraw({kit::DrawCall::Image, x, y, 0, 0, image, 0, 0, 0, {}});
    }
    if (!kit::ArePixelsDrawn()) {
        // With pixels off the handle is still tested, so a bad one still returns -1.
        return kit::IsPictureHandle(image) ? 0 : -1;
    }
    const kit::Picture *picture = kit::FindPicture(image);
    if (picture == nullptr) {
        return -1;
    }
    // The part of the picture that lands in the buffer, in picture coordinates.
    const int64_t left = x, top = y;
    // At x = -30 a picture 100 wide starts at its column 30. The 64-bit values keep the negation
    // from overflowing even for the lowest x.
    const int64_t columnBegin = std::max<int64_t>(0, -left);
    const int64_t columnEnd = std::min<int64_t>(picture->width, ScreenWidth - left);
    const int64_t rowBegin = std::max<int64_t>(0, -top);
    const int64_t rowEnd = std::min<int64_t>(picture->height, ScreenHeight - top);
    // A picture wholly outside counts as success, and leaving here keeps empty or reversed ranges
    // away from the marking and copying.
    if (columnBegin >= columnEnd || rowBegin >= rowEnd) {
        return 0;
    }
    kit::MarkDrawn(left + columnBegin, top + rowBegin, left + columnEnd, top + rowEnd);
    for (int64_t row = rowBegin; row < rowEnd; ++row) {
        const uint32_t *source = picture->pixels.data() + row * picture->width;
        uint32_t *target = kit::PixelsToDrawOn() + (top + row) * ScreenWidth;
        // Without the key the visible part of the row is copied whole.
        if (transparent == 0) {
            std::memcpy(target + left + columnBegin, source + columnBegin,
                        static_cast<size_t>(columnEnd - columnBegin) * sizeof(uint32_t));
            continue;
        }
        // A row's runs end where the next row's begin, so rowFirstRun needs one entry beyond the
        // last row; equal entries mean nothing to draw.
        const kit::OpaqueRun *run =
            picture->runs.data() + picture->rowFirstRun[static_cast<size_t>(row)];
        const kit::OpaqueRun *end =
            picture->runs.data() + picture->rowFirstRun[static_cast<size_t>(row + 1)];
        for (; run != end; ++run) {
            // Clips the run to the visible columns: start 20, length 30 and columnBegin 30 copy
            // columns 30 to 49.
            const int64_t begin = std::max<int64_t>(run->start, columnBegin);
            const int64_t stop = std::min<int64_t>(run->start + run->length, columnEnd);
            if (begin < stop) {
                std::memcpy(target + left + begin, source + begin,
                            static_cast<size_t>(stop - begin) * sizeof(uint32_t));
            }
        }
    }
    return 0;
}
