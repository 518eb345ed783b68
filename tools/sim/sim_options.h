// The simulator's command line and its scripted pad.
#pragma once

#include "replay_file.h"

#include <cstdint>
#include <string>
#include <vector>

struct SimOptions {
    uint32_t seed = 1;
    int32_t frames = 3000;
    // pads[k] is what ReadPad returns during play frame k; 0 past the end.
    std::vector<int32_t> pads;
    bool draws = false;
    bool sounds = false;
    std::string pngPath; // empty: no picture
    bool help = false;
    // With --replay: the file, read whole; seed, pads and frames come from it.
    std::string replayPath;
    Replay replay;
    // With --record: where the run is written as a replay.
    std::string recordPath;
};

extern const char *const SimUsage;

// Reads the arguments and the input file they name. On a malformed option or
// input, returns false with a one-line reason in `error`.
bool ParseSimOptions(int argc, char **argv, SimOptions &options, std::string &error);

// Whitespace-separated integers, decimal (optionally negative) or hexadecimal
// with a 0x prefix, each taken as 32 pad bits; VALUE*COUNT stands for COUNT
// equal values, and '#' starts a comment that runs to the end of its line.
bool ParsePadScript(const std::string &text, std::vector<int32_t> &pads, std::string &error);
