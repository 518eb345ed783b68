// Text drawing as the display does it every frame, with the glyphs already
// rendered, and the first text after the font was released.
#include "core/kit_core.h"
#include "kit.h"

#include <benchmark/benchmark.h>

namespace {

void StartKit() {
    KitStart();
    kit::SetDrawObserver(nullptr); // as in the real window: nothing recorded
}

void BM_ScoreLineWarm(benchmark::State &state) {
    StartKit();
    SetTextSize(16);
    int32_t score = 0;
    for (auto _ : state) {
        PrintFormatted(10, 460, 0x00FF00, "score %d", score);
        score += 10;
    }
    KitFinish();
}
BENCHMARK(BM_ScoreLineWarm);

void BM_LargeJapaneseWarm(benchmark::State &state) {
    StartKit();
    SetTextSize(30);
    for (auto _ : state) {
        PrintText(210, 270, "\x83\x6E\x83\x43\x83\x58\x83\x52\x83\x41\x8D\x58\x90\x56", 0xFFFFFF,
                  0);
    }
    KitFinish();
}
BENCHMARK(BM_LargeJapaneseWarm);

// Set-up of the face and rendering of every glyph of a line at size 60.
void BM_FirstLineAfterRelease(benchmark::State &state) {
    StartKit();
    for (auto _ : state) {
        kit::ReleaseText();
        SetTextSize(60);
        PrintText(180, 200, "GAME OVER", 0xFF0000, 0);
    }
    KitFinish();
}
BENCHMARK(BM_FirstLineAfterRelease)->Unit(benchmark::kMillisecond);

} // namespace
