// What F12 costs: the game's thread only copies the frame; the writer thread
// compresses and writes it. Both beside a frame at its busiest, the budget
// being 16.7 ms a frame.
#include "bench_world.h"
#include "busiest_frame.h"
#include "core/kit_core.h"
#include "kit.h"
#include "scenes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// The busiest frame drawn into the back buffer, as F12 would find it.
bool DrawBusiestFrame() {
    if (!StartBenchWorld()) {
        return false;
    }
    static const BusiestFrame busiest = FindBusiestFrame();
    RestoreSnapshot(busiest.before);
    ClearScreen();
    PlayStep();
    return true;
}

// On the game's thread: the frame copied for the writer.
void BM_ScreenshotCopy(benchmark::State &state) {
    if (!DrawBusiestFrame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const uint32_t *pixels = kit::BackBufferPixels();
    for (auto _ : state) {
        std::vector<uint32_t> copy(pixels, pixels + ScreenWidth * ScreenHeight);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ScreenshotCopy)->Unit(benchmark::kMicrosecond);

// On the writer's thread: the PNG, into a file that throws the bytes away.
void BM_ScreenshotPng(benchmark::State &state) {
    if (!DrawBusiestFrame()) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::FILE *sink = std::fopen("/dev/null", "wb");
    if (sink == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::WritePicturePng(sink, kit::BackBufferPixels()));
    }
    std::fclose(sink);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

} // namespace
