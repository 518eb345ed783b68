// BMP pictures of every kind the game may be given, built byte by byte here,
// decode to the pixels they hold.
#include "bmp_bytes.h"
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace bmp;

// Builds BMP files in memory from one small grid of colour indices, writes them to a scratch file,
// loads them with LoadImage and compares the pixels with the colours the grid gives. PackRows lays
// out the uncompressed rows for the palette and true-colour builders, while the run-length coded
// pictures come from byte tables written by hand. Further tests load damaged files, which must
// fail, and runs longer than a row, which must not spoil the picture's size. Loaded pictures stay
// in the kit until ReleaseImages, which the tests call themselves because there is no fixture.
constexpr int32_t Width = 5, Height = 3; // odd: every row format needs padding

// The picture in all tests: indices into the colours of each case.
const int indexGrid[Height][Width] = {
    {1, 2, 3, 4, 0},
    {0, 5, 1, 2, 3},
    {4, 4, 0, 5, 1},
};

// The last colour has three different components, so a decoder that swaps two of them cannot pass.
const std::vector<uint32_t> sixColours = {0x000000, 0xFF0000, 0x00FF00,
                                          0x0000FF, 0xFFFFFF, 0x0AC81E};
// Colours that 5 and 6 bits a component hold exactly.
const std::vector<uint32_t> sixteenBitColours = {0x000000, 0xFF0000, 0x00FF00,
                                                 0x0000FF, 0xFFFFFF, 0x8410FF};

// The remainder folds the grid's six indices onto shorter colour lists: with two colours the top
// row 1 2 3 4 0 becomes 1 0 1 0 0. PaletteBmp folds the same way, so file and expectation agree.
uint32_t ColourAt(const std::vector<uint32_t> &colours, int32_t x, int32_t y) {
    return colours[size_t(indexGrid[y][x]) % colours.size()];
}

// Uncompressed rows, bottom-up unless top-down, each padded to 4 bytes.
// encode gives the pixel's value in the file: a palette index or packed colour.
template <typename Encode> std::string PackRows(uint16_t bits, bool topDown, Encode encode) {
    std::string data;
    for (int32_t row = 0; row < Height; ++row) {
        // In a bottom-up file row 0 is the picture's last line, y = 2.
        const int32_t y = topDown ? row : Height - 1 - row;
        std::string line;
        uint32_t pending = 0;
        int pendingBits = 0;
        for (int32_t x = 0; x < Width; ++x) {
            const uint32_t value = encode(x, y);
            if (bits < 8) {
                // Earlier pixels move up, so the leftmost one ends in the highest bits: 4-bit
                // indices 1 and 2 give 0x12.
                pending = pending << bits | value;
                pendingBits += bits;
                // The test for exactly 8 works because 1 and 4, the small depths used here, divide
                // 8.
                if (pendingBits == 8) {
                    line += char(pending);
                    pending = 0;
                    pendingBits = 0;
                }
            } else {
                // Writes the low byte first, so a 24-bit 0xRRGGBB goes out as blue, green, red.
                for (int byte = 0; byte < bits / 8; ++byte) {
                    line += char(value >> (8 * byte) & 0xFF);
                }
            }
        }
        if (pendingBits > 0) {
            // Moves a partly filled last byte up against its high end. Five 1-bit pixels 10100 are
            // shifted by 3 and become 10100000.
            line += char(pending << (8 - pendingBits));
        }
        // Rounds the length up to a multiple of 4: 15 bytes of 24-bit pixels become 16, 5 bytes of
        // 8-bit indices become 8, and 20 bytes of 32-bit pixels stay as they are.
        line.resize((line.size() + 3) / 4 * 4, '\0');
        data += line;
    }
    return data;
}

// The sign of the height tells the reader the row order, so it has to follow the same topDown flag
// that PackRows used.
std::string PaletteBmp(uint16_t bits, const std::vector<uint32_t> &colours, bool topDown) {
    const std::string data = PackRows(bits, topDown, [&](int32_t x, int32_t y) {
        return uint32_t(indexGrid[y][x]) % uint32_t(colours.size());
    });
    return BuildBmp({Width, topDown ? -Height : Height, bits, Rgb, colours, {}, false}, data);
}

