// Recording a game as it is played: one call after every play frame, one at
// its end. The game's globals say what happened.
#pragma once

#include "replay_file.h"

#include <ctime>

// A fresh recording of a game whose play starts from `seed`.
Replay StartRecording(uint32_t seed);
// After a play frame that saw `pad`: the pad and, every HashInterval frames,
// the state hash.
void RecordFrame(Replay &replay, int32_t pad);
// How the game stands: game over, clear, or still going (a quit, if it ends
// here).
Outcome CurrentOutcome();
// The score, the outcome and the date, at the game's end.
void FinishRecording(Replay &replay, bool beatBest, std::time_t when);
