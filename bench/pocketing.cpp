// Rough Cut Pocket on a machinist's large pocket: a wavy outline of lines
// and arcs, about 8 inches across, round wavy islands of 40 entities each,
// roughed with a quarter-inch tool (clearance 0.01, step-over 40 %) with
// gouge avoidance and linking on, in each pocketing style: horizontal,
// vertical and parallel spiral (the command and the pick of the outline).
// Only the roughing is timed; drawing and verifying the outlines are not.
//
// RoughCutLargePocketWithIslands: the outline of 500 entities with five
// islands at five depths, per style.
//
// RoughingAgainstTheFloor: the outline of 100, 1,000 and 5,000 entities
// with 0, 5 and 20 islands at five depths (passes at -0.1, -0.2, -0.3,
// -0.34 and the floor pass at -0.35); the spiral's rows stop at 1,000
// entities and come at one depth (-0.1) as well, where the spiral of every
// size fits the path table.  Beside our time it prints the floor: the same
// clearing done by a general geometry library alone, Boost.Geometry and
// Clipper (when the bench was built with it): the outlines, arcs divided
// into chords of sagitta 0.0005, offset by the tool radius plus the
// clearance (round corners), the islands' offsets taken out, and the scan
// lines of the same step-over clipped to what is left.  The floor links
// nothing and writes no table; for five depths it does that whole clearing
// once per depth, five times, sharing nothing between them.  Each round
// draws the pocket afresh (untimed), then times our roughing, the Boost
// floor and the Clipper floor one after the other, so that a load on the
// shared machine slows all three alike; after one untimed round the
// medians of the rounds are printed: `ours_ms`, `boost_ms`, `clipper_ms`,
// `floor_ms` (the smaller of the two libraries' medians), `x_floor`, our
// median over the floor's, and `x_one_clearing`, our median over the
// floor's for one depth (one clearing: ours, too, clears the pocket once
// and copies the cuts to the deeper passes).  The spiral's floor is the
// same scan clearing.  ROUGHING_ROUNDS in the environment sets the number
// of rounds (11).
#include <benchmark/benchmark.h>

// Boost.Geometry's buffer trips gcc's may-be-uninitialized analysis inside
// its own headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#ifdef FERROWEN_BENCH_CLIPPER
#include <clipper.hpp>
#endif

#include "document/machining.h"
#include "editing/pocket_commands.h"
#include "model/aperture.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/pocket_state.h"
#include "pocketing/rough_cut.h"
#include "pocketing/services.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadius = 0.125, kClearance = 0.01, kStepPercent = 40;
constexpr double kChord = 0.0005;  // sagitta of the floor's chords

struct XY {
  double x, y;
};
using Polyline = std::vector<XY>;  // a closed outline, its first point not repeated

// Appends a closed wavy outline about (cx, cy) of n entities, every third
// one a shallow arc bulging outward, all selected; `flat` gets the same
// outline with its arcs divided into chords.
void wavy_outline(double cx, double cy, double r, double wave, int lobes, int n, Polyline* flat = nullptr) {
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
    if (flat) flat->push_back({x0, y0});
    if (k % 3 == 0) {
      // A centre on the chord's bisector, inside, four chords away: both
      // ends lie on its circle and the arc bulges gently outward.
      const double mx = (x0 + x1) / 2.0, my = (y0 + y1) / 2.0, dx = x1 - x0, dy = y1 - y0;
      xc = static_cast<float>(mx - 4 * dy);
      yc = static_cast<float>(my + 4 * dx);
      type = model::SEG_CCW_ARC;
      if (flat) {
        const double rad = std::hypot(x0 - xc, y0 - yc), a0 = std::atan2(y0 - yc, x0 - xc);
        double sweep = std::atan2(y1 - yc, x1 - xc) - a0;
        if (sweep <= 0) sweep += 2 * kPi;
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (2 * std::acos(1 - kChord / rad)))));
        for (int j = 1; j < pieces; ++j)
          flat->push_back({xc + rad * std::cos(a0 + sweep * j / pieces), yc + rad * std::sin(a0 + sweep * j / pieces)});
      }
    }
    Tesk37_A::set_seg(row, type, 30008, x0, y0, x1, y1, xc, yc);
    t.segcount = static_cast<int16_t>(row);
  }
}

