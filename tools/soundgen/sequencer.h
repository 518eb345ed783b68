// A small step sequencer. A pattern is a string of space-separated steps of
// one sixteenth note each: a note name ("a4", "c#5") starts a note, "-" holds
// the one before, "." is a rest. Drum patterns use "k" (kick), "s" (snare)
// and "h" (hi-hat) instead of notes.
#pragma once

#include "synth.h"

#include <string>

struct Voice {
    Wave wave;
    double gain;
    double lowPassHz; // the voice's brightness
    bool plucked;     // decays through the note rather than holding
};

// A silent loop of `steps` sixteenths at `bpm` beats a minute.
struct Loop {
    double stepSeconds;
    Signal signal;
};
Loop MakeLoop(double bpm, int32_t steps);

// Plays the pattern from the loop's start, over and over until the loop is
// full; notes that ring past the end wrap round to its start.
void PlayPattern(Loop &loop, const Voice &voice, const std::string &pattern);
void PlayDrums(Loop &loop, double gain, const std::string &pattern);

// A pattern repeated `times` times.
std::string Repeat(const std::string &pattern, int32_t times);
