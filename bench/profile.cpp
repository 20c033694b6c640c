// Placing a profile around a closed chain of short entities: alternately an
// arc of a circle of radius 80 and a chord, so every joint needs a
// connecting arc outside.  The walk along the chain asks for the next entity
// at every joint; it answers from an index of end points, so the placement
// grows about linearly with the chain's length (the four sizes put that on
// record), and so does the same chain cut open with gouge avoidance.  The
// walk itself is then timed with the index and with the scan
// every search makes outside a walk, and the index's first search (which
// builds it) against one scan of a full drawing.
//
// GougeAvoidanceRoundChain: Place Finish Path round the closed chain of
// 2,500 to 10,000 entities, one pass at one level, with Gouge Avoidance on
// (the placement, the gouge check of its pass and the check that the pass
// keeps its offset) against the same placement with it off.  Each round
// builds the chain afresh (untimed) and times the two one after the other,
// so that a load on the shared machine slows both alike; after one untimed
// round the medians are printed: `without_ms`, `with_ms`, `ratio` and
// `ns_per_n_log_n` (with_ms over n log2 n: flat where the check grows no
// faster than that).  GOUGE_ROUNDS in the environment sets the number of
// rounds (5).  The rows placed are the same at every round (`rows`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "display/redraw.h"
#include "display/targets.h"
#include "document/machining.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/chains.h"
#include "model/records.h"
#include "model/tables.h"
#include "pocketing/services.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"
#include "toolpath/profile_clearance.h"
#include "program_main.h"

namespace {

constexpr float kRadius = 80;

// A fresh drawing at the coincidence tolerance given, with room for n
// entities and the 1/4 in tool in use, shown at 96 screen pixels per
// unit, as a zoom leaves the picture.
void start_drawing(float tolerance, int n) {
  support::reset_all_module_data();
  model::set_aperture(tolerance);
  auto& screen = display::ScreenProxy();
  const float w = screen.Width() / 96 / 2, h = screen.Height() / 96 / 2;
  QB::SetWorldWindow(-w, -h, w, h, screen);
  model::tools().toolradius[0] = 0.125f;
  model::tools().selectedtool = 0;
  (void)Tesk37_A::grow_seg_arrays(n);
}

void make_chain(int n) {
  start_drawing(0.0001f, n);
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

// One placement round the chain of `n` entities, or along it cut open (its
// last entity left out) with Gouge Avoidance on: the pass keeps what stays
// its offset from the chain, every element measured against the entities
// near it.
void place_on_chain(benchmark::State& state, bool open) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    make_chain(n);
    auto& t = model::tables();
    if (open) {
      t.segcount = static_cast<int16_t>(n - 1);
      document::machining().gougeavoidance = -1;
    }
    const float dx = (t.x0[1] + t.x1[1]) / 2, dy = (t.y0[1] + t.y1[1]) / 2;
    const auto click = toolpath::click_in_current_view(editing::main_fields().cursorx, editing::main_fields().cursory);
    state.ResumeTiming();
    Tesk37_A::place_profile_path(1, t.x0[1], t.y0[1], dx, dy, -0.1f, 10, 1, 0, 0, 0, click);
    benchmark::DoNotOptimize(model::tables().pathcount);
  }
  state.counters["elements"] = static_cast<double>(model::tables().pathcount);
  state.SetItemsProcessed(state.iterations() * n);
}

void PlaceProfileAroundClosedChain(benchmark::State& state) { place_on_chain(state, false); }
BENCHMARK(PlaceProfileAroundClosedChain)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void PlaceProfileAlongOpenChainWithGougeAvoidance(benchmark::State& state) { place_on_chain(state, true); }
BENCHMARK(PlaceProfileAlongOpenChainWithGougeAvoidance)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The check a placement with Gouge Avoidance makes of a closed pass after
// the gouge check: whether every element keeps its offset from the chain on
// its side (true here: the pass runs round the outside of a convex chain, so
// every element is measured and none is cut).  Like the open chain's, it
// grows about linearly with the chain's length.
void CheckClosedPassKeepsClear(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  make_chain(n);
  const auto& t = model::tables();
  const float dx = (t.x0[1] + t.x1[1]) / 2, dy = (t.y0[1] + t.y1[1]) / 2;
  const auto click = toolpath::click_in_current_view(editing::main_fields().cursorx, editing::main_fields().cursory);
  toolpath::ProfiledChain chain;
  Tesk37_A::place_profile_path(1, t.x0[1], t.y0[1], dx, dy, -0.1f, 10, 1, 0, 0, 0, click, false, &chain);
  const std::vector<toolpath::OffsetElement> pass = toolpath::path_elements(toolpath::last_placed_path());
  bool clear = false;
  for (auto _ : state) {
    clear = toolpath::keeps_clear_of_contour(pass, chain.legs, chain.offset, chain.side, model::aperture(), true);
    benchmark::DoNotOptimize(clear);
  }
  if (!chain.closed || !clear) state.SkipWithError("the pass round the chain should keep clear");
  state.counters["elements"] = static_cast<double>(pass.size());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CheckClosedPassKeepsClear)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Place Finish Path's work once the three clicks are in, round the chain
