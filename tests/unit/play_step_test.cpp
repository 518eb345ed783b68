// One play frame as a whole: the drawing order, the boss's reinforcements,
// the destroyed boss, and the end tests with their order.
#include "play_fixture.h"

namespace {

using PlayStepTest = PlayTest;

// A boss destroyed in the middle of the field, as the collision pass leaves it.
void DestroyBoss(int32_t phase) {
    // The summons comes first because it sets position, hit points and phase itself, and the lines
    // below then replace them.
    SummonBoss();
    Boss.x = 120;
    Boss.y = 1;
    Boss.alive = 0;
    Boss.phase = phase;
}

TEST_F(PlayStepTest, DrawsActorsInUpdateOrderThenPanelsThenDisplay) {
    Start(SeedStartingWith({{20, 0}})); // no reinforcement this frame
    frameCount = 1500;
    SummonBoss();
    Boss.y = 1;
    Boss.phase = 1;
    // All four enemies start at 300, -30 and are told apart by their movement: the faller drops 3,
    // the weaver 5, the dasher goes straight down and the drifter moves 3 sideways.
    Place(Drifters[0], 300, -30);
    Place(Dashers[0], 300, -30);
    Place(Weavers[0], 300, -30);
    Place(Fallers[0], 300, -30).speed = 3;
    // The enemy shots share one picture and keep their x in flight, so each pool gets an x of its
    // own, from 301 for fallers to 304 for the boss.
    Place(BossShots[0], 304, 300);
    Place(DrifterShots[0], 303, 300);
    Place(WeaverShots[0], 302, 300);
    Place(FallerShots[0], 301, 300);
    Place(PlayerShots[0], 300, 300);
    PlayStep();
    std::vector<int32_t> images;
    for (const kit::DrawCall &call : ImageDraws()) {
        // Repeated pictures in a row are reduced to one entry. Fallers and weavers both use
        // EnemyAImage and together give one entry, as do all the enemy shots.
        if (images.empty() || images.back() != call.image) {
            images.push_back(call.image);
        }
    }
    const std::vector<int32_t> expected = {
        FakeHandle(EnemyAImage),    FakeHandle(EnemyBImage),     FakeHandle(BossImage),
        FakeHandle(EnemyShotImage), FakeHandle(PlayerShotImage), FakeHandle(PlayerIdleImage)};
    EXPECT_EQ(images, expected);
    // Fallers before Weavers, Dashers before Drifters: same pictures, so by position.
    EXPECT_EQ(ImageDraws()[0].y, -27);
    EXPECT_EQ(ImageDraws()[1].y, -25);
    EXPECT_EQ(ImageDraws()[2].x, 300);
    EXPECT_EQ(ImageDraws()[3].x, 303);
    // The shot pools by position too; the boss's new shots start higher up.
    std::vector<int32_t> shotXs;
    for (const kit::DrawCall &call : ImageDraws()) {
        if (call.image == FakeHandle(EnemyShotImage) && call.y >= 300) {
            shotXs.push_back(call.x);
        }
    }
    EXPECT_EQ(shotXs, (std::vector<int32_t>{301, 302, 303, 304}));

    const std::vector<kit::DrawCall> &calls = HeadlessDrawCalls();
    const auto firstRect = std::find_if(calls.begin(), calls.end(), [](const kit::DrawCall &c) {
        return c.kind == kit::DrawCall::Rect;
    });
    // The iterator is read below, so the test has to stop here if no rectangle was drawn.
    ASSERT_NE(firstRect, calls.end());
    // Everything before the first panel must be a picture. The panels then cover whatever actors
    // reach into the side strips.
    EXPECT_TRUE(std::all_of(calls.begin(), firstRect,
                            [](const kit::DrawCall &c) { return c.kind == kit::DrawCall::Image; }));
    const kit::DrawCall panels[] = {firstRect[0], firstRect[1], firstRect[2], firstRect[3]};
    // Both black fills come before both green outlines. The left panel spans x 0 to 100, the right
    // one 540 to 640.
    const struct {
        int32_t x1, x2, colour, fill;
    } expectedPanels[] = {{0, 100, ColorTable[Black], 1},
                          {540, 640, ColorTable[Black], 1},
                          {0, 100, ColorTable[Green], 0},
                          {540, 640, ColorTable[Green], 0}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(panels[i].x, expectedPanels[i].x1);
        EXPECT_EQ(panels[i].y, 0);
        EXPECT_EQ(panels[i].x2, expectedPanels[i].x2);
        EXPECT_EQ(panels[i].y2, 480);
        EXPECT_EQ(panels[i].colour, expectedPanels[i].colour);
        EXPECT_EQ(panels[i].fill, expectedPanels[i].fill);
    }
    EXPECT_EQ(firstRect[4].kind, kit::DrawCall::Text); // the display follows
}

TEST_F(PlayStepTest, ALivingBossDrawsOneNumberAFrameAndASecondOnlyToSendAFaller) {
    const struct {
        int32_t frame;
        int32_t roll;
        int32_t fallers;
        int32_t draws;
    } cases[] = {
        {1500, 1, 1, 2},
        {1500, 0, 0, 1},
        {2000, 1, 0, 1}, // reinforcements have ended; the number is still drawn
    };
    for (const auto &c : cases) {
        // The seed is picked so that the first number drawn from 0 to 20 is the wanted roll. A
        // roll of 1 sends a faller, while 0 does not.
        const uint32_t seed = SeedStartingWith({{20, c.roll}});
        Start(seed);
        SummonBoss(); // still above the screen: it fires nothing
        frameCount = c.frame;
        PlayStep();
        EXPECT_EQ(CountInPlay(Fallers), c.fallers) << "frame " << c.frame;
        EXPECT_EQ(DrawsSoFar(), c.draws) << "frame " << c.frame;
        if (c.fallers == 1) {
            // Repeats the game's draws with the same seed: the first output was the roll and is
            // thrown away, the second gives the faller's column. The 40 is the offset SpawnFallers
            // adds for a line of one.
            std::mt19937 generator(seed);
            generator();
            EXPECT_EQ(Fallers[0].x, 100 + Scale(static_cast<uint32_t>(generator()), 360) + 40);
        }
    }
}

TEST_F(PlayStepTest, LateDashersComeEveryHundredFramesAfterFrame2000WhileTheBossLives) {
    const struct {
        int32_t frame;
        int32_t hitPoints;
        int32_t dashers;
    } cases[] = {{2000, 10, 0}, {2100, 10, 2}, {2150, 10, 0}, {2300, 10, 2}, {2100, 0, 0}};
    for (const auto &c : cases) {
        Start(1);
        SummonBoss();
        // Set after the summons, which would otherwise put the hit points back to 100. The last
        // case uses 0 to show that a dead boss gets no dashers, even on frame 2100.
        Boss.alive = c.hitPoints;
        frameCount = c.frame;
        PlayStep();
        EXPECT_EQ(CountInPlay(Dashers), c.dashers) << "frame " << c.frame;
    }
}

TEST_F(PlayStepTest, BrokenBossShowsFromFrame2001OverEverythingThenTheClear) {
    frameCount = 1500;
    DestroyBoss(1);
    // The boss is dead for 500 frames here, yet its phase stays at 1 and the broken picture does
    // not appear. Both start with the step that takes the counter to 2001.
    PlayUntil(2000);
    EXPECT_EQ(Boss.phase, 1);
    EXPECT_EQ(CountImageDraws(BrokenBossImage, 120, 1), 0);
    HeadlessClearDrawCalls();
    PlayStep();
    EXPECT_EQ(frameCount, 2001);
    EXPECT_EQ(Boss.phase, 2);
    const std::vector<kit::DrawCall> &calls = HeadlessDrawCalls();
    ASSERT_FALSE(calls.empty());
    // The last call of the frame is the broken boss, so it lies over the panels and the display
    // too.
    EXPECT_EQ(calls.back().kind, kit::DrawCall::Image);
    EXPECT_EQ(calls.back().image, FakeHandle(BrokenBossImage));
    EXPECT_EQ(calls.back().x, 120);
    EXPECT_EQ(calls.back().y, 1);

    // In state 1 the clear comes on the 200th frame past 2000.
    PlayUntil(2199);
    EXPECT_EQ(SceneNumber, ScenePlay);
    PlayStep();
    EXPECT_EQ(frameCount, 2200);
    EXPECT_EQ(SceneNumber, SceneClear);
}

// From frame 2000 on the dead boss's phase rises by one a frame, and the clear comes when it
// reaches 201. Starting at 0 that takes 201 frames, at 1 it takes 200 and at 2 it takes 199.
TEST_F(PlayStepTest, ClearFrameDependsOnTheStateTheBossWasDestroyedIn) {
    const struct {
        int32_t phase;
        int32_t clearFrame;
    } cases[] = {{0, 2201}, {1, 2200}, {2, 2199}};
    for (const auto &c : cases) {
        Start(1);
        frameCount = 2000;
        DestroyBoss(c.phase);
        // The limit of 3000 ends the loop if the clear doesn't come, so the checks below fail
        // instead of the test hanging.
        while (SceneNumber == ScenePlay && frameCount < 3000) {
            PlayStep();
        }
        EXPECT_EQ(SceneNumber, SceneClear);
        EXPECT_EQ(frameCount, c.clearFrame) << "phase " << c.phase;
    }
}

TEST_F(PlayStepTest, DefeatWinsOverAClearDecidedInTheSameFrame) {
    frameCount = 2199;
    // Phase 200 becomes 201 in this step, which is enough for the clear. The faller's shot at 312,
    // 312 takes the last life in the same step, and the defeat must win.
    DestroyBoss(200);
    Player.x = 300;
    Player.y = 300;
    Player.alive = 1;
    Place(FallerShots[0], 312, 312);
    PlayStep();
    EXPECT_EQ(Boss.phase, 201);
    EXPECT_EQ(Player.alive, 0);
    EXPECT_EQ(SceneNumber, SceneGameOver);
}

TEST_F(PlayStepTest, FrameCounterRunsOnPastFrame2000WhileTheBossLives) {
    frameCount = 1990;
    SummonBoss();
    Boss.y = -100000;    // out of reach and never in view
    Player.alive = 1000; // whatever rams the craft, the game goes on
    // Runs 310 frames, past 2200, where a destroyed boss would have led to the clear. A living one
    // must keep the scene in play.
    PlayUntil(2300);
    EXPECT_EQ(SceneNumber, ScenePlay);
    EXPECT_EQ(Boss.alive, 100);
}

TEST_F(PlayStepTest, ResetAfterAGameStartsAFreshStage) {
    // Every value checked below is first moved off its starting value, or a reset that forgot one
    // could go unnoticed. Slot 19 is the last of its pool, so clearing just the front slots isn't
    // enough.
    frameCount = 1500;
    score = 77;
    fireCooldown = 4;
    Player.alive = 0;
    Player.x = 120;
    Place(Fallers[3], 200, 200);
    Place(BossShots[19], 200, 200);
    Boss.alive = 40;
    ResetStage();
    EXPECT_EQ(frameCount, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(fireCooldown, 0);
    EXPECT_EQ(Player.alive, 5);
    EXPECT_EQ(Player.x, 300);
    EXPECT_EQ(Player.y, 435);
    EXPECT_EQ(Boss.alive, 0);
    // A new actor pool has to be added to this list, or its reset goes unchecked.
    ActorPool *pools[] = {&PlayerShots, &Fallers,     &Weavers,      &Dashers,  &Drifters,
                          &FallerShots, &WeaverShots, &DrifterShots, &BossShots};
    for (ActorPool *pool : pools) {
        EXPECT_EQ(CountInPlay(*pool), 0);
    }
}

} // namespace
