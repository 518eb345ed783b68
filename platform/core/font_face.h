// The face text is drawn in (the one system_face.h finds, unless a font file is
// given), rendered by FreeType as one-bit, emboldened glyphs.
#pragma once

#include "core/glyph_cache.h"

#include <cstdint>
#include <ft2build.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H

namespace kit {

// A font file to open instead of the system's face from the next set-up on;
// null returns to the system's.
void UseFontFile(const char *path);

class FontFace {
  public:
    FontFace() = default;
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;
    ~FontFace() { Close(); }

    // Finds and loads the face; reports why when it cannot.
    bool Open();
    void Close();

    // Renders a character into a cell cellHeight pixels high: appends its set
    // pixels to runs, relative to the cell's top-left corner, and returns its
    // advance. A code point of 0, or one the face lacks, draws nothing and
    // advances as far as the face's own characters of `bytes` bytes.
    int32_t Render(uint32_t codePoint, int32_t bytes, int32_t cellHeight,
                   std::vector<GlyphRun> &runs);

  private:
    void SizeFor(int32_t cellHeight);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The font's cell, in font units: the ascent over the baseline and the
    // full height the cell height of SetTextSize stands for.
    int32_t ascentUnits = 0;
    int32_t cellUnits = 0;
    // For the cell height last rendered at.
    int32_t sizedFor = 0;
    int32_t baseline = 0;
    FT_Fixed halfWidth = 0; // the unhinted advance of a one-byte character, 16.16
    FT_Pos boldWidth = 0;   // how much wider strokes are made, 26.6
};

} // namespace kit
