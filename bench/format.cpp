// Number texts of a CNC program: every movement line formats up to six
// values, so a program of a few hundred thousand lines leans on these.
#include <benchmark/benchmark.h>

#include "support/vb.h"

static void BM_FormatCncInch(benchmark::State& state) {
  float v = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vb::Format(v, "##0.0####"));
    v += 0.0123f;
  }
}
BENCHMARK(BM_FormatCncInch);

static void BM_CStr(benchmark::State& state) {
  float v = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vb::CStr(v));
    v += 0.0123f;
  }
}
BENCHMARK(BM_CStr);

BENCHMARK_MAIN();
