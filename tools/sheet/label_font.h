// A tiny bitmap font of our own for the contact sheet's labels: lower-case
// letters, digits and . _ - on a 5 x 9 grid (x-height 5, two rows of descender).
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>

constexpr int32_t GlyphHeight = 9;
constexpr int32_t GlyphAdvance = 6;

int32_t LabelWidth(const std::string &text, int32_t scale);
// Characters the font lacks are drawn as blanks.
void DrawLabel(Canvas &canvas, int32_t x, int32_t y, const std::string &text, int32_t scale,
               Rgb colour);
