// Windows BMP files with a BITMAPINFOHEADER, rows stored bottom-up.
#pragma once

#include "painting.h"

#include <cstdint>
#include <vector>

// 24 or 32 bits a pixel, uncompressed (the fourth byte of a 32-bit pixel is 0).
std::vector<uint8_t> EncodeTrueColourBmp(const Canvas &canvas, int32_t bitsPerPixel);

enum class PaletteBmp { Plain8, Rle8, Rle4 };
// 8 bits a pixel uncompressed or run-length encoded, or 4 bits run-length
// encoded (the palette then has at most 16 colours).
std::vector<uint8_t> EncodePaletteBmp(const IndexedPicture &picture, PaletteBmp kind);
