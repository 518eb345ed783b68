// The boss's entry from above and its sweep between the screen's edges.
#include "play_fixture.h"

namespace {

using PlayBossTest = PlayTest;

TEST_F(PlayBossTest, SlidesDownIntoViewOnItsSixtySeventhFrame) {
    SummonBoss();
    for (int32_t frame = 1; frame <= 66; ++frame) {
        UpdateBoss();
    }
    EXPECT_EQ(Boss.y, -2);
    EXPECT_EQ(Boss.x, 220);
    EXPECT_EQ(Boss.phase, 0);
    UpdateBoss();
    EXPECT_EQ(Boss.y, 1);
    EXPECT_EQ(Boss.phase, 1);
    EXPECT_EQ(Boss.x, 217); // turned and already moving left
    EXPECT_EQ(CountImageDraws(BossImage, 217, 1), 1);
}

TEST_F(PlayBossTest, SweepsBetweenXOneAndXFourHundredFortyTwo) {
    SummonBoss();
    int32_t minX = Boss.x;
    int32_t maxX = Boss.x;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        UpdateBoss();
        minX = std::min(minX, Boss.x);
        maxX = std::max(maxX, Boss.x);
        ASSERT_TRUE(frame < 66 || Boss.y == 1);
    }
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 442);
}

TEST_F(PlayBossTest, TurnsAtTheLeftEndAndStepsBackInTheSameFrame) {
    SummonBoss();
    Boss.y = 1;
    Boss.x = 2;
    Boss.phase = 1;
    UpdateBoss(); // -1: turns and steps right
    EXPECT_EQ(Boss.x, 2);
    EXPECT_EQ(Boss.phase, 2);
    Boss.x = 439;
    UpdateBoss(); // 442: turns; moves left only in the next frame
    EXPECT_EQ(Boss.x, 442);
    EXPECT_EQ(Boss.phase, 1);
    UpdateBoss();
    EXPECT_EQ(Boss.x, 439);
}

TEST_F(PlayBossTest, WithoutHitPointsTheBossNeitherMovesNorIsDrawn) {
    SummonBoss();
    Boss.alive = 0;
    UpdateBoss();
    EXPECT_EQ(Boss.y, -200);
    EXPECT_TRUE(ImageDraws().empty());
}

} // namespace
