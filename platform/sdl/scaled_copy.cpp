#include "sdl/scaled_copy.h"

#include "core/kit_core.h"
#include "kit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Writes `count` pixels of a row widened `scale` times, starting `phase`
// pixels into the square of the first source pixel.
void WidenRow(const uint32_t *in, uint32_t *out, int32_t count, int32_t scale, int32_t phase) {
    uint32_t *const end = out + count;
    if (phase != 0) {
        const int32_t lead = std::min(scale - phase, count);
        out = std::fill_n(out, lead, *in++);
    }
    const int32_t whole = static_cast<int32_t>(end - out) / scale;
    if (scale == 2) {
        int32_t i = 0;
#if defined(__SSE2__)
        // Four pixels in, eight out: each store 16 bytes, a few times faster
        // than pixel by pixel where the doubled picture is most of the frame.
        for (; i + 4 <= whole; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i),
                             _mm_unpacklo_epi32(four, four));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i + 4),
                             _mm_unpackhi_epi32(four, four));
        }
#endif
        for (; i < whole; ++i) {
            const uint64_t pair = in[i] | static_cast<uint64_t>(in[i]) << 32;
            memcpy(out + 2 * i, &pair, sizeof pair);
        }
        out += 2 * whole;
        in += whole;
    } else {
        for (int32_t i = 0; i < whole; ++i) {
            out = std::fill_n(out, scale, *in++);
        }
    }
    if (out != end) {
        std::fill(out, end, *in);
    }
}

#if defined(__SSE2__)
// Pixels [from, to) of a source row doubled into its two target rows, with
// streaming stores, which do not read the target into the cache first: the
// target is the window's memory, which the display server reads between
// frames, and an ordinary store would first take every line back from it.
void StreamDoubledSpan(const uint32_t *in, __m128i *upper, __m128i *lower, int32_t from,
                       int32_t to) {
    for (int32_t i = from; i < to; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i low = _mm_unpacklo_epi32(four, four);
        const __m128i high = _mm_unpackhi_epi32(four, four);
        _mm_stream_si128(upper + i / 2, low);
        _mm_stream_si128(upper + i / 2 + 1, high);
        _mm_stream_si128(lower + i / 2, low);
        _mm_stream_si128(lower + i / 2 + 1, high);
    }
}

// The whole picture doubled into a target whose rows are 16-byte aligned,
// each source row widened once in registers and written to both its rows;
// with `changedPieces`, only those pieces.
bool StreamDoubled(const uint32_t *source, uint8_t *target, int32_t pitchBytes,
                   const uint64_t *changedPieces) {
    if (reinterpret_cast<uintptr_t>(target) % 16 != 0 || pitchBytes % 16 != 0) {
        return false;
    }
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        const uint32_t *in = source + y * ScreenWidth;
        auto *upper =
            reinterpret_cast<__m128i *>(target + static_cast<ptrdiff_t>(2 * y) * pitchBytes);
        auto *lower = reinterpret_cast<__m128i *>(reinterpret_cast<uint8_t *>(upper) + pitchBytes);
        if (changedPieces == nullptr) {
            StreamDoubledSpan(in, upper, lower, 0, ScreenWidth);
            continue;
        }
        for (uint64_t pieces = changedPieces[y]; pieces != 0; pieces &= pieces - 1) {
            const int32_t start = __builtin_ctzll(pieces) * kit::PieceWidth;
            StreamDoubledSpan(in, upper, lower, start, start + kit::PieceWidth);
        }
    }
    // The stores are seen before the picture is handed over.
    _mm_sfence();
    return true;
}
#endif

void SwapSpan(const uint32_t *in, uint32_t *out, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        const uint32_t p = in[x];
        out[x] = 0xFF000000u | (p & 0xFF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

} // namespace

sdlkit::Placement sdlkit::PlacePicture(int32_t width, int32_t height) {
    const int32_t scale = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
    return {scale, (width - ScreenWidth * scale) / 2, (height - ScreenHeight * scale) / 2};
}

void sdlkit::CopyScaled(const uint32_t *source, uint32_t *target, int32_t pitchBytes, int32_t width,
                        int32_t height, Placement placement,
                        [[maybe_unused]] const uint64_t *changedPieces) {
    const int32_t scale = placement.scale;
    const int32_t left = std::max(0, placement.x);
    const int32_t right = std::min(width, placement.x + ScreenWidth * scale);
    const int32_t top = std::max(0, placement.y);
    const int32_t bottom = std::min(height, placement.y + ScreenHeight * scale);
    if (left >= right || top >= bottom) {
        return;
    }
#if defined(__SSE2__)
    const bool wholePicture = left == placement.x && top == placement.y &&
                              right == left + ScreenWidth * scale &&
                              bottom == top + ScreenHeight * scale;
    if (scale == 2 && wholePicture &&
        StreamDoubled(source,
                      reinterpret_cast<uint8_t *>(target) +
                          static_cast<ptrdiff_t>(top) * pitchBytes + left * sizeof(uint32_t),
                      pitchBytes, changedPieces)) {
        return;
    }
#endif
    const size_t spanBytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
    auto targetRow = [&](int32_t y) {
        return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(target) +
                                            static_cast<ptrdiff_t>(y) * pitchBytes) +
               left;
    };
    const int32_t firstColumn = (left - placement.x) / scale;
    const int32_t firstPhase = (left - placement.x) % scale;
    for (int32_t y = top; y < bottom; ++y) {
        const int32_t offset = y - placement.y;
        uint32_t *out = targetRow(y);
        // Every row but the first of a source row's N is a copy of the one above.
        if (offset % scale != 0 && y != top) {
            memcpy(out, targetRow(y - 1), spanBytes);
            continue;
        }
        const uint32_t *in = source + (offset / scale) * ScreenWidth + firstColumn;
        if (scale == 1) {
            memcpy(out, in, spanBytes);
            continue;
        }
        WidenRow(in, out, right - left, scale, firstPhase);
    }
}

void sdlkit::CopySwapped(const uint32_t *source, uint32_t *target, int32_t pitchBytes,
                         const uint64_t *changedPieces) {
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        const uint32_t *in = source + y * ScreenWidth;
        auto *out = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(target) +
                                                 static_cast<ptrdiff_t>(y) * pitchBytes);
        if (changedPieces == nullptr) {
            SwapSpan(in, out, ScreenWidth);
            continue;
        }
        // In play a small part of the frame.
        for (uint64_t pieces = changedPieces[y]; pieces != 0; pieces &= pieces - 1) {
            const int32_t start = __builtin_ctzll(pieces) * kit::PieceWidth;
            SwapSpan(in + start, out + start, kit::PieceWidth);
        }
    }
}
