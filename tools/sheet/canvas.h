// True-colour pictures in memory, row after row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

inline bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

constexpr Rgb Transparent{0, 0, 0};

// Row after row, top row first.
struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Rgb> pixels;

    Rgb &At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * width + x)]; }
    Rgb At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Canvas MakeCanvas(int32_t width, int32_t height);
