// Runs the benchmarks and ends with the figure that matters most: how many
// times the least possible frame the busiest play frame costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Processor seconds a run took per iteration; with repetitions, their
// median. Processor time, not wall time: on a shared machine the wall clock
// also counts the time other programs had the processor.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
                continue;
            }
            Timing &timing = seconds[run.run_name.function_name];
            if (median || !timing.fromMedian) {
                timing.value =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                timing.fromMedian = median;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const {
        const auto frame = seconds.find("BM_BusiestPlayFrame");
        const auto baseline = seconds.find("BM_ClearAndPresent");
        if (frame == seconds.end() || baseline == seconds.end() || baseline->second.value <= 0) {
            return;
        }
        std::printf("busiest play frame / clear-and-present baseline = %.2f (%.1f us / %.1f us of "
                    "processor time)\n",
                    frame->second.value / baseline->second.value, frame->second.value * 1e6,
                    baseline->second.value * 1e6);
    }

  private:
    struct Timing {
        double value = 0;
        bool fromMedian = false;
    };
    std::map<std::string, Timing> seconds;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
