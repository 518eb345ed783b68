// A short fingerprint of the play state, recorded in replays and checked when
// they are verified.
#pragma once

#include <cstdint>

// FNV-1a over the counters (frame, score, fire cooldown), the craft, the boss
// once it has entered, and the slot, position, speed, hit points and phase of
// every actor in play. Free slots and the boss before its entry are left out:
// they hold what the last game left, which no rule reads.
uint32_t PlayStateHash();
