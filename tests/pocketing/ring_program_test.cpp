// A decorative wavy outline as a drawing program flattens it: the ring
// r = 20 + 1.5 sin(8 t) mm about (88, 40) in 3,000 short lines and arcs,
// alternately, each arc through the curve's point halfway along it (so
// they are not tangent where they meet), every number rounded to 5
// decimals as the drawing holds it.  Profiled with Place Finish Path under
// the shipped setup (tolerance 0.001 in, 0.0254 mm in the millimetre
// drawing, Gouge Avoidance on) with the 1/4 in end mill, inside and
// outside, one pass without leads and two passes with line leads 5 mm
// long; also in an inch drawing.  Many rows start a hair (within the
// tolerance) from where the row before ends.  Read back by the tests' own
// reader (cnc/gcode_arcs.h): every arc of the program turns as its row
// does, on its row's circle, and no fed move comes nearer the outline than
// the tool's radius less the tolerance.  Before, written from where the
// tool stood with the centre words of their own start, a sixth of the
// arcs read as near a whole turn and cut through the part.
#include <gtest/gtest.h>

#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "cnc/gcode_arcs.h"
#include "common/placing.h"
#include "display/targets.h"
#include "document/units.h"
#include "editing/pending.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/tools.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using namespace pocket_oracle;
namespace ga = gcode_arcs;

// The ring in `scale` units a millimetre (1 for mm, 1/25.4 for inches),
// counter-clockwise, starting with a line.
Outline wavy_ring(double scale, int n) {
  const auto at = [&](double k) {
    const double t = 2 * kPi * k / n, r = 20 + 1.5 * std::sin(8 * t);
    return Pt(scale * (88 + r * std::cos(t)), scale * (40 + r * std::sin(t)));
  };
  const auto drawn = [](double v) { return static_cast<double>(static_cast<float>(std::round(v * 1e5) / 1e5)); };
  Outline o;
  for (int k = 0; k < n; ++k) {
    const Pt a = at(k), b = at(k + 1), m = at(k + 0.5);
    Edge e{1, drawn(a.x()), drawn(a.y()), drawn(b.x()), drawn(b.y()), 0, 0};
    // The circle through a, m and b; where the curve runs nearly straight
    // (a radius beyond 2 m) the entity stays a line.
    const double bx = b.x() - a.x(), by = b.y() - a.y(), mx = m.x() - a.x(), my = m.y() - a.y();
    const double d = 2 * (bx * my - by * mx);
    if (k % 2 == 1 && std::fabs(d) > 1e-12) {
      const double ux = (my * (bx * bx + by * by) - by * (mx * mx + my * my)) / d;
      const double uy = (bx * (mx * mx + my * my) - mx * (bx * bx + by * by)) / d;
      if (std::hypot(ux, uy) < 2000 * scale) {
        e.type = d > 0 ? 2 : 3;  // halfway point left of the chord: the arc turns clockwise
        e.xc = drawn(a.x() + ux), e.yc = drawn(a.y() + uy);
      }
    }
    o.push_back(e);
  }
  return o;
}

// The outline (or the tool's way) as segments; an arc in chords of
// sagitta 1e-7.
std::vector<Seg> segments(const Outline& o) {
  std::vector<Seg> segs;
  for (const Edge& e : o) {
    const Line l = polyline(e, 1e-7);
    for (size_t k = 0; k + 1 < l.size(); ++k) segs.emplace_back(l[k], l[k + 1]);
  }
  return segs;
}

// The least distance from a segment to a set of them: the fed moves below
// the top to the outline, a point of the outline to the fed moves.
class Distance_to {
 public:
  explicit Distance_to(const std::vector<Seg>& segs) : tree_(segs.begin(), segs.end()) {}
  // The distance from the segment to the set, or `reach` where the set
  // lies further.
  double from(const Seg& s, double reach) const {
    Box b;
    bg::envelope(s, b);
    b.min_corner().x(b.min_corner().x() - reach), b.min_corner().y(b.min_corner().y() - reach);
    b.max_corner().x(b.max_corner().x() + reach), b.max_corner().y(b.max_corner().y() + reach);
    double least = reach;
    for (auto it = tree_.qbegin(bgi::intersects(b)); it != tree_.qend(); ++it)
      least = std::min(least, bg::distance(s, *it));
    return least;
  }
  // The distance from a point to the nearest segment of the set.
  double nearest(const Pt& q) const {
    const auto it = tree_.qbegin(bgi::nearest(q, 1));
    return it == tree_.qend() ? HUGE_VAL : bg::distance(q, *it);
  }

 private:
  using Tree = bgi::rtree<Seg, bgi::quadratic<16>>;
  Tree tree_;
};