// The colours go in as 0xRRGGBB, and encode turns each into the file's own packing. That packing
// must match bits and, for bit fields, masks; the masks stay empty for the plain kinds.
std::string TrueColourBmp(uint16_t bits, uint32_t compression, std::vector<uint32_t> masks,
                          bool topDown, bool coreHeader, uint32_t (*encode)(uint32_t colour),
                          const std::vector<uint32_t> &colours) {
    const std::string data = PackRows(bits, topDown, [&](int32_t x, int32_t y) {
        // A varying fourth byte: 32-bit pictures still have no alpha.
        return encode(ColourAt(colours, x, y)) | (bits == 32 ? uint32_t(x * 60) << 24 : 0);
    });
    return BuildBmp(
        {Width, topDown ? -Height : Height, bits, compression, {}, std::move(masks), coreHeader},
        data);
}

// Keeps the upper 5, 6 and 5 bits of red, green and blue: 0x8410FF gives 16, 4 and 31, packed as
// 0x809F.
uint32_t As565(uint32_t c) {
    return (c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F);
}
// Green loses one more bit than in As565, so 0x8410FF gives 16, 2 and 31, packed as 0x405F.
uint32_t As555(uint32_t c) {
    return (c >> 19 & 0x1F) << 10 | (c >> 11 & 0x1F) << 5 | (c >> 3 & 0x1F);
}
// Nothing to repack, since PackRows already writes the bytes in file order.
uint32_t AsBgr(uint32_t c) {
    return c;
}

// Run-length coded rows, bottom-up: runs, absolute blocks padded to a word,
// end of line (0 0) and end of picture (0 1).
const char rle8Data[] = "\x02\x04"
                        "\x00\x03\x00\x05\x01\x00"
                        "\x00\x00"
                        "\x01\x00"
                        "\x01\x05"
                        "\x00\x03\x01\x02\x03\x00"
                        "\x00\x00"
                        "\x00\x05\x01\x02\x03\x04\x00\x00"
                        "\x00\x01";
// Codes the same grid as rle8Data, so a change to indexGrid, Width or Height means redoing both
// tables.
const char rle4Data[] = "\x02\x44"
                        "\x00\x03\x05\x10"
                        "\x00\x00"
                        "\x02\x05"
                        "\x00\x03\x12\x30"
                        "\x00\x00"
                        "\x00\x05\x12\x34\x00\x00"
                        "\x00\x01";

// Here colours is the list the file was built from, and the test looks up the expected pixels in
// it.
struct BmpCase {
    const char *name;
    std::string file;
    std::vector<uint32_t> colours;
};

// The run-length tables hold zero bytes, so their strings are made with an explicit length; the 1
// taken from sizeof drops the literal's terminator.
std::vector<BmpCase> BmpCases() {
    const std::vector<uint32_t> twoColours = {0x102030, 0xC89664};
    return {
        {"1-bit palette", PaletteBmp(1, twoColours, false), twoColours},
        {"4-bit palette", PaletteBmp(4, sixColours, false), sixColours},
        {"8-bit palette", PaletteBmp(8, sixColours, false), sixColours},
        {"8-bit palette top-down", PaletteBmp(8, sixColours, true), sixColours},
        {"RLE8",
         BuildBmp({Width, Height, 8, Rle8, sixColours, {}, false},
                  std::string(rle8Data, sizeof rle8Data - 1)),
         sixColours},
        {"RLE4",
         BuildBmp({Width, Height, 4, Rle4, sixColours, {}, false},
                  std::string(rle4Data, sizeof rle4Data - 1)),
         sixColours},
        {"16-bit 565 bit fields",
         TrueColourBmp(16, Bitfields, {0xF800, 0x07E0, 0x001F}, false, false, As565,
                       sixteenBitColours),
         sixteenBitColours},
        {"16-bit 555", TrueColourBmp(16, Rgb, {}, false, false, As555, sixteenBitColours),
         sixteenBitColours},
        {"24-bit", TrueColourBmp(24, Rgb, {}, false, false, AsBgr, sixColours), sixColours},
        {"24-bit top-down", TrueColourBmp(24, Rgb, {}, true, false, AsBgr, sixColours), sixColours},
        {"24-bit with the OS/2 header", TrueColourBmp(24, Rgb, {}, false, true, AsBgr, sixColours),
         sixColours},
        {"32-bit", TrueColourBmp(32, Rgb, {}, false, false, AsBgr, sixColours), sixColours},
        {"32-bit bit fields",
         TrueColourBmp(32, Bitfields, {0xFF0000, 0x00FF00, 0x0000FF}, false, false, AsBgr,
                       sixColours),
         sixColours},
    };
}

} // namespace

