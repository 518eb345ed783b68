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

// 192 and 512 are also the page's, for installing it on a phone.
constexpr int32_t IconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// The 256-pixel drawing averaged down to size x size, or each of its pixels
// made a square of whole pixels at twice its size.
IconPicture Icon(int32_t size);
