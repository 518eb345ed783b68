// Checks on the back buffer around one drawing call: the buffer is filled with
// a sentinel colour first, and afterwards only the area the call may touch
// differs from it.
#pragma once

#include "core/kit_core.h"
#include "kit.h"

#include <algorithm>
#include <cstdint>

constexpr uint32_t Sentinel = 0x5A3C96;

// The checks go over the whole buffer around every call. They stay within it,
// and they are no part of what is tested: kept out of the coverage and sanitizer
// instrumentation, they cost little and steer nothing.
#define UNGUIDED __attribute__((noinline, no_sanitize("coverage", "address", "undefined")))

// Left and top inclusive, right and bottom exclusive, in buffer pixels; any
// values, the part outside the buffer counts for nothing.
struct Area {
    int64_t left, top, right, bottom;
};

UNGUIDED inline void FillWithSentinel() {
    // A plain loop: std::fill_n would bring its own instrumentation.
    uint32_t *pixels = kit::BackBufferPixels();
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        pixels[i] = Sentinel;
    }
}

UNGUIDED inline Area ClipToBuffer(const Area &area) {
    Area clipped = {std::clamp<int64_t>(area.left, 0, ScreenWidth),
                    std::clamp<int64_t>(area.top, 0, ScreenHeight),
                    std::clamp<int64_t>(area.right, 0, ScreenWidth),
                    std::clamp<int64_t>(area.bottom, 0, ScreenHeight)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) {
        return {0, 0, 0, 0};
    }
    return clipped;
}

UNGUIDED inline bool IsSentinel(const uint32_t *pixels, int64_t count) {
    bool same = true;
    for (int64_t i = 0; i < count; ++i) {
        same &= pixels[i] == Sentinel;
    }
    return same;
}

// Nothing outside area was drawn.
UNGUIDED inline bool IsUnchangedOutside(const Area &area) {
    const Area inside = ClipToBuffer(area);
    const uint32_t *row = kit::BackBufferPixels();
    bool unchanged = true;
    for (int64_t y = 0; y < ScreenHeight; ++y, row += ScreenWidth) {
        unchanged &= y < inside.top || y >= inside.bottom
                         ? IsSentinel(row, ScreenWidth)
                         : IsSentinel(row, inside.left) &&
                               IsSentinel(row + inside.right, ScreenWidth - inside.right);
    }
    return unchanged;
}

// Every pixel of area is either untouched or ink.
UNGUIDED inline bool IsOnlyInkInside(const Area &area, uint32_t ink) {
    const Area inside = ClipToBuffer(area);
    bool onlyInk = true;
    for (int64_t y = inside.top; y < inside.bottom; ++y) {
        const uint32_t *row = kit::BackBufferPixels() + y * ScreenWidth;
        for (int64_t x = inside.left; x < inside.right; ++x) {
            onlyInk &= row[x] == Sentinel || row[x] == ink;
        }
    }
    return onlyInk;
}
