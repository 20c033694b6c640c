// Random pockets with random islands, lines and arcs, roughed through the
// commands in the horizontal, vertical and parallel spiral styles: no cut
// and no link may come nearer to the pocket wall or to an island than the
// tool radius plus the roughing clearance (the tool radius alone where the
// spiral places its finishing contour).  The check is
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

#include "common/screen_scale.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "editing/state.h"
#include "toolpath/pocketing_services.h"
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

// The length of the line at `at` (Y for a horizontal scan, X for a
// vertical one) inside the region.
double length_on_line(const Region& region, double at, bool vertical) {
  const Line across = vertical ? Line{Pt(at, -100), Pt(at, 100)} : Line{Pt(-100, at), Pt(100, at)};
  bg::model::multi_linestring<Line> inside;
  bg::intersection(across, region, inside);
  return bg::length(inside);
}

// A path row as a line string: an arc divided finely.
Line path_line(int i) {
  const auto& t = model::tables();
  Line out;
  Edge e{t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
  if (e.type != 1 && e.x0 == e.x1 && e.y0 == e.y1) {
    // A full circle: two halves.
    const double xm = 2 * e.xc - e.x0, ym = 2 * e.yc - e.y0;
    add_points({e.type, e.x0, e.y0, xm, ym, e.xc, e.yc}, out);
    add_points({e.type, xm, ym, e.x0, e.y0, e.xc, e.yc}, out);
  } else {
    add_points(e, out);
  }
  out.emplace_back(e.x1, e.y1);
  return out;
}

// A point in the middle of a path row.
Pt path_middle(int i) {
  const Line l = path_line(i);
  return l[l.size() / 2];
}

class PocketProperty : public pocket_test::PocketTest {
 protected:
  // Random pockets with islands roughed in one pocketing style; every cut
  // and link is checked against Boost.Geometry's own figures.
  void run(int16_t style, int wanted_pockets, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const double radius = 0.125;
    const double tol = 2e-4;  // the 1e-5 division and the scan's own hair
    const bool vertical = style == 2, spiral = style == 3;
    int pockets = 0, with_islands = 0, cuts = 0, links = 0, finishing = 0;
    while (pockets < wanted_pockets) {
      support::reset_all_module_data();
      SetUp();
      auto& s = document::settings();
      s.finaldepth = 0.1f;
      s.minimumzfinish = 0;
      s.connectpocketingpaths = -1;
      s.cuttingmode = static_cast<int16_t>(1 + rng() % 3);
      s.pocketingstyle = style;
      testing_support::show_pixels_per_unit(96);
      if (spiral) {
        s.autoplacefinishpath = rng() % 2 == 0 ? -1 : 0;
        s.pocketdistancefromcenter = static_cast<float>(unit(rng));
      }
      // Where the tool centre may come: the radius and the clearance, or
      // the radius alone with the spiral's finishing contour.
      const double clearance = s.autoplacefinishpath != 0 ? radius : radius + s.minimumroughingclearance;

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
      const size_t boxes_before = testing_support::ui().boxes.size();
      frmMain::mnuCAMRoughCutPocket_Click();
      if (spiral) {
        // The pick of a boundary entity: the pocket's first.
        ASSERT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
        toolpath::pocketing().rough_cut_pocket(1);
      }
      // A spiral that can place nothing says so, and one that leaves much of
      // the pocket uncut (round islands it cannot pass) tells how much.
      for (size_t b = boxes_before; b < testing_support::ui().boxes.size(); ++b) {
        const auto& box = testing_support::ui().boxes[b];
        const bool leaves = box.text.rfind("The parallel spiral leaves ", 0) == 0;
        ASSERT_TRUE(box.title == "Gouge Detection" ||
                    (spiral && box.title == "Rough Cut Pocket" && (model::tables().pathcount == 0 || leaves)))
            << "pocket " << pockets << ": " << box.text;
      }
      const auto& t = model::tables();
      ASSERT_EQ(t.segcount, outline_rows);

      Line wall(pocket.outer().begin(), pocket.outer().end());
      for (int i = 1; i <= t.pathcount; ++i) {
        if (!spiral) {
          ASSERT_EQ(t.pstype[i], 1);
        }
        const Line move = path_line(i);
        std::ostringstream where;
        where << "pocket " << pockets << " row " << i << " (" << t.psx0[i] << "," << t.psy0[i] << ")-(" << t.psx1[i]
              << "," << t.psy1[i] << ")";
        ASSERT_TRUE(bg::within(path_middle(i), pocket)) << where.str();
        ASSERT_GE(bg::distance(move, wall), clearance - tol) << where.str();
        for (const Poly& isl : islands) ASSERT_GE(bg::distance(move, isl), clearance - tol) << where.str();
        const bool cut = vertical ? t.psx0[i] == t.psx1[i] : t.psy0[i] == t.psy1[i];
        (spiral || cut ? cuts : links) += 1;
        if (spiral && s.autoplacefinishpath != 0 && bg::distance(move, wall) < radius + 0.005) ++finishing;
      }
      if (spiral) continue;

      // Coverage: on every scan line the cuts take all of the line that the
      // tool may reach, as Boost.Geometry's own offset of the outlines gives it.
      const Region reach = reachable(pocket, islands, clearance);
      std::map<float, double> cut_length;
      for (int i = 1; i <= t.pathcount; ++i) {
        if (vertical && t.psx0[i] == t.psx1[i]) cut_length[t.psx0[i]] += std::fabs(t.psy1[i] - t.psy0[i]);
        if (!vertical && t.psy0[i] == t.psy1[i]) cut_length[t.psy0[i]] += std::fabs(t.psx1[i] - t.psx0[i]);
      }
      double expected = 0, missing = 0;
      for (const auto& [at, length] : cut_length) {
        const double want = length_on_line(reach, at, vertical);
        expected += want;
        missing += std::fabs(want - length);
      }
      ASSERT_LE(missing, 0.01 * expected + 0.02) << "pocket " << pockets;
    }
    EXPECT_GT(with_islands, wanted_pockets / 3);
    if (spiral) {
      EXPECT_GT(cuts, wanted_pockets * 10);
      EXPECT_GT(finishing, wanted_pockets / 4);
    } else {
      EXPECT_GT(cuts, wanted_pockets * 20);
      EXPECT_GT(links, wanted_pockets * 5);
    }
  }
};

TEST_F(PocketProperty, NoHorizontalCutOrLinkEntersTheClearanceOfTheWallOrAnIsland) { run(1, 300, 20240611); }

TEST_F(PocketProperty, NoVerticalCutOrLinkEntersTheClearanceOfTheWallOrAnIsland) { run(2, 150, 20240612); }

TEST_F(PocketProperty, NoSpiralContourOrLinkEntersTheClearanceOfTheWallOrAnIsland) { run(3, 60, 20240613); }

}  // namespace
