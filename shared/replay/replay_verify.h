// A replay proven by playing it: the score, outcome and length are those of
// the run its seed and pads make, never the file's claim.
#pragma once

#include "play_identity.h"
#include "replay_check.h"
#include "replay_file.h"

struct ReplayVerdict {
    bool verified = false;
    // What the run made.
    int32_t score = 0;
    Outcome outcome = Outcome::Quit;
    int32_t frames = 0;
    // Where it first went its own way, when not verified.
    ReplayDifference difference;
};

// Plays `replay` headless from a fresh stage (StartHeadlessGame first, once a
// process); a process may verify any number of replays, one after another.
// With `identity`, works out what the run did as well (the board's verifiers).
ReplayVerdict VerifyReplay(const Replay &replay, PlayIdentity *identity = nullptr);
