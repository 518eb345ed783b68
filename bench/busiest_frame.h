// The busiest frame of a scripted game: the play state just before it, kept so
// that a benchmark can play that same frame again and again.
#pragma once

#include "actors.h"

#include <cstdint>

struct PlaySnapshot {
    Actor player, boss;
    ActorPool pools[9];
    int32_t sceneNumber, score, frameCount, fireCooldown, padState;
};

struct BusiestFrame {
    PlaySnapshot before;
    int32_t frame;   // frameCount as the frame starts
    int32_t actors;  // live actors (boss included) as the frame starts
    int32_t sprites; // pictures the frame draws
    int32_t texts;   // texts the frame draws
};

PlaySnapshot TakeSnapshot();
void RestoreSnapshot(const PlaySnapshot &snapshot);

// Plays a game from the start with fire held, the craft kept alive, until the
// boss has been on the field for `searchFrames` frames, and returns the frame
// with the most live actors while the boss lives. The pad is left holding fire.
BusiestFrame FindBusiestFrame();
