// A play scene begun afresh from a seed, as a new process begins it: the
// simulator, the verifier and the window's replay viewer all start runs so.
#pragma once

#include <cstdint>

// A fresh play scene whose random generator starts from `seed`, with every
// actor record as a new process has it: nothing an earlier run left behind
// reaches this one.
void BeginFreshRun(uint32_t seed);

// Every actor record back to zero, fields the game never writes included (a
// Faller's phase, say).
void ClearActorRecords();