TEST(LoadImageBmp, DecodesEveryKindToItsPixels) {
    for (const BmpCase &c : BmpCases()) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's picture, so each case is judged on its own load.
        kit::ReleaseImages();
        const int32_t handle = LoadImage(WriteScratchFile("kind.bmp", c.file).c_str());
        const kit::Picture *picture = kit::FindPicture(handle);
        // A fatal failure ends the whole loop, so later cases do not run; a wrong pixel below is
        // only counted and the loop goes on.
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width, Width);
        ASSERT_EQ(picture->height, Height);
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                // Decoded rows are expected top line first, whichever order the file used.
                EXPECT_EQ(picture->pixels[size_t(y * Width + x)], ColourAt(c.colours, x, y))
                    << "at " << x << ", " << y;
            }
        }
    }
    kit::ReleaseImages();
}

namespace {

// The amount of pixel data is chosen apart from the size in the header, so a file can claim far
// more than it holds.
std::string Bmp24(int32_t width, int32_t height, size_t dataBytes) {
    return BuildBmp({width, height, 24, Rgb, {}, {}, false}, std::string(dataBytes, '\x7F'));
}

// Works on its own copy, so one valid file serves several cases; at must lie inside the file.
std::string WithByte(std::string file, size_t at, char value) {
    file[at] = value;
    return file;
}

struct DamagedCase {
    const char *name;
    std::string file;
};

std::vector<DamagedCase> DamagedBmpCases() {
    // A row of 5 pixels takes 15 bytes, padded to 16, so this is exactly the data that 3 rows
    // need.
    const std::string valid = Bmp24(Width, Height, 16 * Height);
    // Offsets from the start of the file: the info header follows the 14-byte file header and
    // begins with its own size, and the bit depth lies 14 bytes into it.
    constexpr size_t BitsAt = 28, InfoSizeAt = 14;
    return {
        {"claims 100000 x 100000", Bmp24(100000, 100000, 64)},
        {"claims 5000 x 1", Bmp24(5000, 1, 64)},
        {"zero width", Bmp24(0, 3, 64)},
        {"negative width", Bmp24(-5, 3, 64)},
        {"zero height", Bmp24(5, 0, 64)},
        {"most negative height", Bmp24(5, INT32_MIN, 64)},
        {"pixel data cut short", valid.substr(0, valid.size() - 20)},
        {"header cut short", valid.substr(0, 30)},
        {"only the signature", "BM"},
        {"7 bits a pixel", WithByte(valid, BitsAt, 7)},
        {"header of unknown size", WithByte(valid, InfoSizeAt, 20)},
        {"RLE8 without an end",
         BuildBmp({Width, Height, 8, Rle8, sixColours, {}, false}, std::string("\x02\x01", 2))},
        {"RLE4 absolute block past the data",
         BuildBmp({Width, Height, 4, Rle4, sixColours, {}, false}, std::string("\x00\xFF\x12", 3))},
        {"run-length coded from the top down",
         BuildBmp({Width, -Height, 8, Rle8, sixColours, {}, false},
                  std::string(rle8Data, sizeof rle8Data - 1))},
        {"a JPEG inside (compression 4)", BuildBmp({Width, Height, 24, 4, {}, {}, false}, "")},
        {"RLE8 on 4 bits a pixel", BuildBmp({Width, Height, 4, Rle8, sixColours, {}, false},
                                            std::string(rle8Data, sizeof rle8Data - 1))},
        {"more colours than 8 bits index",
         BuildBmp({Width, Height, 8, Rgb, std::vector<uint32_t>(257, 0xFFFFFF), {}, false},
                  std::string(8 * Height, '\0'))},
    };
}

} // namespace

TEST(LoadImageBmp, DamagedFilesFailWithOneReportLine) {
    for (const DamagedCase &c : DamagedBmpCases()) {
        SCOPED_TRACE(c.name);
        ExpectLoadFailsWithOneReportLine(WriteScratchFile("damaged.bmp", c.file));
    }
    // Matters only if a damaged file was loaded after all; its picture must not reach the next
    // test.
    kit::ReleaseImages();
}

TEST(LoadImageBmp, OverlongRunStaysInsideThePicture) {
    // The length 8 is given because the data contains a zero byte, where a plain C string would
    // end.
    const std::string file = BuildBmp({Width, Height, 8, Rle8, sixColours, {}, false},
                                      std::string("\xFF\x01\xFF\x01\xFF\x01\x00\x01", 8));
    const kit::Picture *picture =
        kit::FindPicture(LoadImage(WriteScratchFile("overlong.bmp", file).c_str()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, Width);
    EXPECT_EQ(picture->height, Height);
    // Index 10 is the left end of the last line, where a bottom-up file begins; the expected red
    // is entry 1 of sixColours.
    EXPECT_EQ(picture->pixels[(Height - 1) * Width], 0xFF0000u); // the bottom row comes first
    kit::ReleaseImages();
}
