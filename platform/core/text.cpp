// Text drawing. Placeholder until glyph rendering lands: records the call and
// keeps the text size, draws no pixels yet.
#include "core/kit_core.h"
#include "kit.h"

#include <cstdarg>
#include <cstdio>

namespace {
int32_t textSize = 16;
}

int32_t kit::CurrentTextSize() { return textSize; }

void kit::ReleaseText() {}

int32_t SetTextSize(int32_t size) {
    textSize = size;
    return 0;
}

int32_t PrintText(int32_t x, int32_t y, const char *text, int32_t colour, int32_t) {
    if (kit::IsDrawObserved()) {
        kit::NotifyDraw({kit::DrawCall::Text, x, y, 0, 0, 0, colour, 0, textSize, text});
    }
    return 0;
}

int32_t PrintFormatted(int32_t x, int32_t y, int32_t colour, const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return PrintText(x, y, text, colour, 0);
}
