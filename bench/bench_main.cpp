// The entry point of the benchmarks: every *_bench.cpp here registers its own.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
