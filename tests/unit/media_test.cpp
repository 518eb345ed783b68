// The twelve pictures of media/ as the game loads them: each opens through the
// kit at the size the game assumes, is stored in the format the loader is meant
// to meet there, and keeps its transparent black outside the sprite only.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the decoded pictures and the raw files against one table of expectations. Three of the
// tests load a row's picture through LoadImage and FindPicture and judge its pixels, while the
// format test reads the file's bytes itself, so a loader that copes with a wrong format cannot
// hide it. A flood fill from the border finds holes in a sprite, and a search round faint pixels
// finds smudges. An ASSERT that fails in one of the row loops ends that test, leaving the later
// rows unchecked.
enum class Stored { Jpeg, Bmp };

struct MediaExpectation {
    const char *name;
    int32_t width, height;
    bool atMost; // the size is an upper bound, not exact
    Stored stored;
    int32_t bmpBits, bmpCompression; // BI_RGB 0, BI_RLE8 1, BI_RLE4 2
};

// JPEG rows carry 0, 0 in the two BMP columns, which are read for Stored::Bmp rows alone.
const MediaExpectation Media[] = {
    {"title.jpg", 600, 250, true, Stored::Jpeg, 0, 0},
    {"nalto03.jpg", 200, 200, true, Stored::Jpeg, 0, 0},
    {"varnoki04.jpg", 200, 200, true, Stored::Jpeg, 0, 0},
    {"varnoki00.bmp", 40, 45, false, Stored::Bmp, 24, 0},
    {"varnoki01.bmp", 40, 45, false, Stored::Bmp, 32, 0},
    {"varnoki02.bmp", 40, 45, false, Stored::Bmp, 8, 1},
    {"varnoki03.bmp", 16, 30, false, Stored::Bmp, 8, 0},
    {"nalto02.bmp", 16, 13, false, Stored::Bmp, 4, 2},
    {"nalto00.bmp", 40, 35, false, Stored::Bmp, 4, 2},
    {"nalto01.bmp", 40, 34, false, Stored::Bmp, 8, 1},
    {"nalto04.jpg", 200, 200, false, Stored::Jpeg, 0, 0},
    {"nalto04_break.jpg", 200, 200, false, Stored::Jpeg, 0, 0},
};

std::string MediaPath(const char *name) {
    return std::string(ZEKU_SOURCE_DIR) + "/media/" + name;
}

// A file that cannot be opened gives an empty vector, not an error; callers have to check the size
// before indexing.
std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Puts the lowest byte first, as BMP headers do: 18 00 gives 24. The size may be at most 4, since
// a larger one would shift past the 32 bits of the value. A read beyond the end throws from at().
uint32_t Little(const std::vector<uint8_t> &bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= uint32_t(bytes.at(at + i)) << (8 * i);
    }
    return value;
}

// The frame markers of a JPEG, up to the first scan.
std::vector<uint8_t> JpegMarkers(const std::vector<uint8_t> &bytes) {
    std::vector<uint8_t> markers;
    // The walk starts behind the two bytes FF D8 that open a JPEG, which have no length field.
    size_t at = 2;
    // Four bytes must remain: the marker's two and the two of its length.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        markers.push_back(marker);
        // Compressed data without a length of its own follows the scan header, so the walk cannot
        // step any further.
        if (marker == 0xDA) {
            break;
        }
        // The length is stored high byte first and counts its own two bytes but not the marker's,
        // hence the extra 2. A first segment of length 00 10 moves the walk from 2 to 2 + 2 + 16 =
        // 20.
        at += 2 + (size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    return markers;
}

// Takes the strongest channel rather than an average, so a pure blue smudge counts as much as a
// white one: 0x102030 gives 48.
int32_t Brightest(uint32_t pixel) {
    return int32_t(std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}));
}

// Transparent pixels that the background cannot reach without crossing the
// sprite: holes punched into it.
int32_t EnclosedTransparentPixels(const kit::Picture &picture) {
    const int32_t width = picture.width, height = picture.height;
    std::vector<bool> outside(picture.pixels.size(), false);
    std::vector<int32_t> pending;
    auto reach = [&](int32_t x, int32_t y) {
        const size_t at = size_t(y * width + x);
        // A pixel is marked as it is queued, so it enters the list at most once and the fill ends.
        // The corners, offered by both border loops, are also queued just once.
        if (!outside[at] && kit::IsKeyColour(picture.pixels[at])) {
            outside[at] = true;
            pending.push_back(int32_t(at));
        }
    };
    for (int32_t x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int32_t y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!pending.empty()) {
        // Undoes y * width + x: in a picture 40 wide, 85 is x 5, y 2.
        const int32_t x = pending.back() % width, y = pending.back() / width;
        pending.pop_back();
        // Without the edge checks, a step left from x 0 would land on the end of the row above.
        // Steps go in four directions, so background joined to the outside only across a diagonal
        // counts as enclosed.
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < width)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < height)
            reach(x, y + 1);
    }
    int32_t enclosed = 0;
    for (size_t at = 0; at < picture.pixels.size(); ++at) {
        enclosed += kit::IsKeyColour(picture.pixels[at]) && !outside[at];
    }
    return enclosed;
}

// Pixels bright enough to notice with nothing of the sprite within three
// pixels of them: smudges in what should be empty background. (The faint
// ringing that JPEG leaves beside an edge stays far below this.)
int32_t SmudgedBackgroundPixels(const kit::Picture &picture) {
    const int32_t width = picture.width, height = picture.height;
    int32_t stray = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Values below 16 pass as background, and 40 or more counts as sprite. A pixel of 40
            // or more finds itself in its own window, so the strays are those from 16 to 39 with
            // no sprite near.
            if (Brightest(picture.pixels[size_t(y * width + x)]) < 16) {
                continue;
            }
            bool nearSprite = false;
            // The window is 7 by 7 pixels, cut off at the picture's edges.
            for (int32_t ny = std::max(0, y - 3); ny <= std::min(height - 1, y + 3); ++ny) {
                for (int32_t nx = std::max(0, x - 3); nx <= std::min(width - 1, x + 3); ++nx) {
                    nearSprite |= Brightest(picture.pixels[size_t(ny * width + nx)]) >= 40;
                }
            }
            stray += !nearSprite;
        }
    }
    return stray;
}

// Images are released on both sides of a test, so that none depends on what another has loaded.
class MediaTest : public testing::Test {
  protected:
    void SetUp() override { kit::ReleaseImages(); }
    void TearDown() override { kit::ReleaseImages(); }
};

} // namespace

TEST_F(MediaTest, EveryPictureLoadsAtTheSizeTheGameAssumes) {
    for (const MediaExpectation &media : Media) {
        SCOPED_TRACE(media.name);
        const kit::Picture *picture = kit::FindPicture(LoadImage(MediaPath(media.name).c_str()));
        ASSERT_NE(picture, nullptr);
        if (media.atMost) {
            EXPECT_LE(picture->width, media.width);
            EXPECT_LE(picture->height, media.height);
        } else {
            EXPECT_EQ(picture->width, media.width);
            EXPECT_EQ(picture->height, media.height);
        }
        // More than a tenth of the pixels must be opaque: for a picture of 40 x 45, at least 181
        // of its 1800.
        const auto opaque = std::count_if(picture->pixels.begin(), picture->pixels.end(),
                                          [](uint32_t pixel) { return !kit::IsKeyColour(pixel); });
        EXPECT_GT(opaque, int64_t(picture->pixels.size()) / 10) << "hardly anything to see";
    }
}

TEST_F(MediaTest, EachFileIsStoredInItsPromisedFormat) {
    for (const MediaExpectation &media : Media) {
        SCOPED_TRACE(media.name);
        const std::vector<uint8_t> bytes = ReadBytes(MediaPath(media.name));
        // A BMP's file header of 14 bytes and info header of 40 make 54, so the fixed offsets read
        // below all lie inside the file.
        ASSERT_GT(bytes.size(), 54u);
        if (media.stored == Stored::Jpeg) {
            ASSERT_EQ(bytes[0], 0xFF);
            ASSERT_EQ(bytes[1], 0xD8);
            // The tag follows FF D8, a marker and its length, two bytes each. The explicit 5 keeps
            // the closing zero byte in the comparison.
            EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
            const std::vector<uint8_t> markers = JpegMarkers(bytes);
            // 0xC0 starts a baseline frame; a progressive file has 0xC2 in its place.
            EXPECT_NE(std::find(markers.begin(), markers.end(), 0xC0), markers.end())
                << "not baseline";
            // Ending on the scan header shows that the walk got through the segments and did not
            // stop early.
            EXPECT_EQ(markers.back(), 0xDA);
            continue;
        }
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Little(bytes, 2, 4), bytes.size());
        EXPECT_EQ(Little(bytes, 14, 4), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(Little(bytes, 28, 2), uint32_t(media.bmpBits));
        EXPECT_EQ(Little(bytes, 30, 4), uint32_t(media.bmpCompression));
        // The field at 46 counts the palette colours in use; 0, which stands for the full 16,
        // passes too.
        if (media.bmpBits == 4) {
            EXPECT_LE(Little(bytes, 46, 4), 16u) << "palette";
        }
    }
}

TEST_F(MediaTest, SpritePixelsAreBackgroundBlackOrClearlyVisible) {
    for (const MediaExpectation &media : Media) {
        // JPEG is lossy and does not keep exact values, so a rule about exact black suits the BMPs
        // alone.
        if (media.stored != Stored::Bmp) {
            continue;
        }
        SCOPED_TRACE(media.name);
        const kit::Picture *picture = kit::FindPicture(LoadImage(MediaPath(media.name).c_str()));
        ASSERT_NE(picture, nullptr);
        for (uint32_t pixel : picture->pixels) {
            ASSERT_TRUE(pixel == 0 || !kit::IsKeyColour(pixel))
                << std::hex << pixel << " would vanish as transparent";
        }
    }
}

TEST_F(MediaTest, JpegPicturesHaveNoHolesAndNoSmudgesAroundThem) {
    for (const MediaExpectation &media : Media) {
        if (media.stored != Stored::Jpeg) {
            continue;
        }
        SCOPED_TRACE(media.name);
        const kit::Picture *picture = kit::FindPicture(LoadImage(MediaPath(media.name).c_str()));
        ASSERT_NE(picture, nullptr);
        // The opaque count sets the scale for holes: with 20000 opaque pixels, up to 20 enclosed
        // ones are let through.
        const auto opaque = std::count_if(picture->pixels.begin(), picture->pixels.end(),
                                          [](uint32_t pixel) { return !kit::IsKeyColour(pixel); });
        // A stray dark pixel in a tight corner is lost in the picture; a hole is not.
        EXPECT_LE(EnclosedTransparentPixels(*picture) * 1000, opaque);
        EXPECT_EQ(SmudgedBackgroundPixels(*picture), 0);
    }
}
