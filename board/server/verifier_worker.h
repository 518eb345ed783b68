// One verifier process: the game started once without a window, then every
// run it can lease from the queue played and its result written, until
// SIGTERM (which lets the run in hand finish). The database's URL comes in
// the environment (VerifierDatabaseVariable), wiped once read.
#pragma once

#include "board_options.h"

// The process's exit status.
int RunVerifierWorker(const BoardOptions &options);
