#pragma once
// The main() of a Google Benchmark program that measures the program as it
// runs: the allocator is set as the program's start-up sets it, first thing,
// and the benchmark sets nothing of its own.
#include <benchmark/benchmark.h>

#include "platform/allocator.h"

#define FERROWEN_BENCHMARK_MAIN_AS_PROGRAM()                        \
  int main(int argc, char** argv) {                                 \
    platform::tune_allocator();                                     \
    benchmark::Initialize(&argc, argv);                             \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                            \
    benchmark::Shutdown();                                          \
    return 0;                                                       \
  }
