/*
 * Puts the shared game state at the start of a play scene. The records are cleared before the
 * templates and the stage are set up, so the clearing cannot wipe what those calls write.
 */
#include "fresh_run.h"

#include "actors.h"
#include "kit.h"
#include "kit_setup.h"
#include "scenes.h"

#include <algorithm>
#include <iterator>

void ClearActorRecords() {
    Player = Actor{};
    Boss = Actor{};
    ActorPool *const pools[] = {&PlayerShots, &Fallers,     &Weavers,      &Dashers,  &Drifters,
                                &FallerShots, &WeaverShots, &DrifterShots, &BossShots};
    for (ActorPool *pool : pools) {
        std::fill(std::begin(*pool), std::end(*pool), Actor{});
    }
}

void BeginFreshRun(uint32_t seed) {
    kit::SupplyGameSeed(seed);
    ReseedRandom();
    ClearActorRecords();
    InitTemplates();
    ResetStage();
    SceneNumber = ScenePlay;
}
