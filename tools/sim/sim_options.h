// The simulator's command line and its scripted pad.
#pragma once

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
};

extern const char *const SimUsage;

// Reads the arguments and the input file they name. On a malformed option or
// input, returns false with a one-line reason in `error`.
bool ParseSimOptions(int argc, char **argv, SimOptions &options, std::string &error);

// Whitespace-separated integers, decimal (optionally negative) or hexadecimal
// with a 0x prefix, each taken as 32 pad bits.
bool ParsePadScript(const std::string &text, std::vector<int32_t> &pads, std::string &error);
