#include "play_digest.h"

#include "actors.h"
#include "kit_setup.h"
#include "play_records.h"

namespace {

// A word at a time, each spread over the whole 64 bits before the next
// comes in (the multipliers are those of SplitMix64).
struct Digest {
    uint64_t value;
    void Add(uint64_t word) {
        value = (value ^ word) * 0xbf58476d1ce4e5b9u;
        value ^= value >> 31;
    }
    void AddActor(const Actor &actor) {
        Add(static_cast<uint32_t>(actor.x) | uint64_t{static_cast<uint32_t>(actor.y)} << 32);
        Add(static_cast<uint32_t>(actor.speed) | uint64_t{static_cast<uint32_t>(actor.alive)}
                                                     << 32);
        Add(static_cast<uint32_t>(actor.phase));
    }
    uint64_t Finished() const {
        uint64_t mixed = (value ^ (value >> 30)) * 0x94d049bb133111ebu;
        return mixed ^ (mixed >> 31);
    }
};

} // namespace

uint64_t FirstPlayDigest(const std::string &gameVersion, uint32_t seed) {
    Digest digest{seed};
    for (const char c : gameVersion) {
        digest.Add(static_cast<unsigned char>(c));
    }
    return digest.Finished();
}

uint64_t NextPlayDigest(uint64_t previous) {
    Digest digest{previous};
    digest.Add(static_cast<uint32_t>(SceneNumber) | uint64_t{static_cast<uint32_t>(frameCount)}
                                                        << 32);
    // Below 1 the cooldown lets a shot start, however far below.
    const int32_t cooldown = fireCooldown < 1 ? 0 : fireCooldown;
    digest.Add(static_cast<uint32_t>(score) | uint64_t{static_cast<uint32_t>(cooldown)} << 32);
    digest.Add(kit::RandomDraws());
    digest.AddActor(Player);
    digest.Add(static_cast<uint32_t>(Boss.alive));
    if (frameCount > BossEntryFrame) {
        digest.AddActor(Boss);
    }
    for (const ActorPool *pool : ActorPools) {
        for (int32_t slot = 0; slot < PoolSize; ++slot) {
            if ((*pool)[slot].alive > 0) {
                digest.Add(static_cast<uint32_t>(slot));
                digest.AddActor((*pool)[slot]);
            }
        }
        // A pool's end, so that actors cannot pass for another pool's.
        digest.Add(~uint64_t{0});
    }
    return digest.Finished();
}
