// The geometry searches on the largest drawing the table holds: 32,000
// mixed entities (lines, arcs both ways, circles, rectangles) spread over a
// 1000 x 1000 sheet.  A nearest-item search scans the whole table once per
// click, so it must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

constexpr int kRows = 32000;

void make_drawing() {
  auto& t = model::tables();
  if (t.segcount == kRows) return;
  if (!Tesk37_A::grow_seg_arrays(kRows)) std::abort();
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> coord(0, 1000), len(-20, 20), radius(0.5f, 15), angle(0, 6.2831855f);
  const int32_t types[] = {model::SEG_LINE, model::SEG_LINE, model::SEG_LINE, model::SEG_CW_ARC,
                           model::SEG_CCW_ARC, model::SEG_CIRCLE, model::SEG_RECT};
  for (int i = 1; i <= kRows; ++i) {
    const int32_t type = types[rng() % std::size(types)];
    const float x = coord(rng), y = coord(rng);
    t.sgtype[i] = type;
    t.sgattr[i] = 8;
    if (type == model::SEG_LINE || type == model::SEG_RECT) {
      t.x0[i] = x, t.y0[i] = y, t.x1[i] = x + len(rng), t.y1[i] = y + len(rng), t.xc[i] = 0, t.yc[i] = 0;
    } else {
      const float r = radius(rng), a0 = angle(rng), a1 = type == model::SEG_CIRCLE ? a0 : angle(rng);
      t.xc[i] = x, t.yc[i] = y;
      t.x0[i] = x + r * std::cos(a0), t.y0[i] = y + r * std::sin(a0);
      t.x1[i] = x + r * std::cos(a1), t.y1[i] = y + r * std::sin(a1);
    }
  }
  t.segcount = kRows;
}

void BM_NearestSeg(benchmark::State& state) {
  make_drawing();
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> coord(0, 1000);
  std::vector<std::pair<float, float>> probes(256);
  for (auto& p : probes) p = {coord(rng), coord(rng)};
  size_t k = 0;
  for (auto _ : state) {
    const auto& [px, py] = probes[k++ % probes.size()];
    benchmark::DoNotOptimize(Tesk37_B::nearest_seg(px, py));
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_NearestSeg)->Unit(benchmark::kMicrosecond);

// The start entity of a path: of the entities with an end at a point (an
// entity's start), the one nearest to the probe towards the direction
// click.  One scan of the table per click, as above.
void BM_NearestSegEndingAt(benchmark::State& state) {
  make_drawing();
  const auto& t = model::tables();
  std::mt19937 rng(99);
  std::vector<int32_t> rows(256);
  for (auto& r : rows) r = 1 + static_cast<int32_t>(rng() % kRows);
  size_t k = 0;
  for (auto _ : state) {
    const int32_t r = rows[k++ % rows.size()];
    benchmark::DoNotOptimize(Tesk37_B::nearest_seg_ending_at(t.x0[r] + 0.5f, t.y0[r] + 0.5f, t.x0[r], t.y0[r]));
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_NearestSegEndingAt)->Unit(benchmark::kMicrosecond);

// Every row against one row: the pass a trim or gouge check makes.
void BM_IntersectSegsAllRows(benchmark::State& state) {
  make_drawing();
  int32_t j = 1;
  for (auto _ : state) {
    int hits = 0;
    for (int32_t i = 1; i <= kRows; ++i) {
      float x1, y1, x2, y2;
      hits += Tesk37_B::intersect_segs(i, j, x1, y1, x2, y2) > 0;
    }
    benchmark::DoNotOptimize(hits);
    j = j % kRows + 1;
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_IntersectSegsAllRows)->Unit(benchmark::kMicrosecond);

// One pair at a time, random rows.
void BM_IntersectSegsPair(benchmark::State& state) {
  make_drawing();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> row(1, kRows);
  std::vector<std::pair<int32_t, int32_t>> pairs(1024);
  for (auto& p : pairs) p = {row(rng), row(rng)};
  size_t k = 0;
  for (auto _ : state) {
    const auto& [i, j] = pairs[k++ % pairs.size()];
    float x1, y1, x2, y2;
    benchmark::DoNotOptimize(Tesk37_B::intersect_segs(i, j, x1, y1, x2, y2));
  }
}
BENCHMARK(BM_IntersectSegsPair);

}  // namespace

BENCHMARK_MAIN();
