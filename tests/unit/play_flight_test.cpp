// How each enemy kind flies, when it leaves, and that it is still drawn in the
// frame it leaves.
#include "play_fixture.h"

namespace {

using PlayFlightTest = PlayTest;

// The step comes before the draw: a faller spawned at y -52 with speed 3 is expected at -49 after
// one update, and its picture at -49 too.
TEST_F(PlayFlightTest, FallerFallsAtItsSpeedAndIsDrawnInTheFrameItLeaves) {
    SpawnFallers(1, 100, 3);
    UpdateFallers();
    EXPECT_EQ(Fallers[0].y, -52 + 3);
    EXPECT_EQ(CountImageDraws(EnemyAImage, 140, -49), 1);

    Fallers[0].y = 477;
    UpdateFallers(); // 480: still in play
    EXPECT_EQ(Fallers[0].alive, 1);
    HeadlessClearDrawCalls();
    UpdateFallers(); // 483: gone, but drawn once more
    EXPECT_EQ(Fallers[0].alive, 0);
    EXPECT_EQ(CountImageDraws(EnemyAImage, 140, 483), 1);
    // Draw calls pile up until cleared. Without this the picture at 483 would still be recorded
    // and the empty check below would fail.
    HeadlessClearDrawCalls();
    UpdateFallers();
    EXPECT_TRUE(ImageDraws().empty());
}

// One loop is 140 moves: 70 that end 250 to the right and 100 down, then 70 that bring x back and
// go another 100 down.
TEST_F(PlayFlightTest, WeaverLoopsDownRightDownLeftAndLaterLoopsStartAtStepOne) {
    SpawnWeavers();
    Actor &weaver = Weavers[2];
    const int32_t startX = weaver.x;
    const int32_t startY = weaver.y;
    int32_t maxX = startX;
    for (int32_t frame = 0; frame < 70; ++frame) {
        UpdateWeavers();
        // The greatest x is tracked on the way because the end positions alone would not show a
        // weaver that swung too far right and came back.
        maxX = std::max(maxX, weaver.x);
    }
    EXPECT_EQ(weaver.x, startX + 250);
    EXPECT_EQ(weaver.y, startY + 100);
    for (int32_t frame = 70; frame < 140; ++frame) {
        UpdateWeavers();
        maxX = std::max(maxX, weaver.x);
    }
    EXPECT_EQ(maxX, startX + 250);
    EXPECT_EQ(weaver.x, startX);
    EXPECT_EQ(weaver.y, startY + 200);

    UpdateWeavers(); // the still frame that restarts the loop
    EXPECT_EQ(weaver.y, startY + 200);
    EXPECT_EQ(weaver.phase, 1);
    for (int32_t frame = 0; frame < 140; ++frame) {
        UpdateWeavers();
    }
    // Later loops begin at step 1, so one downward step of 5 is missing and the loop drops 195
    // where the first dropped 200. The sideways part is complete, so x still returns to its start.
    EXPECT_EQ(weaver.x, startX);
    EXPECT_EQ(weaver.y, startY + 200 + 195);
}

TEST_F(PlayFlightTest, WeaverBelowTheScreenIsDrawnThenFreed) {
    // Step 5 lies in a downward part of the loop, so this update takes y from 478 to 483, past the
    // bottom limit.
    Place(Weavers[0], 150, 478, 5);
    UpdateWeavers();
    EXPECT_EQ(Weavers[0].alive, 0);
    EXPECT_EQ(CountImageDraws(EnemyAImage, 150, 483), 1);
}

TEST_F(PlayFlightTest, DasherDescendsToThePlayerThenDashesAcross) {
    Player.y = 435;
    SpawnDasherPair();
    Actor &left = Dashers[0];
    Actor &right = Dashers[1];
    // -35 + 4k > 435 first at k = 118, y = 437; that frame it already dashes.
    for (int32_t frame = 0; frame < 117; ++frame) {
        UpdateDashers();
    }
    EXPECT_EQ(left.y, 433);
    EXPECT_EQ(left.x, 101);
    EXPECT_EQ(left.phase, 0);
    UpdateDashers();
    EXPECT_EQ(left.y, 437);
    EXPECT_EQ(left.x, 111);
    EXPECT_EQ(left.phase, 1);
    EXPECT_EQ(right.x, 490);
    EXPECT_EQ(right.phase, 11);
    UpdateDashers();
    // Once dashing, the height is frozen at 437 and x changes by 10 a frame, left dasher to the
    // right and right dasher to the left.
    EXPECT_EQ(left.y, 437);
    EXPECT_EQ(left.x, 121);
    EXPECT_EQ(right.x, 480);

    // x = 641 is past the right edge: the last frame it is drawn.
    left.x = 631;
    HeadlessClearDrawCalls();
    UpdateDashers();
    EXPECT_EQ(left.alive, 0);
    EXPECT_EQ(CountImageDraws(EnemyBImage, 641, 437), 1);
}

TEST_F(PlayFlightTest, DasherTurnFollowsThePlayersHeightOfThatFrame) {
    // After 33 frames y is 97, still above the player's 100. The turn needs y to be greater than
    // the player's y, which frame 34 brings with 101.
    Player.y = 100;
    SpawnDasherPair();
    for (int32_t frame = 0; frame < 34; ++frame) { // y = -35 + 136 = 101 > 100
        UpdateDashers();
    }
    EXPECT_EQ(Dashers[0].phase, 1);
    EXPECT_EQ(Dashers[0].y, 101);
}

TEST_F(PlayFlightTest, DriftersFlyDiagonallyAndLeaveAtTheEdges) {
    SpawnDrifter(0);
    SpawnDrifter(1);
    for (int32_t frame = 0; frame < 10; ++frame) {
        UpdateDrifters();
    }
    // Ten steps of 3 on both axes: 101 + 30 and 500 - 30 sideways, -35 + 30 down.
    EXPECT_EQ(Drifters[0].x, 131);
    EXPECT_EQ(Drifters[0].y, -5);
    EXPECT_EQ(Drifters[1].x, 470);
    EXPECT_EQ(Drifters[1].y, -5);

    struct Case {
        int32_t x, y, phase;
        int32_t alive; // after one step
    };
    const Case cases[] = {
        {637, 100, 0, 1}, {638, 100, 0, 0}, // x 640 stays, 641 leaves
        {-32, 100, 1, 1}, {-33, 100, 1, 0}, // x -35 stays, -36 leaves
        {300, 477, 0, 1}, {300, 478, 0, 0}, // y 480 stays, 481 leaves
    };
    for (const Case &c : cases) {
        // Slot 5 is filled again for each case. The two drifters in slots 0 and 1 fly on
        // meanwhile, but reach y 13 at most, so their pictures can't be counted at this one's
        // position.
        Place(Drifters[5], c.x, c.y, c.phase);
        HeadlessClearDrawCalls();
        UpdateDrifters();
        EXPECT_EQ(Drifters[5].alive, c.alive) << c.x << "," << c.y;
        // The position is read after the step, so a drifter that has just left must still have
        // been drawn at the place where it left.
        EXPECT_EQ(CountImageDraws(EnemyBImage, Drifters[5].x, Drifters[5].y), 1);
    }
}

} // namespace
