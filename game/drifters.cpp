/*
 * Sends Drifters across the field on a 45-degree diagonal, since each frame adds the same speed to
 * both axes. Spawning fixes the entry side and stores the matching direction in phase, which the
 * update reads until the actor leaves the field and its slot is free again.
 */
#include "actors.h"
#include "play.h"

namespace {

constexpr int32_t DriftDownRight = 0;
constexpr int32_t DriftDownLeft = 1;

} // namespace

void SpawnDrifter(int32_t side) {
    const int32_t slot = FindFreeSlot(Drifters, 0);
    // With the pool full the spawn is dropped, not postponed.
    if (slot == PoolSize) {
        return;
    }
    Actor &drifter = Drifters[slot];
    drifter.y = EntryY;
    drifter.alive = 1;
    if (side == 0) {
        drifter.x = EntryLeftX;
        drifter.phase = DriftDownRight;
    } else {
        drifter.x = FieldRight - drifter.width;
        drifter.phase = DriftDownLeft;
    }
}

void UpdateDrifters() {
    for (Actor &drifter : Drifters) {
        if (drifter.alive <= 0) {
            continue;
        }
        if (drifter.phase == DriftDownRight) {
            drifter.y += drifter.speed;
            drifter.x += drifter.speed;
        } else if (drifter.phase == DriftDownLeft) {
            drifter.y += drifter.speed;
            drifter.x -= drifter.speed;
        }
        if (IsOffField(drifter)) {
            drifter.alive = 0;
        }
        DrawActor(drifter);
    }
}
