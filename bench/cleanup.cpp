// Drawing clean-up on drawings of 3,750 to 30,000 entities (lines, arcs,
// circles, rectangles), a tenth of them duplicates of others (some with
// their ends exchanged), and a few zero-length lines: the count of the
// window's opening, the removal, and for comparison the same count and
// removal by comparing every pair of rows.
#include <benchmark/benchmark.h>

#include <random>

#include "editing/cleanup.h"
#include "model/duplicates.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

void drawing(int n) {
  auto& t = model::tables();
  (void)Tesk37_A::grow_seg_arrays(n);
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> coord(-50, 50);
  const int originals = n - n / 10;
  for (int i = 1; i <= originals; ++i) {
    const int32_t type = i % 7 == 0 ? model::SEG_CCW_ARC : i % 11 == 0 ? model::SEG_CIRCLE : i % 13 == 0 ? model::SEG_RECT : model::SEG_LINE;
    const float x = coord(rng), y = coord(rng);
    if (i % 997 == 0)
      Tesk37_A::set_seg(i, model::SEG_LINE, 8, x, y, x, y, 0, 0);
    else
      Tesk37_A::set_seg(i, type, 8, x, y, coord(rng), coord(rng), type == model::SEG_LINE ? 0 : x + 1, y);
  }
  std::uniform_int_distribution<int> pick(1, originals);
  for (int i = originals + 1; i <= n; ++i) {
    const int s = pick(rng);
    const bool swap = t.sgtype[s] == model::SEG_LINE && i % 2 == 0;
    Tesk37_A::set_seg(i, t.sgtype[s], t.sgattr[s], swap ? t.x1[s] : t.x0[s], swap ? t.y1[s] : t.y0[s],
                      swap ? t.x0[s] : t.x1[s], swap ? t.y0[s] : t.y1[s], t.xc[s], t.yc[s]);
  }
  t.segcount = static_cast<int16_t>(n);
}

void BM_CountAtOpening(benchmark::State& state) {
  drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(frmCleanupDrawing::CountDuplicatePairs());
    benchmark::DoNotOptimize(frmCleanupDrawing::CountZeroLengthLines());
  }
}
BENCHMARK(BM_CountAtOpening)->Arg(3750)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_Cleanup(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    drawing(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    frmCleanupDrawing::DeleteZeroLengthLines();
    Utilities::FindDuplicateEntities(-1);
  }
}
BENCHMARK(BM_Cleanup)->Arg(3750)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Comparing every pair: the time grows with the square of the size.
void BM_CountAtOpeningPairwise(benchmark::State& state) {
  drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(model::duplicates_reference::duplicate_pairs(model::DuplicateRule::Counting));
}
BENCHMARK(BM_CountAtOpeningPairwise)->Arg(3750)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RemovalPairwise(benchmark::State& state) {
  drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(model::duplicates_reference::later_duplicates(model::DuplicateRule::Removal));
}
BENCHMARK(BM_RemovalPairwise)->Arg(3750)->Arg(7500)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
