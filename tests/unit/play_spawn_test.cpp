// Where the squadrons and the boss enter, which slots they take, and what a
// full pool does.
#include "play_fixture.h"

namespace {

using PlaySpawnTest = PlayTest;

struct Position {
    int32_t x, y;
};

// Expects alive to be exactly 1, so it suits squadron actors but not the boss, whose alive field
// counts hit points.
void ExpectAt(const Actor &actor, Position position) {
    EXPECT_EQ(actor.alive, 1);
    EXPECT_EQ(actor.x, position.x);
    EXPECT_EQ(actor.y, position.y);
}

TEST_F(PlaySpawnTest, FallersFormALineRisingToTheRightInTheFirstFreeSlots) {
    Fallers[1].alive = 1; // taken: skipped
    SpawnFallers(4, 100, 3);
    // The first free slot gets the rightmost and highest faller. Going down the line x falls by
    // 40, and the heights are -105, -87.5, -70 and -52.5 with the fraction cut off.
    ExpectAt(Fallers[0], {260, -105});
    ExpectAt(Fallers[2], {220, -87});
    ExpectAt(Fallers[3], {180, -70});
    ExpectAt(Fallers[4], {140, -52});
    EXPECT_EQ(Fallers[5].alive, 0);
    EXPECT_EQ(Fallers[4].speed, 3);

    // Slots 0 to 4 are taken by now, so this one lands in slot 5. A line of one sits 40 right of
    // the x passed in: 117 + 40 = 157.
    SpawnFallers(1, 100 + 17, 7);
    ExpectAt(Fallers[5], {157, -52});
    EXPECT_EQ(Fallers[5].speed, 7);
}

TEST_F(PlaySpawnTest, WeaversEnterSideBySide) {
    Weavers[0].alive = 1;
    // A freed slot keeps its old step. Spawning has to set it back to 0, or the new weaver would
    // enter in the middle of a loop.
    Weavers[2].phase = 99;
    Weavers[2].alive = 0;
    SpawnWeavers();
    const int32_t slots[] = {1, 2, 3, 4, 5};
    for (int32_t k = 0; k < 5; ++k) {
        ExpectAt(Weavers[slots[k]], {100 + 40 * k, -35});
        EXPECT_EQ(Weavers[slots[k]].phase, 0);
    }
    EXPECT_EQ(Weavers[6].alive, 0);
}

TEST_F(PlaySpawnTest, DasherPairTakesTheFirstFreeSlotAndTheNextFreeOne) {
    // With slots 0 and 2 taken the pair can't sit side by side and must end up in 1 and 3. The
    // starting phase tells the sides apart: 0 for the left dasher, 10 for the right.
    Dashers[0].alive = 1;
    Dashers[2].alive = 1;
    SpawnDasherPair();
    ExpectAt(Dashers[1], {101, -35});
    EXPECT_EQ(Dashers[1].phase, 0);
    ExpectAt(Dashers[3], {500, -35});
    EXPECT_EQ(Dashers[3].phase, 10);
}

TEST_F(PlaySpawnTest, DasherPairWithOneFreeSlotPlacesOnlyTheLeftDasher) {
    for (Actor &dasher : Dashers) {
        dasher.alive = 1;
    }
    Dashers[19].alive = 0;
    SpawnDasherPair();
    // The search for a second slot finds nothing, and the right dasher must not replace the left
    // one just placed. An overwrite would show as x 500 and phase 10.
    ExpectAt(Dashers[19], {101, -35});
    EXPECT_EQ(Dashers[19].phase, 0);
}

TEST_F(PlaySpawnTest, DriftersEnterOnTheirSide) {
    SpawnDrifter(0);
    SpawnDrifter(1);
    ExpectAt(Drifters[0], {101, -35});
    EXPECT_EQ(Drifters[0].phase, 0);
    ExpectAt(Drifters[1], {500, -35});
    EXPECT_EQ(Drifters[1].phase, 1);
}

TEST_F(PlaySpawnTest, ASpawnIntoAFullPoolChangesNothing) {
    ActorPool *pools[] = {&Fallers, &Weavers, &Dashers, &Drifters};
    for (ActorPool *pool : pools) {
        for (int32_t i = 0; i < PoolSize; ++i) {
            // The coordinates lie far from any spawn position and differ from slot to slot, so a
            // single overwritten actor is noticed.
            Place((*pool)[i], 1000 + i, 2000 + i, 7);
            (*pool)[i].speed = 9;
        }
    }
    SpawnFallers(4, 100, 3);
    SpawnWeavers();
    SpawnDasherPair();
    SpawnDrifter(0);
    SpawnDrifter(1);
    for (ActorPool *pool : pools) {
        for (int32_t i = 0; i < PoolSize; ++i) {
            const Actor &actor = (*pool)[i];
            EXPECT_EQ(actor.x, 1000 + i);
            EXPECT_EQ(actor.y, 2000 + i);
            EXPECT_EQ(actor.phase, 7);
            EXPECT_EQ(actor.alive, 1);
        }
    }
    EXPECT_EQ(Fallers[0].speed, 9);
}

TEST_F(PlaySpawnTest, TimelineAtFrame900SendsTheLeftDrifterFirst) {
    // Slot 0 is occupied by a drifter in mid-field, so the new ones go to slots 1 and 2, and the
    // slot order shows which was sent first.
    Drifters[0].alive = 1;
    Drifters[0].y = 200;
    frameCount = 900;
    PlayStep();
    EXPECT_EQ(Drifters[1].phase, 0);
    // New actors already move in the frame they enter, hence the 3 added here and taken off below.
    EXPECT_EQ(Drifters[1].x, 101 + 3);
    EXPECT_EQ(Drifters[2].phase, 1);
    EXPECT_EQ(Drifters[2].x, 500 - 3);
}

TEST_F(PlaySpawnTest, TimelineEventsComeOnTheirFramesOnly) {
    struct Case {
        int32_t frame;
        const ActorPool *pool;
        int32_t count; // actors in play after the frame
    };
    const Case cases[] = {
        {99, &Fallers, 0},    {100, &Fallers, 4},  {200, &Fallers, 4},  {300, &Drifters, 1},
        {305, &Drifters, 0},  {500, &Drifters, 1}, {600, &Weavers, 5},  {700, &Weavers, 0},
        {1050, &Drifters, 2}, {1230, &Dashers, 2}, {1240, &Dashers, 0}, {1330, &Dashers, 2},
    };
    for (const Case &c : cases) {
        // Each case needs empty pools, since the count is meant to show what that one frame
        // brought.
        Start(1);
        frameCount = c.frame;
        PlayStep();
        EXPECT_EQ(CountInPlay(*c.pool), c.count) << "frame " << c.frame;
    }
}

TEST_F(PlaySpawnTest, BossIsSummonedAtFrame1400Once) {
    frameCount = 1399;
    // PlayStep acts on the frame number it finds and then raises it: this call plays 1399 and the
    // next one plays 1400.
    PlayStep();
    EXPECT_EQ(Boss.alive, 0);
    PlayStep();
    EXPECT_EQ(Boss.alive, 100);
    EXPECT_EQ(Boss.x, 220);
    EXPECT_EQ(Boss.y, -200 + 3); // moved in the frame it came
    EXPECT_EQ(Boss.phase, 0);

    Boss.alive = 37;
    // A second summons while the boss lives must change nothing, neither refilling its 37 hit
    // points nor moving it back to -200.
    SummonBoss();
    EXPECT_EQ(Boss.alive, 37);
    EXPECT_EQ(Boss.y, -197);
}

} // namespace
