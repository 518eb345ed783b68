// PrintText and PrintFormatted on arbitrary byte strings: broken two-byte
// characters, codes the font lacks, text far wider than the buffer, positions
// on and far off the buffer, the game's cell heights and some it never uses.
// Text draws only its colour, only in the rows of its cell and only right of
// its position; PrintFormatted draws what it formats whole up to 1023 bytes,
// and cuts a longer text to 1023 bytes, or 1022 where a two-byte character
// would be halved.
//
// Input: the text, then (from the end) the control bytes FuzzedDataProvider
// takes: cell height, position and colour.
#include "back_buffer_checks.h"
#include "core/kit_core.h"
#include "core/sjis.h"
#include "fuzz_check.h"
#include "kit.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

constexpr int32_t CellHeights[] = {
    16, 30, 60,   16, 30, 60,          // the game's, most often
    1,  2,  5,    8,  12, 24, 40, 100, // more than the glyph cache keeps at once
    0,  -1, 1025,                      // heights that draw nothing
};
constexpr size_t FormattedLimit = 1023;

std::string recordedText;

void RecordText(const kit::DrawCall &call) {
    if (call.kind == kit::DrawCall::Text) {
        recordedText = call.text;
    }
}

int32_t ConsumeCoordinate(FuzzedDataProvider &provider, int32_t screenSize) {
    if (provider.ConsumeBool()) {
        return provider.ConsumeIntegral<int32_t>();
    }
    return provider.ConsumeIntegralInRange<int32_t>(-100, screenSize + 100);
}

void RequireDrawnInCell(int32_t x, int32_t y, int32_t cellHeight, uint32_t ink) {
    // Glyphs may reach right of their cells, never above, below or left of them.
    const Area cells = {x, y, ScreenWidth, int64_t{y} + cellHeight};
    Require(IsUnchangedOutside(cells), "text draws only in the rows of its cell, right of x");
    Require(IsOnlyInkInside(cells, ink), "text draws only its own colour");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    kit::SetDrawObserver(RecordText);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const int32_t cellHeight = provider.PickValueInArray(CellHeights);
    const int32_t x = ConsumeCoordinate(provider, ScreenWidth);
    const int32_t y = ConsumeCoordinate(provider, ScreenHeight);
    int32_t colour = provider.ConsumeIntegral<int32_t>();
    uint32_t ink = uint32_t(colour) & 0xFFFFFFu;
    if (ink == Sentinel) {
        colour ^= 1;
        ink ^= 1;
    }
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    const char *text = bytes.c_str();
    const std::string drawn = text; // up to the first NUL

    SetTextSize(cellHeight);
    FillWithSentinel();
    PrintText(x, y, text, colour, 0);
    Require(recordedText == drawn, "PrintText records its text as given");
    RequireDrawnInCell(x, y, cellHeight, ink);

    FillWithSentinel();
    PrintFormatted(x, y, colour, "%s", text);
    if (drawn.size() <= FormattedLimit) {
        Require(recordedText == drawn, "PrintFormatted draws a short text whole");
    } else {
        const bool wholeLimit = recordedText.size() == FormattedLimit;
        const bool leadDropped = recordedText.size() == FormattedLimit - 1 &&
                                 kit::IsSjisLeadByte(uint8_t(drawn[FormattedLimit - 1]));
        Require(drawn.compare(0, recordedText.size(), recordedText) == 0 &&
                    (wholeLimit || leadDropped),
                "PrintFormatted cuts a long text to 1023 bytes, or 1022 before a lead byte");
    }
    RequireDrawnInCell(x, y, cellHeight, ink);
    return 0;
}
