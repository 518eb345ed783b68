// The play scene's steps: spawners, per-frame updates, collisions and the
// display. PlayStep (scenes.h) calls them in a fixed order every frame.
#pragma once

#include "actors.h"

#include <cstdint>

// The open play field lies between the side panels; actors leave it below the
// screen's bottom edge.
constexpr int32_t FieldLeft = 100;
constexpr int32_t FieldRight = 540;
constexpr int32_t FieldBottom = 480;

// Squadrons enter just above the screen; those from the left one pixel inside
// the field.
constexpr int32_t EntryY = -35;
constexpr int32_t EntryLeftX = FieldLeft + 1;

// Sideways flyers are gone once they pass the bottom or either screen edge.
inline bool IsOffField(const Actor &actor) {
    return actor.y > FieldBottom || actor.x < -35 || actor.x > 640;
}

// Fallers and every enemy shot drop straight down by their speed and are gone
// once below the screen; like every actor, drawn also in the frame it is freed.
inline void FallAndDraw(Actor &actor) {
    actor.y += actor.speed;
    if (actor.y > FieldBottom) {
        actor.alive = 0;
    }
    DrawActor(actor);
}

// Enemy squadrons.
void SpawnFallers(int32_t count, int32_t baseX, int32_t speed);
void SpawnWeavers();
void SpawnDasherPair();
void SpawnDrifter(int32_t side);
void UpdateFallers();
void UpdateWeavers();
void UpdateDashers();
void UpdateDrifters();
// Slot i of `shots` belongs to slot i of `enemies`: each enemy may drop one shot.
void UpdateEnemyShots(const ActorPool &enemies, ActorPool &shots);

// The boss and its shots.
void SummonBoss();
void UpdateBoss();
void UpdateBossShots();

// The player's craft and shots; shots first.
void UpdatePlayerShots();
void UpdatePlayer();

// 1 when the hit boxes of a and b overlap (touching edges do not), else 0.
int32_t Overlaps(Actor a, Actor b);
void ResolveCollisions();

void DrawHud();
