/*
 * Turns pictures into the bytes of a BMP file in memory, either as true colour or with a palette,
 * plain or run-length encoded. Both encoders start from the same headers, append the pixel rows
 * from the bottom row up, and finish by patching in the two sizes that were not known at the
 * start. Everything goes into one growing vector, so positions in it are file offsets.
 * Uncompressed rows are padded to four bytes; encoded rows end with a marker instead.
 */
#include "bmp_encoder.h"

#include <cstdio>
#include <cstdlib>

namespace {

enum : uint32_t { Uncompressed = 0, RunLength8 = 1, RunLength4 = 2 };

// Lowest byte first, as BMP stores its numbers: 2835 in four bytes becomes 13 0B 00 00.
void PutLittle(std::vector<uint8_t> &out, uint32_t value, int32_t bytes) {
    for (int32_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PatchLittle(std::vector<uint8_t> &out, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// File header and info header; the sizes are patched once the pixels are written.
std::vector<uint8_t> Headers(int32_t width, int32_t height, int32_t bits, uint32_t compression,
                             uint32_t colours) {
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, 0, 4); // file size
    PutLittle(out, 0, 4); // reserved
    PutLittle(out, 14 + 40 + colours * 4, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<uint32_t>(width), 4);
    // A positive height means that the rows are stored bottom first, which is why both encoders
    // count y down.
    PutLittle(out, static_cast<uint32_t>(height), 4);
    PutLittle(out, 1, 2); // planes
    PutLittle(out, static_cast<uint32_t>(bits), 2);
    PutLittle(out, compression, 4);
    PutLittle(out, 0, 4);    // image size
    PutLittle(out, 2835, 4); // 72 dots an inch
    PutLittle(out, 2835, 4);
    PutLittle(out, colours, 4);
    PutLittle(out, 0, 4); // every colour important
    return out;
}

// Call this after the last pixel byte. Offset 2 holds the file size and offset 34 the image size;
// a 2x2 picture at 24 bits has two padded rows of 8 bytes, giving 70 and 16.
void FinishSizes(std::vector<uint8_t> &out, size_t pixelStart) {
    PatchLittle(out, 2, static_cast<uint32_t>(out.size()));
    PatchLittle(out, 34, static_cast<uint32_t>(out.size() - pixelStart));
}

void PadRow(std::vector<uint8_t> &out, size_t rowStart) {
    // Counted from the start of the row, because the pixels themselves do not begin at a multiple
    // of four in the file: without a palette they start at 54.
    while ((out.size() - rowStart) % 4 != 0) {
        out.push_back(0);
    }
}

// Length of the run of equal indices starting at x, at most 255.
int32_t RunAt(const uint8_t *row, int32_t width, int32_t x) {
    // The count must fit in one byte, so 300 equal pixels become runs of 255 and 45.
    int32_t run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) {
        ++run;
    }
    return run;
}

// One row in RLE8 or RLE4: runs of two or more as encoded pairs, stretches of
// three or more differing pixels in absolute mode, the rest as runs of one.
void EncodeRow(std::vector<uint8_t> &out, const uint8_t *row, int32_t width, bool nibbles) {
    int32_t x = 0;
    while (x < width) {
        int32_t run = RunAt(row, width, x);
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(run));
            // An RLE4 run alternates between the two halves of this byte, so both carry the same
            // index.
            out.push_back(static_cast<uint8_t>(nibbles ? row[x] << 4 | row[x] : row[x]));
            x += run;
            continue;
        }
        int32_t end = x + 1;
        // A pair does not end the stretch, only a run of three or more: 1 2 2 3 is written in RLE8
        // as 00 04 01 02 02 03.
        while (end < width && end - x < 255 && RunAt(row, width, end) < 3) {
            ++end;
        }
        int32_t count = end - x;
        // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and a jump, so
        // one or two pixels cannot be written in absolute mode.
        if (count < 3) {
            out.push_back(1);
            out.push_back(static_cast<uint8_t>(nibbles ? row[x] << 4 : row[x]));
            ++x;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(count));
        size_t literalStart = out.size();
        for (int32_t i = 0; i < count; i += nibbles ? 2 : 1) {
            uint8_t value = row[x + i];
            if (nibbles) {
                // Two pixels share a byte, the left one in the high half; an odd last pixel gets a
                // zero beside it, so 1 2 3 becomes 12 30.
                value = static_cast<uint8_t>(value << 4 | (i + 1 < count ? row[x + i + 1] : 0));
            }
            out.push_back(value);
        }
        if ((out.size() - literalStart) % 2 != 0) {
            out.push_back(0); // absolute runs end on a 16-bit boundary
        }
        x = end;
    }
}

} // namespace

std::vector<uint8_t> EncodeTrueColourBmp(const Canvas &canvas, int32_t bitsPerPixel) {
    std::vector<uint8_t> out = Headers(canvas.width, canvas.height, bitsPerPixel, Uncompressed, 0);
    size_t pixelStart = out.size();
    for (int32_t y = canvas.height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int32_t x = 0; x < canvas.width; ++x) {
            Rgb pixel = canvas.At(x, y);
            out.push_back(pixel.b);
            out.push_back(pixel.g);
            out.push_back(pixel.r);
            if (bitsPerPixel == 32) {
                out.push_back(0);
            }
        }
        PadRow(out, rowStart);
    }
    FinishSizes(out, pixelStart);
    return out;
}

std::vector<uint8_t> EncodePaletteBmp(const IndexedPicture &picture, PaletteBmp kind) {
    uint32_t colours = static_cast<uint32_t>(picture.palette.size());
    // A larger index would not fit in half a byte, so the program stops here before anything is
    // encoded.
    if (kind == PaletteBmp::Rle4 && colours > 16) {
        std::fprintf(stderr, "zeku-mediagen: a 4-bit picture has more than 16 colours\n");
        std::exit(1);
    }
    int32_t bits = kind == PaletteBmp::Rle4 ? 4 : 8;
    uint32_t compression = kind == PaletteBmp::Plain8 ? Uncompressed
                           : kind == PaletteBmp::Rle8 ? RunLength8
                                                      : RunLength4;
    std::vector<uint8_t> out = Headers(picture.width, picture.height, bits, compression, colours);
    for (Rgb colour : picture.palette) {
        out.push_back(colour.b);
        out.push_back(colour.g);
        out.push_back(colour.r);
        out.push_back(0);
    }
    size_t pixelStart = out.size();
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint8_t *row = &picture.indices[static_cast<size_t>(y * picture.width)];
        if (kind == PaletteBmp::Plain8) {
            size_t rowStart = out.size();
            out.insert(out.end(), row, row + picture.width);
            PadRow(out, rowStart);
            continue;
        }
        // Runs end at the row's width and never carry on into the next row, so each row can be
        // closed by its own marker.
        EncodeRow(out, row, picture.width, kind == PaletteBmp::Rle4);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0); // end of bitmap after the top row, else end of line
    }
    FinishSizes(out, pixelStart);
    return out;
}
