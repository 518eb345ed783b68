// What the program does around the game in each frame: named stages, in one
// ordered table (frame_stages.cpp), run by the kit before each frame is shown.
// Each way of running the game switches on its own groups of them.
#pragma once

#include <cstdint>

enum class StageGroup : int32_t {
    // Watching a replay: the viewer, the state checks, the end.
    Playback,
    // Playing: every game recorded and saved in replays/.
    Recording,
    // Playing with the board: its sender, its seeds, the daily run's line.
    Board,
};

// Before RunGame: the group's stages run from the next frame on, in the
// table's order whatever the order they were switched on in.
void SwitchOnStages(StageGroup group);
