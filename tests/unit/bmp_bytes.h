// BMP files built byte by byte, for tests of the picture loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

// Assembles a BMP file in memory as a string of little-endian bytes, so that a test can choose
// each header field freely. BuildBmp() fills a buffer with the info header, masks and palette
// through Put16() and Put32(), then puts the file header before it and the pixel data behind it.
inline void Put16(std::string &bytes, uint32_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8 & 0xFF);
}

inline void Put32(std::string &bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

constexpr uint32_t Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3;

struct BmpHeader {
    int32_t width, height; // height < 0: rows stored top-down
    uint16_t bits;
    uint32_t compression;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    std::vector<uint32_t> masks;   // with Bitfields: red, green, blue
    bool coreHeader;               // the 12-byte header of OS/2 files
};

// Pixel data is appended as given, so row order and padding are up to the caller. The masks and
// the compression are left out with the core header.
inline std::string BuildBmp(const BmpHeader &header, const std::string &pixelData) {
    std::string info;
    if (header.coreHeader) {
        Put32(info, 12);
        Put16(info, uint32_t(header.width));
        Put16(info, uint32_t(header.height));
        Put16(info, 1);
        Put16(info, header.bits);
    } else {
        Put32(info, 40);
        Put32(info, uint32_t(header.width));
        // A negative height is stored in two's complement, which marks top-down rows.
        Put32(info, uint32_t(header.height));
        Put16(info, 1);
        Put16(info, header.bits);
        Put32(info, header.compression);
        Put32(info, uint32_t(pixelData.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, uint32_t(header.palette.size()));
        Put32(info, 0);
        for (uint32_t mask : header.masks) {
            Put32(info, mask);
        }
    }
    // Palette entries go out as blue, green, red, with a fourth zero byte only after the 40-byte
    // header.
    for (uint32_t colour : header.palette) {
        info += char(colour & 0xFF);
        info += char(colour >> 8 & 0xFF);
        info += char(colour >> 16 & 0xFF);
        if (!header.coreHeader) {
            info += '\0';
        }
    }
    std::string file = "BM";
    Put32(file, uint32_t(14 + info.size() + pixelData.size()));
    Put32(file, 0);
    // Offset of the pixels: a core header with two colours gives 14 + 12 + 6 = 32.
    Put32(file, uint32_t(14 + info.size()));
    return file + info + pixelData;
}

} // namespace bmp
