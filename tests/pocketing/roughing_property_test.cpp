// Random pockets drawn as a machinist draws them (rows in any order, each
// entity either way round, arcs of both directions, circles of two arcs,
// up to five islands), verified and roughed through the commands in the
// horizontal and vertical styles with the shipped setup's tolerance, then
// judged by Boost.Geometry alone (pocket_oracle.h):
// - every pocket is roughed, or refused with a message titled "Rough Cut
//   Pocket", and refused only when no scan line can cut in the region the
//   tool centre may reach;
// - no cut or link comes nearer the wall or an island than the tool radius
//   plus the roughing clearance (less 1e-6 in);
// - the cuts and links clear at least 99.5 % of the region the tool centre
//   may reach.  A part of it that is nowhere as wide as the drawing's
//   tolerance (an arm of the pocket wider than the tool and its clearance
//   by less than that) is not held against them: a cut shorter than the
//   tolerance is no cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using namespace pocket_oracle;

struct Figures {
  int pockets = 0, roughed = 0, with_islands = 0, moves = 0;
  std::map<std::string, int> refusals;
  double worst_margin = 1e9;  // least clearance less the keep
  double worst_fraction = 1;        // pockets 8 tool radii across and more
  double worst_small_fraction = 1;  // pockets under 5 tool radii across
};

