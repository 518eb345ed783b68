// A stored replay played by the game's own code, in a verifier process (one
// that has called StartHeadlessGame): what the board records for the run.
#pragma once

#include "queue_store.h"

#include <string>

RunResult JudgeReplay(const std::string &replay);
