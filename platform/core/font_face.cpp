// Finding, sizing and rendering the text face.
#include "core/font_face.h"

#include "core/kit_core.h"
#include "core/system_face.h"

#include <algorithm>
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace {

std::string fontFileOverride;

// A Japanese character the face should have; without it the Japanese texts
// come out blank.
const uint32_t KatakanaA = 0x30A2;

// The font file to open. The system is asked once a run: a later set-up
// reopens the same file.
bool FindFontFile(kit::FontFile &file) {
    static kit::FontFile matched;
    if (!fontFileOverride.empty()) {
        file = {fontFileOverride, 0};
        return true;
    }
    if (matched.path.empty() && !kit::FindSystemFace(matched)) {
        return false;
    }
    file = matched;
    return true;
}

// The rounded quotient of two non-negative values.
int32_t DivideRounded(int64_t value, int64_t divisor) {
    return static_cast<int32_t>((value + divisor / 2) / divisor);
}

// Appends the set pixels of a one-bit bitmap as runs within a cell: the
// bitmap's top row at row `top` of the cell, its first column `left` pixels
// right of the pen. Pixels above, below or left of the cell are dropped.
void AppendRuns(const FT_Bitmap &bitmap, int32_t top, int32_t left, int32_t cellHeight,
                std::vector<kit::GlyphRun> &runs) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return;
    }
    const auto rows = static_cast<int32_t>(bitmap.rows);
    const auto width = static_cast<int32_t>(bitmap.width);
    const unsigned char *firstRow =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - int64_t{rows - 1} * bitmap.pitch;
    for (int32_t row = std::max(0, -top); row < rows && top + row < cellHeight; ++row) {
        const unsigned char *bits = firstRow + int64_t{row} * bitmap.pitch;
        const auto isSet = [bits](int32_t column) {
            return (bits[column >> 3] & (0x80 >> (column & 7))) != 0;
        };
        int32_t column = 0;
        while (column < width) {
            while (column < width && !isSet(column)) {
                ++column;
            }
            const int32_t start = column;
            while (column < width && isSet(column)) {
                ++column;
            }
            const int32_t from = std::max(left + start, 0);
            const int32_t to = left + column;
            if (from < to) {
                runs.push_back({top + row, from, to - from});
            }
        }
    }
}

} // namespace

void kit::UseFontFile(const char *path) {
    fontFileOverride = path != nullptr ? path : "";
}

bool kit::FontFace::Open() {
    Close();
    FontFile file;
    if (!FindFontFile(file)) {
        return false;
    }
    FT_Error error = FT_Init_FreeType(&library);
    if (error == 0) {
        error = FT_New_Face(library, file.path.c_str(), file.index, &face);
    }
    if (error != 0 || !FT_IS_SCALABLE(face)) {
        ReportFailure("cannot load the text font %s: %s", file.path.c_str(),
                      error != 0 ? FT_Error_String(error) : "not a scalable face");
        Close();
        return false;
    }
    if (FT_Get_Char_Index(face, KatakanaA) == 0) {
        ReportFailure("the text font %s has no Japanese characters", file.path.c_str());
    }
    // The cell Windows-style fonts are measured by: the OS/2 clipping ascent
    // and descent, which hold every glyph; the horizontal header otherwise.
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        cellUnits = os2->usWinAscent + os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        ascentUnits = face->ascender;
        cellUnits = face->ascender - face->descender;
    } else {
        ascentUnits = face->units_per_EM * 4 / 5;
        cellUnits = face->units_per_EM;
    }
    return true;
}

void kit::FontFace::Close() {
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
    sizedFor = 0;
}

void kit::FontFace::SizeFor(int32_t cellHeight) {
    sizedFor = cellHeight;
    const int32_t pixelsPerEm =
        std::max(1, DivideRounded(int64_t{cellHeight} * face->units_per_EM, cellUnits));
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm));
    baseline = DivideRounded(int64_t{cellHeight} * ascentUnits, cellUnits);
    // Weight 600 from the regular face: upright strokes a whole pixel wider for
    // every 24 pixels of em, at least one, so edges stay on the pixel grid;
    // level strokes keep their thickness and every glyph its height.
    boldWidth = std::max(1, DivideRounded(pixelsPerEm, 24)) * 64;
    halfWidth = FT_Fixed{pixelsPerEm} << 15;
    const FT_UInt space = FT_Get_Char_Index(face, ' ');
    if (space != 0 && FT_Load_Glyph(face, space, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0) {
        halfWidth = face->glyph->linearHoriAdvance;
    }
}

int32_t kit::FontFace::Render(uint32_t codePoint, int32_t bytes, int32_t cellHeight,
                              std::vector<GlyphRun> &runs) {
    if (face == nullptr) {
        return 0;
    }
    if (sizedFor != cellHeight) {
        SizeFor(cellHeight);
    }
    const FT_UInt index = codePoint != 0 ? FT_Get_Char_Index(face, codePoint) : 0;
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        // As wide as the face's own characters of that many bytes.
        return static_cast<int32_t>((bytes * halfWidth + 0x8000) >> 16) +
               static_cast<int32_t>(boldWidth >> 6);
    }
    FT_GlyphSlot slot = face->glyph;
    // Thickens rightward: the pen position stays where the regular glyph has it.
    FT_Outline_EmboldenXY(&slot->outline, boldWidth, 0);
    const int32_t advance =
        static_cast<int32_t>((slot->advance.x + 32) >> 6) + static_cast<int32_t>(boldWidth >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        AppendRuns(slot->bitmap, baseline - slot->bitmap_top, slot->bitmap_left, cellHeight, runs);
    }
    return advance;
}