// Where the islands go: five spread over the pocket, or twenty on a grid.
std::vector<XY> island_centres(int islands) {
  if (islands == 5) return {{-2, -1.2}, {2, -1.2}, {-2, 1.2}, {2, 1.2}, {0, 0}};
  std::vector<XY> out;
  for (int i = 0; i < 5 && static_cast<int>(out.size()) < islands; ++i)
    for (int j = 0; j < 4 && static_cast<int>(out.size()) < islands; ++j) out.push_back({-2.6 + 1.3 * i, -1.95 + 1.3 * j});
  return out;
}

struct Pocket {
  Polyline wall;
  std::vector<Polyline> islands;
};

// The pocket drawn and verified, settings as a small shop sets them.
Pocket make_pocket(int16_t style, int entities, int islands, int depths) {
  support::reset_all_module_data();
  model::set_aperture(0.0001f);
  auto& s = document::machining();
  s.aperture = 0.0001f;
  s.startdepth = 0, s.zcutperpass = 0.1f;
  s.finaldepth = depths == 1 ? 0.1f : 0.35f, s.minimumzfinish = depths == 1 ? 0 : 0.01f;
  s.minimumroughingclearance = static_cast<float>(kClearance), s.cutwidthtype = 1;
  s.toolspacing = static_cast<float>(kStepPercent), s.cuttingmode = 3;
  s.pocketingstyle = style, s.gougeavoidance = -1, s.connectpocketingpaths = -1;
  s.roughingfeedrate = 10, s.finishingfeedrate = 8;
  model::tools().toolradius[0] = static_cast<float>(kRadius);
  model::tools().selectedtool = 0;
  Pocket p;
  float x = 0, y = 0;
  wavy_outline(0, 0, 4, 0.3, 7, entities, &p.wall);
  frmMain::verifypocket(x, y);
  pocketing::fields().PocketXDim = x;  // as Verify/Accept Pocket keeps them
  pocketing::fields().PocketYDim = y;
  const double island_radius = islands > 5 ? 0.35 : 0.5;
  for (const XY& c : island_centres(islands)) {
    p.islands.emplace_back();
    wavy_outline(c.x, c.y, island_radius, island_radius / 10, 5, 40, &p.islands.back());
    frmMain::verifypocket(x, y);
  }
  return p;
}

// ---------------------------------------------------------------------------
// The floor

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<Pt>;
using Region = bg::model::multi_polygon<Poly>;
using Line = bg::model::linestring<Pt>;
using Lines = bg::model::multi_linestring<Line>;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The scan lines one step-over apart across [lo, hi] in the scan's
// direction, from half a step-over above lo, each reaching past [a, b].
template <class Emit>
void scan_lines(double lo, double hi, double a, double b, Emit emit) {
  const double step = kStepPercent * kRadius / 50;
  for (double at = lo + step / 2; at < hi; at += step) emit(at, a - 1, b + 1);
}

