// The options over the held game (F1, or the joypad's Back): the sound, the
// screen, the keys and the board, reached with the keyboard alone or a joypad
// alone; each change is applied at once and saved at once.
#pragma once

#include "settings.h"

#include <string>

// From now on F1 and Back open the options; every change is kept in `saved`
// (the settings as the file has them) and written to the file at `path`.
void OfferOptions(Settings &saved, const std::string &path);
// The board this run sends to as the command line chose it (--board,
// --name), shown in the options beside what the settings keep.
void ShowBoardOfCommandLine(const BoardSettings &board);
