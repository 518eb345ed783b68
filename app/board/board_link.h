// The score board in the program: which board, if any, this run of the game
// sends to, and the game's side of the sender (the runs it puts in the
// outbox, the seeds it hands to the next game). Nothing here runs, and no
// socket is opened, unless the player switched the board on.
#pragma once

#include "replay_file.h"
#include "settings.h"

#include <ctime>
#include <string>

// The board the settings choose, with --board and --name of the command line
// (each empty when not given) winning for one run: --board switches it on.
// False, with a reason, when it is switched on without an address or a name,
// or at an address that may not carry the player's key (board_address.h).
bool ChooseBoard(BoardSettings &board, const std::string &optionUrl, const std::string &optionName,
                 std::string &error);

// In the data folder (the working directory), before RunGame: the board is
// switched on, and the sender starts at the first frame shown; false
// (nothing will start) otherwise.
bool StartBoard(const BoardSettings &board);

// Each frame: starts the sender at the first; on the title, hands a board's
// seed to the next game when one is ready, and has the sender keep one ready;
// then the daily run's line and press (daily_title.h).
void HandBoardSeedOver();

// A game was saved: with a score above 0 it goes in the outbox.
void PutGameInOutbox(const Replay &replay, std::time_t when);
