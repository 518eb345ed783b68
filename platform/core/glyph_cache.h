// Glyphs rendered once and kept: their pixels as runs along rows, so that
// drawing a character is a few row fills and no font work.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kit {

// A horizontal stretch of set pixels, relative to the top-left of the cell.
struct GlyphRun {
    int32_t row, column, length;
};

struct Glyph {
    int32_t advance;   // pixels from this character's cell to the next one's
    uint32_t firstRun; // into the runs of its SizedGlyphs
    uint32_t runCount;
};

// The glyphs of one cell height, by Shift-JIS code (see NextSjisChar).
class SizedGlyphs {
  public:
    SizedGlyphs() { Reset(0); }

    int32_t CellHeight() const { return cellHeight; }
    // Empties the set and gives it to another cell height.
    void Reset(int32_t newCellHeight);

    const Glyph *Find(uint16_t code) const;
    const Glyph &Add(uint16_t code, const Glyph &glyph);
    // Where a new glyph appends its runs before Add.
    std::vector<GlyphRun> &Runs() { return runs; }
    const GlyphRun *RunsOf(const Glyph &glyph) const { return runs.data() + glyph.firstRun; }

    // When GlyphCache last chose this set.
    uint64_t lastUse = 0;

  private:
    int32_t cellHeight = 0;
    std::array<Glyph, 256> oneByte; // advance < 0: not rendered yet
    std::unordered_map<uint16_t, Glyph> twoByte;
    std::vector<GlyphRun> runs;
};

// A few cell heights at a time; beyond that the least recently used one gives
// way, so a program cycling through sizes cannot grow it without bound.
class GlyphCache {
  public:
    SizedGlyphs &ForSize(int32_t cellHeight);
    // Frees every glyph.
    void Clear();

  private:
    std::array<SizedGlyphs, 8> sizes;
    SizedGlyphs *current = nullptr;
    uint64_t uses = 0;
};

} // namespace kit
