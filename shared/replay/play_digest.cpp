#include "play_digest.h"

#include "actors.h"
#include "kit_setup.h"
#include "play_records.h"

namespace {

constexpr uint64_t Pack(int32_t low, int32_t high) {
    return static_cast<uint32_t>(low) | uint64_t{static_cast<uint32_t>(high)} << 32;
}

constexpr uint64_t RotateLeft(uint64_t value, int bits) {
    return value << bits | value >> (64 - bits);
}

// Three words spread over 64 bits each and folded into one: the three
// multiplications do not wait for each other, so an actor costs the chain
// one step, not three.
constexpr uint64_t Fold(uint64_t a, uint64_t b, uint64_t c) {
    return a * 0x9e3779b97f4a7c15u ^ RotateLeft(b * 0xc2b2ae3d27d4eb4fu, 21) ^
           RotateLeft(c * 0x165667b19e3779f9u, 43);
}

// Each word mixed into the whole 64 bits before the next comes in (the
// multipliers are SplitMix64's).
struct Digest {
    uint64_t value;
    void Add(uint64_t word) {
        value = (value ^ word) * 0xbf58476d1ce4e5b9u;
        value ^= value >> 31;
    }
    void AddActor(const Actor &actor, int32_t slot) {
        Add(Fold(Pack(actor.x, actor.y), Pack(actor.speed, actor.alive), Pack(actor.phase, slot)));
    }
    uint64_t Finished() const {
        const uint64_t mixed = (value ^ (value >> 30)) * 0x94d049bb133111ebu;
        return mixed ^ (mixed >> 31);
    }
};

// Every actor is read once a second, at the frames whose state hash a replay
// holds: reading them all every frame would cost the verifier a tenth of its
// time, where this costs it little.
constexpr int32_t WholeStateFrames = 60;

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
    // Below 1 the cooldown lets a shot start, however far below.
    const int32_t cooldown = fireCooldown < 1 ? 0 : fireCooldown;
    digest.Add(Fold(Pack(SceneNumber, frameCount), Pack(score, cooldown), kit::RandomDraws()));
    digest.Add(Fold(Pack(Player.x, Player.y), Pack(Player.alive, Boss.alive), Player.phase));
    if (frameCount % WholeStateFrames != 0) {
        return digest.Finished();
    }
    if (frameCount > BossEntryFrame) {
        digest.AddActor(Boss, -1);
    }
    for (const ActorPool *pool : ActorPools) {
        for (int32_t slot = 0; slot < PoolSize; ++slot) {
            if ((*pool)[slot].alive > 0) {
                digest.AddActor((*pool)[slot], slot);
            }
        }
        // A pool's end, so that actors cannot pass for another pool's.
        digest.Add(~uint64_t{0});
    }
    return digest.Finished();
}
