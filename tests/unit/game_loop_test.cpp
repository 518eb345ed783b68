// RunGame on the headless backend: the start-up, the scene loop and its ends,
// and a whole round from the title through a lost game back to the title.
#include "actors.h"
#include "best_score.h"
#include "headless/headless.h"
#include "kit.h"
#include "scenes.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "ハイスコア " in Shift-JIS.
const std::string BestScoreLabel = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41 ";
const std::string NewRecord = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41\x8d\x58\x90\x56";

class GameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessConfigure(1);
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        SceneNumber = SceneTitle;
        score = 0;
        bestScore = 0;
        texts.clear();
        draws.clear();
        titlesAfterTheGame = 0;
        gameLost = false;
    }
    void TearDown() override {
        HeadlessSetAfterPresentHook(nullptr);
        HeadlessSetPad(0);
        HeadlessSetEscape(false);
        SceneNumber = SceneTitle;
        score = 0;
        bestScore = 0;
    }

    // Keeps every call of the frame just presented: the texts apart, the rest as kinds.
    static void Record() {
        for (const kit::DrawCall &call : HeadlessDrawCalls()) {
            draws.push_back(call.kind);
            if (call.kind == kit::DrawCall::Text) {
                texts.push_back(call.text);
            }
        }
        HeadlessClearDrawCalls();
    }

    // Three title frames, fire, a game lost at once with 7 points, the result
    // screen, and a quit on the first frame of the title that follows.
    static void PlayOneRound(int32_t presented) {
        Record();
        if (SceneNumber == SceneTitle && !gameLost && presented == 3) {
            HeadlessSetPad(PadFire);
        } else if (SceneNumber == ScenePlay && !gameLost) {
            HeadlessSetPad(0);
            score = 7;
            Player.alive = 0;
            gameLost = true;
        } else if (SceneNumber == SceneTitle && gameLost && ++titlesAfterTheGame == 3) {
            HeadlessRequestQuit();
        }
    }

    static void QuitOnThirdFrame(int32_t presented) {
        Record();
        if (presented == 3) {
            HeadlessRequestQuit();
        }
    }

    static inline std::vector<std::string> texts;
    static inline std::vector<kit::DrawCall::Kind> draws;
    static inline int32_t titlesAfterTheGame = 0;
    static inline bool gameLost = false;
    ScratchDirectory directory;
};

TEST_F(GameLoopTest, EscapeHeldEndsTheProgramBeforeTheFirstFrame) {
    HeadlessSetEscape(true);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(HeadlessPresentCount(), 0);
    EXPECT_EQ(HeadlessWindowMode(), 1);
    EXPECT_STREQ(HeadlessWindowTitle(), "ZEKU");
}

TEST_F(GameLoopTest, UnknownSceneOnlyClearsAndPresents) {
    SceneNumber = 7;
    HeadlessSetAfterPresentHook(QuitOnThirdFrame);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(HeadlessPresentCount(), 3);
    EXPECT_EQ(draws, std::vector<kit::DrawCall::Kind>(3, kit::DrawCall::Clear));
}

TEST_F(GameLoopTest, ARoundFromTitleToResultAndBackKeepsTheNewBest) {
    // A pair saved by an earlier run: best score 5 with the multiplier 2.
    WriteTextFile("data.txt", "199981");
    WriteTextFile("data2.txt", "100002");
    HeadlessSetAfterPresentHook(PlayOneRound);
    EXPECT_EQ(RunGame(), 0);

    auto shown = [](const std::string &text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(shown(BestScoreLabel + "5"));
    EXPECT_TRUE(shown("GAME OVER"));
    EXPECT_TRUE(shown(NewRecord));
    EXPECT_EQ(texts.back(), BestScoreLabel + "7");
    EXPECT_EQ(HeadlessWaitedMillis(), 2000);

    bestScore = -1;
    LoadBestScore();
    EXPECT_EQ(bestScore, 7);
}

} // namespace
