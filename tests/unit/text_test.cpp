// Text drawing: where the cell stands, how characters advance, one-bit glyphs
// in the one colour, Shift-JIS two-byte and broken characters, clipping, the
// formatted form and its record, and a missing font.
#include "core/font_face.h"
#include "headless/headless.h"
#include "kit.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Draws text into the back buffer and judges it by the pixels read back, and in some tests by the
// recorded draw calls. Drawn repaints the buffer with Background, prints one text in Ink and
// returns a copy; Survey measures the ink still lying in the buffer, so it has to run before the
// next fill. The tests share the kit's global state: buffer, text size, font file and call record.
// The fixture starts the kit at size 16 before each test and puts size and font back afterwards.
constexpr uint32_t Background = 0x203040;
// Must differ from Background, or Survey would take drawn pixels for untouched ones. Whole 32-bit
// values are compared, so the zero top byte counts too.
constexpr int32_t Ink = 0x00FFEE11;
const int32_t GameSizes[] = {16, 30, 60};

// "ハ" and "ハイスコア更新" in Shift-JIS.
const char *const Ha = "\x83\x6E";
const char *const NewRecord = "\x83\x6E\x83\x43\x83\x58\x83\x52\x83\x41\x8D\x58\x90\x56";

using Pixels = std::vector<uint32_t>;

void FillBackground() {
    std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, Background);
}

// Returns a copy, so that a picture can still be compared after the buffer has been painted over.
Pixels Snapshot() {
    const uint32_t *pixels = kit::BackBufferPixels();
    return Pixels(pixels, pixels + ScreenWidth * ScreenHeight);
}

// The size is whatever SetTextSize last set, so callers choose it before calling.
Pixels Drawn(int32_t x, int32_t y, const std::string &text) {
    FillBackground();
    PrintText(x, y, text.c_str(), Ink, 0);
    return Snapshot();
}

// The pixels that are no longer the background.
struct InkSurvey {
    int32_t count = 0;
    int32_t notInk = 0;
    // The bounds start inside out, so the first ink pixel sets all four. With no ink they stay
    // that way, and a check such as bottom < 100 + size would pass for nothing; look at count
    // first.
    int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

InkSurvey Survey() {
    InkSurvey survey;
    const uint32_t *pixel = kit::BackBufferPixels();
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        for (int32_t x = 0; x < ScreenWidth; ++x, ++pixel) {
            if (*pixel == Background) {
                continue;
            }
            ++survey.count;
            // Adds one for a pixel that is neither background nor exact ink, such as a blended
            // edge.
            survey.notInk += *pixel != static_cast<uint32_t>(Ink);
            survey.left = std::min(survey.left, x);
            survey.top = std::min(survey.top, y);
            survey.right = std::max(survey.right, x);
            survey.bottom = std::max(survey.bottom, y);
        }
    }
    return survey;
}

// How far `first` moves the pen: the shift at which drawing `first` and then
// `second` alone gives the same pixels as drawing them as one text; -1 if none.
int32_t AdvanceOf(const std::string &first, const std::string &second) {
    const Pixels together = Drawn(100, 100, first + second);
    // Tries shifts from 1 to twice the text size, so 1 to 32 at size 16, and returns the smallest
    // that matches. `second` has to leave ink: a blank one would already match at shift 1,
    // whatever the real advance.
    for (int32_t advance = 1; advance <= 2 * kit::CurrentTextSize(); ++advance) {
        FillBackground();
        PrintText(100, 100, first.c_str(), Ink, 0);
        PrintText(100 + advance, 100, second.c_str(), Ink, 0);
        if (Snapshot() == together) {
            return advance;
        }
    }
    return -1;
}

class TextTest : public testing::Test {
  protected:
    void SetUp() override {
        // If the kit does not start, the fatal failure skips the test body, but TearDown still
        // runs.
        ASSERT_EQ(KitStart(), 0);
        SetTextSize(16);
        FillBackground();
    }
    void TearDown() override {
        // Tests end with sizes such as 60 or 5000 set, and a failed ASSERT leaves a body early, so
        // the restoring is done here.
        KitFinish();
        kit::UseFontFile(nullptr);
        SetTextSize(16);
        kit::SetDrawObserver(nullptr);
    }
};

} // namespace

