// The display drawn over the play field: frame counter, score with its shadow,
// the boss's hit points, "LIFE" and the five life boxes.
#include "actors.h"
#include "bench_world.h"
#include "play.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Hud(benchmark::State &state) {
    if (!StartBenchWorld()) {
        state.SkipWithError("the game did not start");
        return;
    }
    score = 12345;
    frameCount = 1500;
    Player.alive = 5;
    Boss.alive = 100;
    Boss.x = 220;
    Boss.y = 1;
    for (auto _ : state) {
        DrawHud();
    }
    Boss.alive = 0;
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMicrosecond);

} // namespace
