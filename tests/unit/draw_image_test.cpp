// Pictures onto the back buffer: the colour key, opaque copies, clipping on
// every side, and handles that name no picture.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Draws one small sprite onto the back buffer and compares the whole screen with a second, simpler
// calculation of what it should show. The fixture stores the sprite and fills the buffer with this
// colour, DrawImage() draws, and CountWrongPixels() asks Expected() about each screen position.
// The colour occurs nowhere in the sprite and is too bright for the colour key, so an untouched
// pixel cannot be mistaken for a drawn one.
constexpr uint32_t Background = 0x405060;

// 5 x 3 with a transparent column at the left, near-black that is still
// transparent, and the darkest colours that are drawn.
const uint32_t spritePixels[] = {
    0x000000, 0xFF0000, 0x070707, 0x080000, 0x000000, //
    0x000000, 0x000008, 0x00FF00, 0x000800, 0xFFFFFF, //
    0x000000, 0x0000FF, 0x000000, 0x123456, 0x070000, //
};
constexpr int32_t SpriteWidth = 5, SpriteHeight = 3;

int32_t StoreSprite() {
    kit::Picture picture;
    picture.width = SpriteWidth;
    picture.height = SpriteHeight;
    picture.pixels.assign(std::begin(spritePixels), std::end(spritePixels));
    return kit::StorePicture(std::move(picture));
}

void FillBackground() {
    std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, Background);
}

// What the buffer must hold after drawing the sprite at (x, y).
uint32_t Expected(int64_t x, int64_t y, int64_t screenX, int64_t screenY, bool transparent) {
    // 64 bits are needed for the extreme positions: 639 - INT_MIN is 2147484287, more than an
    // int32_t holds.
    const int64_t column = screenX - x, row = screenY - y;
    if (column < 0 || column >= SpriteWidth || row < 0 || row >= SpriteHeight) {
        return Background;
    }
    const uint32_t pixel = spritePixels[row * SpriteWidth + column];
    // A pixel is transparent when all three channels are below 8: 0x070707 is, 0x080000 is not
    // because its red is 8.
    const bool key = (pixel >> 16 & 0xFF) < 8 && (pixel >> 8 & 0xFF) < 8 && (pixel & 0xFF) < 8;
    return transparent && key ? Background : pixel;
}

// Goes over the whole screen and not just the sprite's rectangle, so a pixel written outside it is
// counted as well.
int32_t CountWrongPixels(int32_t x, int32_t y, bool transparent) {
    int32_t wrong = 0;
    const uint32_t *pixel = kit::BackBufferPixels();
    for (int32_t screenY = 0; screenY < ScreenHeight; ++screenY) {
        for (int32_t screenX = 0; screenX < ScreenWidth; ++screenX, ++pixel) {
            wrong += *pixel != Expected(x, y, screenX, screenY, transparent);
        }
    }
    return wrong;
}

class DrawImageTest : public testing::Test {
  protected:
    void SetUp() override {
        // Drops pictures left by earlier tests, so that the sprite is the only one stored.
        kit::ReleaseImages();
        sprite = StoreSprite();
        FillBackground();
    }
    void TearDown() override { kit::ReleaseImages(); }
    int32_t sprite = -1;
};

} // namespace

TEST_F(DrawImageTest, ColourKeyLeavesNearBlackPixelsUnchanged) {
    DrawImage(100, 50, sprite, 1);
    const uint32_t *buffer = kit::BackBufferPixels();
    // Coordinates are relative to the sprite's top left corner at (100, 50).
    auto at = [&](int32_t x, int32_t y) { return buffer[(50 + y) * ScreenWidth + 100 + x]; };
    EXPECT_EQ(at(0, 0), Background); // exact black
    EXPECT_EQ(at(2, 0), Background); // 7, 7, 7
    EXPECT_EQ(at(4, 2), Background); // 7, 0, 0
    EXPECT_EQ(at(3, 0), 0x080000u);  // 8, 0, 0 is drawn
    EXPECT_EQ(at(1, 1), 0x000008u);  // and so is 0, 0, 8
    EXPECT_EQ(at(1, 0), 0xFF0000u);
    EXPECT_EQ(CountWrongPixels(100, 50, true), 0);
}

TEST_F(DrawImageTest, OpaqueDrawCopiesEveryPixel) {
    DrawImage(100, 50, sprite, 0);
    // The corner is black, which the colour key would have skipped; without the key it must
    // replace the background.
    EXPECT_EQ(kit::BackBufferPixels()[50 * ScreenWidth + 100], 0u);
    EXPECT_EQ(CountWrongPixels(100, 50, false), 0);
}

// The sprite is 5 by 3, so x = -4 leaves its last column visible and x = -5 nothing; likewise y =
// -2 leaves one row and y = -3 none. The INT_MIN and INT_MAX positions catch overflow when the far
// edge is computed.
TEST_F(DrawImageTest, ClipsOnEverySideAndOffScreen) {
    const struct {
        int32_t x, y;
    } positions[] = {
        {-2, 100},    {-4, 100},    {638, 100},         {636, 100},         {200, -1},
        {200, -2},    {200, 478},   {200, 477},         {-3, -2},           {637, 478},
        {-5, 100},    {640, 100},   {200, -3},          {200, 480},         {-1000, -1000},
        {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {0, 0},
    };
    for (bool transparent : {true, false}) {
        for (const auto &p : positions) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << " key " << transparent);
            // Without a refill, pixels of the previous position would be counted as wrong.
            FillBackground();
            DrawImage(p.x, p.y, sprite, transparent ? 1 : 0);
            EXPECT_EQ(CountWrongPixels(p.x, p.y, transparent), 0);
        }
    }
}

TEST_F(DrawImageTest, HandlesThatNameNoPictureDrawNothing) {
    // sprite + 1 is the nearest handle that names nothing, as only one picture is stored.
    for (int32_t handle : {-1, sprite + 1, 1000000, INT_MIN, INT_MAX}) {
        DrawImage(0, 0, handle, 1);
        DrawImage(0, 0, handle, 0);
    }
    kit::ReleaseImages();
    // The handle was valid until the release and must now draw nothing.
    DrawImage(0, 0, sprite, 0);
    // The position given here is off the screen, so plain background is expected everywhere. The
    // buffer was not refilled between the draws, so this one count covers them all.
    EXPECT_EQ(CountWrongPixels(-100, -100, false), 0);
}
