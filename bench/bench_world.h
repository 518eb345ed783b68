// The world every benchmark runs in: the game started on the headless backend
// with a fixed seed, its pictures and font loaded, and no record of draw calls
// (recording would cost more than the drawing).
#pragma once

#include <cstdint>

constexpr uint32_t BenchSeed = 1;

// Starts the kit and the game's tables afresh (other benchmarks may have
// finished the kit). False, with a reason on standard error, when a picture
// cannot be found.
bool StartBenchWorld();

// What presentation costs at least: the whole back buffer copied once to a
// second buffer of the same size, as a window backend hands it over.
extern uint32_t PresentedPixels[];
void CopyToPresentation();
