// Saving and opening a large drawing: 32,000 entities and 32,000 path
// elements, the most the 16-bit counts allow, written and read through the
// drawing and path files.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_data.h"
#include "document/drawing_file.h"
#include "editing/document_reactions.h"
#include "model/tables.h"

namespace {

constexpr int kRows = 32000;

void make_drawing() { bench::make_large_drawing(kRows, bench::bench_folder("ferrowen_bench_document")); }

void BM_SaveDrawing(benchmark::State& state) {
  make_drawing();
  for (auto _ : state) {
    if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_OpenDrawing(benchmark::State& state) {
  editing::connect_document_reactions();
  make_drawing();
  if (!frmMain::save_Drawing()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!frmMain::load_Drawing()) state.SkipWithError("open failed");
  }
  if (model::tables().segcount != kRows || model::tables().pathcount != kRows) state.SkipWithError("rows lost");
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
