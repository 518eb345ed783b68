// The three music loops, sequenced from note patterns and rendered so that the
// end runs seamlessly into the start: whatever sounds past the loop's end is
// mixed into its beginning.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

struct Tune {
    std::string name; // the file name without .ogg
    Signal signal;    // exactly one loop
};

std::vector<Tune> MakeTunes();
