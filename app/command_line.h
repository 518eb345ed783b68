// The game's command line. A new option is one field of Options and one entry
// in the table of command_line.cpp; the usage text is made from that table.
#pragma once

#include <cstdint>
#include <string>

struct Options {
    bool help = false;
    bool version = false;
    std::string dataDir; // empty: the data folder is chosen as usual
    int32_t scale = 0;   // 0: as the settings say
    // -1: as the settings say; 0 in a window; 1 full screen
    int32_t fullScreen = -1;
    bool mute = false;     // starts muted, whatever the settings say
    std::string replay;    // a replay (a file or an address) to play back; empty: none
    std::string boardUrl;  // sends this run's games to the board there; empty: as the settings say
    std::string boardName; // the name they are sent under; empty: as the settings say
    // Every game starts from this seed (a past day's run, to practise it).
    bool seedGiven = false;
    uint32_t seed = 0;
};

// Reads argv[1..]. On an unknown option or a missing or malformed value,
// returns false with a one-line reason in `error`.
bool ParseCommandLine(int argc, const char *const *argv, Options &options, std::string &error);

// What --help prints: the options, the keys and where the data folder is.
std::string Usage();
