// Rectangles: exact pixels of filled and outlined areas, clipping, degenerate
// corners, and the colour values they take.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t Background = 0x203040;
constexpr int32_t Paint = 0x00FF8000;

void FillBackground() {
    std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, Background);
}

struct RectCase {
    const char *name;
    int32_t x1, y1, x2, y2, fill;
    int32_t paintedPixels;
};

// Whether (x, y) belongs to the rectangle: every pixel of the half-open area
// when filled, its rows y1 and y2 - 1 and columns x1 and x2 - 1 when not.
bool Covers(const RectCase &c, int64_t x, int64_t y) {
    if (x < c.x1 || x >= c.x2 || y < c.y1 || y >= c.y2) {
        return false;
    }
    return c.fill != 0 || x == c.x1 || x == int64_t{c.x2} - 1 || y == c.y1 ||
           y == int64_t{c.y2} - 1;
}

const RectCase rectCases[] = {
    {"filled", 10, 20, 13, 22, 1, 6},
    {"outline", 10, 20, 15, 24, 0, 14},
    {"outline one column wide", 7, 3, 8, 9, 0, 6},
    {"outline one row high", 7, 3, 12, 4, 0, 5},
    {"outline two by two", 7, 3, 9, 5, 0, 4},
    {"filled past the top-left corner", -5, -5, 3, 2, 1, 6},
    {"outline past the top-left corner", -5, -5, 3, 3, 0, 5},
    {"filled past the bottom-right corner", 637, 478, 700, 900, 1, 6},
    {"outline past the bottom-right corner", 636, 477, 700, 900, 0, 6},
    {"filled over the whole range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 640 * 480},
    {"outline around the whole buffer", -1, -1, 641, 481, 0, 0},
    {"outline of the whole range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
    {"outline exactly the buffer", 0, 0, 640, 480, 0, 2 * 640 + 2 * 478},
    {"empty width", 10, 10, 10, 20, 1, 0},
    {"empty height outline", 10, 10, 20, 10, 0, 0},
    {"inverted", 20, 20, 10, 10, 1, 0},
    {"inverted outline at the extremes", INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0},
    {"wholly off-screen", 700, 10, 800, 20, 1, 0},
};

} // namespace

TEST(DrawRect, PaintsExactlyTheAreaOrItsBorder) {
    for (const RectCase &c : rectCases) {
        SCOPED_TRACE(c.name);
        FillBackground();
        DrawRect(c.x1, c.y1, c.x2, c.y2, Paint, c.fill);
        int32_t painted = 0;
        int32_t wrong = 0;
        const uint32_t *pixel = kit::BackBufferPixels();
        for (int32_t y = 0; y < ScreenHeight; ++y) {
            for (int32_t x = 0; x < ScreenWidth; ++x, ++pixel) {
                painted += *pixel == static_cast<uint32_t>(Paint);
                wrong += *pixel != (Covers(c, x, y) ? static_cast<uint32_t>(Paint) : Background);
            }
        }
        EXPECT_EQ(painted, c.paintedPixels);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(DrawRect, DrawsTheColourMakeColorMade) {
    FillBackground();
    DrawRect(0, 0, 1, 1, MakeColor(0, 100, 0), 1);
    EXPECT_EQ(kit::BackBufferPixels()[0], 0x006400u);
    // The buffer holds no alpha, whatever the top byte of the value.
    DrawRect(1, 0, 2, 1, static_cast<int32_t>(0xFF123456u), 1);
    EXPECT_EQ(kit::BackBufferPixels()[1], 0x123456u);
}

TEST(MakeColor, PacksAndClampsComponents) {
    EXPECT_EQ(MakeColor(255, 0, 0), 0xFF0000);
    EXPECT_EQ(MakeColor(0, 255, 0), 0x00FF00);
    EXPECT_EQ(MakeColor(0, 0, 0), 0);
    EXPECT_EQ(MakeColor(255, 255, 255), 0xFFFFFF);
    EXPECT_EQ(MakeColor(300, -5, INT_MIN), 0xFF0000);
    EXPECT_EQ(MakeColor(INT_MAX, 1, 2), 0xFF0102);
}

TEST(ClearScreen, FillsTheBufferWithBlack) {
    FillBackground();
    ClearScreen();
    const uint32_t *pixels = kit::BackBufferPixels();
    EXPECT_TRUE(std::all_of(pixels, pixels + ScreenWidth * ScreenHeight,
                            [](uint32_t pixel) { return pixel == 0; }));
}

namespace {

// The left-hand side panel's area, covered in black over a cleared screen.
constexpr int32_t PanelRight = 100;

int32_t StoreOpaqueSquare() {
    kit::Picture picture;
    picture.width = 20;
    picture.height = 20;
    picture.pixels.assign(20 * 20, 0xC0C0C0);
    return kit::StorePicture(std::move(picture));
}

struct DrawnBeforeCover {
    const char *name;
    std::function<void()> draw;
};

} // namespace

// Black over a cleared screen, and the next clear, may skip what is black
// already, and must still cover whatever was drawn since the clear before,
// however it got there.
TEST(DrawRect, BlackCoversWhatWasDrawnSinceTheClear) {
    ASSERT_EQ(KitStart(), 0);
    const int32_t square = StoreOpaqueSquare();
    const DrawnBeforeCover cases[] = {
        {"nothing", [] {}},
        {"a picture across the edge", [&] { DrawImage(90, 40, square, 1); }},
        {"a picture past the left", [&] { DrawImage(-10, 300, square, 0); }},
        {"text across the edge", [] { PrintText(80, 200, "WWWW", 0xFFFFFF, 0); }},
        {"a filled rectangle", [] { DrawRect(50, 100, 150, 110, Paint, 1); }},
        {"an outline", [] { DrawRect(99, 0, 200, 480, Paint, 0); }},
        {"black over part of a picture",
         [&] {
             DrawImage(300, 300, square, 0);
             DrawRect(305, 300, 333, 320, 0, 1);
         }},
        {"pixels written straight into the buffer",
         [] { kit::BackBufferPixels()[479 * ScreenWidth + 5] = Background; }},
        {"the buffer lent out and taken back",
         [] {
             static uint32_t lent[ScreenWidth * ScreenHeight];
             std::fill_n(lent, ScreenWidth * ScreenHeight, Background);
             kit::LendBackBuffer(lent);
             kit::TakeBackBufferBack();
         }},
    };
    // Looked at without counting as drawn on, which would hide a fault.
    const uint32_t *pixels = kit::FramePixels();
    const auto countNotBlack = [&](int32_t right) {
        int32_t notBlack = 0;
        for (int32_t y = 0; y < ScreenHeight; ++y) {
            notBlack += static_cast<int32_t>(
                std::count_if(pixels + y * ScreenWidth, pixels + y * ScreenWidth + right,
                              [](uint32_t pixel) { return pixel != 0; }));
        }
        return notBlack;
    };
    for (const DrawnBeforeCover &c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        c.draw();
        const std::vector<uint32_t> before(pixels, pixels + ScreenWidth * ScreenHeight);
        DrawRect(0, 0, PanelRight, ScreenHeight, 0, 1);
        EXPECT_EQ(countNotBlack(PanelRight), 0);
        int32_t changedBeside = 0;
        for (int32_t y = 0; y < ScreenHeight; ++y) {
            for (int32_t x = PanelRight; x < ScreenWidth; ++x) {
                changedBeside += pixels[y * ScreenWidth + x] != before[y * ScreenWidth + x];
            }
        }
        EXPECT_EQ(changedBeside, 0);
        ClearScreen();
        EXPECT_EQ(countNotBlack(ScreenWidth), 0);
    }
    KitFinish();
}

// A presenter that keeps the last frame copies only the pieces the kit says
// changed: every pixel that differs from that frame must lie in one of them.
TEST(DrawRect, EveryPixelWrittenSinceTheFrameWasTakenIsInAChangedPiece) {
    ASSERT_EQ(KitStart(), 0);
    const int32_t square = StoreOpaqueSquare();
    const uint32_t *pixels = kit::FramePixels();
    std::vector<uint32_t> taken;
    const auto take = [&] {
        taken.assign(pixels, pixels + ScreenWidth * ScreenHeight);
        kit::ForgetChanges();
    };
    const std::function<void()> frames[] = {
        [&] { DrawImage(90, 40, square, 1); },
        [&] { DrawImage(95, 42, square, 1); },
        [] { PrintText(300, 200, "SCORE", 0xFFFFFF, 0); },
        [] { DrawRect(30, 30, 33, 400, Paint, 1); },
        [] {},
        [] { kit::BackBufferPixels()[100 * ScreenWidth + 200] = Background; },
        [] {},
        // Taken in the middle of a frame: the panels then cover what was drawn.
        [&] {
            DrawImage(85, 300, square, 0);
            take();
        },
    };
    take();
    int32_t frame = 0;
    for (const auto &draw : frames) {
        SCOPED_TRACE(frame++);
        ClearScreen();
        draw();
        DrawRect(0, 0, PanelRight, ScreenHeight, 0, 1);
        DrawRect(0, 0, PanelRight, ScreenHeight, Paint, 0);
        const uint64_t *changed = kit::ChangedPieces();
        int32_t missed = 0;
        for (int32_t y = 0; y < ScreenHeight; ++y) {
            for (int32_t x = 0; x < ScreenWidth; ++x) {
                const size_t at = static_cast<size_t>(y * ScreenWidth + x);
                const bool inChanged = (changed[y] >> (x / kit::PieceWidth) & 1) != 0;
                missed += pixels[at] != taken[at] && !inChanged;
            }
        }
        EXPECT_EQ(missed, 0);
        take();
    }
    KitFinish();
}
