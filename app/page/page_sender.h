// The page's sender: the sender's core (sender_core.h) driven from the game's
// frames, each errand carried by the browser's fetch in the page's script
// (web/board_client.js). The page never calls into the game: each frame the
// game starts a request when none is in flight and the pause is over, and
// takes the answer once the script has it. Nothing waits in a frame.
#pragma once

#include <string>

// Before RunGame, in the data folder: the sender starts once the page's
// script knows a board serves the page, for the player's `name`.
void PrepareBoardSender(const std::string &dataFolder, const std::string &name);

// A frame's stage (frame_stages.cpp): a key the board's page brought or
// forgot, "the network is back", an answer to hear, the next errand.
void CarryBoardErrands();

// The player put a run on the board, or chose a name for the runs: sent
// under `name`, now, and told of again when the board cannot be reached.
void SendUnderName(const std::string &name);
