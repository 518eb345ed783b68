// An 8-bit RGB picture in memory, read from and written to PNG files: the
// screenshots of the game's window and the game's pictures converted for
// comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int32_t red;
    int32_t green;
    int32_t blue;
};

struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes; // rows top to bottom, three bytes a pixel

    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    Rgb At(int32_t x, int32_t y) const {
        const uint8_t *pixel = &bytes[(static_cast<size_t>(y) * width + x) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }
};

// Any PNG is widened or narrowed to 8-bit RGB; alpha is dropped. False, with a
// reason on standard error, when the file cannot be read.
bool ReadPng(const std::string &path, RgbImage &image);
bool WritePng(const std::string &path, const RgbImage &image);
