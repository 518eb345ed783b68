// PNG through libpng, for the contact sheet and the icons.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

// With an alpha value for each pixel, the PNG has an alpha channel. False
// when the file cannot be written.
bool WritePng(const char *path, const Canvas &canvas, const std::vector<uint8_t> &alpha = {});
