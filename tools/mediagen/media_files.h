// The twelve files of media/: name, encoding, and the picture in each.
#pragma once

#include "painting.h"

#include <cstdint>
#include <string>
#include <vector>

struct MediaFile {
    std::string name;
    std::string format; // how it is stored, for the contact sheet
    Canvas picture;
    std::vector<uint8_t> bytes;
};

// In the order the game loads them.
std::vector<MediaFile> DrawMediaFiles();