TEST_F(TextTest, GlyphsFillTheCellBelowAndRightOfThePoint) {
    // The tallest and the deepest characters, then Japanese ones.
    const char *const Tall = "Hgjpqy|_[]@W";
    for (const int32_t size : GameSizes) {
        for (const char *text : {Tall, NewRecord}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", " << text);
            SetTextSize(size);
            Drawn(100, 100, text);
            const InkSurvey ink = Survey();
            ASSERT_GT(ink.count, 0);
            EXPECT_EQ(ink.notInk, 0) << "one colour, no antialiasing";
            EXPECT_GE(ink.left, 100);
            EXPECT_GE(ink.top, 100);
            EXPECT_LT(ink.bottom, 100 + size);
            // Compares pointers, not characters, which works because the list holds the pointer
            // Tall itself.
            if (text == Tall) {
                // Ascenders reach the top of the cell and descenders its
                // bottom, none cut off by it.
                EXPECT_LE(ink.top, 100 + size / 10);
                // At size 30 the cell covers rows 100 to 129; ink has to begin by row 103 and
                // reach at least row 126.
                EXPECT_GE(ink.bottom, 100 + size - 1 - size / 8);
            }
        }
    }
}

TEST_F(TextTest, EachCharacterAdvancesByItsOwnWidth) {
    for (const int32_t size : GameSizes) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        SetTextSize(size);
        const int32_t half = AdvanceOf("A", "B");
        // Also stops on the -1 of a failed search, before the later checks compare with it. At
        // size 16 the advance must be at least 6.
        ASSERT_GT(half, size / 3);
        EXPECT_EQ(AdvanceOf("i", "W"), half) << "fixed pitch";
        EXPECT_EQ(AdvanceOf("\xB1", "A"), half) << "half-width katakana";
        // The tolerance used below is 3, 4 and 8 pixels for sizes 16, 30 and 60, too tight for a
        // -1 to pass.
        const int32_t full = AdvanceOf(Ha, "A");
        // Twice as wide, give or take the extra width of the bold strokes.
        EXPECT_NEAR(full, 2 * half, size / 8 + 1);
        EXPECT_EQ(AdvanceOf("\x8D\x58", Ha), full) << "kanji";
    }
}

TEST_F(TextTest, BrokenAndUnknownCharactersDrawBlankAndKeepTheirPlace) {
    struct {
        // The split literals keep the A out of the escape: "\x40A" would be read as one long hex
        // number. In the third case the stray lead byte takes one half-width place and the space
        // after it keeps its own, so B stands third.
        const char *broken, *drawnLike;
    } const cases[] = {
        {"A\x83", "A"},    // a lead byte cut off by the end
        {"\x83", ""},      //
        {"\x81 B", "  B"}, // a lead byte before a byte that cannot follow it
        {"\x85\x40"
         "A",
         "\x81\x40"
         "A"}, // an unassigned code: as wide as an ideographic space
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.broken);
        EXPECT_EQ(Drawn(10, 10, c.broken), Drawn(10, 10, c.drawnLike));
    }
}

