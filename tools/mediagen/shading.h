// Integer helpers for the large pictures: square roots, noise and the relief that makes a flat
// shape look bevelled under a light from the top left.
#pragma once

#include "painting.h"

#include <cstdint>
#include <vector>

uint32_t SquareRoot(uint64_t value);

// Smooth value noise 0..255 varying over cells of the given size.
int32_t Cloud(int32_t x, int32_t y, int32_t cell, uint32_t seed);

// Light of every pixel of a shape, -256..256: edges facing the top left are
// bright, edges facing the bottom right dark, the flat top 0. depth is the
// bevel's width in pixels. distance is how far inside the shape each pixel
// lies, 3 to a pixel.
struct Relief {
    int32_t width = 0;
    std::vector<int32_t> light;
    std::vector<int32_t> distance;

    int32_t LightAt(int32_t x, int32_t y) const {
        return light[static_cast<size_t>(y * width + x)];
    }
    int32_t DistanceAt(int32_t x, int32_t y) const {
        return distance[static_cast<size_t>(y * width + x)];
    }
};
Relief MakeRelief(const Mask &mask, int32_t depth);
