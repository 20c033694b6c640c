// Random open chains with arms shorter than the tool's radius, profiled on
// the side above them with Gouge Avoidance on, placed from either end, one
// or two finishing passes, entities drawn either way round.  Each chain runs
// left to right (no leg turns back), its first and last legs lines, arcs of
// small bulge among the others, some legs straight up or down (never two in
// a row, which could run back over each other): the material
// lies below it, bounded by the chain and straight down from its ends.
// What the placement keeps is judged, before the gouge check (recorded) that
// then runs over it, by Boost.Geometry alone (pocket_oracle.h):
// - every element of every pass keeps the pass's offset from every entity
//   of the chain (less the drawing's tolerance);
// - no point of it lies in the material: the tool never goes round to the
//   other side of the chain, round an inside corner or a free end;
// - nothing that keeps clear is lost: every point of the pass placed without
//   gouge avoidance that keeps the offset and lies out of the material lies
//   on the pass placed with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "common/placing.h"
#include "common/screen_scale.h"
#include "model/attributes.h"
#include "model/tools.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "support/module_data.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using namespace pocket_oracle;

// How far a pass may come nearer to the chain than its offset, or into the
// material: the coincidence tolerance, with the single-precision ends of
// the drawn arcs and the flattening.
constexpr double kTol = 0.0001 + 2e-7;

struct Chain {
  Outline legs;  // left to right
  double radius = 0, clearance = 0;
  int passes = 1;
  bool from_right = false;           // placed from the right end, walking left
  std::vector<bool> reversed;        // each entity drawn from its end
};

Chain random_chain(Generator& gen) {
  Chain c;
  const double radii[] = {0.0625, 0.125, 0.25};
  c.radius = radii[gen.below(3)];
  c.passes = 1 + gen.below(2);
  c.clearance = gen.between(0.005, 0.05);
  c.from_right = gen.below(2) == 0;
  const int n = 2 + gen.below(6);
  Pt p(round5(gen.between(-1, 1)), round5(gen.between(-1, 1)));
  for (int k = 0; k < n; ++k) {
    const bool end = k == 0 || k == n - 1;
    // Half the legs shorter than the tool's radius (a little longer at most).
    const double len = gen.below(2) ? gen.between(0.02, 1.2 * c.radius) : gen.between(0.3, 1.5);
    // Never two straight up or down in a row: one would run back over the
    // other.
    const bool vertical = !end && !(k > 0 && c.legs.back().x0 == c.legs.back().x1) && gen.below(4) == 0;
    const double angle = vertical ? (gen.below(2) ? kPi / 2 : -kPi / 2) : gen.between(-80, 80) * kPi / 180;
    Pt q(round5(p.x() + len * std::cos(angle)), round5(p.y() + len * std::sin(angle)));
    if (vertical) q = Pt(p.x(), q.y());
    Edge e = line_edge(p, q);
    // A bulge that keeps the leg running left to right.
    if (!end && !vertical && std::fabs(angle) < 25 * kPi / 180 && gen.below(3) == 0)
      e = bulged_edge(p, q, gen.between(0.05, 0.3) * len * (gen.below(2) ? 1 : -1));
    c.legs.push_back(e);
    p = q;
  }
  for (size_t k = 0; k < c.legs.size(); ++k) c.reversed.push_back(gen.below(2) == 0);
  return c;
}

// The material: below the chain, down from its ends.
Region material(const Chain& c) {
  double low = 1e9;
  Line top;
  for (const Edge& e : c.legs) {
    const Line l = polyline(e, kRegionChord);
    for (const Pt& q : l) {
      low = std::min(low, q.y());
      if (top.empty() || bg::distance(top.back(), q) > 1e-12) top.push_back(q);
    }
  }
  Poly poly;
  poly.outer().push_back(Pt(top.front().x(), low - 5));
  for (const Pt& q : top) poly.outer().push_back(q);
  poly.outer().push_back(Pt(top.back().x(), low - 5));
  poly.outer().push_back(poly.outer().front());
  bg::correct(poly);
  return Region{poly};
}

double pass_offset(const Chain& c, int pass) { return pass == 1 ? c.radius : c.radius + c.clearance; }

