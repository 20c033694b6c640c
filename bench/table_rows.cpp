// Filling the tables row by row: growth is amortised (20 spare drawing rows,
// 100 spare path rows per re-dimensioning), so a full table of 32767 rows
// should cost little more than the writes themselves.
#include <benchmark/benchmark.h>

#include "model/records.h"
#include "support/module_data.h"

static void FillPathTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    support::reset_all_module_data();
    for (int i = 0; i < rows; ++i) {
      bool added = Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, -0.1f, 10, 101);
      benchmark::DoNotOptimize(added);
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(FillPathTable)->Arg(1000)->Arg(32767);

static void FillDrawingByAppendingInserts(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    support::reset_all_module_data();
    for (int i = 1; i <= rows; ++i) {
      auto status = Tesk37_A::insert_seg(i, 1, 8, 0, 0, 1, 1, 0, 0);
      benchmark::DoNotOptimize(status);
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(FillDrawingByAppendingInserts)->Arg(1000)->Arg(32767);

// Deleting every row from the highest down moves no row that is still to be
// visited, so it stays linear.
static void DeleteAllPathRowsFromTheTop(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_all_module_data();
    for (int i = 0; i < rows; ++i) (void)Tesk37_B::add_path_seg(1, 0, 0, 1, 1, 0, 0, 0, 10, 101);
    state.ResumeTiming();
    for (int i = rows; i >= 1; --i) Tesk37_A::delete_path_seg(i);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(DeleteAllPathRowsFromTheTop)->Arg(32767);

BENCHMARK_MAIN();
