// What the digests of the play state read: every pool of actors, and the
// frame from which the boss's record is this game's.
#pragma once

#include "actors.h"

// The boss enters at this frame; until then its record is the last game's.
inline constexpr int32_t BossEntryFrame = 1400;

inline const ActorPool *const ActorPools[] = {&PlayerShots, &Fallers,      &Weavers,
                                              &Dashers,     &Drifters,     &FallerShots,
                                              &WeaverShots, &DrifterShots, &BossShots};
