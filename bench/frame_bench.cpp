// The cost of a play frame at its busiest, against the least any frame costs:
// clearing the back buffer and handing it over once.
#include "bench_world.h"
#include "busiest_frame.h"
#include "kit.h"
#include "scenes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ClearAndPresent(benchmark::State &state) {
    if (!StartBenchWorld()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        ClearScreen();
        CopyToPresentation();
    }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond);

// A whole pass of the scene loop in play: clear, PlayStep with its drawing,
// hand-over. Restoring the state before the frame copies under 9 KB.
void BM_BusiestPlayFrame(benchmark::State &state) {
    if (!StartBenchWorld()) {
        state.SkipWithError("the game did not start");
        return;
    }
    static const BusiestFrame busiest = FindBusiestFrame();
    for (auto _ : state) {
        RestoreSnapshot(busiest.before);
        ClearScreen();
        PlayStep();
        CopyToPresentation();
    }
    state.counters["frame"] = busiest.frame;
    state.counters["actors"] = busiest.actors;
    state.counters["sprites"] = busiest.sprites;
    state.counters["texts"] = busiest.texts;
}
BENCHMARK(BM_BusiestPlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace
