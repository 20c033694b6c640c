// Placing a profile around a closed chain of short entities: alternately an
// arc of a circle of radius 80 and a chord, so every joint needs a
// connecting arc outside.  Following the chain searches the drawing once per
// entity, so the time grows with the square of the chain's length; the two
// sizes put that growth on record.
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/settings.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "toolpath/profile.h"

namespace {

constexpr float kRadius = 80;

void make_chain(int n) {
  support::reset_all_module_data();
  model::set_aperture(0.0001f);
  auto& s = document::settings();
  s.viewscalex = s.viewscaley = 1440;
  model::tools().toolradius[0] = 0.125f;
  model::tools().selectedtool = 0;
  (void)Tesk37_A::grow_seg_arrays(n);
  auto& t = model::tables();
  auto point = [n](int k, float& x, float& y) {
    const double a = 2 * 3.141592653589793 * (k % n) / n;
    x = static_cast<float>(kRadius * std::cos(a));
    y = static_cast<float>(kRadius * std::sin(a));
  };
  for (int k = 0; k < n; ++k) {
    const int row = k + 1;
    point(k, t.x0[row], t.y0[row]);
    point(k + 1, t.x1[row], t.y1[row]);
    t.sgtype[row] = k % 2 == 0 ? model::SEG_CCW_ARC : model::SEG_LINE;
    t.sgattr[row] = 8;
    t.xc[row] = 0, t.yc[row] = 0;
  }
  t.segcount = static_cast<int16_t>(n);
  editing::main_fields().cursorx = 2 * kRadius;  // outside
  editing::main_fields().cursory = 1;
}

void PlaceProfileAroundClosedChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    make_chain(n);
    const auto& t = model::tables();
    const float dx = (t.x0[1] + t.x1[1]) / 2, dy = (t.y0[1] + t.y1[1]) / 2;
    state.ResumeTiming();
    Tesk37_A::place_profile_path(1, t.x0[1], t.y0[1], dx, dy, -0.1f, 10, 1, 0, 0, 0);
    benchmark::DoNotOptimize(model::tables().pathcount);
  }
  state.counters["elements"] = static_cast<double>(model::tables().pathcount);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(PlaceProfileAroundClosedChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
