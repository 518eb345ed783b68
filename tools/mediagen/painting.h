// Palette pictures, and coverage masks that shapes are rasterised into before
// they are painted onto a canvas.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <functional>
#include <vector>

// A picture of palette indices; index 0 is the transparent black.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;
    std::vector<Rgb> palette;
};

Canvas ToCanvas(const IndexedPicture &picture);

// How much of each pixel a shape covers, from 0 to MaskFull.
constexpr int32_t MaskFull = 16;
struct Mask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cover;

    int32_t At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return cover[static_cast<size_t>(y * width + x)];
    }
};

// The colour a painted shape has at the centre of pixel (x, y).
using Paint = std::function<Rgb(int32_t x, int32_t y)>;

// Blends paint over the canvas in proportion to the mask's cover.
void PaintMask(Canvas &canvas, const Mask &mask, const Paint &paint);

// Copies every non-black pixel of a picture onto the canvas at (left, top).
void Stamp(Canvas &canvas, const Canvas &picture, int32_t left, int32_t top);
