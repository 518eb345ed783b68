// `zeku --replay FILE`: a recorded game played back in the window at 60
// frames a second, "REPLAY" shown, with the viewer's keys (replay_viewer.h),
// Escape to stop. The pad does not steer; nothing is saved.
#pragma once

#include "replay_file.h"

// Before RunGame, in the data folder: the game will play `replay` (kept by
// the caller) from the title's first frame to its result screen, then end.
void PlayBack(const Replay &replay);
