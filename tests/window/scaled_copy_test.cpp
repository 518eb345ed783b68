// The back buffer scaled by a whole factor: every target pixel, checked
// against the source pixel it must show, or left alone outside the picture.
#include "core/kit_core.h"
#include "kit.h"
#include "sdl/scaled_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scale is the smaller of the two whole quotients, but at least 1, and the offsets halve what
// is left over. For 1920x1080 the quotients are 3 and 2, so the scale is 2, x is (1920 - 1280) / 2
// = 320 and y is (1080 - 960) / 2 = 60. A 600x400 target is too small, which makes the offsets
// negative, -20 and -40, and cuts the picture evenly on both sides.
TEST(ScaledCopyTest, ThePictureTakesTheLargestWholeFactorThatFitsCentred) {
    const struct {
        int32_t width, height;
        sdlkit::Placement expected;
    } cases[] = {
        {640, 480, {1, 0, 0}},      {1280, 960, {2, 0, 0}},      {1920, 1080, {2, 320, 60}},
        {1024, 768, {1, 192, 144}}, {3840, 2160, {4, 640, 120}}, {2560, 1440, {3, 320, 0}},
        {600, 400, {1, -20, -40}},  {1279, 2000, {1, 319, 760}},
    };
    for (const auto &c : cases) {
        const sdlkit::Placement placed = sdlkit::PlacePicture(c.width, c.height);
        EXPECT_EQ(placed.scale, c.expected.scale) << c.width << "x" << c.height;
        EXPECT_EQ(placed.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(placed.y, c.expected.y) << c.width << "x" << c.height;
    }
}

TEST(ScaledCopyTest, EveryPixelBecomesASharpSquareAndNothingElseIsTouched) {
    std::vector<uint32_t> source(ScreenWidth * ScreenHeight);
    // The multiplier is odd, so the low 24 bits differ for every index in the picture, and a pixel
    // taken from the wrong place cannot match by chance.
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    // Its top byte is not zero, while every source pixel has a zero there, so it can never be
    // mistaken for a copied pixel.
    constexpr uint32_t Untouched = 0xDEADBEEF;
    // Some placements are ones the centring would not choose. Odd negative offsets start inside a
    // scaled pixel: at scale 2 and x -141, target column 0 is the second half of source column 70.
    const struct {
        int32_t width, height, pitchPixels;
        sdlkit::Placement placement;
    } cases[] = {
        {640, 480, 640, {1, 0, 0}},         {1280, 960, 1300, {2, 0, 0}},
        {1920, 1080, 1920, {2, 320, 60}},   {1000, 800, 1000, {1, 180, 160}},
        {1950, 1450, 1950, {3, 5, 3}},      {600, 400, 600, {1, -20, -40}},
        {1000, 700, 1000, {2, -140, -130}}, {1001, 701, 1003, {2, -141, -131}},
        {1900, 1400, 1900, {3, -7, -4}},    {1918, 1439, 1918, {3, -1, -2}},
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> target(static_cast<size_t>(c.pitchPixels) * c.height, Untouched);
        sdlkit::CopyScaled(source.data(), target.data(), c.pitchPixels * 4, c.width, c.height,
                           c.placement);
        int32_t wrong = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            // The walk covers the whole pitch, not just the width, so that writes into the padding
            // at the end of a row are caught too.
            for (int32_t x = 0; x < c.pitchPixels; ++x) {
                const int32_t sx = x - c.placement.x;
                const int32_t sy = y - c.placement.y;
                // The width test matters where a cut picture would reach into the padding: with
                // width 1001 and pitch 1003, column 1001 lies within the scaled picture but must
                // stay untouched.
                const bool inside = x < c.width && sx >= 0 && sy >= 0 &&
                                    sx < ScreenWidth * c.placement.scale &&
                                    sy < ScreenHeight * c.placement.scale;
                const uint32_t expected =
                    inside ? source[(sy / c.placement.scale) * ScreenWidth + sx / c.placement.scale]
                           : Untouched;
                // Wrong pixels are counted, so a bad copy fails once for each case instead of once
                // for each pixel.
                wrong += target[static_cast<size_t>(y) * c.pitchPixels + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.width << "x" << c.height << " at scale " << c.placement.scale
                            << ", (" << c.placement.x << ", " << c.placement.y << ")";
    }
}

// A frame, and the next one with a few pixels changed and their pieces marked.
struct FrameChange {
    std::vector<uint32_t> last, next;
    // One word for each row of the screen; bit n stands for the n-th piece from the left,
    // PieceWidth pixels wide.
    uint64_t changed[ScreenHeight] = {};
};

FrameChange ChangeAFewPixels() {
    FrameChange change;
    change.last.resize(ScreenWidth * ScreenHeight);
    for (size_t i = 0; i < change.last.size(); ++i) {
        change.last[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    change.next = change.last;
    const struct {
        int32_t x, y;
    } writes[] = {{0, 0}, {15, 0}, {16, 0}, {639, 10}, {320, 240}, {333, 479}, {624, 479}};
    for (const auto &w : writes) {
        // Flipping all 24 colour bits guarantees that the pixel differs from the last frame. The
        // marks are joined with OR because a row can have several writes, as row 0 has three.
        change.next[static_cast<size_t>(w.y) * ScreenWidth + w.x] ^= 0xFFFFFF;
        change.changed[w.y] |= uint64_t{1} << (w.x / kit::PieceWidth);
    }
    return change;
}

// Over a target that holds the last frame, copying only the changed pieces
// gives what copying the whole new frame gives.
TEST(ScaledCopyTest, CopyingTheChangedPiecesOverTheLastFrameGivesTheNewFrame) {
    const FrameChange change = ChangeAFewPixels();
    const struct {
        int32_t width, height, pitchPixels;
    } targets[] = {{1280, 960, 1280}, {1920, 1080, 1920}, {1280, 960, 1300}, {640, 480, 640}};
    for (const auto &t : targets) {
        const sdlkit::Placement place = sdlkit::PlacePicture(t.width, t.height);
        // Both targets start out equal, so the borders that no copy writes stay equal and the
        // buffers can be compared whole.
        std::vector<uint32_t> kept(static_cast<size_t>(t.pitchPixels) * t.height, 0);
        std::vector<uint32_t> whole = kept;
        sdlkit::CopyScaled(change.last.data(), kept.data(), t.pitchPixels * 4, t.width, t.height,
                           place);
        // The order matters: this copy relies on the full copy of the last frame already being
        // there, since it brings only the marked pieces. A piece marked but not copied would keep
        // its old pixels and show up in the comparison.
        sdlkit::CopyScaled(change.next.data(), kept.data(), t.pitchPixels * 4, t.width, t.height,
                           place, change.changed);
        sdlkit::CopyScaled(change.next.data(), whole.data(), t.pitchPixels * 4, t.width, t.height,
                           place);
        EXPECT_TRUE(kept == whole) << t.width << "x" << t.height;
    }
}

// The canvas's order: red, green, blue, then an opaque alpha, in memory; the
// bytes past a row's 640 pixels are left alone, and the changed pieces over
// the last frame give the new frame there too.
TEST(ScaledCopyTest, TheSwappedCopyIsTheCanvasBytesAndCopiesOnlyWhatChanged) {
    constexpr int32_t PitchPixels = 650;
    constexpr uint32_t Untouched = 0xDEADBEEF;
    const FrameChange change = ChangeAFewPixels();
    std::vector<uint32_t> kept(static_cast<size_t>(PitchPixels) * ScreenHeight, Untouched);
    std::vector<uint32_t> whole = kept;
    sdlkit::CopySwapped(change.last.data(), kept.data(), PitchPixels * 4);
    sdlkit::CopySwapped(change.next.data(), kept.data(), PitchPixels * 4, change.changed);
    sdlkit::CopySwapped(change.next.data(), whole.data(), PitchPixels * 4);
    EXPECT_TRUE(kept == whole);
    int32_t wrong = 0;
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        for (int32_t x = 0; x < PitchPixels; ++x) {
            const uint32_t pixel = whole[static_cast<size_t>(y) * PitchPixels + x];
            // Looking at the bytes through a pointer tests their order in memory, whatever the
            // byte order of the machine. A source pixel 0x112233 must be stored as 11 22 33 FF.
            const auto *bytes = reinterpret_cast<const uint8_t *>(&pixel);
            if (x >= ScreenWidth) {
                wrong += pixel != Untouched;
                continue;
            }
            const uint32_t rgb = change.next[static_cast<size_t>(y) * ScreenWidth + x];
            wrong += bytes[0] != (rgb >> 16 & 0xFF) || bytes[1] != (rgb >> 8 & 0xFF) ||
                     bytes[2] != (rgb & 0xFF) || bytes[3] != 0xFF;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
