// Reaching any frame of a replay the only sure way: its play played again
// from the seed, frame by frame, nothing drawn and nothing heard but the
// frame reached. What shows there is what the run showed there.
#pragma once

#include "replay_file.h"

#include <cstdint>
#include <functional>

// Called after each play frame's step.
using AfterStep = std::function<void()>;

// The game's play state as it stands after play frame `frame` (frameCount
// `frame`, 1 to the replay's frame count), that frame drawn on the back
// buffer. Each frame reads the replay's pad, the keyboard and joypad left
// unread. Stops early where play ends.
void PlayReplayTo(const Replay &replay, int32_t frame, const AfterStep &afterStep = nullptr);
