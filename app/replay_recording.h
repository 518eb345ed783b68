// Every game played is recorded, from the frame the title hands over to play to
// its end, and saved in replays/ of the data folder (the working directory).
#pragma once

#include "kit_setup.h"
#include "replay_file.h"

#include <ctime>

// Told of each game saved, with the time it ended, on the game's thread.
using GameSavedListener = void (*)(const Replay &replay, std::time_t when);

// Before RunGame: watches every frame the game presents. `onSaved`, when
// set, hears of every game saved; `alsoEachFrame`, when set, runs before
// every frame is shown, after the recording's own look at it.
void RecordEveryGame(GameSavedListener onSaved = nullptr, kit::PresentHook alsoEachFrame = nullptr);
// After RunGame: saves a game quit midway (one of no play frame is left out).
void SaveUnfinishedGame();
