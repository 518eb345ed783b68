// The title screen through the headless backend: what each frame draws, when
// the picture and the prompt appear, the wait for release and the hand-over.
#include "actors.h"
#include "core/kit_core.h"
#include "headless/headless.h"
#include "kit.h"
#include "media.h"
#include "scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "ハイスコア " in Shift-JIS, the start of the best-score text.
const std::string BestScoreLabel = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 ";

std::string Describe(const kit::DrawCall &call) {
    switch (call.kind) {
    case kit::DrawCall::Clear:
        return "clear";
    case kit::DrawCall::Image:
        return "image " + std::to_string(call.image) + " at " + std::to_string(call.x) + "," +
               std::to_string(call.y);
    case kit::DrawCall::Rect:
        return "rect";
    case kit::DrawCall::Text:
        return "text '" + call.text + "' at " + std::to_string(call.x) + "," +
               std::to_string(call.y) + " colour " + std::to_string(call.colour) + " size " +
               std::to_string(call.textSize);
    }
    return "";
}

class TitleSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::copy(std::begin(ImageTable), std::end(ImageTable), savedImages);
        HeadlessConfigure(1);
        KitStart();
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        MakeColors();
        // Distinct handles, so every picture can be told apart in the record.
        for (int32_t row = 0; row < ImageCount; ++row) {
            ImageTable[row] = 100 + row;
        }
        frames.clear();
        fireFromFrame = 0;
        bestScore = 0;
        SceneNumber = SceneTitle;
        HeadlessSetAfterPresentHook(RecordFrame);
    }
    void TearDown() override {
        HeadlessSetAfterPresentHook(nullptr);
        HeadlessSetReadPadHook(nullptr);
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        KitFinish();
        std::copy(std::begin(savedImages), std::end(savedImages), ImageTable);
        bestScore = 0;
        SceneNumber = SceneTitle;
    }

    // Keeps what each frame drew and presses fire once the given frame is shown.
    static void RecordFrame(int32_t presented) {
        std::vector<std::string> frame;
        for (const kit::DrawCall &call : HeadlessDrawCalls()) {
            frame.push_back(Describe(call));
        }
        frames.push_back(frame);
        HeadlessClearDrawCalls();
        if (presented == fireFromFrame) {
            HeadlessSetPad(PadFire);
        }
    }

    static std::string Image(int32_t row, int32_t x, int32_t y) {
        return Describe({kit::DrawCall::Image, x, y, 0, 0, ImageTable[row], 0, 0, 0, {}});
    }
    static std::string WhiteText(const std::string &text, int32_t x, int32_t y) {
        return Describe({kit::DrawCall::Text, x, y, 0, 0, 0, ColorTable[White], 0, 16, text});
    }

    static inline std::vector<std::vector<std::string>> frames;
    static inline int32_t fireFromFrame = 0;
    int32_t savedImages[ImageCount] = {};
};

TEST_F(TitleSceneTest, FiguresFlyInTurnAndComeToRestFrameByFrame) {
    bestScore = 1234;
    fireFromFrame = 70;
    TitleScene();
    ASSERT_EQ(frames.size(), 71u); // the frame that reads the press is still shown

    int32_t left = -200;
    int32_t right = 641;
    for (int32_t frame = 1; frame <= 71; ++frame) {
        SCOPED_TRACE(frame);
        // 40, 39, 38, ... pixels a frame for 60 frames, then at rest.
        if (frame <= 60) {
            left += 41 - frame;
            right -= 41 - frame;
        }
        std::vector<std::string> expected = {"clear"};
        if (frame >= 41) {
            expected.push_back(Image(TitlePicture, 20, 20));
        }
        if (frame >= 60) {
            expected.push_back(WhiteText("Please [Z] Key", 240, 440));
        }
        expected.push_back(Image(LeftTitleFigure, left, 280));
        expected.push_back(Image(RightTitleFigure, right, 280));
        expected.push_back(WhiteText(BestScoreLabel + "1234", 510, 5));
        EXPECT_EQ(frames[frame - 1], expected);
    }
    // The turning points and the resting places.
    EXPECT_EQ(frames[39][1], Image(LeftTitleFigure, 620, 280));
    EXPECT_EQ(frames[39][2], Image(RightTitleFigure, -179, 280));
    EXPECT_EQ(frames[70][3], Image(LeftTitleFigure, 430, 280));
    EXPECT_EQ(frames[70][4], Image(RightTitleFigure, 11, 280));
}

