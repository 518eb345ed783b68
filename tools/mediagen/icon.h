// The game's icon for the desktop's menus: the player's fighter of the title
// on a round night-blue badge, at each size of the hicolor icon theme.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

struct IconPicture {
    int32_t size = 0;
    Canvas colour;
    std::vector<uint8_t> alpha; // one a pixel, 0 transparent to 255 opaque
};

constexpr int32_t IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The 256-pixel drawing averaged down to size x size.
IconPicture Icon(int32_t size);
