// The runs waiting for the board: outbox/ of the data folder holds each game
// that ended with a score above 0, as its replay file, until the board has
// taken it. A kill at any moment loses none: a run is written whole before
// it counts, and removed only after the board has answered.
#pragma once

#include "replay_file.h"

#include <ctime>
#include <string>
#include <vector>

// Writes the replay into `folder` crash-safe, named as in replays/. False
// with a reason on failure.
bool PutInOutbox(const std::string &folder, const Replay &replay, std::time_t when,
                 std::string &error);

// Clears away the temporary files of writes to `folder` that were
// interrupted: before anything is written there again.
void ClearInterruptedWrites(const std::string &folder);

// The names of the runs waiting in `folder`, the oldest first.
std::vector<std::string> WaitingRuns(const std::string &folder);

// The board has the run: it leaves the folder for good.
void RemoveSentRun(const std::string &folder, const std::string &name);

// The board refuses the run for good: it moves to refused/ of the folder,
// where it is kept but never sent again. False with a reason on failure.
bool SetRefusedRunAside(const std::string &folder, const std::string &name, std::string &error);
