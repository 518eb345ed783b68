// Every game played is recorded, from the frame the title hands over to play to
// its end, and saved in replays/ of the data folder (the working directory).
#pragma once

#include "replay_file.h"

#include <ctime>

// Told of each game saved, with the time it ended, on the game's thread.
using GameSavedListener = void (*)(const Replay &replay, std::time_t when);

// A frame's stage (frame_stages.cpp), before each frame is shown: starts a
// recording on play's first frame, records each play frame's pad, and saves
// the game on its result screen.
void RecordGameFrame();
// Before RunGame: `onSaved` hears of every game saved.
void TellOfSavedGames(GameSavedListener onSaved);
// After RunGame: saves a game quit midway (one of no play frame is left out).
void SaveUnfinishedGame();