// One pass as placed: its elements.
using Pass = std::vector<Edge>;

class ProfileFitProperty : public pocket_test::PocketTest {
 protected:
  // Draws the chain and places it; the passes, outermost first, or none
  // when the placement refused.
  static std::vector<Pass> place(const Chain& c, bool gouge) {
    pocket_test::profile_placement_settings(c.radius, c.passes, c.clearance);
    auto& s = document::settings();
    testing_support::set_depths(0, 0.1f, 0.1f, 0);
    s.leadinpath = s.leadinarc = 0;
    s.gougeavoidance = gouge ? -1 : 0;
    s.connectpocketingpaths = 0;
    // The gouge check that follows the placement is recorded, not run: on
    // an open pass it has no loop left to cut, and it counts crossings up
    // to 0.0015 beyond an element's end (as every crossing of two segments
    // does), which may join two elements either side of one shorter than
    // that a little nearer to the entity between.
    static testing_support::RecordingPocketing recorded;
    recorded.calls.clear();
    toolpath::set_pocketing(&recorded);
    draw_edges(c.legs, c.reversed);
    // From an end along its leg (a line); the side click 0.3 above the
    // leg's middle.
    const int row = c.from_right ? static_cast<int>(c.legs.size()) : 1;
    const Edge& e = c.legs[static_cast<size_t>(row - 1)];
    const Pt start = c.from_right ? Pt(e.x1, e.y1) : Pt(e.x0, e.y0);
    const Pt towards = c.from_right ? Pt(e.x0, e.y0) : Pt(e.x1, e.y1);
    const double len = std::hypot(e.x1 - e.x0, e.y1 - e.y0);
    const double ux = -(e.y1 - e.y0) / len, uy = (e.x1 - e.x0) / len;  // up from a leg running right
    const double mx = (e.x0 + e.x1) / 2 + 0.3 * ux, my = (e.y0 + e.y1) / 2 + 0.3 * uy;
    const auto end = frmMain::place_profile_passes(
        static_cast<int16_t>(row), static_cast<float>(start.x()), static_cast<float>(start.y()),
        static_cast<float>(towards.x()), static_cast<float>(towards.y()), 1,
        toolpath::click_in_current_view(static_cast<float>(mx), static_cast<float>(my)));
    if (end != toolpath::PlacementEnd::Done) return {};
    const auto& t = model::tables();
    std::vector<Pass> passes;
    int32_t group = -1;
    for (int i = 1; i <= t.pathcount; ++i) {
      if (model::path_group(t.psattr[i]) != group) {
        group = model::path_group(t.psattr[i]);
        passes.emplace_back();
      }
      passes.back().push_back({t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]});
    }
    return passes;
  }
};

// The points of the pass, arcs flattened finely.
std::vector<Pt> points_of(const Pass& pass) {
  std::vector<Pt> out;
  for (const Edge& e : pass) {
    const Line l = polyline(e, 1e-6);
    // Along a line too, so that a stretch within it is looked at.
    for (size_t k = 0; k + 1 < l.size(); ++k) {
      const int steps = std::max(1, static_cast<int>(bg::distance(l[k], l[k + 1]) / 0.002));
      for (int s = 0; s < steps; ++s) {
        const double f = static_cast<double>(s) / steps;
        out.emplace_back(l[k].x() + f * (l[k + 1].x() - l[k].x()), l[k].y() + f * (l[k + 1].y() - l[k].y()));
      }
    }
    out.push_back(l.back());
  }
  return out;
}

// How far the point lies from the material (0 in it).
double from_material(const Region& material, const Pt& q) {
  return bg::within(q, material) ? 0 : bg::distance(q, material);
}

// The material's outline is flattened at kRegionChord, and a tool centre
// may come that much nearer to it than to the true arcs.
constexpr double kMaterialTol = kTol + 2 * kRegionChord;

