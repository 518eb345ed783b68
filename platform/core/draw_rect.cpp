// Filled and outlined rectangles, clipped to the back buffer.
#include "core/kit_core.h"
#include "kit.h"

#include <algorithm>

namespace {

// Fills x1 <= x < x2, y1 <= y < y2 within the buffer. 64-bit corners, so that
// x2 - 1 or y1 + 1 of extreme arguments cannot overflow.
void FillArea(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, ScreenWidth);
    y2 = std::min<int64_t>(y2, ScreenHeight);
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    // Black, the side panels, is most of what is filled, and mostly over
    // what is black already.
    if (pixel == 0) {
        kit::FillBlack(x1, y1, x2, y2);
        return;
    }
    uint32_t *row = kit::PixelsToDrawOn() + y1 * ScreenWidth;
    for (int64_t y = y1; y < y2; ++y, row += ScreenWidth) {
        std::fill(row + x1, row + x2, pixel);
    }
    kit::MarkDrawn(x1, y1, x2, y2);
}

} // namespace

int32_t DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t fill) {
    if (kit::IsDrawObserved()) {
        kit::NotifyDraw({kit::DrawCall::Rect, x1, y1, x2, y2, 0, colour, fill, 0, {}});
    }
    if (x1 >= x2 || y1 >= y2 || !kit::ArePixelsDrawn()) {
        return 0;
    }
    // Colours are 0x00RRGGBB pixel values; the top byte is never stored.
    const uint32_t pixel = static_cast<uint32_t>(colour) & 0xFFFFFFu;
    if (fill != 0) {
        FillArea(x1, y1, x2, y2, pixel);
        return 0;
    }
    const int64_t left = x1, top = y1, right = x2, bottom = y2;
    FillArea(left, top, right, top + 1, pixel);
    FillArea(left, bottom - 1, right, bottom, pixel);
    FillArea(left, top, left + 1, bottom, pixel);
    FillArea(right - 1, top, right, bottom, pixel);
    return 0;
}
