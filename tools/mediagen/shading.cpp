/*
 * Supplies integer-only light and texture for the large pictures, so results don't depend on
 * floating-point rounding. Cloud blends hashed values at the corners of a grid cell. MakeRelief
 * turns a mask into distances from the edge, the distances into a height with a flat top, and the
 * slope of that height into light.
 */
#include "shading.h"

#include "colour.h"

#include <algorithm>
#include <utility>

// Finds the root bit by bit, rounded down. For 10, bit starts at 4: 6 remain and root is 4; with
// bit 1, 6 >= 5 makes root 2 + 1 = 3.
uint32_t SquareRoot(uint64_t value) {
    uint64_t root = 0;
    uint64_t bit = uint64_t{1} << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<uint32_t>(root);
}

static uint32_t Hash(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// A repeatable pseudo-random value 0..255 for a point and a seed.
static int32_t Grain(int32_t x, int32_t y, uint32_t seed) {
    uint32_t key =
        Hash(static_cast<uint32_t>(x) * 0x9e3779b1U ^ Hash(static_cast<uint32_t>(y) + seed));
    return static_cast<int32_t>(key & 0xff);
}

// Expects coordinates from 0 up, as division rounds toward zero, and a positive cell.
int32_t Cloud(int32_t x, int32_t y, int32_t cell, uint32_t seed) {
    int32_t cx = x / cell, cy = y / cell;
    // Smoothstep weights so that cell borders do not show.
    auto smooth = [cell](int32_t offset) {
        int32_t t = offset * 256 / cell;
        // Eases t at both ends: 64 becomes 40, while 128 stays 128.
        return t * t * (768 - 2 * t) / 65536;
    };
    int32_t tx = smooth(x - cx * cell), ty = smooth(y - cy * cell);
    int32_t top = Grain(cx, cy, seed) * (256 - tx) + Grain(cx + 1, cy, seed) * tx;
    int32_t bottom = Grain(cx, cy + 1, seed) * (256 - tx) + Grain(cx + 1, cy + 1, seed) * tx;
    return (top / 256 * (256 - ty) + bottom / 256 * ty) / 256;
}

Relief MakeRelief(const Mask &mask, int32_t depth) {
    int32_t width = mask.width, height = mask.height;
    // Chamfer distance to the nearest outside pixel: 3 a straight step, 4 a diagonal one.
    std::vector<int32_t> distance(static_cast<size_t>(width * height));
    auto at = [&](int32_t x, int32_t y) -> int32_t {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            // Beyond the picture counts as outside, so a shape cut off by the border is bevelled
            // there too.
            return 0;
        }
        return distance[static_cast<size_t>(y * width + x)];
    };
    const int32_t far = 1 << 20;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Pixels at least half covered, 8 of 16 samples, are inside.
            int32_t d = mask.At(x, y) * 2 >= MaskFull ? far : 0;
            d = std::min({d, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4,
                          at(x + 1, y - 1) + 4});
            distance[static_cast<size_t>(y * width + x)] = d;
        }
    }
    // The first pass carried distances from above and the left; this one brings those from below
    // and the right.
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = width - 1; x >= 0; --x) {
            int32_t d = at(x, y);
            d = std::min({d, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4,
                          at(x - 1, y + 1) + 4});
            distance[static_cast<size_t>(y * width + x)] = d;
        }
    }
    int32_t plateau = depth * 3;
    auto height_at = [&](int32_t x, int32_t y) { return std::min(at(x, y), plateau); };
    Relief relief;
    relief.width = width;
    relief.light.assign(distance.size(), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t gx = height_at(x + 1, y) - height_at(x - 1, y);
            int32_t gy = height_at(x, y + 1) - height_at(x, y - 1);
            // A straight left bevel rises 6 across two pixels and gives 128, a right one -128; a
            // top-left corner reaches 256.
            relief.light[static_cast<size_t>(y * width + x)] =
                Clamp((gx + gy) * 256 / 12, -256, 256);
        }
    }
    // Move this last: the height lookups above still read it.
    relief.distance = std::move(distance);
    return relief;
}