TEST_F(TextTest, TextIsClippedToTheBuffer) {
    const std::string text = std::string("score 1234 ") + Ha;
    SetTextSize(30);
    // The unclipped reference, drawn far enough inside the buffer for the text to fit whole.
    const Pixels whole = Drawn(200, 200, text);
    const struct { int32_t x, y; } places[] = {{-37, -11}, {600, 465}, {-10, 470}, {630, -20}};
    for (const auto &place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
        const Pixels clipped = Drawn(place.x, place.y, text);
        int32_t wrong = 0;
        for (int32_t y = 0; y < ScreenHeight; ++y) {
            for (int32_t x = 0; x < ScreenWidth; ++x) {
                // Maps a buffer pixel back to the same spot of the reference. For the place -37,
                // -11, pixel 0, 0 corresponds to 237, 211. Pixels that map outside the reference
                // must be background.
                const int32_t wholeX = x - place.x + 200, wholeY = y - place.y + 200;
                const bool inWhole =
                    wholeX >= 0 && wholeX < ScreenWidth && wholeY >= 0 && wholeY < ScreenHeight;
                const uint32_t expected =
                    inWhole ? whole[wholeY * ScreenWidth + wholeX] : Background;
                wrong += clipped[y * ScreenWidth + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TextTest, TextFarOffTheBufferDrawsNothingThere) {
    // Even at 60 pixels a character this row is 61380 pixels long, so from -100000 it ends left of
    // the buffer.
    const std::string wide(1023, 'W');
    SetTextSize(60);
    // The extreme coordinates check that adding widths to the pen does not wrap round into view.
    // At y -60 the cell ends on row -1, just above the buffer; from x -30 the row starts outside
    // but runs in.
    const struct {
        int32_t x, y;
        bool inked;
    } places[] = {
        {INT_MAX, INT_MAX, false}, {INT_MIN, 0, false}, {0, INT_MIN, false}, {INT_MAX, 0, false},
        {-100000, 100, false},     {0, 480, false},     {0, -60, false},     {-30, 100, true},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
        Drawn(place.x, place.y, wide);
        const InkSurvey ink = Survey();
        EXPECT_EQ(ink.count > 0, place.inked);
        EXPECT_EQ(ink.notInk, 0);
    }
}

TEST_F(TextTest, PrintFormattedDrawsAndRecordsTheFormattedText) {
    const Pixels expected = Drawn(10, 460, "score 1234");
    // Drawing the reference left a call of its own in the record, which would spoil the count of
    // one below.
    HeadlessClearDrawCalls();
    FillBackground();
    PrintFormatted(10, 460, Ink, "score %d", 1234);
    EXPECT_EQ(Snapshot(), expected);
    ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
    const kit::DrawCall &call = HeadlessDrawCalls()[0];
    EXPECT_EQ(call.kind, kit::DrawCall::Text);
    EXPECT_EQ(call.x, 10);
    EXPECT_EQ(call.y, 460);
    EXPECT_EQ(call.colour, Ink);
    EXPECT_EQ(call.textSize, 16);
    EXPECT_EQ(call.text, "score 1234");
}

TEST_F(TextTest, OverlongFormattedTextIsCutBetweenCharacters) {
    // The second byte of this character, 0x6E, is also a plain ASCII letter, so the last byte
    // alone does not tell whether a cut is clean.
    std::string twoByte;
    for (int i = 0; i < 1000; ++i) {
        twoByte += Ha;
    }
    const struct {
        std::string text;
        // At most 1023 bytes are kept. One A and 511 pairs fill them exactly; pairs alone stop at
        // 511 * 2 = 1022.
        size_t keptBytes;
    } cases[] = {
        {std::string(2000, 'A'), 1023},
        {"A" + twoByte, 1023},
        {twoByte, 1022}, // byte 1023 would be the lead byte of a halved character
    };
    for (const auto &c : cases) {
        HeadlessClearDrawCalls();
        PrintFormatted(0, 0, Ink, "%s", c.text.c_str());
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        EXPECT_EQ(HeadlessDrawCalls()[0].text, c.text.substr(0, c.keptBytes));
    }
}

TEST_F(TextTest, SwitchingSizesAndReleasingDrawTheSameGlyphsAgain) {
    const std::string text = std::string("score 1234 ") + NewRecord;
    const Pixels first = Drawn(5, 5, text);
    // More sizes than are kept at once.
    for (int32_t size = 17; size < 30; ++size) {
        SetTextSize(size);
        Drawn(5, 5, text);
    }
    SetTextSize(16);
    EXPECT_EQ(Drawn(5, 5, text), first);
    // No restart follows: the next draw has to build its glyphs again by itself.
    kit::ReleaseText();
    EXPECT_EQ(Drawn(5, 5, text), first);
}

TEST_F(TextTest, SizesOutOfRangeDrawNothing) {
    for (const int32_t size : {0, -5, 5000}) {
        SCOPED_TRACE(size);
        SetTextSize(size);
        HeadlessClearDrawCalls();
        Drawn(10, 10, "AB");
        EXPECT_EQ(Survey().count, 0);
        // The call is recorded although nothing is drawn, with the size as it was set, not
        // clamped.
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        EXPECT_EQ(HeadlessDrawCalls()[0].textSize, size);
    }
}

TEST_F(TextTest, MissingOrDamagedFontIsReportedOnceAndTextStaysBlank) {
    // The second path exists and can be read, but it is not a font.
    for (const char *path : {"/nonexistent/zeku-font.ttf", ZEKU_SOURCE_DIR "/CMakeLists.txt"}) {
        SCOPED_TRACE(path);
        kit::UseFontFile(path);
        kit::ReleaseText();
        HeadlessClearDrawCalls();
        // The capture spans both prints, so the single newline counted below means that the second
        // one stayed silent.
        testing::internal::CaptureStderr();
        Drawn(10, 10, "score");
        PrintFormatted(10, 40, Ink, "score %d", 5);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Survey().count, 0);
        EXPECT_EQ(HeadlessDrawCalls().size(), 2u);
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(report.rfind("zeku: ", 0), 0u) << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    }
    kit::UseFontFile(nullptr);
    kit::ReleaseText();
    Drawn(10, 10, "score");
    // Shows that a failed font is not remembered for good: after the reset, text has ink again.
    EXPECT_GT(Survey().count, 0);
}
