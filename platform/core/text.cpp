// Text drawing: Shift-JIS strings in the kit's one font, cell height as set by
// SetTextSize, one-bit glyphs in a single colour on whatever is underneath.
// The default font has no outline, so the edge colour is not used.
#include "core/font_face.h"
#include "core/glyph_cache.h"
#include "core/kit_core.h"
#include "core/sjis.h"
#include "kit.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Taller cells than this are refused rather than rendered.
const int32_t MaxTextSize = 1024;

int32_t textSize = 16;

// Set up by SetTextSize or the first text drawn, after start or ReleaseText. A
// missing font is reported once and leaves text blank until ReleaseText.
enum class FontState { NotSetUp, Ready, Missing };
FontState fontState = FontState::NotSetUp;
kit::FontFace face;
kit::SjisDecoder decoder;
kit::GlyphCache glyphs;

bool IsDrawableSize(int32_t size) {
    return size >= 1 && size <= MaxTextSize;
}

bool EnsureFont() {
    if (fontState == FontState::NotSetUp) {
        fontState = face.Open() ? FontState::Ready : FontState::Missing;
        if (fontState == FontState::Ready && !decoder.Open()) {
            kit::ReportFailure("cannot decode Shift-JIS text: %s", strerror(errno));
        }
    }
    return fontState == FontState::Ready;
}

const kit::Glyph &GlyphFor(kit::SizedGlyphs &sized, kit::SjisChar character) {
    if (const kit::Glyph *known = sized.Find(character.code)) {
        return *known;
    }
    std::vector<kit::GlyphRun> &runs = sized.Runs();
    const auto firstRun = static_cast<uint32_t>(runs.size());
    const int32_t advance =
        face.Render(decoder.Decode(character.code), character.length, sized.CellHeight(), runs);
    return sized.Add(character.code,
                     {advance, firstRun, static_cast<uint32_t>(runs.size()) - firstRun});
}

// The smallest area holding every pixel a text drew.
struct InkedArea {
    int64_t left = ScreenWidth, top = ScreenHeight, right = 0, bottom = 0;
};

void FillRuns(uint32_t *buffer, const kit::GlyphRun *runs, uint32_t count, int64_t x, int64_t y,
              uint32_t pixel, InkedArea &inked) {
    for (const kit::GlyphRun *run = runs; run != runs + count; ++run) {
        const int64_t row = y + run->row;
        if (row < 0 || row >= ScreenHeight) {
            continue;
        }
        const int64_t from = std::max<int64_t>(x + run->column, 0);
        const int64_t to = std::min<int64_t>(x + run->column + run->length, ScreenWidth);
        if (from < to) {
            std::fill(buffer + row * ScreenWidth + from, buffer + row * ScreenWidth + to, pixel);
            inked.left = std::min(inked.left, from);
            inked.top = std::min(inked.top, row);
            inked.right = std::max(inked.right, to);
            inked.bottom = std::max(inked.bottom, row + 1);
        }
    }
}

void DrawText(uint32_t *buffer, int32_t size, int64_t x, int64_t y, const char *text,
              uint32_t pixel) {
    if (!IsDrawableSize(size) || y >= ScreenHeight || y + size <= 0 || x >= ScreenWidth ||
        !EnsureFont()) {
        return;
    }
    kit::SizedGlyphs &sized = glyphs.ForSize(size);
    InkedArea inked;
    // Advances are positive: once the pen is past the right edge, nothing
    // further shows.
    for (kit::SjisChar character = kit::NextSjisChar(text);
         character.length != 0 && x < ScreenWidth; character = kit::NextSjisChar(text)) {
        const kit::Glyph &glyph = GlyphFor(sized, character);
        FillRuns(buffer, sized.RunsOf(glyph), glyph.runCount, x, y, pixel, inked);
        x += glyph.advance;
        text += character.length;
    }
    if (buffer == kit::PixelsToDrawOn() && inked.left < inked.right) {
        kit::MarkDrawn(inked.left, inked.top, inked.right, inked.bottom);
    }
}

} // namespace

int32_t kit::CurrentTextSize() {
    return textSize;
}

void kit::DrawTextOnto(uint32_t *pixels, int32_t x, int32_t y, int32_t size, const char *text,
                       uint32_t pixel) {
    DrawText(pixels, size, x, y, text, pixel);
}

void kit::ReleaseText() {
    glyphs.Clear();
    decoder.Close();
    face.Close();
    fontState = FontState::NotSetUp;
}

int32_t SetTextSize(int32_t size) {
    textSize = size;
    if (!IsDrawableSize(size)) {
        kit::ReportFailure("text size %d is out of range 1 to %d: text stays blank", size,
                           MaxTextSize);
        return -1;
    }
    // The font is ready before the first text that needs it; a run that
    // draws no pixels never needs it.
    if (!kit::ArePixelsDrawn()) {
        return 0;
    }
    EnsureFont();
    glyphs.ForSize(size);
    return 0;
}

int32_t PrintText(int32_t x, int32_t y, const char *text, int32_t colour, int32_t) {
    if (text == nullptr) {
        text = "";
    }
    if (kit::IsDrawObserved()) {
        kit::NotifyDraw({kit::DrawCall::Text, x, y, 0, 0, 0, colour, 0, textSize, text});
    }
    if (kit::ArePixelsDrawn()) {
        // Colours are 0x00RRGGBB pixel values; the top byte is never stored.
        DrawText(kit::PixelsToDrawOn(), textSize, x, y, text,
                 static_cast<uint32_t>(colour) & 0xFFFFFFu);
    }
    return 0;
}

int32_t PrintFormatted(int32_t x, int32_t y, int32_t colour, const char *format, ...) {
    char text[1024];
    // Formatting for nobody: no pixels drawn and no call observed.
    if (format == nullptr || (!kit::ArePixelsDrawn() && !kit::IsDrawObserved())) {
        return PrintText(x, y, "", colour, 0);
    }
    va_list args;
    va_start(args, format);
    const int written = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0) {
        text[0] = '\0';
    } else if (static_cast<size_t>(written) >= sizeof text) {
        // Cut short: a two-byte character is dropped whole, never halved.
        text[kit::SjisWholeCharsLength(text)] = '\0';
    }
    return PrintText(x, y, text, colour, 0);
}
