#include "actors.h"
#include "play.h"

namespace {

// Dasher states: descending, then dashing, from the left or from the right.
constexpr int32_t DescendingFromLeft = 0;
constexpr int32_t DashingRight = 1;
constexpr int32_t DescendingFromRight = 10;
constexpr int32_t DashingLeft = 11;

constexpr int32_t DashStep = 10;

// Descends at its speed; once below the craft's top it turns to the dash.
void Descend(Actor &dasher, int32_t dashState) {
    dasher.y += dasher.speed;
    if (dasher.y > Player.y) {
        dasher.phase = dashState;
    }
}

} // namespace

void SpawnDasherPair() {
    const int32_t left = FindFreeSlot(Dashers, 0);
    if (left == PoolSize) {
        return;
    }
    Actor &first = Dashers[left];
    first.x = EntryLeftX;
    first.y = EntryY;
    first.alive = 1;
    first.phase = DescendingFromLeft;

    const int32_t right = FindFreeSlot(Dashers, left + 1);
    if (right == PoolSize) {
        return;
    }
    Actor &second = Dashers[right];
    second.x = FieldRight - second.width;
    second.y = EntryY;
    second.alive = 1;
    second.phase = DescendingFromRight;
}

void UpdateDashers() {
    for (Actor &dasher : Dashers) {
        if (dasher.alive <= 0) {
            continue;
        }
        // One test after the other: a Dasher that turns already dashes this frame.
        if (dasher.phase == DescendingFromLeft) {
            Descend(dasher, DashingRight);
        }
        if (dasher.phase == DescendingFromRight) {
            Descend(dasher, DashingLeft);
        }
        if (dasher.phase == DashingRight) {
            dasher.x += DashStep;
        }
        if (dasher.phase == DashingLeft) {
            dasher.x -= DashStep;
        }
        if (IsOffField(dasher)) {
            dasher.alive = 0;
        }
        DrawActor(dasher);
    }
}
