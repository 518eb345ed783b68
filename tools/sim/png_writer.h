// Saves the kit's back buffer as a PNG picture.
#pragma once

#include <cstdio>

// Writes the 640 x 480 back buffer to `file` as 8-bit RGB; false on failure.
// The file is left open for the caller to close.
bool WriteBackBufferPng(std::FILE *file);
