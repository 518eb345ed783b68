// What makes two runs the same run: the game's version, the seed and the pad
// of every frame, all that decides the game. The file's header, its date,
// its hashes and how its pads are written are not part of it, so an edited
// copy of a published replay is still the run it was.
#pragma once

#include "replay_file.h"

#include <string>

// The SHA-256 of the version, the seed and the pads, in lower-case hex.
std::string RunIdentity(const Replay &replay);
