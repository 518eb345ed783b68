// The headless backend: scripted input, the record of draw calls, presents
// and waits counted instead of waited for.
#include "core/picture.h"
#include "headless/headless.h"
#include "kit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Runs the kit without a window and checks what the backend recorded: draw calls, presents, waited
// time and window settings. The fixture starts the kit before each test and finishes it
// afterwards. Pad, Escape, hook and observer belong to the process and not to the fixture object,
// so they are reset on both sides or in the teardown. A test sets the input, makes kit calls and
// then reads the record.
class HeadlessTest : public testing::Test {
  protected:
    void SetUp() override {
        // The seed has to be set before KitStart, which is where the generator takes it up.
        HeadlessConfigure(1);
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        HeadlessSetAfterPresentHook(nullptr);
        ASSERT_EQ(KitStart(), 0);
    }
    void TearDown() override {
        KitFinish();
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        HeadlessSetAfterPresentHook(nullptr);
        kit::SetDrawObserver(nullptr);
    }
};

} // namespace

TEST_F(HeadlessTest, StartClearsTheBufferAndTheRecordAndSeedsTheGenerator) {
    // Leaves white pixels and a recorded call behind, so the second start has something to clear.
    DrawRect(0, 0, 640, 480, 0xFFFFFF, 1);
    HeadlessConfigure(42);
    ASSERT_EQ(KitStart(), 0);
    EXPECT_TRUE(HeadlessDrawCalls().empty());
    // Index 76800 is column 0 of row 120 in a buffer 640 wide, well inside the white rectangle.
    EXPECT_EQ(kit::BackBufferPixels()[320 * 240], 0u);
    std::mt19937 reference(42);
    for (int i = 0; i < 10; ++i) {
        // Scales one 32-bit draw to 0..99 by keeping the high half of the product: a draw of
        // 2147483648 gives 50. The 64-bit type keeps the product from wrapping.
        EXPECT_EQ(RandomUpTo(99), static_cast<int32_t>(uint64_t{reference()} * 100 >> 32));
    }
}

TEST_F(HeadlessTest, RecordsEveryDrawingCallAsGiven) {
    ClearScreen();
    DrawRect(1, 2, 3, 4, 0x00FF00, 0);
    // The call is recorded even though -1 is the handle of a failed load.
    DrawImage(-5, 6, -1, 1);
    SetTextSize(30);
    PrintFormatted(7, 8, 0xFFFFFF, "score %d", 120);
    const auto &calls = HeadlessDrawCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, kit::DrawCall::Clear);
    EXPECT_EQ(calls[1].kind, kit::DrawCall::Rect);
    EXPECT_EQ(calls[1].x, 1);
    EXPECT_EQ(calls[1].y, 2);
    EXPECT_EQ(calls[1].x2, 3);
    EXPECT_EQ(calls[1].y2, 4);
    EXPECT_EQ(calls[1].colour, 0x00FF00);
    EXPECT_EQ(calls[1].fill, 0);
    EXPECT_EQ(calls[2].kind, kit::DrawCall::Image);
    EXPECT_EQ(calls[2].x, -5);
    EXPECT_EQ(calls[2].y, 6);
    EXPECT_EQ(calls[2].image, -1);
    EXPECT_EQ(calls[3].kind, kit::DrawCall::Text);
    EXPECT_EQ(calls[3].text, "score 120");
    EXPECT_EQ(calls[3].textSize, 30);
    SetTextSize(16);
    HeadlessClearDrawCalls();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
}

TEST_F(HeadlessTest, AfterPresentHookScriptsThePadFrameByFrame) {
    HeadlessSetAfterPresentHook([](int32_t presented) {
        HeadlessSetPad(presented == 2 ? PadFire | PadLeft : 0);
        HeadlessSetEscape(presented >= 3);
    });
    int32_t seen[4] = {};
    int32_t escape[4] = {};
    for (int32_t frame = 0; frame < 4; ++frame) {
        // Input is read before the present, so frame n sees what the hook set after present n.
        // Fire and left therefore show up in frame 2 and are gone in frame 3, when Escape is down.
        seen[frame] = ReadPad(PadOneAndKeyboard);
        escape[frame] = IsKeyDown(KeyEscape);
        PresentFrame();
    }
    EXPECT_EQ(HeadlessPresentCount(), 4);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[2], PadFire | PadLeft);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(escape[2], 0);
    EXPECT_EQ(escape[3], 1);
    EXPECT_EQ(IsKeyDown(2), 0); // only Escape is ever down
}

TEST_F(HeadlessTest, QuitEndsMessagesAndWaitsUntilTheNextStart) {
    EXPECT_EQ(ProcessMessage(), 0);
    WaitMillis(2000);
    WaitMillis(16);
    EXPECT_EQ(HeadlessWaitedMillis(), 2016);
    HeadlessRequestQuit();
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(ProcessMessage(), -1);
    // Once quit is requested a wait adds nothing, so the total stays at 2000 + 16.
    WaitMillis(2000);
    EXPECT_EQ(HeadlessWaitedMillis(), 2016);
    ASSERT_EQ(KitStart(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(HeadlessWaitedMillis(), 0);
    EXPECT_EQ(HeadlessPresentCount(), 0);
}

TEST_F(HeadlessTest, RecordsWindowModeAndTitle) {
    ChangeWindowMode(1);
    SetWindowTitle("ZEKU");
    EXPECT_EQ(HeadlessWindowMode(), 1);
    EXPECT_STREQ(HeadlessWindowTitle(), "ZEKU");
    // A long title is cut to its first 255 characters.
    SetWindowTitle(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(HeadlessWindowTitle()), std::string(255, 'x'));
}

TEST_F(HeadlessTest, FinishReleasesThePictures) {
    kit::Picture picture;
    picture.width = picture.height = 1;
    picture.pixels = {0xFFFFFF};
    const int32_t handle = kit::StorePicture(std::move(picture));
    ASSERT_NE(kit::FindPicture(handle), nullptr);
    // The teardown finishes the kit a second time, so KitFinish has to tolerate being called when
    // already finished.
    KitFinish();
    EXPECT_EQ(kit::FindPicture(handle), nullptr);
}
