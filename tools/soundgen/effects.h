// The nine sound effects, each synthesised from oscillators, noise and
// envelopes, and levelled (peaks in dBFS) so that they sit together over the music.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

struct Effect {
    std::string name; // the file name without .wav
    Signal signal;
};

std::vector<Effect> MakeEffects();
