// What the layer above the game sets in the kit before or around RunGame.
// The game never includes this header.
#pragma once

#include <cstdint>

namespace kit {

// Music and effect volumes in percent (0 to 100, clamped; both 100 at start).
void SetSoundVolumes(int32_t musicPercent, int32_t effectPercent);
// Muted, nothing is heard; the M key flips it while the game runs.
void SetMuted(bool mute);
bool IsMuted();

} // namespace kit