// The point lies beyond the normal at one of the chain's ends (round a free
// end, or beside another leg of the chain past it).
bool beyond_an_end(const Chain& c, const Pt& q) {
  const Edge& a = c.legs.front();
  const Edge& b = c.legs.back();
  return (q.x() - a.x0) * (a.x0 - a.x1) + (q.y() - a.y0) * (a.y0 - a.y1) > -1e-4 ||
         (q.x() - b.x1) * (b.x1 - b.x0) + (q.y() - b.y1) * (b.y1 - b.y0) > -1e-4;
}

TEST_F(ProfileFitProperty, EveryPassKeepsItsOffsetOnItsSideAndLosesNothingThatDoes) {
  Generator gen(51001);
  int chains = 0, placed = 0, changed = 0, emptied = 0, points_checked = 0, points_kept = 0;
  for (int n = 0; n < 300; ++n) {
    const Chain c = random_chain(gen);
    ++chains;
    std::ostringstream what;
    what << "chain " << n << " (" << c.legs.size() << " legs, radius " << c.radius << ", " << c.passes
         << " passes, from the " << (c.from_right ? "right" : "left") << ")";
    SCOPED_TRACE(what.str());
    const std::vector<Pass> plain = place(c, false);
    const std::vector<Pass> kept = place(c, true);
    if (plain.empty()) continue;
    ++placed;
    if (kept.size() < plain.size()) ++emptied;
    const Region metal = material(c);
    const Nearness chain({c.legs}, pass_offset(c, c.passes));
    // The passes with gouge avoidance, innermost last, are the last of the
    // passes without it (an outer pass may have nothing that keeps clear).
    ASSERT_LE(kept.size(), plain.size());
    const size_t skipped = plain.size() - kept.size();
    for (size_t k = 0; k < plain.size(); ++k) {
      const int pass = static_cast<int>(plain.size() - k);
      const double offset = pass_offset(c, pass);
      SCOPED_TRACE("pass " + std::to_string(pass));
      if (k < skipped) {
        // Nothing of it keeps clear: no stretch of the pass without gouge
        // avoidance both keeps the offset and lies out of the material.
        for (const Pt& q : points_of(plain[k]))
          EXPECT_FALSE(chain.distance({1, q.x(), q.y(), q.x(), q.y(), 0, 0}) >= offset - 1e-7 &&
                       from_material(metal, q) >= offset - kMaterialTol && !beyond_an_end(c, q))
              << "(" << q.x() << ", " << q.y() << ") keeps clear but its pass was left out whole";
        continue;
      }
      const Pass& a = plain[k];
      const Pass& b = kept[k - skipped];
      if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin(), [](const Edge& x, const Edge& y) {
            return x.type == y.type && x.x0 == y.x0 && x.y0 == y.y0 && x.x1 == y.x1 && x.y1 == y.y1;
          }))
        ++changed;
      for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_TRUE(chain.keeps(b[i], offset - kTol)) << "element " << i + 1 << " comes nearer than " << offset;
      }
      Lines path;
      for (const Edge& e : b) path.push_back(polyline(e, 1e-6));
      for (const Pt& q : points_of(b)) {
        ++points_checked;
        EXPECT_GE(from_material(metal, q), offset - kMaterialTol)
            << "(" << q.x() << ", " << q.y() << ") comes nearer to the material than " << offset;
      }
      // What keeps clear without gouge avoidance is kept with it: a point
      // that keeps the offset from the chain and from the material, other
      // than past the normal at an end.
      for (const Pt& q : points_of(a)) {
        if (chain.distance({1, q.x(), q.y(), q.x(), q.y(), 0, 0}) < offset - 1e-7 ||
            from_material(metal, q) < offset - kMaterialTol || beyond_an_end(c, q))
          continue;
        ++points_kept;
        EXPECT_LT(bg::distance(q, path), 2e-4) << "(" << q.x() << ", " << q.y() << ") keeps clear but was left out";
      }
    }
  }
  std::cout << chains << " chains, " << placed << " placed; " << changed << " passes changed by gouge avoidance, "
            << emptied << " placements with a pass left out whole; " << points_checked << " points checked, "
            << points_kept << " clear points of the passes without it found kept\n";
  EXPECT_GT(placed, chains * 9 / 10);
  EXPECT_GT(changed, chains / 10);
}

}  // namespace
