// What the board's sender last had to tell the player (a run refused, a name
// held by another key, a board out of reach), for the options' note line:
// the sender's thread tells it, the game's thread reads it.
#pragma once

#include <string>

// One short line of printable text; empty once all is well again.
void TellBoardStatus(const std::string &line);

std::string BoardStatus();
