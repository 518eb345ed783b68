// The nine sound effects, each synthesised from oscillators, noise and
// envelopes, and levelled to its loudness in the mix (mix.h).
#pragma once

#include "synth.h"

#include <string>
#include <vector>

struct Effect {
    std::string name; // the file name without .wav
    Signal signal;
};

std::vector<Effect> MakeEffects();
