// Which board, if any, this run of the game sends to: the settings and the
// command line together, checked before anything starts.
#pragma once

#include "settings.h"

#include <string>

// The board the settings choose, with --board and --name of the command line
// (each empty when not given) winning for one run: --board switches it on.
// False, with a reason, when it is switched on without an address or a name,
// or at an address that may not carry the player's key (board_address.h).
bool ChooseBoard(BoardSettings &board, const std::string &optionUrl, const std::string &optionName,
                 std::string &error);
