// The crossing window: an entity is caught when some point of it lies in
// the (slightly widened) box.  Checked against Boost.Geometry on random
// lines, arcs, circles and rectangles.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <random>

#include "model/geom_rows.h"
#include "model/geometry.h"
#include "model/tables.h"

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Line = bg::model::linestring<Pt>;
using Box = bg::model::box<Pt>;

constexpr double kTurn = 6.283185307179586;

// The entity as a polyline: arcs and circles sampled finely (chord error
// far below the margin the comparison leaves).
Line outline(int type, double x0, double y0, double x1, double y1, double xc, double yc) {
  Line l;
  if (type == model::SEG_LINE) {
    l = {{x0, y0}, {x1, y1}};
  } else if (type == model::SEG_RECT) {
    l = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  } else {
    const double r = std::hypot(x0 - xc, y0 - yc);
    const double a0 = std::atan2(y0 - yc, x0 - xc), a1 = std::atan2(y1 - yc, x1 - xc);
    double sweep = kTurn;
    if (type != model::SEG_CIRCLE) {
      sweep = type == model::SEG_CCW_ARC ? a1 - a0 : a0 - a1;
      sweep = std::fmod(sweep + 2 * kTurn, kTurn);
    }
    const int n = 4000;
    const double dir = type == model::SEG_CW_ARC ? -1 : 1;
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + dir * sweep * i / n;
      l.push_back({xc + r * std::cos(a), yc + r * std::sin(a)});
    }
  }
  return l;
}

Box grown(double bx0, double by0, double bx1, double by1, double by) {
  return Box({std::min(bx0, bx1) - by, std::min(by0, by1) - by}, {std::max(bx0, bx1) + by, std::max(by0, by1) + by});
}

}  // namespace

TEST(WindowCrossing, CaughtExactlyWhenAPointOfTheEntityLiesInTheBox) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> coord(-5, 5), radius(0.05f, 4), angle(0, static_cast<float>(kTurn));
  const int types[] = {model::SEG_LINE, model::SEG_CW_ARC, model::SEG_CCW_ARC, model::SEG_CIRCLE, model::SEG_RECT};
  int caught = 0, missed_by_corners = 0, compared = 0;
  for (int i = 0; i < 4000; ++i) {
    auto& t = model::tables();
    t.segcount = 0;
    const int type = types[i % 5];
    float x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), xc = 0, yc = 0;
    if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE) {
      xc = coord(rng), yc = coord(rng);
      const float r = radius(rng), a0 = angle(rng), a1 = type == model::SEG_CIRCLE ? a0 : angle(rng);
      x0 = xc + r * std::cos(a0), y0 = yc + r * std::sin(a0);
      x1 = xc + r * std::cos(a1), y1 = yc + r * std::sin(a1);
      if (type == model::SEG_CIRCLE) x1 = x0, y1 = y0;
    }
    geom_test::seg(type, x0, y0, x1, y1, xc, yc);
    const float bx0 = coord(rng), by0 = coord(rng), bx1 = bx0 + coord(rng) / 2, by1 = by0 + coord(rng) / 5;

    const Line shape = outline(type, x0, y0, x1, y1, xc, yc);
    // The box the program tests is widened by 0.0015; cases within 1e-4 of
    // its edge are left out (float rounding decides them either way).
    const bool surely_in = bg::intersects(shape, grown(bx0, by0, bx1, by1, 0.0015 - 1e-4));
    const bool maybe_in = bg::intersects(shape, grown(bx0, by0, bx1, by1, 0.0015 + 1e-4));
    const bool crosses = Tesk37_B::seg_crosses_box(1, bx0, by0, bx1, by1);
    const bool near = Tesk37_B::seg_near_box(1, bx0, by0, bx1, by1);
    if (near) {
      EXPECT_TRUE(crosses) << "case " << i << ": the corners' test caught it";
    }
    if (surely_in != maybe_in) continue;
    ++compared;
    EXPECT_EQ(crosses, surely_in) << "case " << i << " type " << type << " (" << x0 << "," << y0 << ")-(" << x1 << ","
                                  << y1 << ") c(" << xc << "," << yc << ") box (" << bx0 << "," << by0 << ")-(" << bx1
                                  << "," << by1 << ")";
    caught += crosses;
    missed_by_corners += crosses && !near;
  }
  EXPECT_GT(compared, 3900);
  EXPECT_GT(caught, 200);             // the sample holds both answers in number
  EXPECT_GT(missed_by_corners, 20);   // and the cases the corners' test misses
}

TEST(WindowCrossing, PathElementsAndCycles) {
  auto& t = model::tables();
  t.pathcount = 0;
  geom_test::path(model::PATH_LINE, 6.1f, 0, 3.6f, 5.8f);               // through a long thin box
  geom_test::path(model::PATH_CW_ARC, 2, 1.9f, 0.8f, 1.9f, 1.4f, 1.9f);  // its bottom dips in
  geom_test::path(model::PATH_CCW_ARC, 2, 1.9f, 0.8f, 1.9f, 1.4f, 1.9f); // its top stays out
  geom_test::path(81, 3, 1.2f, 3, 1.2f);                                  // a drilled hole in the box
  EXPECT_TRUE(Tesk37_B::path_crosses_box(1, 0.5f, 1, 7.5f, 1.5f));
  EXPECT_FALSE(Tesk37_B::path_near_box(1, 0.5f, 1, 7.5f, 1.5f)) << "the corners' test misses it";
  EXPECT_TRUE(Tesk37_B::path_crosses_box(2, 0.5f, 1, 7.5f, 1.5f));
  EXPECT_FALSE(Tesk37_B::path_crosses_box(3, 0.5f, 1, 7.5f, 1.5f));
  EXPECT_FALSE(Tesk37_B::path_crosses_box(4, 0.5f, 1, 7.5f, 1.5f)) << "a cycle is caught by its hole only";
  EXPECT_TRUE(Tesk37_B::path_near_box(4, 0.5f, 1, 7.5f, 1.5f));
}