// drawn (outside, from the first entity's start towards its middle), one
// pass at one level, Gouge Avoidance as `gouge` says, leads as `leads` says
// (0 none, 1 lines, 2 arcs; 0.5 long at 45 degrees): the seconds it took.
double place_finish_path(bool gouge, int leads = 0) {
  auto& s = document::machining();
  s.gougeavoidance = gouge ? -1 : 0;
  s.finishpasses = 1;
  s.connectpocketingpaths = 0;
  s.leadinpath = leads == 1 ? -1 : 0;
  s.leadinarc = leads == 2 ? -1 : 0;
  s.leadinlength = 0.5f;
  s.leadinangle = 45;
  s.startdepth = 0, s.finaldepth = 0.1f, s.zcutperpass = 0.1f, s.minimumzfinish = 0;
  pocketing::install_services();
  const auto& t = model::tables();
  const float dx = (t.x0[1] + t.x1[1]) / 2, dy = (t.y0[1] + t.y1[1]) / 2;
  const auto click = toolpath::click_in_current_view(editing::main_fields().cursorx, editing::main_fields().cursory);
  const auto start = std::chrono::steady_clock::now();
  const auto end = frmMain::place_profile_passes(1, t.x0[1], t.y0[1], dx, dy, 1, click);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (end != toolpath::PlacementEnd::Done) std::abort();
  return took.count();
}

// Two placements on chains of `n` entities timed in turn, each round
// drawing its chain afresh (untimed): `without` and then `with` (each
// draws and places, answering its seconds).  After one untimed round,
// `rounds` rounds (the environment's `rounds_variable` may set another
// number); their medians go to the counters `without_ms`, `with_ms`,
// `ratio` and `ns_per_n_log_n` (with_ms over n log2 n), the rows each
// placed to `rows` and `rows_without`.  Fails when the placement said
// anything.
void time_in_turn(benchmark::State& state, int n, const char* rounds_variable, const std::function<double()>& without,
                  const std::function<double()>& with) {
  support::ScriptedUi ui;
  support::set_ui(&ui);
  const char* env = std::getenv(rounds_variable);
  const int rounds = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 5;
  std::vector<double> without_s, with_s;
  int rows_without = 0, rows_with = 0;
  for (auto _ : state) {
    for (int r = 0; r <= rounds; ++r) {
      const double a = without();
      rows_without = model::tables().pathcount;
      const double b = with();
      rows_with = model::tables().pathcount;
      if (r == 0) continue;  // the warm-up round
      without_s.push_back(a), with_s.push_back(b);
    }
    state.SetIterationTime(median(with_s));
  }
  if (!ui.boxes.empty()) state.SkipWithError("the placement said something");
  state.counters["rows"] = rows_with;
  state.counters["rows_without"] = rows_without;
  state.counters["without_ms"] = median(without_s) * 1e3;
  state.counters["with_ms"] = median(with_s) * 1e3;
  state.counters["ratio"] = median(with_s) / median(without_s);
  state.counters["ns_per_n_log_n"] = median(with_s) * 1e9 / (n * std::log2(static_cast<double>(n)));
  support::set_ui(nullptr);
}

void GougeAvoidanceRoundChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  time_in_turn(
      state, n, "GOUGE_ROUNDS", [n] { return make_chain(n), place_finish_path(false); },
      [n] { return make_chain(n), place_finish_path(true); });
}
BENCHMARK(GougeAvoidanceRoundChain)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// GougeAvoidanceNotchedComb: Place Finish Path outside a block whose top
// has n notches exactly as wide as the 1/4 in tool (0.25, 0.6 apart, 0.6
// deep), each with its right wall leaning in by 0.0009 at the bottom and a
// fillet of 0.03 at its left mouth corner, at the shipped tolerance 0.001,
// one pass at one level, with Gouge Avoidance on against the same
// placement with it off, the two timed in turn (`GOUGE_ROUNDS`).  At every
// notch the fillet's offset arc starts beside the other wall's offset: the
// gouge check asks whether the chain really crosses itself there,
// following the pass beyond the tolerance, and keeps the run up the notch.
// Goal: growing no faster than n log n (`ns_per_n_log_n`, n the entities:
// five a notch and four).
void make_comb(int notches) {
  start_drawing(0.001f, 5 * notches + 4);
  auto& t = model::tables();
  t.segcount = 0;
  const auto add = [&t](int32_t type, float x0, float y0, float x1, float y1, float xc = 0, float yc = 0) {
    const int row = ++t.segcount;
    t.sgtype[row] = type, t.sgattr[row] = 8;
    t.x0[row] = x0, t.y0[row] = y0, t.x1[row] = x1, t.y1[row] = y1, t.xc[row] = xc, t.yc[row] = yc;
  };
  constexpr float pitch = 0.6f, r = 0.125f, fillet = 0.03f, top = 1.5f, bottom = 0.9f, lean = 0.0009f;
  const float length = pitch * static_cast<float>(notches);
  add(model::SEG_LINE, 0, 0, length, 0);
  add(model::SEG_LINE, length, 0, length, top);
  float x = length;  // along the top, going left
  for (int k = notches - 1; k >= 0; --k) {
    const float middle = pitch * (static_cast<float>(k) + 0.5f), left = middle - r, right = middle + r;
    add(model::SEG_LINE, x, top, right, top);
    add(model::SEG_LINE, right, top, right - lean, bottom);
    add(model::SEG_LINE, right - lean, bottom, left, bottom);
    add(model::SEG_LINE, left, bottom, left, top - fillet);
    add(model::SEG_CCW_ARC, left, top - fillet, left - fillet, top, left - fillet, top - fillet);
    x = left - fillet;
  }
  add(model::SEG_LINE, x, top, 0, top);
  add(model::SEG_LINE, 0, top, 0, 0);
  editing::main_fields().cursorx = length / 2;  // below the block, outside
  editing::main_fields().cursory = -1;
}

