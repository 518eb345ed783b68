/*
 * Turns rows of characters into an indexed picture and can flip such a picture left to right. A
 * character's place in the palette list decides its index, moved up by one because index 0 is kept
 * for transparency. Malformed grids end the program, so callers have no error to check.
 */
#include "pixel_grid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

[[noreturn]] static void GridFault(const char *what, size_t row) {
    std::fprintf(stderr, "zeku-mediagen: pixel grid row %zu: %s\n", row, what);
    std::exit(1);
}

IndexedPicture FromGrid(const std::vector<const char *> &rows,
                        const std::vector<PaletteEntry> &palette) {
    IndexedPicture picture;
    // The first row sets the width for the rest, so there must be at least one row.
    picture.width = static_cast<int32_t>(std::strlen(rows[0]));
    picture.height = static_cast<int32_t>(rows.size());
    picture.palette.push_back(Transparent);
    for (const PaletteEntry &entry : palette) {
        picture.palette.push_back(entry.colour);
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        if (std::strlen(rows[row]) != static_cast<size_t>(picture.width)) {
            GridFault("length differs from the first row", row);
        }
        for (const char *cell = rows[row]; *cell != '\0'; ++cell) {
            uint8_t index = 0;
            // A '.' skips the search and keeps index 0. If a key occurs twice, the later entry
            // wins. The byte-sized index allows 255 entries.
            for (size_t i = 0; i < palette.size() && *cell != '.'; ++i) {
                if (palette[i].key == *cell) {
                    index = static_cast<uint8_t>(i + 1);
                }
            }
            if (*cell != '.' && index == 0) {
                GridFault("character not in the palette", row);
            }
            picture.indices.push_back(index);
        }
    }
    return picture;
}

IndexedPicture MirrorLeftRight(const IndexedPicture &picture) {
    IndexedPicture mirrored = picture;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            // At width 40, column 0 reads column 39. Reading from the source rather than the copy
            // keeps flipped cells from being read again.
            mirrored.indices[static_cast<size_t>(y * picture.width + x)] =
                picture.indices[static_cast<size_t>(y * picture.width + picture.width - 1 - x)];
        }
    }
    return mirrored;
}
