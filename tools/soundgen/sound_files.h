// Every sound file of media/, encoded, together with what a player decodes
// from it and how loud that is (for the sheet and the mix's checks).
#pragma once

#include "loudness.h"
#include "synth.h"

#include <cstdint>
#include <string>
#include <vector>

struct SoundFile {
    std::string name; // with its extension
    std::vector<uint8_t> bytes;
    Signal decoded;
    Loudness loudness; // of the decoded sound
};

bool IsMusic(const SoundFile &file);

std::vector<SoundFile> MakeSoundFiles();

// Why the file misses the mix (mix.h) as decoded; empty when it does not.
std::string MixFault(const SoundFile &file);