TEST_F(TitleSceneTest, FirePressInTheFirstFramesStartsAFreshStage) {
    score = 99;
    Player.alive = 0;
    fireFromFrame = 2;
    TitleScene();
    EXPECT_EQ(HeadlessPresentCount(), 3);
    EXPECT_EQ(SceneNumber, ScenePlay);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(Player.alive, 5);
}

// Every game starts from a fresh seed (the configured one, headless), however
// far the generator had gone: a replay needs only that seed and the pads.
TEST_F(TitleSceneTest, TheHandOverReseedsTheGeneratorForTheNewGame) {
    HeadlessConfigure(77);
    for (int i = 0; i < 5; ++i) {
        RandomUpTo(100);
    }
    fireFromFrame = 2;
    TitleScene();
    HeadlessConfigure(1);
    EXPECT_EQ(kit::GameSeed(), 77u);
    const int32_t first = RandomUpTo(1000000);
    kit::SeedRandom(77);
    EXPECT_EQ(first, RandomUpTo(1000000));
}

// Fire and left still held from the result screen: fire is let go at the
// third read, left at the sixth; the title then runs until a new press after
// its third frame.
int32_t presentsBeforeFullRelease = -1;
void ReleaseFireThenLeft(int32_t reads) {
    if (reads == 3) {
        HeadlessSetPad(PadLeft);
    }
    if (reads == 6) {
        presentsBeforeFullRelease = HeadlessPresentCount();
        HeadlessSetPad(0);
    }
}

TEST_F(TitleSceneTest, FireHeldAtStartWaitsForEveryBitReleasedThenANewPress) {
    HeadlessSetPad(PadFire | PadLeft);
    HeadlessSetReadPadHook(ReleaseFireThenLeft);
    fireFromFrame = 3;
    TitleScene();
    EXPECT_EQ(presentsBeforeFullRelease, 0);
    EXPECT_EQ(HeadlessPresentCount(), 4);
    EXPECT_EQ(SceneNumber, ScenePlay);
}

void QuitOnFifthRead(int32_t reads) {
    if (reads == 5) {
        HeadlessRequestQuit();
    }
}

TEST_F(TitleSceneTest, ClosingTheWindowWhileWaitingForReleaseEndsTheTitle) {
    HeadlessSetPad(PadFire);
    HeadlessSetReadPadHook(QuitOnFifthRead);
    TitleScene();
    EXPECT_EQ(HeadlessPresentCount(), 0);
    EXPECT_EQ(SceneNumber, ScenePlay);
}

void CloseOnThirdFrame(int32_t presented) {
    if (presented == 3) {
        HeadlessRequestQuit();
    }
}

void EscapeOnThirdFrame(int32_t presented) {
    if (presented == 3) {
        HeadlessSetEscape(true);
    }
}

TEST_F(TitleSceneTest, ClosingOrEscapeEndsTheTitleAndStillHandsOver) {
    for (AfterPresentHook hook : {CloseOnThirdFrame, EscapeOnThirdFrame}) {
        KitStart();
        HeadlessSetEscape(false);
        HeadlessSetAfterPresentHook(hook);
        SceneNumber = SceneTitle;
        score = 99;
        TitleScene();
        EXPECT_EQ(HeadlessPresentCount(), 3);
        EXPECT_EQ(SceneNumber, ScenePlay);
        EXPECT_EQ(score, 0);
    }
}

} // namespace
