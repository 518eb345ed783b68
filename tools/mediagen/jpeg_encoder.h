// Baseline JFIF through libjpeg.
#pragma once

#include "painting.h"

#include <cstdint>
#include <vector>

// Full-resolution colour (no chroma subsampling) so that colour does not
// bleed past a sprite's edge into the black around it.
std::vector<uint8_t> EncodeJpeg(const Canvas &canvas, int32_t quality);
