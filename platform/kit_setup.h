// How the layer above the game configures the kit, before or around RunGame.
// The game never includes this header.
#pragma once

#include <cstdint>

namespace kit {

// The window's whole-number scale (its client area is scale x 640 by scale x
// 480) and whether the picture covers the screen instead. Scale 0 lets the
// kit take the desktop's own scale.
struct DisplayMode {
    int32_t scale;
    bool fullScreen;
};

// Before KitStart: the player's choice, which the kit uses in place of the
// game's ChangeWindowMode.
void ChooseDisplayMode(DisplayMode mode);

// Told of every change the player makes while the game runs (full screen on
// F11 or Alt+Enter, the window scale on F9 and F10), with the mode now shown.
using DisplayModeListener = void (*)(DisplayMode mode);
void SetDisplayModeListener(DisplayModeListener listener);

} // namespace kit
