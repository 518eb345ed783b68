/*
 * Weavers enter as a row of up to five and trace a loop, each steered by its own frame count in
 * phase. The right and left runs cancel out while both descents add up, so every loop ends lower,
 * until the bottom edge frees the slot.
 */
#include "actors.h"
#include "play.h"

namespace {

constexpr int32_t WeaverCount = 5;

// The loop: down, right, down, left, then one still frame that restarts it.
constexpr int32_t FirstDescentEnd = 20;
constexpr int32_t RightRunEnd = 70;
constexpr int32_t SecondDescentEnd = 90;
constexpr int32_t LeftRunEnd = 140;

} // namespace

void SpawnWeavers() {
    int32_t k = 0;
    for (Actor &weaver : Weavers) {
        if (k >= WeaverCount) {
            return;
        }
        if (weaver.alive != 0) {
            continue;
        }
        // k counts weavers placed, not slots passed, so occupied slots leave no gap in the row.
        weaver.x = FieldLeft + k * weaver.width;
        weaver.y = EntryY;
        weaver.alive = 1;
        weaver.phase = 0;
        k += 1;
    }
}

void UpdateWeavers() {
    for (Actor &weaver : Weavers) {
        if (weaver.alive <= 0) {
            continue;
        }
        const int32_t t = weaver.phase;
        if (t < FirstDescentEnd) {
            weaver.y += weaver.speed;
        } else if (t < RightRunEnd) {
            weaver.x += weaver.speed;
        } else if (t < SecondDescentEnd) {
            weaver.y += weaver.speed;
        } else if (t < LeftRunEnd) {
            weaver.x -= weaver.speed;
        } else {
            // The increment below makes this 1, so later loops begin with 19 descending frames,
            // not 20.
            weaver.phase = 0;
        }
        DrawActor(weaver);
        if (weaver.y > FieldBottom) {
            weaver.alive = 0;
        }
        weaver.phase += 1;
    }
}
