// When enemies and the boss fire, where their shots start, and the order of
// the random numbers behind it.
#include "play_fixture.h"

namespace {

using PlayEnemyShotsTest = PlayTest;

// Picks a seed whose first rolls are known, runs one update and compares the shots, the draw
// record and the count of numbers used. An enemy's shot has the same index as the enemy in its own
// pool, and a roll of 1 from RandomUpTo(30), or RandomUpTo(90) for the boss, fires it. The count
// matters as much as the shots: one roll more or less would shift all the random numbers after it.
// DrawsSoFar takes a number itself, so it comes last after a Start.
TEST_F(PlayEnemyShotsTest, ARollOfOneDropsAShotBelowTheEnemy) {
    Start(SeedStartingWith({{30, 1}}));
    Place(Drifters[3], 200, 100);
    UpdateEnemyShots(Drifters, DrifterShots);
    const Actor &shot = DrifterShots[3];
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(shot.x, 210);
    EXPECT_EQ(shot.y, 100 + 35 + 5); // moved in the frame it starts
    EXPECT_EQ(CountImageDraws(EnemyShotImage, 210, 140), 1);
    EXPECT_EQ(DrawsSoFar(), 1);
}

TEST_F(PlayEnemyShotsTest, OtherRollsDropNothing) {
    Start(SeedStartingWith({{30, 2}}));
    Place(Fallers[0], 200, 100);
    UpdateEnemyShots(Fallers, FallerShots);
    EXPECT_EQ(FallerShots[0].alive, 0);
    EXPECT_TRUE(ImageDraws().empty());
}

TEST_F(PlayEnemyShotsTest, OnlyEnemiesInsideTheUpperScreenDrawANumber) {
    const struct {
        int32_t y;
        int32_t draws;
        int32_t shotAlive; // a shot below 480 is gone in the frame it starts
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {441, 1, 1}, {444, 1, 0}, {445, 0, 0}};
    // With y 441 the shot reaches 441 + 39 = 480 and stays; with 444 it reaches 483 and is gone,
    // yet is still drawn once.
    for (const auto &c : cases) {
        Start(SeedStartingWith({{30, 1}}));
        Place(Weavers[0], 200, c.y);
        UpdateEnemyShots(Weavers, WeaverShots);
        EXPECT_EQ(WeaverShots[0].alive, c.shotAlive) << "y " << c.y;
        EXPECT_EQ(CountImageDraws(EnemyShotImage, 210, c.y + 39), c.draws) << "y " << c.y;
        EXPECT_EQ(DrawsSoFar(), c.draws) << "y " << c.y;
    }
}

TEST_F(PlayEnemyShotsTest, AnEnemyWithAShotInFlightDrawsButDoesNotFire) {
    Start(SeedStartingWith({{30, 1}}));
    Place(Fallers[4], 200, 100);
    Place(FallerShots[4], 50, 300);
    UpdateEnemyShots(Fallers, FallerShots);
    EXPECT_EQ(FallerShots[4].x, 50);
    // The shot just falls its 4 pixels; firing again would have put it below the enemy at x 210.
    EXPECT_EQ(FallerShots[4].y, 304);
    EXPECT_EQ(DrawsSoFar(), 1);
}

TEST_F(PlayEnemyShotsTest, ShotsFallOnAfterTheirEnemyAndLeaveBelowTheScreen) {
    Place(FallerShots[0], 50, 476);
    UpdateEnemyShots(Fallers, FallerShots);
    EXPECT_EQ(FallerShots[0].alive, 1);
    EXPECT_EQ(FallerShots[0].y, 480);
    UpdateEnemyShots(Fallers, FallerShots);
    EXPECT_EQ(FallerShots[0].alive, 0);
    EXPECT_EQ(CountImageDraws(EnemyShotImage, 50, 484), 1);
    // No Faller is in play, so moving the shot uses no number.
    EXPECT_EQ(DrawsSoFar(), 0);
}

TEST_F(PlayEnemyShotsTest, BossFiresFromItsLowerPartOnlyOnceInView) {
    const uint32_t seed = SeedStartingWith({{90, 1}});
    Start(seed);
    SummonBoss();
    Boss.y = 0;
    UpdateBossShots();
    EXPECT_EQ(DrawsSoFar(), 0);

    // Starting again rewinds the generator, from which DrawsSoFar has just taken a number.
    Start(seed);
    SummonBoss();
    Boss.x = 150;
    Boss.y = 1;
    UpdateBossShots();
    std::mt19937 generator(seed);
    // Skips the roll that fires; the next number sets the place along the boss, at most 200 - 16 =
    // 184, so the whole shot starts within its width.
    generator();
    const int32_t place = Scale(static_cast<uint32_t>(generator()), 200 - 16);
    EXPECT_EQ(BossShots[0].alive, 1);
    EXPECT_EQ(BossShots[0].x, 150 + place);
    EXPECT_EQ(BossShots[0].y, 1 + 134 + 4);
}

TEST_F(PlayEnemyShotsTest, ABossShotSlotInFlightStillUsesUpItsRoll) {
    // Slot 0 takes the 1 though its shot is in flight. If it skipped its roll, slot 1 would get
    // the 1 and fire.
    Start(SeedStartingWith({{90, 1}, {90, 2}}));
    SummonBoss();
    Boss.y = 1;
    Place(BossShots[0], 300, 200);
    UpdateBossShots();
    EXPECT_EQ(BossShots[0].x, 300);
    EXPECT_EQ(BossShots[0].y, 204);
    EXPECT_EQ(BossShots[1].alive, 0); // its roll was the 2
}

TEST_F(PlayEnemyShotsTest, BossShotsFallOnAfterTheBossIsDestroyed) {
    Boss.alive = -2;
    // The boss is in view, so it is its alive value that stops the rolls.
    Boss.y = 1;
    Place(BossShots[7], 300, 200);
    UpdateBossShots();
    EXPECT_EQ(BossShots[7].y, 204);
    EXPECT_EQ(DrawsSoFar(), 0);
}

} // namespace
