// The moments a watcher jumps to: each life lost, the boss's coming and its
// fall, found by playing the replay through once when it opens.
#pragma once

#include "replay_file.h"

#include <cstdint>
#include <vector>

// The page's bar names them in this order: "life", "boss", "boss-down".
enum class MarkKind { LifeLost, BossCame, BossFell };

struct ReplayMark {
    // The play frame (frameCount) that showed it first.
    int32_t frame;
    MarkKind kind;
};

// In frame order. Leaves the play state at the replay's end: the caller
// seeks where it wants to be afterwards.
std::vector<ReplayMark> FindMarks(const Replay &replay);
