// Contiguous selection along one open chain of 30,000 lines joined end to
// end, picked at its first line: every line is visited once, each visit
// looking for the lines that join it.  Prints the time per selection (on
// a screen that draws nothing, as the core sees it).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_data.h"
#include "display/targets.h"
#include "editing/selection.h"

namespace {

constexpr int kLines = 30000;

void chain() { bench::zigzag_chain(kLines, 0, 0); }

void BM_SelectContiguousChain(benchmark::State& state) {
  bench::QuietScreen screen;
  display::set_screen_picture(&screen);
  chain();
  for (auto _ : state) {
    std::vector<bool> tagged(kLines + 1, false);
    benchmark::DoNotOptimize(frmMain::SelectContiguous(true, 1, tagged));
  }
  display::set_screen_picture(nullptr);
}
BENCHMARK(BM_SelectContiguousChain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
