// The play scene run without a window, frame by frame from a seed and a pad
// script: the simulator traces such runs, and replays are verified by them.
#pragma once

#include "fresh_run.h"

#include <cstdint>
#include <functional>
#include <vector>

// Once per process, after the picture folders are set: the kit without a
// window, the colours, pictures, sounds and actor templates. `keepDraws`
// records every drawing call; `drawPixels` fills the back buffer too (only a
// picture of the frame needs it). False when the kit does not start.
bool StartHeadlessGame(bool keepDraws, bool drawPixels);

// Called after each play frame's step, before the frame is presented, with
// the pad that frame read.
using HeadlessFrameCall = std::function<void(int32_t pad)>;

// Plays at most `frames` frames of the scene begun, pads[k] read in frame k
// (0 past the end), until play ends. Returns the frames played.
int32_t PlayHeadlessFrames(const std::vector<int32_t> &pads, int32_t frames,
                           const HeadlessFrameCall &afterStep);
