// Contiguous selection along one open chain of 30,000 lines joined end to
// end, picked at its first line: every line is visited once, each visit
// looking for the lines that join it.  Prints the time per selection.
#include <benchmark/benchmark.h>

#include <vector>

#include "editing/selection.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

constexpr int kLines = 30000;

void chain() {
  auto& t = model::tables();
  (void)Tesk37_A::grow_seg_arrays(kLines);
  for (int i = 1; i <= kLines; ++i) {
    const float x = static_cast<float>(i - 1) * 0.01f;
    Tesk37_A::set_seg(i, model::SEG_LINE, 8, x, (i % 2) * 0.01f, x + 0.01f, ((i + 1) % 2) * 0.01f, 0, 0);
  }
  t.segcount = kLines;
}

void BM_SelectContiguousChain(benchmark::State& state) {
  chain();
  for (auto _ : state) {
    std::vector<bool> tagged(kLines + 1, false);
    benchmark::DoNotOptimize(frmMain::SelectContiguous(true, 1, tagged));
  }
}
BENCHMARK(BM_SelectContiguousChain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