double boost_floor(const Pocket& p, bool vertical, size_t& pieces) {
  const auto start = std::chrono::steady_clock::now();
  namespace bs = bg::strategy::buffer;
  const double keep = kRadius + kClearance;
  const int points = static_cast<int>(std::ceil(kPi / std::acos(1 - kChord / keep)));
  const bs::join_round join(points);
  const bs::end_round end(points);
  const bs::point_circle circle(points);
  const bs::side_straight side;
  const auto polygon = [](const Polyline& l) {
    Poly q;
    for (const XY& v : l) q.outer().emplace_back(v.x, v.y);
    q.outer().emplace_back(l.front().x, l.front().y);
    bg::correct(q);
    return q;
  };
  Region inner, grown, region;
  bg::buffer(polygon(p.wall), inner, bs::distance_symmetric<double>(-keep), side, join, end, circle);
  Region islands;
  for (const Polyline& l : p.islands) islands.push_back(polygon(l));
  if (!islands.empty()) bg::buffer(islands, grown, bs::distance_symmetric<double>(keep), side, join, end, circle);
  bg::difference(inner, grown, region);
  bg::model::box<Pt> box;
  bg::envelope(region, box);
  Lines lines;
  const double lo = vertical ? box.min_corner().x() : box.min_corner().y();
  const double hi = vertical ? box.max_corner().x() : box.max_corner().y();
  const double a = vertical ? box.min_corner().y() : box.min_corner().x();
  const double b = vertical ? box.max_corner().y() : box.max_corner().x();
  scan_lines(lo, hi, a, b, [&](double at, double from, double to) {
    lines.push_back(vertical ? Line{Pt(at, from), Pt(at, to)} : Line{Pt(from, at), Pt(to, at)});
  });
  Lines cuts;
  bg::intersection(lines, region, cuts);
  pieces = cuts.size();
  return seconds_since(start);
}

#ifdef FERROWEN_BENCH_CLIPPER
double clipper_floor(const Pocket& p, bool vertical, size_t& pieces) {
  using namespace ClipperLib;
  constexpr double kScale = 1e6;
  const auto start = std::chrono::steady_clock::now();
  const auto path = [](const Polyline& l) {
    Path out;
    for (const XY& v : l) out.emplace_back(static_cast<cInt>(std::llround(v.x * kScale)), static_cast<cInt>(std::llround(v.y * kScale)));
    return out;
  };
  const double keep = (kRadius + kClearance) * kScale;
  ClipperOffset wall(2.0, kChord * kScale);
  wall.AddPath(path(p.wall), jtRound, etClosedPolygon);
  Paths inner, grown, region;
  wall.Execute(inner, -keep);
  if (!p.islands.empty()) {
    ClipperOffset islands(2.0, kChord * kScale);
    for (const Polyline& l : p.islands) islands.AddPath(path(l), jtRound, etClosedPolygon);
    islands.Execute(grown, keep);
  }
  Clipper diff;
  diff.AddPaths(inner, ptSubject, true);
  diff.AddPaths(grown, ptClip, true);
  diff.Execute(ctDifference, region, pftNonZero, pftNonZero);
  const IntRect box = diff.GetBounds();
  Paths lines;
  const double lo = (vertical ? box.left : box.bottom) / kScale, hi = (vertical ? box.right : box.top) / kScale;
  const double a = (vertical ? box.bottom : box.left) / kScale, b = (vertical ? box.top : box.right) / kScale;
  scan_lines(std::min(lo, hi), std::max(lo, hi), std::min(a, b), std::max(a, b), [&](double at, double from, double to) {
    const cInt s = static_cast<cInt>(std::llround(at * kScale)), f = static_cast<cInt>(std::llround(from * kScale)),
               e = static_cast<cInt>(std::llround(to * kScale));
    lines.push_back(vertical ? Path{IntPoint(s, f), IntPoint(s, e)} : Path{IntPoint(f, s), IntPoint(e, s)});
  });
  Clipper clip;
  clip.AddPaths(lines, ptSubject, false);
  clip.AddPaths(region, ptClip, true);
  PolyTree tree;
  clip.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
  Paths cuts;
  OpenPathsFromPolyTree(tree, cuts);
  pieces = cuts.size();
  return seconds_since(start);
}
#endif

