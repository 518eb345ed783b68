// The one process-wide generator behind RandomUpTo.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"

#include <random>

namespace {
std::mt19937 generator;
bool seedSupplied = false;
uint32_t suppliedSeed = 0;
// A seed for the next game only (a board's): the game after it seeds afresh.
bool nextSeedSupplied = false;
uint32_t nextSeed = 0;
uint32_t gameSeed = 0;
uint64_t draws = 0;
} // namespace

void kit::SeedRandom(uint32_t seed) {
    generator = std::mt19937(seed);
    draws = 0;
}

void kit::ReseedForGame(uint32_t ownSeed) {
    if (seedSupplied) {
        gameSeed = suppliedSeed;
    } else if (nextSeedSupplied) {
        gameSeed = nextSeed;
        nextSeedSupplied = false;
    } else {
        gameSeed = ownSeed;
    }
    SeedRandom(gameSeed);
}

void kit::SupplyGameSeed(uint32_t seed) {
    seedSupplied = true;
    suppliedSeed = seed;
}

void kit::SupplyNextGameSeed(uint32_t seed) {
    nextSeedSupplied = true;
    nextSeed = seed;
}

bool kit::IsNextGameSeedSupplied() {
    return nextSeedSupplied;
}

uint32_t kit::GameSeed() {
    return gameSeed;
}

uint64_t kit::RandomDraws() {
    return draws;
}

// Scales one 32-bit output onto 0..n, so every value is equally likely (up to
// the 2^32 granularity). A negative n has no such range: it gives 0 and leaves
// the sequence where it was.
int32_t RandomUpTo(int32_t n) {
    if (n < 0) {
        return 0;
    }
    ++draws;
    const uint64_t r = generator();
    return static_cast<int32_t>((r * (static_cast<uint64_t>(n) + 1)) >> 32);
}
