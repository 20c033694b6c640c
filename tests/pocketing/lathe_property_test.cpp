// Lathe-style roughing of random grooves, judged independently: grooves
// closed under the stock's outside are refused with the message and leave
// nothing; grooves open to it are cleared up to the roughing clearance
// under it, every cut keeps the tool radius plus the clearance from the
// walls, and no move between cuts (out, along, in), nor the program's way
// in to the first cut or out after the last, takes the tool's centre
// through the part or nearer to a wall below the stock's outside than the
// tool radius plus the clearance.  Checked on the path rows with
// Boost.Geometry; and the lathe program of each open groove replayed on the
// stock (pocketing/lathe_program.h): no rapid meets metal, no cut comes
// nearer the part than the clearance, the tool starts and ends clear of the
// stock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "lathe_program.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/lathe.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using namespace pocket_oracle;

// A groove seen in the drawing (X along the axis, Y the radius): walls
// from the floor up, sloped or upright, the floor's corners rounded or
// sharp; open (its top on the stock's outside) or closed under it.
Outline groove(Generator& g, double stock, bool open) {
  // Deep enough for a cut at least (a groove too small for the tool is the
  // command's refusal, not the roughing's).
  const double w = g.between(0.8, 3), depth = g.between(0.55, 1.3), x0 = round5(g.between(-5, 0));
  const double top = open ? stock : round5(stock - g.between(0.05, 0.5));
  const double floor = round5(top - depth);
  const double lean_l = g.below(2) ? 0 : g.between(0, 0.3) * w, lean_r = g.below(2) ? 0 : g.between(0, 0.3) * w;
  std::vector<Pt> v{Pt(x0 + lean_l, floor), Pt(x0 + w - lean_r, floor), Pt(x0 + w, top), Pt(x0, top)};
  for (Pt& p : v) p = Pt(round5(p.x()), round5(p.y()));
  const double r = g.below(3) == 0 ? 0 : g.between(0.05, 0.35) * std::min(w * 0.4, depth);
  Outline o = r > 0 ? filleted(v, {r, r, 0, 0}) : filleted(v, {0, 0, 0, 0});
  for (Edge& e : o) e = {e.type, round5(e.x0), round5(e.y0), round5(e.x1), round5(e.y1), round5(e.xc), round5(e.yc)};
  return o;
}

class LatheProperty : public pocket_test::PocketTest {};