class RoughingProperty : public pocket_test::PocketTest {
 protected:
  // Roughs `count` random pockets of one style from `seed`.
  // With `only` at 0 or more, just that pocket of the run is roughed and
  // judged (the pockets before it are still drawn, so the seed gives it).
  Figures run(int16_t style, uint32_t seed, int count, int only = -1) {
    Figures f;
    Generator gen(seed);
    for (int n = 0; n < count; ++n) {
      support::reset_all_module_data();
      SetUp();
      auto& s = document::settings();
      s.aperture = 0.001f;  // the shipped setup's tolerance
      model::set_aperture(s.aperture);
      const double radii[] = {0.0625, 0.125, 0.1875, 0.25};
      const double clearances[] = {0, 0.005, 0.01, 0.02};
      const double radius = radii[gen.below(4)];
      model::tools().toolradius[0] = static_cast<float>(radius);
      s.minimumroughingclearance = static_cast<float>(clearances[gen.below(4)]);
      s.toolspacing = static_cast<float>(gen.between(20, 50));
      s.cuttingmode = static_cast<int16_t>(1 + gen.below(3));
      s.gougeavoidance = gen.below(2) ? -1 : 0;
      s.connectpocketingpaths = gen.below(4) ? -1 : 0;
      s.pocketingstyle = style;
      s.finaldepth = 0.1f, s.minimumzfinish = 0;
      const double keep = radius + s.minimumroughingclearance;

      // Pockets 8 to 40 tool radii across; one in ten only 1.5 to 5, mostly
      // too small for the tool.
      const bool small = gen.below(10) == 0;
      const RandomPocket p = gen.pocket(radius * (small ? gen.between(1.5, 5) : gen.between(8, 40)));
      ++f.pockets;
      if (!p.islands.empty()) ++f.with_islands;
      std::ostringstream what;
      what << "pocket " << n << " of seed " << seed << " (" << kind_name(p.kind) << ", " << p.islands.size()
           << " islands, tool radius " << radius << ", clearance " << s.minimumroughingclearance << ", step-over " << s.toolspacing << " %, gouge check " << (s.gougeavoidance ? "on" : "off") << ", links " << (s.connectpocketingpaths ? "on" : "off") << ")";

      const bool judged = only < 0 || n == only;
      std::vector<std::vector<int>> rows{gen.write_rows(p.wall)};
      if (judged) frmMain::mnuCAMVerifyAcceptPocket_Click();
      for (const Outline& o : p.islands) {
        rows.push_back(gen.write_rows(o));
        if (judged) frmMain::mnuCAMVerifyAcceptIsland_Click();
      }
      if (!judged) continue;
      const auto& t = model::tables();
      for (int i = 1; i <= t.segcount; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << what.str();
      const int segcount = t.segcount;
      auto& boxes = testing_support::ui().boxes;
      boxes.clear();

      frmMain::mnuCAMRoughCutPocket_Click();

      EXPECT_EQ(t.segcount, segcount) << what.str();
      for (int i = 1; i <= t.segcount; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << what.str();
      // The outlines as the command rounded them.
      std::vector<Outline> islands;
      for (size_t k = 1; k < rows.size(); ++k) islands.push_back(outline_of_rows(rows[k]));
      const Judge judge(outline_of_rows(rows[0]), islands, keep);

      if (t.pathcount == 0) {
        EXPECT_EQ(boxes.size(), 1u) << what.str();
        if (boxes.empty()) continue;
        EXPECT_EQ(boxes[0].title, "Rough Cut Pocket") << what.str();
        ++f.refusals[boxes[0].text];
        // Refused only where the tool centre has less room than a square
        // of the tool's diameter.
        EXPECT_LT(judge.centre_area(), 4 * radius * radius) << what.str();
        continue;
      }
      EXPECT_TRUE(boxes.empty()) << what.str() << ": " << boxes.front().text;
      ++f.roughed;
      const std::vector<Edge> moves = path_edges(1, t.pathcount);
      for (size_t k = 0; k < moves.size(); ++k) {
        const Edge& m = moves[k];
        const double c = judge.clearance(m);
        ++f.moves;
        f.worst_margin = std::min(f.worst_margin, c < 0 ? -1 : c - keep);
        EXPECT_GE(c, keep - 1e-6) << what.str() << ": row " << k + 1 << " (" << m.x0 << ", " << m.y0 << ") - ("
                                  << m.x1 << ", " << m.y1 << ")";
      }
      // What the tool may reach is cleared, in pockets hardly wider than the
      // tool as in large ones.
      const double cleared = judge.cleared_fraction(moves, radius, s.aperture);
      double& worst = small ? f.worst_small_fraction : f.worst_fraction;
      worst = std::min(worst, cleared);
      if (cleared < 0.995) {
        // Where the biggest uncut part lies.
        const Region left = judge.uncut(moves, radius, s.aperture);
        double most = 0;
        Pt at;
        for (const Poly& q : left)
          if (bg::area(q) > most) {
            most = bg::area(q);
            bg::centroid(q, at);
          }
        ADD_FAILURE() << what.str() << ": " << cleared * 100 << " % cleared; the biggest uncut part, " << most
                      << " sq in, about (" << at.x() << ", " << at.y() << ")";
      }
    }
    return f;
  }

  static void report(const char* style, const Figures& f) {
    std::cout << style << ": " << f.pockets << " pockets (" << f.with_islands << " with islands), " << f.roughed
              << " roughed in " << f.moves << " moves; worst clearance " << f.worst_margin
              << " in beyond the keep; least cleared " << f.worst_fraction * 100 << " % (" << f.worst_small_fraction * 100
              << " % in pockets under 5 tool radii)\n";
    for (const auto& [text, n] : f.refusals) std::cout << "  refused " << n << "x: " << text << "\n";
  }
};

TEST_F(RoughingProperty, HorizontalRoughingKeepsClearOfEveryWallAndClearsTheRegion) {
  const Figures f = run(1, 27001, 150);
  report("horizontal", f);
  EXPECT_GT(f.with_islands, f.pockets / 2);
  EXPECT_GT(f.roughed, f.pockets * 3 / 4);
}

TEST_F(RoughingProperty, VerticalRoughingKeepsClearOfEveryWallAndClearsTheRegion) {
  const Figures f = run(2, 27002, 150);
  report("vertical", f);
  EXPECT_GT(f.with_islands, f.pockets / 2);
  EXPECT_GT(f.roughed, f.pockets * 3 / 4);
}

// Pockets that other seeds drew, each of which an earlier roughing left
// partly uncut (the share of the region it cleared then in brackets):
// every one is drawn again from its seed.
TEST_F(RoughingProperty, PocketsOnceLeftUncutAreClearedNow) {
  struct Case {
    int16_t style;
    uint32_t seed;
    int pocket;
    const char* what;
  };
  const Case cases[] = {
      {1, 50, 70, "a star whose tips, cut across by an island's offset, leave corners no contour vertex marks (69 %)"},
      {1, 12, 135, "a U whose base folds: the gouge check kept one arm's lobe and dropped the other (72 %)"},
      {2, 5, 16, "a U whose arm leaves a sliver along the scan lines, beyond the offset contour's top (88 %)"},
      {1, 64, 67, "a U with an island (75 %)"},
      {1, 40, 108, "a star with two islands (46 %)"},
      {1, 58, 8, "a circle with five islands, its region cut nowhere (0 %)"},
      {1, 2, 136, "an L with three islands, its region cut nowhere (0 %)"},
      {2, 33, 16, "a bulged polygon with three islands (94 %)"},
      {2, 49, 94, "a rounded rectangle with an island (96 %)"},
      {1, 60, 63, "a U with an island (97 %)"},
      {1, 56, 98, "a U without islands (98.7 %)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Figures f = run(c.style, c.seed, c.pocket + 1, c.pocket);
    EXPECT_EQ(f.roughed + static_cast<int>(f.refusals.size()), 1);
  }
}

// A wider run on request: FERROWEN_ROUGHING_SEEDS="1-64" roughs 150
// pockets from each of those seeds, odd seeds in the vertical style, even
// ones in the horizontal.  Skipped when it is not set.
TEST_F(RoughingProperty, WiderRunOnRequest) {
  const char* seeds = std::getenv("FERROWEN_ROUGHING_SEEDS");
  unsigned first = 0, last = 0;
  if (!seeds || std::sscanf(seeds, "%u-%u", &first, &last) < 1) GTEST_SKIP() << "FERROWEN_ROUGHING_SEEDS is not set";
  if (last < first) last = first;
  for (unsigned seed = first; seed <= last; ++seed)
    report(seed % 2 ? "vertical" : "horizontal", run(static_cast<int16_t>(1 + seed % 2), seed, 150));
}

}  // namespace
