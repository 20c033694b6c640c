// Random pockets with random islands, lines and arcs, roughed through the
// commands: no cut and no link may come nearer to the pocket wall or to an
// island than the tool radius plus the roughing clearance.  The check is
// made with Boost.Geometry on finely divided copies of the outlines, not
// with the generator's own contours.
#include <gtest/gtest.h>

// Boost.Geometry's buffer trips gcc's may-be-uninitialized analysis inside
// its own headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<Pt, false>;  // counter-clockwise
using Line = bg::model::linestring<Pt>;
using Seg = bg::model::segment<Pt>;

constexpr double kPi = std::numbers::pi;

// One edge of an outline: a line, or an arc (type 2 clockwise, 3
// counter-clockwise) about (xc, yc).
struct Edge {
  int type = 1;
  double x0, y0, x1, y1, xc = 0, yc = 0;
};

// The edge divided finely enough that no chord strays 1e-5 from the arc.
void add_points(const Edge& e, Line& out) {
  if (e.type == 1) {
    out.emplace_back(e.x0, e.y0);
    return;
  }
  const double r = std::hypot(e.x0 - e.xc, e.y0 - e.yc);
  const double a0 = std::atan2(e.y0 - e.yc, e.x0 - e.xc);
  double sweep = std::atan2(e.y1 - e.yc, e.x1 - e.xc) - a0;
  if (e.type == 3 && sweep <= 0) sweep += 2 * kPi;
  if (e.type == 2 && sweep >= 0) sweep -= 2 * kPi;
  const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::sqrt(2e-5 / r)))));
  for (int k = 0; k < n; ++k) {
    const double a = a0 + sweep * k / n;
    out.emplace_back(e.xc + r * std::cos(a), e.yc + r * std::sin(a));
  }
}

Poly polygon_of(const std::vector<Edge>& edges) {
  Line ring;
  for (const Edge& e : edges) add_points(e, ring);
  Poly p;
  for (const Pt& q : ring) p.outer().push_back(q);
  p.outer().push_back(ring.front());
  return p;
}

// A star-shaped outline about (cx, cy), counter-clockwise, some edges bulged
// into arcs outward or inward.
std::vector<Edge> random_outline(std::mt19937& rng, double cx, double cy, double rmin, double rmax) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = 4 + static_cast<int>(unit(rng) * 9);
  std::vector<double> angles;
  for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * (k + 0.15 + 0.7 * unit(rng)) / n);
  std::vector<Pt> v;
  for (double a : angles) {
    const double r = rmin + (rmax - rmin) * unit(rng);
    v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  std::vector<Edge> edges;
  for (int k = 0; k < n; ++k) {
    const Pt& p = v[k];
    const Pt& q = v[(k + 1) % n];
    Edge e{1, p.x(), p.y(), q.x(), q.y()};
    if (unit(rng) < 0.4) {
      const double dx = q.x() - p.x(), dy = q.y() - p.y(), c = std::hypot(dx, dy);
      double h = (unit(rng) * 0.7 - 0.35) * c;  // sagitta, + outward (right of the CCW walk)
      if (std::fabs(h) < 0.05 * c) h = 0.05 * c;
      const double nx = dy / c, ny = -dx / c;
      const double R = (c * c / 4 + h * h) / (2 * std::fabs(h));
      const double s = h - (h > 0 ? R : -R);
      e.xc = (p.x() + q.x()) / 2 + s * nx;
      e.yc = (p.y() + q.y()) / 2 + s * ny;
      e.type = h > 0 ? 3 : 2;
    }
    edges.push_back(e);
  }
  return edges;
}

// Draws the edges as selected entities, some of them reversed.
void draw(const std::vector<Edge>& edges, std::mt19937& rng) {
  for (const Edge& e : edges) {
    if (rng() % 3 == 0)
      geom_test::seg(e.type == 1 ? 1 : 5 - e.type, e.x1, e.y1, e.x0, e.y0, e.xc, e.yc, 30008);
    else
      geom_test::seg(e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc, 30008);
  }
}

using Region = bg::model::multi_polygon<Poly>;

// Where the tool centre may go: the pocket shrunk by the clearance, less
// the islands grown by it.
Region reachable(const Poly& pocket, const std::vector<Poly>& islands, double clearance) {
  namespace bs = bg::strategy::buffer;
  const bs::join_round join(1440);
  const bs::end_round end(1440);
  const bs::point_circle circle(1440);
  const bs::side_straight side;
  Region inner, grown, out;
  bg::buffer(pocket, inner, bs::distance_symmetric<double>(-clearance), side, join, end, circle);
  for (const Poly& isl : islands) {
    Region one, both;
    bg::buffer(isl, one, bs::distance_symmetric<double>(clearance), side, join, end, circle);
    bg::union_(grown, one, both);
    grown = both;
  }
  bg::difference(inner, grown, out);
  return out;
}