TEST_F(LatheProperty, ClosedGroovesAreRefusedAndOpenOnesClearedToTheClearanceWithEveryMoveOutsideThePart) {
  Generator gen(27038);
  const double radius = 0.1875, clearance = 0.02, keep = radius + clearance, stock = 2.5;
  int open_done = 0, closed_refused = 0, rapids_replayed = 0;
  double worst_band = 0, worst_cut = 1e9, worst_rapid = 1e9;
  for (int n = 1; n <= 60; ++n) {
    support::reset_all_module_data();
    SetUp();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.pocketingstyle = 1;
    s.lathestylepocketing = -1;
    s.partdimy = static_cast<float>(stock);
    s.minimumroughingclearance = static_cast<float>(clearance);
    s.cutwidthtype = 1;
    s.toolspacing = static_cast<float>(gen.between(25, 60));
    s.cuttingmode = static_cast<int16_t>(1 + gen.below(3));
    model::tools().toolradius[0] = static_cast<float>(radius);
    const bool open = gen.below(2) == 0;
    const Outline drawn = groove(gen, stock, open);
    const std::vector<int> rows = gen.write_rows(drawn);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    const size_t told = testing_support::ui().boxes.size();
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& t = model::tables();
    const auto& boxes = testing_support::ui().boxes;
    std::ostringstream where;
    where << "groove " << n << (open ? " (open)" : " (closed)");

    if (!open) {
      ASSERT_EQ(boxes.size(), told + 1) << where.str();
      EXPECT_EQ(boxes.back().text.rfind("Lathe Style Pocketing cannot rough this pocket", 0), 0u) << where.str();
      EXPECT_EQ(t.pathcount, 0) << where.str();
      ++closed_refused;
      continue;
    }
    ASSERT_EQ(boxes.size(), told) << where.str() << ": " << boxes.back().text;
    ASSERT_GT(t.pathcount, 0) << where.str();
    ++open_done;

    // The part: the bar up to the stock's outside, less the groove.
    const Outline wall = outline_of_rows(rows);
    const Judge judge(wall, {}, keep);
    Region bar, part;
    Poly b;
    for (const Pt& q : {Pt(-10, 0), Pt(-10, stock), Pt(10, stock), Pt(10, 0), Pt(-10, 0)}) b.outer().push_back(q);
    bg::correct(b);
    bar.push_back(b);
    bg::difference(bar, polygon_of(wall), part);
    // The walls below the stock's outside (its line across the groove's
    // top is no wall: the tool comes in there).
    std::vector<Line> walls;
    for (const Edge& e : wall)
      if (std::min(e.y0, e.y1) < stock - 1e-9) walls.push_back(polyline(e, 1e-7));

    // The cuts (along the axis at depth 0), and the moves between them:
    // out and along (positioning, rapids in a lathe program) and in.
    std::vector<Edge> cuts, rapids;
    double highest = -1e9;
    for (int i = 1; i <= t.pathcount; ++i) {
      const Edge e{1, t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], 0, 0};
      if (t.psz[i] == 0 && e.y0 == e.y1) {
        cuts.push_back(e);
        highest = std::max(highest, e.y0);
      } else {
        rapids.push_back(e);
      }
    }
    // The program's own way in, straight down to the first cut, and out,
    // straight up after the last move.
    rapids.push_back({1, t.psx0[1], stock, t.psx0[1], t.psy0[1], 0, 0});
    rapids.push_back({1, t.psx1[t.pathcount], t.psy1[t.pathcount], t.psx1[t.pathcount], stock, 0, 0});

    for (const Edge& c : cuts) {
      const double d = judge.clearance(c);
      worst_cut = std::min(worst_cut, d);
      EXPECT_GE(d, keep - 1e-6) << where.str() << " cut " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
    Region deep;
    namespace bs = bg::strategy::buffer;
    bg::buffer(part, deep, bs::distance_symmetric<double>(-1e-6), bs::side_straight(), bs::join_miter(),
               bs::end_flat(), bs::point_square());
    for (const Edge& r : rapids) {
      const Line l{Pt(r.x0, r.y0), Pt(r.x1, r.y1)};
      bg::model::multi_linestring<Line> through;
      bg::intersection(l, deep, through);
      EXPECT_LT(bg::length(through), 1e-9) << where.str() << " move " << r.x0 << "," << r.y0 << " " << r.x1 << ","
                                           << r.y1;
      double near = 1e9;
      for (const Line& w : walls) near = std::min(near, bg::distance(l, w));
      worst_rapid = std::min(worst_rapid, near);
      EXPECT_GE(near, keep - 1e-6) << where.str() << " move " << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    }
    // Cleared up to the clearance under the stock's outside, and through
    // what the tool's centre may reach.
    const double band = stock - (highest + radius);
    worst_band = std::max(worst_band, band);
    EXPECT_NEAR(band, clearance, 1e-6) << where.str();
    EXPECT_GE(judge.cleared_fraction(cuts, radius), 0.99) << where.str();

    const std::string program = cnc_test::write("Lathe", "GROOVE.CNC");
    const auto v = lathe_program::replay(program, lathe_program::bar(-10, 10, stock), part, radius, clearance);
    EXPECT_TRUE(v.faults.empty()) << where.str() << "\n" << lathe_program::listed(v.faults) << program;
    rapids_replayed += v.rapids;
  }
  EXPECT_GT(open_done, 20);
  EXPECT_GT(closed_refused, 20);
  std::cout << "lathe grooves: " << open_done << " open cleared (band left at most " << worst_band
            << ", worst cut clearance " << worst_cut << ", worst clearance of the moves between cuts " << worst_rapid << "), "
            << closed_refused << " closed refused; " << rapids_replayed << " rapids of their programs replayed\n";
}

}  // namespace
