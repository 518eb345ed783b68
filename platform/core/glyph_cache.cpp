// Per-size glyph sets and the choice between them.
#include "core/glyph_cache.h"

void kit::SizedGlyphs::Reset(int32_t newCellHeight) {
    cellHeight = newCellHeight;
    // An advance of -1 marks a code as not rendered yet, so a glyph of zero advance still counts
    // as found.
    oneByte.fill({-1, 0, 0});
    twoByte.clear();
    runs.clear();
    lastUse = 0;
}

const kit::Glyph *kit::SizedGlyphs::Find(uint16_t code) const {
    if (code < oneByte.size()) {
        const Glyph &glyph = oneByte[code];
        return glyph.advance >= 0 ? &glyph : nullptr;
    }
    const auto found = twoByte.find(code);
    return found != twoByte.end() ? &found->second : nullptr;
}

const kit::Glyph &kit::SizedGlyphs::Add(uint16_t code, const Glyph &glyph) {
    if (code < oneByte.size()) {
        return oneByte[code] = glyph;
    }
    return twoByte[code] = glyph;
}

kit::SizedGlyphs &kit::GlyphCache::ForSize(int32_t cellHeight) {
    if (current == nullptr || current->CellHeight() != cellHeight) {
        SizedGlyphs *chosen = &sizes[0];
        for (SizedGlyphs &candidate : sizes) {
            if (candidate.CellHeight() == cellHeight) {
                chosen = &candidate;
                break;
            }
            // Sets never chosen have lastUse 0 and so go first; with all eight in use, a ninth
            // height takes the set with the smallest lastUse.
            if (candidate.lastUse < chosen->lastUse) {
                chosen = &candidate;
            }
        }
        // Resetting drops the glyphs of the old height, so pointers and references into that set
        // must not be kept across this call.
        if (chosen->CellHeight() != cellHeight) {
            chosen->Reset(cellHeight);
        }
        current = chosen;
    }
    // Counting up before storing gives the first use 1, above the 0 of an unused set.
    current->lastUse = ++uses;
    return *current;
}

void kit::GlyphCache::Clear() {
    for (SizedGlyphs &sized : sizes) {
        // Assigning a new set also releases the run storage, which the clear in Reset keeps for
        // reuse.
        sized = SizedGlyphs();
    }
    current = nullptr;
    uses = 0;
}
