// The whole play state after a frame, folded into the digest of the frames
// before it: two runs with one digest after a frame went through the same
// states in every frame up to it. Unlike PlayStateHash (recorded in replay
// files, and so fixed for good), it holds the random generator's place, and
// it leaves out what no rule reads: the craft's picture, the pad of the
// frame, how long ago the fire cooldown ran out.
#pragma once

#include <cstdint>
#include <string>

// The digest before the first frame: the game's version and the seed.
uint64_t FirstPlayDigest(const std::string &gameVersion, uint32_t seed);

// `previous` and the state the frame just played left.
uint64_t NextPlayDigest(uint64_t previous);
