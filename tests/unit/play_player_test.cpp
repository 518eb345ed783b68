// The craft's steering, its pictures and clamps, and the firing cadence.
#include "play_fixture.h"

namespace {

using PlayPlayerTest = PlayTest;

// Opposite directions cancel, and the picture follows the sideways movement that remains: left
// with right gives the idle picture. Fire has no influence on either.
TEST_F(PlayPlayerTest, PadBitsMoveTheCraftAndChooseItsPicture) {
    const struct {
        int32_t pad;
        int32_t dx, dy;
        ImageName image;
    } cases[] = {
        {0, 0, 0, PlayerIdleImage},
        {PadUp, 0, -5, PlayerIdleImage},
        {PadDown, 0, 5, PlayerIdleImage},
        {PadLeft, -5, 0, PlayerLeftImage},
        {PadRight, 5, 0, PlayerRightImage},
        {PadUp | PadRight, 5, -5, PlayerRightImage},
        {PadLeft | PadRight, 0, 0, PlayerIdleImage},
        {PadUp | PadDown | PadLeft, -5, 0, PlayerLeftImage},
        {PadFire | PadDown | PadLeft | PadRight, 0, 5, PlayerIdleImage},
    };
    for (const auto &c : cases) {
        // The craft goes back to 200, 200 before each case, since the moves would otherwise add up
        // from case to case.
        Player.x = 200;
        Player.y = 200;
        HeadlessSetPad(c.pad);
        HeadlessClearDrawCalls();
        UpdatePlayer();
        EXPECT_EQ(Player.x, 200 + c.dx) << "pad " << c.pad;
        EXPECT_EQ(Player.y, 200 + c.dy) << "pad " << c.pad;
        EXPECT_EQ(Player.image, FakeHandle(c.image)) << "pad " << c.pad;
        EXPECT_EQ(CountImageDraws(c.image, Player.x, Player.y), 1) << "pad " << c.pad;
    }
}

// The clamp works on the position after the move. From x 100 a step left lands exactly on the
// limit 95; from 99 it would reach 94 and is pulled back to 95. The last two rows hold no
// direction, so the clamp must act on a craft that isn't steered as well.
TEST_F(PlayPlayerTest, CraftIsClampedToTheFieldAndAStripOfEachPanel) {
    const struct {
        int32_t x, y, pad;
        int32_t clampedX, clampedY;
    } cases[] = {
        {100, 5, PadLeft | PadUp, 95, 0},
        {99, 4, PadLeft | PadUp, 95, 0},
        {501, 430, PadRight | PadDown, 506, 435},
        {502, 431, PadRight | PadDown, 506, 435},
        {-50, 900, 0, 95, 435},
        {900, -50, 0, 506, 0},
    };
    for (const auto &c : cases) {
        Player.x = c.x;
        Player.y = c.y;
        HeadlessSetPad(c.pad);
        UpdatePlayer();
        EXPECT_EQ(Player.x, c.clampedX) << c.x << "," << c.y;
        EXPECT_EQ(Player.y, c.clampedY) << c.x << "," << c.y;
    }
}

TEST_F(PlayPlayerTest, HeldFireStartsAShotEveryTenthFrameFromTheNose) {
    HeadlessSetPad(PadFire);
    std::vector<int32_t> startFrames;
    for (int32_t frame = 0; frame < 25; ++frame) {
        HeadlessClearDrawCalls();
        // Comparing counts shows a start as long as no older shot leaves in the same call, because
        // one out and one in would leave the number unchanged.
        const int32_t before = CountInPlay(PlayerShots);
        UpdatePlayerShots();
        if (CountInPlay(PlayerShots) > before) {
            startFrames.push_back(frame);
            // Started at the nose, 20 above the craft, and moved at once.
            EXPECT_EQ(CountImageDraws(PlayerShotImage, Player.x + 10, Player.y - 30), 1);
        }
        UpdatePlayer();
    }
    EXPECT_EQ(startFrames, (std::vector<int32_t>{0, 10, 20}));
}

TEST_F(PlayPlayerTest, ShotStartsFromWhereTheCraftWasBeforeItMoves) {
    Player.x = 200;
    Player.y = 300;
    HeadlessSetPad(PadFire | PadRight | PadUp);
    // Shots are updated before the craft, so the nose is taken from x 200 and gives 210. With the
    // two calls swapped the shot would start from 205 and appear at 215.
    UpdatePlayerShots();
    UpdatePlayer();
    EXPECT_EQ(PlayerShots[0].x, 210);
    EXPECT_EQ(PlayerShots[0].y, 270);
    EXPECT_EQ(Player.x, 205);
}

TEST_F(PlayPlayerTest, ShotFromTheTopIsDrawnOnceAndFreed) {
    Player.y = 0;
    HeadlessSetPad(PadFire);
    UpdatePlayerShots();
    // The shot starts at y -20 and moves 10 up in the same call, so it is already out at -30 when
    // first drawn.
    EXPECT_EQ(PlayerShots[0].alive, 0);
    EXPECT_EQ(CountImageDraws(PlayerShotImage, Player.x + 10, -30), 1);
}

TEST_F(PlayPlayerTest, WithTwentyShotsInFlightNoneStartsAndTheCooldownRunsOn) {
    // Fills all slots at y 400, well clear of the top, so that none is freed during the update and
    // taken by a new shot.
    for (int32_t i = 0; i < PoolSize; ++i) {
        Place(PlayerShots[i], 200, 400);
    }
    fireCooldown = 0;
    HeadlessSetPad(PadFire);
    UpdatePlayerShots();
    EXPECT_EQ(fireCooldown, -1);
    for (const Actor &shot : PlayerShots) {
        // All twenty have moved one step of 10, which also shows that none was overwritten by a
        // new shot.
        EXPECT_EQ(shot.y, 390);
    }
    // The cooldown doesn't stop at zero: with fire held and no slot free it goes on to -2.
    UpdatePlayerShots();
    EXPECT_EQ(fireCooldown, -2);
}

} // namespace