// The way of a move as segments; an arc in chords of sagitta 1e-7.
std::vector<Seg> way_of(const ga::Move& m) {
  if (!m.arc()) return {Seg(Pt(m.x0, m.y0), Pt(m.x1, m.y1))};
  Edge e{m.g, m.x0, m.y0, m.x1, m.y1, m.xc, m.yc};
  const Line l = polyline(e, 1e-7);
  std::vector<Seg> out;
  for (size_t k = 0; k + 1 < l.size(); ++k) out.emplace_back(l[k], l[k + 1]);
  return out;
}

// The program of the passes placed round the ring (about one arc row for
// each of its arcs in each pass), read back by the tests' own reader:
// every arc of it turns as its row does, on its row's circle; no fed move
// below the top comes nearer the outline than the radius less the
// tolerance; and nothing of the outline is left uncut.
void expect_cut_true(const Outline& ring, double radius, int passes, bool mm) {
  const auto& t = model::tables();
  std::vector<ga::RowArc> rows;
  for (int i = 1; i <= t.pathcount; ++i)
    if (t.pstype[i] == 2 || t.pstype[i] == 3)
      rows.push_back({t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]});
  // About one arc row for each arc of the ring in each pass.
  ASSERT_GT(rows.size(), 700u * static_cast<size_t>(passes));

  const std::string text = cnc_test::write("Mill", "RING.CNC");
  const auto moves = ga::read(text);
  const double unit = mm ? 1e-4 : 1e-5;
  const auto off = ga::arcs_off_their_rows(moves, rows, 3 * unit);
  EXPECT_TRUE(off.empty()) << off.size() << " arcs or rows, the first: " << off.front();

  // No fed move below the top comes nearer the outline than the radius
  // less the tolerance (and what the written numbers leave).
  const Distance_to outline(segments(ring));
  const double tol = document::settings().aperture;
  const double least = radius - tol - unit;
  int near_moves = 0;
  std::string first;
  for (const ga::Move& m : moves) {
    if (m.g == 0 || m.z >= 0) continue;
    double d = radius;
    for (const Seg& seg : way_of(m)) d = std::min(d, outline.from(seg, radius));
    if (d < least && near_moves++ == 0)
      first = "line " + std::to_string(m.line) + " (" + m.text + "), " + std::to_string(d) + " from the outline";
  }
  EXPECT_EQ(near_moves, 0) << "the first: " << first;

  // Nothing of the outline is left uncut: each entity's ends and middle lie
  // within the radius and the tolerance of a fed move below the top.  An
  // arc whose neighbours' crossings lay past its other end once turned the
  // long way round when cut back to them, and the gouge check took that
  // whole circle, with the stretch of path across it, for a loop.
  std::vector<Seg> fed;
  for (const ga::Move& m : moves)
    if (m.g != 0 && m.z < 0)
      for (const Seg& seg : way_of(m)) fed.push_back(seg);
  const Distance_to path(fed);
  const double reach = radius + tol + unit;
  int bare = 0;
  std::string first_bare;
  for (const Edge& e : ring) {
    const Line l = polyline(e, 1e-7);
    for (const Pt& q : {l.front(), l[l.size() / 2], l.back()})
      if (path.nearest(q) > reach && bare++ == 0)
        first_bare = "(" + std::to_string(q.x()) + ", " + std::to_string(q.y()) + ")";
  }
  EXPECT_EQ(bare, 0) << "points of the outline beyond the tool's reach, the first " << first_bare;
}

struct Placement {
  bool mm, inside;
  int passes;  // two with line leads 5 mm long, one without leads
};

std::string placement_name(const ::testing::TestParamInfo<Placement>& info) {
  const Placement& p = info.param;
  return std::string(p.mm ? "Mm" : "Inch") + (p.inside ? "Inside" : "Outside") +
         (p.passes == 2 ? "TwoPassesWithLeads" : "OnePass");
}

class RingProgram : public pocket_test::PocketTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(RingProgram, EveryArcIsCutWhereItsRowLies) {
  const Placement& p = GetParam();
  const bool leads = p.passes == 2;
  const double scale = p.mm ? 1 : 1 / 25.4;
  cnc_test::inch_mill_setup();
  auto& s = document::settings();
  s.aperture = p.mm ? 0.0254f : 0.001f;
  model::set_aperture(s.aperture);
  if (p.mm) {
    s.unitsofmeasure = s.defaultunits = "M";
    s.cncformat = "####0.0###";
    s.zstartpos = 25;
    s.zplungerate = 100;
  }
  testing_support::show_pixels_per_unit(p.mm ? 40 : 1000);
  const float radius = static_cast<float>(6.35 / 2 * scale);
  model::tools().toolradius[0] = radius;
  s.finishpasses = static_cast<int16_t>(p.passes);
  s.minimumroughingclearance = static_cast<float>(0.254 * scale);
  s.toolspacingdistance = static_cast<float>(2.54 * scale);
  const float depth = static_cast<float>(2.54 * scale);
  testing_support::set_depths(0, depth, depth, 0, 200, 300);
  s.gougeavoidance = -1;
  s.connectpocketingpaths = 0;
  s.leadinpath = leads ? -1 : 0;
  s.leadinarc = 0;
  s.leadinlength = static_cast<float>(5 * scale);
  s.leadinangle = 45;
  testing_support::ui().answers.assign(4, support::MsgResult::No);