void GougeAvoidanceNotchedComb(benchmark::State& state) {
  const int notches = static_cast<int>(state.range(0));
  time_in_turn(
      state, 5 * notches + 4, "GOUGE_ROUNDS", [notches] { return make_comb(notches), place_finish_path(false); },
      [notches] { return make_comb(notches), place_finish_path(true); });
  // Every notch entered: the pass with Gouge Avoidance is the pass without.
  if (state.counters["rows"] != state.counters["rows_without"]) state.SkipWithError("a notch was left uncut");
}
BENCHMARK(GougeAvoidanceNotchedComb)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// LeadsRoundChain: Place Finish Path with leads, as shipped with Gouge
// Avoidance on (one pass, one level; leads 0.5 long at 45 degrees, lines
// or arcs), round a closed ring of n arcs of one circle of radius 80 or a
// closed polygon of n lines on that circle, outside (the pass is n arcs;
// round the polygon n lines and, up to 10,000, their corners' arcs),
// against the same placement with leads off, the two timed in turn.
// Goal: at most 3x at 10,000, growing no faster than n log n.  Every lead
// keeps clear as placed: nothing is said.
void make_ring(int n, bool arcs) {
  make_chain(n);
  auto& t = model::tables();
  for (int row = 1; row <= n; ++row) t.sgtype[row] = arcs ? model::SEG_CCW_ARC : model::SEG_LINE;
}

// range(0): entities; range(1): 0 the ring of arcs, 1 the polygon;
// range(2): 1 line leads, 2 arc leads.
void LeadsRoundChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool arcs = state.range(1) == 0;
  const int leads = static_cast<int>(state.range(2));
  time_in_turn(
      state, n, "LEAD_ROUNDS", [n, arcs] { return make_ring(n, arcs), place_finish_path(true); },
      [n, arcs, leads] { return make_ring(n, arcs), place_finish_path(true, leads); });
  if (state.counters["rows"] - state.counters["rows_without"] < 2) state.SkipWithError("no leads were placed");
}
BENCHMARK(LeadsRoundChain)
    ->ArgNames({"n", "polygon", "leads"})
    ->ArgsProduct({{2500, 5000, 10000, 20000}, {0, 1}, {1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Follows the whole chain from row 1 with find_connected_seg, as the
// placement does; range(1) 1 answers from the index, 0 scans.
void WalkChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool indexed = state.range(1) != 0;
  make_chain(n);
  const auto& t = model::tables();
  for (auto _ : state) {
    std::optional<model::ChainSearchScope> scope;
    if (indexed) scope.emplace();
    int prev = 1, steps = 0;
    float x = t.x1[1], y = t.y1[1];
    while (true) {
      int16_t next = 0;
      float ox = x, oy = y;
      Tesk37_A::find_connected_seg(prev, x, y, next, ox, oy);
      if (next == 0 || next == 1) break;
      prev = next, x = ox, y = oy, ++steps;
    }
    if (steps != n - 1) std::abort();  // the chain must have been followed round
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(WalkChain)
    ->ArgNames({"elements", "indexed"})
    ->ArgsProduct({{1000, 10000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One search at the far end of a full drawing: range(0) 1 in a fresh scope
// (the index is built for it), 0 the scan.
void FirstSearchInFullDrawing(benchmark::State& state) {
  make_chain(model::kMaxRows);
  const auto& t = model::tables();
  const int last = model::kMaxRows;
  for (auto _ : state) {
    std::optional<model::ChainSearchScope> scope;
    if (state.range(0) != 0) scope.emplace();
    int16_t next = 0;
    float ox = 0, oy = 0;
    Tesk37_A::find_connected_seg(last - 1, t.x0[last - 1], t.y0[last - 1], next, ox, oy);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(FirstSearchInFullDrawing)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

FERROWEN_BENCHMARK_MAIN_AS_PROGRAM()
