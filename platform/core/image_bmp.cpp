// Windows BMP, read here without any library: palettes of 1, 4 and 8 bits
// (RLE4 and RLE8 too), 16 and 32 bits with or without bit fields, 24 bits,
// either row order, the Windows headers and the 12-byte OS/2 one. Anything
// else is refused with its reason.
#include "core/picture.h"

#include <cstddef>

namespace {

constexpr size_t FileHeaderBytes = 14;
constexpr size_t CoreHeaderBytes = 12;
constexpr size_t InfoHeaderBytes = 40;

constexpr uint32_t Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3;

uint32_t ReadLittle32(const uint8_t *bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

uint16_t ReadLittle16(const uint8_t *bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

struct Layout {
    int64_t width = 0, height = 0; // height positive; topDown says the order
    bool topDown = false;
    uint32_t bits = 0, compression = Uncompressed;
    uint32_t masks[3] = {}; // red, green, blue, for 16 and 32 bits
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0; // entries read; larger indices are black
    size_t pixelsAt = 0;      // offset of the pixel data in the file
};

// Reads the palette of paletteSize entries of entryBytes each, blue first.
bool ReadPalette(const std::vector<uint8_t> &file, size_t at, size_t entryBytes, Layout &layout) {
    if (at + layout.paletteSize * entryBytes > file.size()) {
        return false;
    }
    for (uint32_t i = 0; i < layout.paletteSize; ++i) {
        const uint8_t *entry = &file[at + i * entryBytes];
        layout.palette[i] = uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
    }
    return true;
}

bool ReadLayout(const std::vector<uint8_t> &file, Layout &layout, std::string &reason) {
    if (file.size() < FileHeaderBytes + 4) {
        reason = "BMP header cut short";
        return false;
    }
    layout.pixelsAt = ReadLittle32(&file[10]);
    const uint32_t infoBytes = ReadLittle32(&file[FileHeaderBytes]);
    const uint8_t *info = &file[FileHeaderBytes];
    const bool core = infoBytes == CoreHeaderBytes;
    if (!core && infoBytes < InfoHeaderBytes) {
        reason = "BMP header of an unknown kind";
        return false;
    }
    if (file.size() < FileHeaderBytes + (core ? CoreHeaderBytes : InfoHeaderBytes)) {
        reason = "BMP header cut short";
        return false;
    }
    if (core) {
        layout.width = ReadLittle16(info + 4);
        layout.height = ReadLittle16(info + 6);
        layout.bits = ReadLittle16(info + 10);
    } else {
        layout.width = static_cast<int32_t>(ReadLittle32(info + 4));
        const int64_t height = static_cast<int32_t>(ReadLittle32(info + 8));
        layout.topDown = height < 0;
        layout.height = layout.topDown ? -height : height;
        layout.bits = ReadLittle16(info + 14);
        layout.compression = ReadLittle32(info + 16);
    }
    if (!kit::IsPictureSizeAcceptable(layout.width, layout.height)) {
        reason = "BMP size " + std::to_string(layout.width) + " x " +
                 std::to_string(layout.height) + " out of range";
        return false;
    }

    const uint32_t bits = layout.bits, compression = layout.compression;
    const bool known =
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
        (compression == Uncompressed || (compression == Rle8 && bits == 8) ||
         (compression == Rle4 && bits == 4) ||
         (compression == BitFields && (bits == 16 || bits == 32)));
    if (!known) {
        reason = "BMP of " + std::to_string(bits) + " bits a pixel with compression " +
                 std::to_string(compression) + " is not read";
        return false;
    }
    if (layout.topDown && (compression == Rle8 || compression == Rle4)) {
        reason = "BMP run-length coded from the top down";
        return false;
    }

    const size_t afterHeader = FileHeaderBytes + infoBytes;
    if (compression == BitFields) {
        // Version 4 and 5 headers hold the masks; the 40-byte one is followed by them.
        const size_t masksAt =
            infoBytes >= InfoHeaderBytes + 12 ? FileHeaderBytes + 40 : afterHeader;
        if (masksAt + 12 > file.size()) {
            reason = "BMP bit fields cut short";
            return false;
        }
        for (size_t i = 0; i < 3; ++i) {
            layout.masks[i] = ReadLittle32(&file[masksAt + 4 * i]);
        }
    } else if (bits == 16) {
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    } else if (bits == 32) {
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
    }

    if (bits <= 8) {
        const uint32_t largest = 1u << bits;
        const uint32_t used = core ? 0 : ReadLittle32(info + 32);
        if (used > largest) {
            reason = "BMP palette of " + std::to_string(used) + " colours for " +
                     std::to_string(bits) + " bits";
            return false;
        }
        layout.paletteSize = used == 0 ? largest : used;
        if (!ReadPalette(file, afterHeader, core ? 3 : 4, layout)) {
            reason = "BMP palette cut short";
            return false;
        }
    }
    if (layout.pixelsAt >= file.size()) {
        reason = "BMP pixel data missing";
        return false;
    }
    return true;
}

// One colour component: the bits the mask selects, widened to 8 so that the
// largest value gives 255; a mask wider than 8 bits keeps its top 8.
uint32_t Component(uint32_t value, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    uint32_t shift = 0;
    while ((mask >> shift & 1) == 0) {
        ++shift;
    }
    uint32_t bits = 0;
    while (shift + bits < 32 && (mask >> (shift + bits) & 1) != 0) {
        ++bits;
    }
    if (bits > 8) {
        return value >> (shift + bits - 8) & 0xFF;
    }
    const uint32_t largest = (1u << bits) - 1;
    return ((value >> shift & largest) * 255 + largest / 2) / largest;
}

uint32_t PaletteColour(const Layout &layout, uint32_t index) {
    return index < layout.paletteSize ? layout.palette[index] : 0;
}

uint32_t PixelAt(const Layout &layout, const uint8_t *row, int64_t x) {
    switch (layout.bits) {
    case 1:
        return PaletteColour(layout, row[x / 8] >> (7 - x % 8) & 1u);
    case 4:
        return PaletteColour(layout, row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xFu);
    case 8:
        return PaletteColour(layout, row[x]);
    case 24:
        return uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
    default: {
        // 16 and 32 bits; any alpha the file carries is ignored: pictures are opaque.
        const uint32_t value =
            layout.bits == 16 ? ReadLittle16(row + 2 * x) : ReadLittle32(row + 4 * x);
        return Component(value, layout.masks[0]) << 16 | Component(value, layout.masks[1]) << 8 |
               Component(value, layout.masks[2]);
    }
    }
}

bool ReadRows(const std::vector<uint8_t> &file, const Layout &layout, kit::Picture &picture,
              std::string &reason) {
    const size_t rowBytes = (static_cast<size_t>(layout.width) * layout.bits + 31) / 32 * 4;
    const size_t height = static_cast<size_t>(layout.height);
    // The last row need not carry its padding.
    const size_t lastRowBytes = (static_cast<size_t>(layout.width) * layout.bits + 7) / 8;
    if (layout.pixelsAt + rowBytes * (height - 1) + lastRowBytes > file.size()) {
        reason = "BMP pixel data cut short";
        return false;
    }
    uint32_t *out = picture.pixels.data();
    for (size_t y = 0; y < height; ++y) {
        const size_t stored = layout.topDown ? y : height - 1 - y;
        const uint8_t *row = &file[layout.pixelsAt + stored * rowBytes];
        for (int64_t x = 0; x < layout.width; ++x) {
            *out++ = PixelAt(layout, row, x);
        }
    }
    return true;
}

// Run-length coded rows, bottom row first: a count and a value (two
// alternating indices in RLE4), or an escape: end of row, end of picture, a
// move, or a block of indices as they are, padded to a 16-bit word. Indices
// past the row's end or above the top row are dropped; the pixels no code
// reaches have index 0.
bool ReadRuns(const std::vector<uint8_t> &file, const Layout &layout, kit::Picture &picture,
              std::string &reason) {
    const bool rle4 = layout.compression == Rle4;
    const int64_t width = layout.width, height = layout.height;
    std::vector<uint8_t> indices(static_cast<size_t>(width * height), 0);
    int64_t x = 0, y = 0; // y counts rows from the bottom
    const auto put = [&](uint32_t index) {
        if (x < width && y < height) {
            indices[static_cast<size_t>((height - 1 - y) * width + x)] =
                static_cast<uint8_t>(index);
        }
        ++x;
    };
    size_t at = layout.pixelsAt;
    const size_t end = file.size();
    for (;;) {
        if (at + 2 > end) {
            reason = "BMP run-length data ends before the end of the picture";
            return false;
        }
        const uint32_t count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count && x < width; ++i) {
                put(rle4 ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > end) {
                reason = "BMP run-length move cut short";
                return false;
            }
            x += file[at];
            y += file[at + 1];
            at += 2;
        } else {
            const size_t bytes = rle4 ? (value + 1) / 2 : value;
            if (at + bytes > end) {
                reason = "BMP run-length block past the data";
                return false;
            }
            for (uint32_t i = 0; i < value; ++i) {
                put(rle4 ? file[at + i / 2] >> (i % 2 == 0 ? 4 : 0) & 0xFu : file[at + i]);
            }
            at += bytes + bytes % 2;
        }
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        picture.pixels[i] = PaletteColour(layout, indices[i]);
    }
    return true;
}

} // namespace

bool kit::DecodeBmp(const std::vector<uint8_t> &file, Picture &picture, std::string &reason,
                    Decoding decoding) {
    Layout layout;
    if (!ReadLayout(file, layout, reason)) {
        return false;
    }
    picture.width = static_cast<int32_t>(layout.width);
    picture.height = static_cast<int32_t>(layout.height);
    if (decoding == Decoding::SizeOnly) {
        return true;
    }
    picture.pixels.assign(static_cast<size_t>(layout.width * layout.height), 0);
    const bool runs = layout.compression == Rle8 || layout.compression == Rle4;
    return runs ? ReadRuns(file, layout, picture, reason) : ReadRows(file, layout, picture, reason);
}