double length_on_line(const Region& region, double y) {
  Line across;
  across.emplace_back(-100, y);
  across.emplace_back(100, y);
  bg::model::multi_linestring<Line> inside;
  bg::intersection(across, region, inside);
  return bg::length(inside);
}

class PocketProperty : public pocket_test::PocketTest {};

TEST_F(PocketProperty, NoCutOrLinkEntersTheClearanceOfTheWallOrAnIsland) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  const double clearance = 0.135;  // tool radius + roughing clearance
  const double tol = 2e-4;         // the 1e-5 division and the scan's own hair
  int pockets = 0, with_islands = 0, cuts = 0, links = 0;
  while (pockets < 300) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.finaldepth = 0.1f;
    s.minimumzfinish = 0;
    s.connectpocketingpaths = -1;
    s.cuttingmode = static_cast<int16_t>(1 + rng() % 3);

    const auto pocket_edges = random_outline(rng, 0, 0, 2.0, 4.0);
    const Poly pocket = polygon_of(pocket_edges);
    if (!bg::is_valid(pocket)) continue;
    std::vector<std::vector<Edge>> island_edges;
    std::vector<Poly> islands;
    const int wanted = static_cast<int>(rng() % 4);
    for (int tries = 0; tries < 20 && static_cast<int>(islands.size()) < wanted; ++tries) {
      auto e = random_outline(rng, -2 + 4 * unit(rng), -2 + 4 * unit(rng), 0.2, 0.8);
      Poly p = polygon_of(e);
      if (!bg::is_valid(p) || !bg::within(p, pocket)) continue;
      bool apart = true;
      for (const Poly& q : islands) apart = apart && bg::disjoint(p, q);
      if (!apart) continue;
      islands.push_back(p);
      island_edges.push_back(e);
    }
    ++pockets;
    if (!islands.empty()) ++with_islands;

    draw(pocket_edges, rng);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    for (const auto& e : island_edges) {
      const int first = model::tables().segcount + 1;
      draw(e, rng);
      frmMain::mnuCAMVerifyAcceptIsland_Click();
      ASSERT_EQ(model::tables().sgattr[first], model::kVerifiedSelected) << "pocket " << pockets;
    }
    const int outline_rows = model::tables().segcount;
    frmMain::mnuCAMRoughCutPocket_Click();
    ASSERT_TRUE(testing_support::ui().boxes.empty())
        << "pocket " << pockets << ": " << testing_support::ui().boxes.front().text;
    const auto& t = model::tables();
    ASSERT_EQ(t.segcount, outline_rows);

    Line wall(pocket.outer().begin(), pocket.outer().end());
    for (int i = 1; i <= t.pathcount; ++i) {
      ASSERT_EQ(t.pstype[i], 1);
      const Seg move(Pt(t.psx0[i], t.psy0[i]), Pt(t.psx1[i], t.psy1[i]));
      const Pt mid((t.psx0[i] + t.psx1[i]) / 2.0, (t.psy0[i] + t.psy1[i]) / 2.0);
      std::ostringstream where;
      where << "pocket " << pockets << " row " << i << " (" << t.psx0[i] << "," << t.psy0[i] << ")-(" << t.psx1[i]
            << "," << t.psy1[i] << ")";
      ASSERT_TRUE(bg::within(mid, pocket)) << where.str();
      ASSERT_GE(bg::distance(move, wall), clearance - tol) << where.str();
      for (const Poly& isl : islands) ASSERT_GE(bg::distance(move, isl), clearance - tol) << where.str();
      (t.psy0[i] == t.psy1[i] ? cuts : links) += 1;
    }

    // Coverage: on every scan line the cuts take all of the line that the
    // tool may reach, as Boost.Geometry's own offset of the outlines gives it.
    const Region reach = reachable(pocket, islands, clearance);
    std::map<float, double> cut_length;
    for (int i = 1; i <= t.pathcount; ++i)
      if (t.psy0[i] == t.psy1[i]) cut_length[t.psy0[i]] += std::fabs(t.psx1[i] - t.psx0[i]);
    double expected = 0, missing = 0;
    for (const auto& [y, length] : cut_length) {
      const double want = length_on_line(reach, y);
      expected += want;
      missing += std::fabs(want - length);
    }
    ASSERT_LE(missing, 0.01 * expected + 0.02) << "pocket " << pockets;
  }
  EXPECT_GT(with_islands, 100);
  EXPECT_GT(cuts, 300 * 20);
  EXPECT_GT(links, 300 * 5);
}

}  // namespace
