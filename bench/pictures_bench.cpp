// Loading the twelve pictures as start-up does: read, decode, find the opaque
// runs. The previous set is released first, so the handles stay the same.
#include "bench_world.h"
#include "core/kit_core.h"
#include "media.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadPictures(benchmark::State &state) {
    if (!StartBenchWorld()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        kit::ReleaseImages();
        LoadImages();
    }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMicrosecond);

} // namespace
