// Every sound file of media/, encoded, together with what a player decodes
// from it (for the sheet and the level checks).
#pragma once

#include "synth.h"

#include <cstdint>
#include <string>
#include <vector>

struct SoundFile {
    std::string name; // with its extension
    std::vector<uint8_t> bytes;
    Signal decoded;
};

std::vector<SoundFile> MakeSoundFiles();

// No file may peak above this, as decoded.
constexpr double HighestPeakDb = -1;
