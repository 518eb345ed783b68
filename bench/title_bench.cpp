// The title screen, driven through its own frame loop: the figures fly in for
// 60 frames and the screen then waits for fire, as it does most of the time.
#include "actors.h"
#include "bench_world.h"
#include "headless/headless.h"
#include "kit.h"
#include "scenes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t TitleFrames = 600;
int32_t titleFramesShown = 0;

// Every title frame is handed over; fire goes down on the last but one, so
// that the scene reads it on the last.
void PresentTitleFrame(int32_t) {
    CopyToPresentation();
    ++titleFramesShown;
    if (titleFramesShown == TitleFrames - 1) {
        HeadlessSetPad(PadFire);
    }
}

void BM_TitleFrame(benchmark::State &state) {
    if (!StartBenchWorld()) {
        state.SkipWithError("the game did not start");
        return;
    }
    bestScore = 12345;
    HeadlessSetAfterPresentHook(PresentTitleFrame);
    int64_t frames = 0;
    for (auto _ : state) {
        titleFramesShown = 0;
        HeadlessSetPad(0);
        TitleScene();
        frames += titleFramesShown;
    }
    HeadlessSetAfterPresentHook(nullptr);
    HeadlessSetPad(0);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

} // namespace
