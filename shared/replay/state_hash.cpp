/*
 * Folds the play state into one 32-bit number, a byte at a time. The order of the Add calls is
 * part of the result: moving, adding or dropping one changes the hashes, and replays recorded
 * before no longer match.
 */
#include "state_hash.h"

#include "actors.h"
#include "play_records.h"

namespace {

constexpr uint32_t FnvOffset = 2166136261u;
constexpr uint32_t FnvPrime = 16777619u;

struct Fnv {
    uint32_t hash = FnvOffset;
    void Add(int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        // Lowest byte first, whatever the machine's own byte order: 258 goes in as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((bits >> shift) & 0xFFu)) * FnvPrime;
        }
    }
    void AddActor(const Actor &actor) {
        Add(actor.x);
        Add(actor.y);
        Add(actor.speed);
        Add(actor.alive);
        Add(actor.phase);
    }
};

} // namespace

uint32_t PlayStateHash() {
    Fnv fnv;
    fnv.Add(SceneNumber);
    fnv.Add(frameCount);
    fnv.Add(score);
    fnv.Add(fireCooldown);
    fnv.Add(Player.x);
    fnv.Add(Player.y);
    fnv.Add(Player.alive);
    fnv.Add(Boss.alive);
    if (frameCount > BossEntryFrame) {
        fnv.AddActor(Boss);
    }
    for (const ActorPool *pool : ActorPools) {
        for (int32_t slot = 0; slot < PoolSize; ++slot) {
            if ((*pool)[slot].alive > 0) {
                // The slot number makes the same actor in another slot give different input.
                fnv.Add(slot);
                fnv.AddActor((*pool)[slot]);
            }
        }
        // A pool's end, so that actors cannot pass for another pool's.
        fnv.Add(-1);
    }
    return fnv.hash;
}