// The floor's clearing of the pocket once per depth; the seconds it took.
template <class Floor>
double floor_at_every_depth(Floor floor, int depths, const Pocket& p, bool vertical, size_t& pieces) {
  double total = 0;
  for (int d = 0; d < depths; ++d) total += floor(p, vertical, pieces);
  return total;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int rounds() {
  const char* env = std::getenv("ROUGHING_ROUNDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 11;
}

// ---------------------------------------------------------------------------

// Roughs the pocket made now; the seconds it took.
double rough(int16_t style) {
  const auto start = std::chrono::steady_clock::now();
  frmMain::mnuCAMRoughCutPocket_Click();
  if (style == 3) frmMain::rough_cut_pocket(0);  // the pick of the outline
  return seconds_since(start);
}

// Argument: the pocketing style (1 horizontal, 2 vertical, 3 parallel spiral).
void RoughCutLargePocketWithIslands(benchmark::State& state) {
  support::ScriptedUi ui;
  support::set_ui(&ui);
  pocketing::install_services();
  const auto style = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    make_pocket(style, 500, 5, 5);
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

// Arguments: outline entities, islands, style, depths (1 or 5, as
// make_pocket plans them).  Rounds of ours, the Boost
// floor and the Clipper floor in turn, after one untimed round; the
// benchmark's own time is our median.
void RoughingAgainstTheFloor(benchmark::State& state) {
  support::ScriptedUi ui;
  support::set_ui(&ui);
  pocketing::install_services();
  const auto entities = static_cast<int>(state.range(0)), islands = static_cast<int>(state.range(1));
  const auto style = static_cast<int16_t>(state.range(2));
  const auto depths = static_cast<int>(state.range(3));
  const bool vertical = style == 2;
  std::vector<double> ours, boost, clipper;
  size_t boost_cuts = 0, clipper_cuts = 0;
  for (auto _ : state) {
    const int n = rounds();
    for (int r = 0; r <= n; ++r) {
      ui.boxes.clear();  // the messages of the last round are counted
      const Pocket p = make_pocket(style, entities, islands, depths);
      const double t = rough(style);
      const double b = floor_at_every_depth(boost_floor, depths, p, vertical, boost_cuts);
#ifdef FERROWEN_BENCH_CLIPPER
      const double c = floor_at_every_depth(clipper_floor, depths, p, vertical, clipper_cuts);
#else
      const double c = std::numeric_limits<double>::infinity();
#endif
      if (r == 0) continue;  // the warm-up round
      ours.push_back(t), boost.push_back(b), clipper.push_back(c);
    }
    state.SetIterationTime(median(ours));
  }
  state.counters["path_rows"] = static_cast<double>(model::tables().pathcount);
  state.counters["messages"] = static_cast<double>(ui.boxes.size());
  state.counters["rounds"] = static_cast<double>(ours.size());
  state.counters["ours_ms"] = median(ours) * 1e3;
  state.counters["boost_ms"] = median(boost) * 1e3;
  state.counters["boost_cuts"] = static_cast<double>(boost_cuts);
#ifdef FERROWEN_BENCH_CLIPPER
  state.counters["clipper_ms"] = median(clipper) * 1e3;
  state.counters["clipper_cuts"] = static_cast<double>(clipper_cuts);
#endif
  const double floor = std::min(median(boost), median(clipper));
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = median(ours) / floor;
  // Our roughing clears once and copies the cuts to the deeper passes: set
  // against one clearing of the floor's as well.
  state.counters["x_one_clearing"] = median(ours) / (floor / depths);
  support::set_ui(nullptr);
}
// The scans at five depths; the spiral at one depth too, where it fits the
// path table at every size (its growth).
void floor_grid(benchmark::internal::Benchmark* b) {
  for (int style : {1, 2, 3})
    for (int depths : {1, 5})
      for (int entities : {100, 1000, 5000})
        for (int islands : {0, 5, 20})
          if (style == 3 ? entities <= 1000 : depths == 5) b->Args({entities, islands, style, depths});
}
BENCHMARK(RoughingAgainstTheFloor)->Apply(floor_grid)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
