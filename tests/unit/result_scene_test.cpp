// The game-over and clear screens through the headless backend: their texts,
// the new-record rule, the save and the two-second pause.
#include "actors.h"
#include "best_score.h"
#include "headless/headless.h"
#include "kit.h"
#include "media.h"
#include "scenes.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "ハイスコア更新" in Shift-JIS.
const std::string NewRecord = "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41\x8d\x58\x90\x56";

// The tests set score and bestScore, run ResultScene and read back what the headless backend
// recorded: draw calls, presents and waited time. The directory member is constructed before SetUp
// and destroyed after TearDown, so the kit starts and finishes inside the scratch folder and the
// saved best score stays there. The scores and SceneNumber are globals that outlive the fixture,
// so TearDown resets them.
class ResultSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessConfigure(1);
        KitStart();
        MakeColors();
    }
    void TearDown() override {
        KitFinish();
        score = 0;
        bestScore = 0;
        SceneNumber = SceneTitle;
    }

    // Keeps the drawing order, so index 0 is the message and index 1 the notice.
    static std::vector<kit::DrawCall> Texts() {
        std::vector<kit::DrawCall> texts;
        for (const kit::DrawCall &call : HeadlessDrawCalls()) {
            if (call.kind == kit::DrawCall::Text) {
                texts.push_back(call);
            }
        }
        return texts;
    }

    ScratchDirectory directory;
};

TEST_F(ResultSceneTest, ShowsTheMessageAndTheNoticeOnlyForABetterScore) {
    struct Case {
        int32_t kind;
        int32_t played, best;
        const char *message;
        int32_t messageX;
        bool notice;
    };
    // The third row has 5 against 5: an equal score is no record.
    for (const Case &c : {
             Case{SceneGameOver, 10, 5, "GAME OVER", 180, true},
             Case{SceneClear, 10, 5, "GAME CLEAR", 170, true},
             Case{SceneGameOver, 5, 5, "GAME OVER", 180, false},
             Case{SceneClear, 3, 5, "GAME CLEAR", 170, false},
         }) {
        SCOPED_TRACE(c.message + std::to_string(c.played));
        // Starts the kit again for each case, because the checks below expect one present and 2000
        // ms from this scene alone.
        KitStart();
        score = c.played;
        bestScore = c.best;
        SceneNumber = c.kind;
        ResultScene(c.kind);

        EXPECT_EQ(HeadlessDrawCalls().front().kind, kit::DrawCall::Clear);
        const std::vector<kit::DrawCall> texts = Texts();
        // An assertion, not an expectation, so that texts[1] is not read when the notice is
        // absent.
        ASSERT_EQ(texts.size(), c.notice ? 2u : 1u);
        EXPECT_EQ(texts[0].text, c.message);
        EXPECT_EQ(texts[0].x, c.messageX);
        EXPECT_EQ(texts[0].y, 200);
        EXPECT_EQ(texts[0].colour, ColorTable[Red]);
        EXPECT_EQ(texts[0].textSize, 60);
        if (c.notice) {
            EXPECT_EQ(texts[1].text, NewRecord);
            EXPECT_EQ(texts[1].x, 210);
            EXPECT_EQ(texts[1].y, 270);
            EXPECT_EQ(texts[1].colour, ColorTable[White]);
            EXPECT_EQ(texts[1].textSize, 30);
        }
        EXPECT_EQ(HeadlessPresentCount(), 1);
        EXPECT_EQ(HeadlessWaitedMillis(), 2000);
        EXPECT_EQ(SceneNumber, SceneTitle);

        const int32_t best = std::max(c.played, c.best);
        EXPECT_EQ(bestScore, best);
        // No case yields -1, so the next check passes only if LoadBestScore brings the value back
        // from the save.
        bestScore = -1;
        LoadBestScore();
        EXPECT_EQ(bestScore, best);
    }
}

TEST_F(ResultSceneTest, ClosingTheWindowEndsThePauseAfterTheSave) {
    score = 42;
    bestScore = 7;
    // The request is already pending when the scene begins, so no time is waited, yet 42 must
    // still reach the file.
    HeadlessRequestQuit();
    ResultScene(SceneClear);
    EXPECT_EQ(HeadlessWaitedMillis(), 0);
    EXPECT_EQ(SceneNumber, SceneTitle);
    bestScore = -1;
    LoadBestScore();
    EXPECT_EQ(bestScore, 42);
}

} // namespace
