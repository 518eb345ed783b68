// Hit boxes, what a hit removes and costs, and the score it brings.
#include "play_fixture.h"

namespace {

using PlayCollisionsTest = PlayTest;

// Sets actors at chosen positions, runs ResolveCollisions once and reads back what is left alive,
// the lives and the score. Place changes an actor's position, phase and alive but not its sizes,
// so the hit boxes are those the fixture's start-up gave; Box builds an actor with sizes of its
// own for testing Overlaps alone. Lives and the boss's hit points are both kept in alive, and a
// fresh stage gives the player five.
Actor Box(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hitWidth,
          int32_t hitHeight) {
    Actor actor{};
    actor.x = x;
    actor.y = y;
    actor.width = width;
    actor.height = height;
    actor.hitWidth = hitWidth;
    actor.hitHeight = hitHeight;
    return actor;
}

TEST_F(PlayCollisionsTest, HitBoxesAreCentredAndTouchingEdgesDoNotOverlap) {
    // A Faller's box at (0, 0): x 6..34, y 5..30; a player shot's: x 1..15, y 1..29.
    const Actor faller = Box(0, 0, 40, 35, 28, 25);
    const struct {
        int32_t shotX, shotY;
        int32_t overlaps;
    } cases[] = {
        {-9, 0, 0},  {-8, 0, 1},  // shot's right edge at 6, then 7
        {33, 0, 0},  {32, 0, 1},  // shot's left edge at 34, then 33
        {0, -24, 0}, {0, -23, 1}, // shot's bottom at 5, then 6
        {0, 29, 0},  {0, 28, 1},  // shot's top at 30, then 29
    };
    for (const auto &c : cases) {
        const Actor shot = Box(c.shotX, c.shotY, 16, 30, 14, 28);
        EXPECT_EQ(Overlaps(shot, faller), c.overlaps) << c.shotX << "," << c.shotY;
        // The answer must not depend on which actor comes first.
        EXPECT_EQ(Overlaps(faller, shot), c.overlaps) << c.shotX << "," << c.shotY;
    }
}

TEST_F(PlayCollisionsTest, EnemiesBecomeHittableOnceHalfInView) {
    ActorPool *pools[] = {&Fallers, &Weavers, &Dashers, &Drifters};
    for (ActorPool *pool : pools) {
        for (int32_t y : {-17, -16}) {
            // The stage is reset for each height, as the score and the dead actors of the last
            // round would spoil the counts.
            ResetStage();
            Place((*pool)[0], 200, y);
            // The shot lies well inside the enemy's box at both heights, so the enemy's y alone
            // decides the result.
            Place(PlayerShots[0], 212, y);
            ResolveCollisions();
            const bool hit = y == -16;
            EXPECT_EQ((*pool)[0].alive, hit ? 0 : 1) << "y " << y;
            EXPECT_EQ(PlayerShots[0].alive, hit ? 0 : 1) << "y " << y;
            EXPECT_EQ(score, hit ? 1 : 0) << "y " << y;
        }
    }
}

TEST_F(PlayCollisionsTest, EveryShotOnAnEnemyIsUsedUpAndTheEnemyScoresOnce) {
    Place(Weavers[3], 200, 100);
    Place(PlayerShots[0], 205, 110);
    // The second shot is used up as well, although the first is enough to destroy the enemy; the
    // score still rises by one.
    Place(PlayerShots[7], 215, 110);
    Place(PlayerShots[9], 300, 110); // elsewhere
    ResolveCollisions();
    EXPECT_EQ(Weavers[3].alive, 0);
    EXPECT_EQ(PlayerShots[0].alive, 0);
    EXPECT_EQ(PlayerShots[7].alive, 0);
    EXPECT_EQ(PlayerShots[9].alive, 1);
    EXPECT_EQ(score, 1);
}

TEST_F(PlayCollisionsTest, RammingAnEnemyCostsALifeAndScores) {
    Player.x = 200;
    Player.y = 300;
    Place(Fallers[0], 200, 300);
    Place(FallerShots[5], 212, 310); // an enemy shot costs one more
    Place(Dashers[9], 190, 290);
    ResolveCollisions();
    EXPECT_EQ(Fallers[0].alive, 0);
    EXPECT_EQ(FallerShots[5].alive, 0);
    EXPECT_EQ(Dashers[9].alive, 0);
    // Two rammed enemies and one shot take three of the five lives, while the score counts the
    // enemies alone.
    EXPECT_EQ(Player.alive, 2);
    EXPECT_EQ(score, 2);
}

TEST_F(PlayCollisionsTest, EveryEnemyShotPoolCostsALife) {
    ActorPool *pools[] = {&FallerShots, &WeaverShots, &DrifterShots, &BossShots};
    Player.x = 200;
    Player.y = 300;
    for (ActorPool *pool : pools) {
        // Four shots in one spot cost four lives in a single call: a hit gives no protection from
        // the next.
        Place((*pool)[19], 212, 316);
    }
    Place(BossShots[0], 212, 100); // far above
    ResolveCollisions();
    EXPECT_EQ(Player.alive, 1);
    EXPECT_EQ(BossShots[0].alive, 1);
    EXPECT_EQ(score, 0);
}

TEST_F(PlayCollisionsTest, BossIsWornDownByShotsAndRammingAndPaysFiftyOnce) {
    SummonBoss(); // still above the screen: it can be hit all the same
    Boss.y = -150;
    Player.x = 300;
    Player.y = 0;
    Place(PlayerShots[2], 300, 20);
    ResolveCollisions();
    // The shot and the ramming take one point each, from 100 to 98.
    EXPECT_EQ(Boss.alive, 98);
    EXPECT_EQ(Player.alive, 4);
    EXPECT_EQ(PlayerShots[2].alive, 0);

    // The player is moved out of reach, so that the shots alone touch the boss in the next call.
    Player.y = 435;
    Boss.alive = 1;
    Place(PlayerShots[0], 300, 20);
    Place(PlayerShots[1], 310, 20);
    ResolveCollisions();
    // Both shots count even though the first already brings the boss to 0, so alive can fall below
    // zero; the fifty points are paid once.
    EXPECT_EQ(Boss.alive, -1);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(PlayerShots[1].alive, 0);

    // A destroyed boss no longer stops shots: this one flies on and brings no points.
    Place(PlayerShots[4], 300, 20);
    ResolveCollisions();
    EXPECT_EQ(score, 50);
    EXPECT_EQ(PlayerShots[4].alive, 1);
}

TEST_F(PlayCollisionsTest, FiveFramesAgainstTheBossEndTheGame) {
    frameCount = 1500;
    SummonBoss();
    Boss.y = 1;
    Boss.phase = 1;
    for (int32_t frame = 1; frame <= 5; ++frame) {
        // The boss moves during PlayStep, so the player is put back against it before each frame.
        Player.x = Boss.x + 80;
        Player.y = 100;
        PlayStep();
        EXPECT_EQ(Player.alive, 5 - frame);
        // The scene changes in the same frame that takes the last life.
        EXPECT_EQ(SceneNumber, frame < 5 ? ScenePlay : SceneGameOver);
    }
}

} // namespace