  const Outline ring = wavy_ring(scale, 3000);
  draw_edges(ring, std::vector<bool>(ring.size(), false));
  // The click 3 mm off the first line's middle: left of its way is inside.
  const Edge& e = ring.front();
  const double len = std::hypot(e.x1 - e.x0, e.y1 - e.y0), side = (p.inside ? 3 : -3) * scale;
  const double cx = (e.x0 + e.x1) / 2 - side * (e.y1 - e.y0) / len;
  const double cy = (e.y0 + e.y1) / 2 + side * (e.x1 - e.x0) / len;
  const auto end = frmMain::place_profile_passes(
      1, static_cast<float>(e.x0), static_cast<float>(e.y0), static_cast<float>(e.x1), static_cast<float>(e.y1), 1,
      toolpath::click_in_current_view(static_cast<float>(cx), static_cast<float>(cy)));
  ASSERT_EQ(end, toolpath::PlacementEnd::Done);
  expect_cut_true(ring, radius, p.passes, p.mm);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingProgram,
                         ::testing::Values(Placement{true, true, 1}, Placement{true, true, 2},
                                           Placement{true, false, 1}, Placement{true, false, 2},
                                           Placement{false, true, 1}, Placement{false, true, 2},
                                           Placement{false, false, 1}, Placement{false, false, 2}),
                         placement_name);

// The millimetre ring turned into an inch drawing by the title block's
// change of units (the tolerance 0.0254 mm becoming 0.001 in, the shipped
// one), then profiled outside by Place Finish Path's three clicks: two
// passes, Connect Pocket Paths on, no leads, two levels.  The converted
// entities, rounded twice, leave many of the offset's corners a hair
// apart, and at an inside corner the arc joining such a gap about the
// outline's vertex went nearly all the way round; the gouge check, taking
// these circles apart, gave up after 11 loops ("Gouge Avoidance has
// completed 11 iterations without completing!") and left arcs across the
// part and a third of the outline uncut.  Such a gap is joined by a line,
// whose loop the gouge check cuts out.
class RingConvertedToInches : public pocket_test::PocketTest {};

TEST_F(RingConvertedToInches, IsProfiledOutsideByItsClicksWhole) {
  cnc_test::inch_mill_setup();
  auto& s = document::settings();
  s.unitsofmeasure = "M";
  s.aperture = 0.0254f;
  model::set_aperture(s.aperture);
  s.viewscalex = s.viewscaley = 1440;
  model::tools().toolradius[0] = 0.125f;  // the tool chest's, in inches
  s.finishpasses = 2;
  s.minimumroughingclearance = 0.254f;
  s.toolspacingdistance = 2.54f;
  s.gougeavoidance = -1;
  s.connectpocketingpaths = -1;
  s.leadinpath = 0;
  s.cuttingmode = 1;
  testing_support::set_depths(0, 2.54f, 5.08f, 0, 200, 300);
  const Outline mm = wavy_ring(1, 3000);
  draw_edges(mm, std::vector<bool>(mm.size(), false));
  s.unitsofmeasure = "I";
  s.unitfactor = 1 / 25.4f;
  ASSERT_TRUE(frmMain::convert());
  ASSERT_FLOAT_EQ(s.aperture, 0.001f);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 3000);
  std::vector<int> entities(3000);
  std::iota(entities.begin(), entities.end(), 1);
  const Outline ring = rows_as_edges(entities);

  // The clicks: the first line's start, a point just above it (the ring
  // runs counter-clockwise from there), and outside it to the right.
  const float x = t.x0[1], y = t.y0[1];
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  frmMain::mnuCAMPlaceFinishPath_Click([] {});
  for (const auto& [cx, cy] : {std::pair{x, y}, {x + 0.0042f, y + 0.0354f}, {x + 0.0707f, y}}) {
    editing::main_fields().cursorx = cx;
    editing::main_fields().cursory = cy;
    frmMain::hand_off_click(display::ScreenProxy());
  }
  ASSERT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().title << ": " << ui.boxes.front().text;
  expect_cut_true(ring, 0.125, 2 * 2, false);
}

}  // namespace
