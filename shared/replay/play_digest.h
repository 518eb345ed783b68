// The play state after a frame, folded into the digest of the frames before
// it: two runs with one digest after a frame went through the same states up
// to it. Every frame adds the counters (scene, frame, score, fire cooldown),
// where the random generator stands, the craft (position, lives) and the
// boss's hit points; every 60th frame adds every actor in play too (slot,
// position, speed, hit points, phase), and the boss once it has entered.
// Between those frames, what the actors do follows from the counters, the
// generator and the craft, or shows in them (a hit changes the score or the
// lives). Unlike PlayStateHash (recorded in replay files, and so fixed for
// good) it holds the random generator's place, and it leaves out what no
// rule reads: the craft's picture, the pad of the frame, how long ago the
// fire cooldown ran out.
#pragma once

#include <cstdint>
#include <string>

// The digest before the first frame: the game's version and the seed.
uint64_t FirstPlayDigest(const std::string &gameVersion, uint32_t seed);

// `previous` and the state the frame just played left.
uint64_t NextPlayDigest(uint64_t previous);
