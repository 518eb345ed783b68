// The daily run on the title: with a board to send to, a line under
// the title's own offers "D: today's run" (also the joypad's north button).
// Pressing it asks the sender for the day's seed while the title goes on;
// the answer starts a game from that seed as a fire press would, and its run
// goes through the outbox like any other. The line then tells what the board
// made of it. After any other game the offer's line also tells how that
// game fared on the board (last_run.h). Drawn over the game's frames: the
// game never knows. The way to the board is daily_link.h's.
#pragma once

#include "replay_file.h"

#include <string>

// Each frame, before it is shown: reads the press, hands the seed over and
// draws the line.
void DailyRunFrame();

// A game was saved: when it is the daily run's, the sender watches it.
void DailyGameSaved(const Replay &replay);

// The board's line drawn at the last frame, empty when none: the page tells
// it in words to those who cannot see the picture.
const std::string &BoardLineShown();
