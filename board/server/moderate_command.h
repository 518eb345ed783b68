// zeku-board moderate: the operator's moderation (moderation.h) from the
// command line, on the board's database; no network route reaches it.
#pragma once

#include "board_options.h"

#include <string>

// The moderation asked for on the command line. 0 done, 1 failed (no such
// run, a database that does not answer), 2 a malformed action.
int RunModerateCommand(const ModerateOptions &moderation);

// The reason on standard error with moderate's usage; returns the exit status, 2.
int RefuseModerateLine(const std::string &error);
