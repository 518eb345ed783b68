// JPEG pictures: flat colours come back within the loss of the format, black
// stays within the colour key, and damaged files fail cleanly.
#include "core/kit_core.h"
#include "core/picture.h"
#include "jpeg_bytes.h"
#include "kit.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Three flat 16 x 16 blocks side by side, one colour for every block the
// encoder codes, so nothing bleeds between them.
constexpr int32_t BlockSide = 16, Blocks = 3;
// Black must stay the third block: the transparency test looks only at that part of the picture.
const uint32_t blockColours[Blocks] = {0xC81E28, 0x14B43C, 0x000000};

// Gives the encoder three bytes a pixel, red first, line by line. Dividing x by 16 picks the
// block: columns 0 to 15 give 0, and 47 gives 2.
std::string ThreeBlockJpeg() {
    std::vector<uint8_t> samples;
    for (int32_t y = 0; y < BlockSide; ++y) {
        for (int32_t x = 0; x < BlockSide * Blocks; ++x) {
            const uint32_t colour = blockColours[x / BlockSide];
            samples.insert(samples.end(),
                           {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    }
    return EncodeJpeg(BlockSide * Blocks, BlockSide, 3, samples);
}

// Compares red, green and blue one at a time and returns the widest gap: 0xC61E2A against 0xC81E28
// differs by 2, 0 and 2, so the result is 2. The top byte is left out, so callers have to check it
// themselves.
int32_t LargestComponentError(uint32_t got, uint32_t want) {
    int32_t largest = 0;
    for (int shift : {0, 8, 16}) {
        // Signed values let the difference go below zero before abs; unsigned ones would wrap.
        const int32_t difference = int32_t(got >> shift & 0xFF) - int32_t(want >> shift & 0xFF);
        largest = std::max(largest, std::abs(difference));
    }
    return largest;
}

// The picture belongs to the kit and lasts until TearDown releases it; the tests check the pointer
// for null before use.
const kit::Picture *Load(const std::string &name, const std::string &file) {
    return kit::FindPicture(LoadImage(WriteScratchFile(name, file).c_str()));
}

// The first byte of the marker segment that starts with these two bytes.
size_t FindMarker(const std::string &file, uint8_t marker) {
    // Adding 1 to i, rather than taking 1 from the size, keeps an empty file from wrapping the
    // unsigned bound.
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        // Plain char may be signed, in which case a byte 0xFF would compare as -1 without the
        // cast.
        if (uint8_t(file[i]) == 0xFF && uint8_t(file[i + 1]) == marker) {
            return i;
        }
    }
    return std::string::npos;
}

class LoadImageJpeg : public testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, so no picture is left for the next one.
    void TearDown() override { kit::ReleaseImages(); }
};

} // namespace

TEST_F(LoadImageJpeg, FlatColoursComeBackClose) {
    const kit::Picture *picture = Load("blocks.jpg", ThreeBlockJpeg());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, BlockSide * Blocks);
    ASSERT_EQ(picture->height, BlockSide);
    int32_t worst = 0;
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 0; x < picture->width; ++x) {
            const uint32_t pixel = picture->pixels[size_t(y * picture->width + x)];
            EXPECT_EQ(pixel >> 24, 0u);
            worst = std::max(worst, LargestComponentError(pixel, blockColours[x / BlockSide]));
        }
    }
    // JPEG is lossy, so up to 4 steps a component are allowed. Checking the worst of all 768
    // pixels once gives one failure instead of hundreds.
    EXPECT_LE(worst, 4);
}

TEST_F(LoadImageJpeg, BlackBackgroundStaysTransparent) {
    const kit::Picture *picture = Load("blocks.jpg", ThreeBlockJpeg());
    ASSERT_NE(picture, nullptr);
    for (int32_t y = 0; y < picture->height; ++y) {
        // Starts at column 32, the left edge of the black block. Coding may shift black slightly,
        // and a pixel that no longer matched the key would be drawn as a speck.
        for (int32_t x = 2 * BlockSide; x < picture->width; ++x) {
            ASSERT_TRUE(kit::IsKeyColour(picture->pixels[size_t(y * picture->width + x)]));
        }
    }
}

TEST_F(LoadImageJpeg, GreyPicturesBecomeRgb) {
    const kit::Picture *picture =
        Load("grey.jpg", EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 128)));
    ASSERT_NE(picture, nullptr);
    // Pixel 27 is column 3 of row 3, and the single grey sample 128 must appear in all three
    // components.
    EXPECT_LE(LargestComponentError(picture->pixels[27], 0x808080), 1);
}

TEST_F(LoadImageJpeg, DamagedFilesFailWithOneReportLine) {
    const std::string valid = ThreeBlockJpeg();
    const size_t frame = FindMarker(valid, 0xC0); // baseline frame header
    const size_t scan = FindMarker(valid, 0xDA);  // start of scan
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(scan, std::string::npos);
    // Overwrites as many bytes as it is given, so the length and all later offsets stay the same.
    // At frame + 5 the height comes before the width: the bytes 00 10 13 88 claim 16 lines of 5000
    // pixels.
    auto patched = [&](size_t at, std::string bytes) {
        std::string file = valid;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // The frame header: FF C0, length (2), precision (1), height (2), width (2).
    const struct {
        const char *name;
        std::string file;
    } cases[] = {
        {"only the signature", valid.substr(0, 3)},
        {"cut inside the headers", valid.substr(0, frame + 6)},
        {"cut inside the scan", valid.substr(0, scan + (valid.size() - scan) / 2)},
        {"cut before the end marker", valid.substr(0, valid.size() - 2)},
        {"claims 65535 x 65535", patched(frame + 5, std::string(4, '\xFF'))},
        {"claims 5000 x 16", patched(frame + 5, std::string("\x00\x10\x13\x88", 4))},
        {"zero height", patched(frame + 5, std::string("\x00\x00", 2))},
        {"precision of 7 bits", patched(frame + 4, "\x07")},
        {"scan header garbled", patched(scan + 4, std::string(6, '\x55'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one file name, so each file has to be loaded before the next is
        // written.
        ExpectLoadFailsWithOneReportLine(WriteScratchFile("damaged.jpg", c.file));
    }
}
