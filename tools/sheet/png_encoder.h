// PNG through libpng, for the contact sheet.
#pragma once

#include "canvas.h"

// False when the file cannot be written.
bool WritePng(const char *path, const Canvas &canvas);
