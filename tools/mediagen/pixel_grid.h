// Small sprites are drawn as grids of characters, one a pixel, with a palette
// that gives each character its colour. '.' is the transparent black.
#pragma once

#include "painting.h"

#include <vector>

struct PaletteEntry {
    char key;
    Rgb colour;
};

// Stops the generator with a message if a row has the wrong length or a
// character is missing from the palette.
IndexedPicture FromGrid(const std::vector<const char *> &rows,
                        const std::vector<PaletteEntry> &palette);

// The same picture flipped left to right.
IndexedPicture MirrorLeftRight(const IndexedPicture &picture);
