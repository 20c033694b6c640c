// Rough Cut Pocket on a machinist's large pocket: a wavy outline of 500
// lines and arcs, about 8 inches across, round five wavy islands of 40
// entities each, roughed with a quarter-inch tool at five depths with gouge
// avoidance and linking on, in each pocketing style: horizontal, vertical
// and parallel spiral (the command and the pick of the outline).  Only the
// roughing is timed; drawing and verifying the outlines are not.
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/settings.h"
#include "model/aperture.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/rough_cut.h"
#include "pocketing/services.h"
#include "pocketing/pocket_state.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Appends a closed wavy outline about (cx, cy) of n entities, every third
// one a shallow arc bulging outward, all selected.
void wavy_outline(double cx, double cy, double r, double wave, int lobes, int n) {
  auto& t = model::tables();
  const auto point = [&](int k, float& x, float& y) {
    const double a = 2 * kPi * (k % n) / n;
    const double rr = r + wave * std::sin(lobes * a);
    x = static_cast<float>(cx + rr * std::cos(a));
    y = static_cast<float>(cy + rr * std::sin(a));
  };
  (void)Tesk37_A::grow_seg_arrays(t.segcount + n);
  for (int k = 0; k < n; ++k) {
    const int row = t.segcount + 1;
    float x0, y0, x1, y1;
    point(k, x0, y0);
    point(k + 1, x1, y1);
    int32_t type = model::SEG_LINE;
    float xc = 0, yc = 0;
    if (k % 3 == 0) {
      // A centre on the chord's bisector, inside, four chords away: both
      // ends lie on its circle and the arc bulges gently outward.
      const double mx = (x0 + x1) / 2.0, my = (y0 + y1) / 2.0, dx = x1 - x0, dy = y1 - y0;
      xc = static_cast<float>(mx - 4 * dy);
      yc = static_cast<float>(my + 4 * dx);
      type = model::SEG_CCW_ARC;
    }
    Tesk37_A::set_seg(row, type, 30008, x0, y0, x1, y1, xc, yc);
    t.segcount = static_cast<int16_t>(row);
  }
}

void make_pocket(int16_t style) {
  support::reset_all_module_data();
  model::set_aperture(0.0001f);
  auto& s = document::settings();
  s.aperture = 0.0001f;
  s.startdepth = 0, s.finaldepth = 0.35f, s.zcutperpass = 0.1f, s.minimumzfinish = 0.01f;
  s.minimumroughingclearance = 0.01f, s.cutwidthtype = 1, s.toolspacing = 40, s.cuttingmode = 3;
  s.pocketingstyle = style, s.gougeavoidance = -1, s.connectpocketingpaths = -1;
  s.roughingfeedrate = 10, s.finishingfeedrate = 8;
  s.viewscalex = s.viewscaley = 1440;  // as a full view sets them: an arc picked on screen has its sides
  model::tools().toolradius[0] = 0.125f;
  model::tools().selectedtool = 0;
  float x = 0, y = 0;
  wavy_outline(0, 0, 4, 0.3, 7, 500);
  frmMain::verifypocket(x, y);
  pocketing::fields().PocketXDim = x;  // as Verify/Accept Pocket keeps them
  pocketing::fields().PocketYDim = y;
  const double centres[5][2] = {{-2, -1.2}, {2, -1.2}, {-2, 1.2}, {2, 1.2}, {0, 0}};
  for (const auto& c : centres) {
    wavy_outline(c[0], c[1], 0.5, 0.05, 5, 40);
    frmMain::verifypocket(x, y);
  }
}

// Argument: the pocketing style (1 horizontal, 2 vertical, 3 parallel spiral).
void RoughCutLargePocketWithIslands(benchmark::State& state) {
  support::ScriptedUi ui;
  support::set_ui(&ui);
  pocketing::install_services();
  const auto style = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    make_pocket(style);
    state.ResumeTiming();
    frmMain::mnuCAMRoughCutPocket_Click();
    if (style == 3) frmMain::rough_cut_pocket(0);  // the pick of the outline
    benchmark::DoNotOptimize(model::tables().pathcount);
  }
  state.counters["entities"] = static_cast<double>(model::tables().segcount);
  state.counters["path rows"] = static_cast<double>(model::tables().pathcount);
  if (style != 3) {
    // Links: the moves that are no cut along the scan lines.
    const auto& t = model::tables();
    int moves = 0;
    for (int i = 1; i <= t.pathcount; ++i) moves += style == 2 ? t.psx0[i] != t.psx1[i] : t.psy0[i] != t.psy1[i];
    state.counters["links"] = moves;
  }
  state.counters["messages"] = static_cast<double>(ui.boxes.size());
  support::set_ui(nullptr);
}
BENCHMARK(RoughCutLargePocketWithIslands)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
