// The back buffer put into a larger picture by a whole factor, every pixel an
// N x N square (nearest neighbour, no smoothing), centred on black.
#pragma once

#include <cstdint>

namespace sdlkit {

// Where the 640 x 480 picture stands in a target of the given size: the
// largest whole factor that fits (1 where none does), its top-left corner
// centred (negative where the target is smaller than the picture).
struct Placement {
    int32_t scale;
    int32_t x;
    int32_t y;
};
Placement PlacePicture(int32_t width, int32_t height);

// Copies the back buffer (640 x 480, 0x00RRGGBB) into target, a picture of
// width x height pixels of the same format, rows pitchBytes apart; what falls
// outside the target is dropped and the rest of it is left as it was. Where
// the target already holds the picture as it was when `changedPieces` were
// last forgotten (see kit::ChangedPieces), it may copy only those; null
// copies all of it.
void CopyScaled(const uint32_t *source, uint32_t *target, int32_t pitchBytes, int32_t width,
                int32_t height, Placement placement, const uint64_t *changedPieces = nullptr);

// Copies the back buffer into a 640 x 480 target whose pixels are red, green,
// blue and an opaque alpha in memory order (the browser's canvas), rows
// pitchBytes apart; `changedPieces` as for CopyScaled.
void CopySwapped(const uint32_t *source, uint32_t *target, int32_t pitchBytes,
                 const uint64_t *changedPieces = nullptr);

} // namespace sdlkit
