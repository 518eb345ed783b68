// Integer colour arithmetic: mixing, ramps and light.
#pragma once

#include "painting.h"

#include <cstdint>
#include <vector>

// a when t = 0, b when t = 256.
Rgb Mix(Rgb a, Rgb b, int32_t t);

// Evenly spaced colour stops; t runs from 0 (first stop) to 256 (last).
using Ramp = std::vector<Rgb>;
Rgb RampAt(const Ramp &ramp, int32_t t);

// light > 0 brightens toward the ramp's top, light < 0 darkens toward its
// bottom; light is in -256..256 and base sits at t = 128 of the ramp.
Rgb Lit(const Ramp &ramp, int32_t light);

int32_t Clamp(int32_t value, int32_t low, int32_t high);
