// Intersections: lines, line-circle variants, line-arc, arc-arc and the
// whole-item entry points; then properties over random lines and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "geom_rows.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"

using namespace Tesk37_B;
using geom_test::line;
using geom_test::path;
using geom_test::seg;

namespace {
constexpr float kRoot3Half = 0.8660254f;  // sqrt(3)/2 in single precision

struct Out {
  float x1 = 99, y1 = 99, x2 = 99, y2 = 99;
};
}  // namespace

TEST(IntersectLineLine, CrossingsParallelsAndMisses) {
  // The crossing is solved from the end points, so it is exact: a vertical
  // segment no longer takes the slope rise / 0.000001, which put a crossing
  // on it up to a millionth off (3.999999 for the corner at 4).  These
  // expectations were near within 1.1e-6 before; a cutter needs the corner
  // itself.
  struct Case {
    float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    int16_t result;
    float x, y;
    const char* what;
  } cases[] = {
      {0, 0, 10, 0, 5, -5, 5, 5, 1, 5, 0, "horizontal across vertical"},
      {0, 0, 1, 1, 2, 0, 3, 1, -1, 99, 99, "equal slopes: nothing written"},
      {0, 0, 1, 0, 5, -1, 5, 1, 0, 5, 0, "crossing outside the first segment, still written"},
      {0, 0, 4, 4, 0, 4, 4, 0, 1, 2, 2, "diagonals"},
      {0, 0, 2, 0, 2, 0, 2, 3, 1, 2, 0, "meeting at an end point"},
      {0, 0, 4, 0, 4, 0, 4, 2.5f, 1, 4, 0, "the square corner of the sample plate"},
      {0, 0.125f, 4, 0.125f, 3.875f, 0, 3.875f, 2.5f, 1, 3.875f, 0.125f, "its inside offset lines"},
      {0, 0, 2, 0, 2.001f, -1, 2.001f, 1, 1, 2.001f, 0, "a miss of 0.001 passes the widened box"},
      {0, 0, 2, 0, 2.002f, -1, 2.002f, 1, 0, 2.002f, 0, "a miss of 0.002 does not"},
      {0, 0, 3, 1, 1, 0, 2, 3, 1, 1.125f, 0.375f, "sloped both ways: x / 3 = 3 (x - 1)"},
      // x = 1/3 and y = 2/3 rounded to 6 places.
      {0, 0, 1, 2, 0, 1, 1, 0, 1, 0.333333f, 0.666667f, "rounded to six places"},
      {3, 0, 3, 2, 3, 7, 3, 9, -1, 99, 99, "two vertical segments are parallel"},
      {3, 0, 3, 2, 5, 7, 5, 10, -1, 99, 99, "also of unequal rise: they never cross"},
      {1, 1, 1, 1, 0, 0, 2, 2, -1, 99, 99, "a segment of no length has no direction"},
  };
  for (const auto& c : cases) {
    float x = 99, y = 99;
    EXPECT_EQ(intersect_line_line(c.ax0, c.ay0, c.ax1, c.ay1, c.bx0, c.by0, c.bx1, c.by1, x, y), c.result) << c.what;
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

TEST(IntersectLinesMb, RoundedToSixPlacesYFromTheSmallerLine) {
  float x = 99, y = 99;
  EXPECT_EQ(intersect_lines_mb(2, 1, 2, 5, x, y), -1);
  EXPECT_EQ(x, 99.0f);
  EXPECT_EQ(intersect_lines_mb(1, 0, -1, 2, x, y), 1);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  // x = 1/3 rounded to 0.333333; y from the first line (|m| + |b| smaller).
  EXPECT_EQ(intersect_lines_mb(0, 0.5f, 3, -0.5f, x, y), 1);
  EXPECT_EQ(x, 0.333333f);
  EXPECT_EQ(y, 0.5f);
}

TEST(IntersectAxislineCircle, TouchingWithinTheAperture) {
  float c1 = 99, c2 = 99;
  EXPECT_EQ(intersect_axisline_circle(0.5f, 0, 0, 0, c1, c2), -1);
  EXPECT_EQ(intersect_axisline_circle(0.5f, 3, 0, 1, c1, c2), 2);  // u = 0.5, centre (3, 0)
  EXPECT_EQ(c1, 3 + kRoot3Half);
  EXPECT_EQ(c2, 3 - kRoot3Half);
  EXPECT_EQ(intersect_axisline_circle(1.00005f, 3, 0, 1, c1, c2), 1);  // 0.00005 beyond the top
  EXPECT_EQ(c1, 3.0f);
  EXPECT_EQ(c2, 3.0f);
  EXPECT_EQ(intersect_axisline_circle(1.0002f, 3, 0, 1, c1, c2), -2);

  // The twin takes the tolerance on r^2 - (u - cu)^2.
  EXPECT_EQ(intersect_axisline_circle2(0.5f, 0, 3, 1, c1, c2), 2);
  EXPECT_EQ(c1, 3 + kRoot3Half);
  EXPECT_EQ(intersect_axisline_circle2(1.00004f, 0, 3, 1, c1, c2), 1);  // d = -0.00008
  EXPECT_EQ(c1, 3.0f);
  EXPECT_EQ(c2, 3.0f);
  EXPECT_EQ(intersect_axisline_circle2(1.0001f, 0, 3, 1, c1, c2), -2);  // d = -0.0002
  EXPECT_EQ(intersect_axisline_circle2(1, 0, 3, -1, c1, c2), -1);
}

TEST(IntersectLineCircle, BySlopeLargerXFirst) {
  Out o;
  // A horizontal line 0.00005 above the top of the unit circle touches it.
  EXPECT_EQ(intersect_line_circle(-2, 1.00005f, 0, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 1);
  EXPECT_EQ(o.x1, 0.0f);
  EXPECT_EQ(o.y1, 1.00005f);
  EXPECT_EQ(o.x2, 0.0f);
  // Steep: the larger Y first.
  EXPECT_EQ(intersect_line_circle(0.5f, 7, 2e5f, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_EQ(o.x1, 0.5f);
  EXPECT_EQ(o.y1, kRoot3Half);
  EXPECT_EQ(o.y2, -kRoot3Half);
  // Sloped through the centre.
  EXPECT_EQ(intersect_line_circle(2, 2, 1, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_EQ(o.x1, 0.70710677f);
  EXPECT_EQ(o.y1, 0.70710677f);
  EXPECT_EQ(o.x2, -0.70710677f);
  EXPECT_EQ(o.y2, -0.70710677f);
  // A steep line away from the origin: slope 1000 through the centre (100, 0)
  // of a circle of radius 5 meets it at t = +-5 / sqrt(1000001) from the
  // centre: (100.005, 4.9999975) and (99.995, -4.9999975).
  EXPECT_EQ(intersect_line_circle(100, 0, 1000, 100, 0, 5, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_NEAR(o.x1, 100.005f, 1e-5);
  EXPECT_NEAR(o.y1, 4.9999975f, 1e-5);
  EXPECT_NEAR(o.x2, 99.995f, 1e-5);
  EXPECT_NEAR(o.y2, -4.9999975f, 1e-5);
  EXPECT_EQ(intersect_line_circle(0, 5, 1, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), -2);
  EXPECT_EQ(intersect_line_circle(0, 0, 1, 0, 0, 0, o.x1, o.y1, o.x2, o.y2), -1);
}

TEST(IntersectLineCircle2, SlopeAndIntercept) {
  Out o;
  EXPECT_EQ(intersect_line_circle2(0, 0.5f, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_EQ(o.x1, kRoot3Half);
  EXPECT_EQ(o.y1, 0.5f);
  EXPECT_EQ(o.x2, -kRoot3Half);
  // A steep line y = 1e6 x - 5e5 stands at x = -b/m = 0.5 (where it crosses y = 0).
  EXPECT_EQ(intersect_line_circle2(1e6f, -5e5f, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_EQ(o.x1, 0.5f);
  EXPECT_EQ(o.y1, kRoot3Half);
  EXPECT_EQ(o.y2, -kRoot3Half);
  // Touching the side of the circle: one point.
  EXPECT_EQ(intersect_line_circle2(1e6f, -1e6f, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 1);
  EXPECT_EQ(o.x1, 1.0f);
  EXPECT_EQ(o.y1, 0.0f);
  EXPECT_EQ(intersect_line_circle2(1, 5, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), -2);
  EXPECT_EQ(intersect_line_circle2(1, 0, 0, 0, -2, o.x1, o.y1, o.x2, o.y2), -1);
}

TEST(IntersectLineArc, MaskOfPointsOnBothItems) {
  struct Case {
    float lx0, ly0, lx1, ly1;
    int dir;
    float ax0, ay0, ax1, ay1;
    int16_t result;
    const char* what;
  } cases[] = {
      {-2, 0.5f, 2, 0.5f, 3, 1, 0, -1, 0, 3, "upper half counter-clockwise: both"},
      {-2, 0.5f, 2, 0.5f, 2, 1, 0, -1, 0, 0, "lower half clockwise: neither"},
      {0, 0.5f, 2, 0.5f, 3, 1, 0, -1, 0, 1, "the segment reaches only the first point"},
      {-2, 0.5f, 0, 0.5f, 3, 1, 0, -1, 0, 2, "the segment reaches only the second point"},
      {-2, 5, 2, 5, 3, 1, 0, -1, 0, -2, "the line misses the circle"},
      {-2, 0.5f, 2, 0.5f, 3, 0, 0, -1, 0, -1, "radius 0"},
  };
  for (const auto& c : cases) {
    Out o;
    EXPECT_EQ(intersect_line_arc(c.lx0, c.ly0, c.lx1, c.ly1, c.dir, 0, 0, c.ax0, c.ay0, c.ax1, c.ay1, o.x1, o.y1,
                                 o.x2, o.y2),
              c.result)
        << c.what;
    if (c.result >= 0) {  // both points are written whenever the on-item tests are reached
      EXPECT_EQ(o.x1, kRoot3Half) << c.what;
      EXPECT_EQ(o.y1, 0.5f) << c.what;
      EXPECT_EQ(o.x2, -kRoot3Half) << c.what;
      EXPECT_EQ(o.y2, 0.5f) << c.what;
    }
  }
}

// Near a tangent the crossings move by the square root of the line's error,
// so a line within the aperture (0.0001) of the rim, outside or inside,
// touches the circle at the foot of the perpendicular from its centre.
TEST(TangentContact, LineWithinTheApertureOfTheRimTouchesAtTheFoot) {
  const float p_out = 0.70714214f;  // 1.00005 / sqrt(2): the line x + y = 2p misses by 0.00005
  const float p_in = 0.70707142f;   // 0.99995 / sqrt(2): it cuts by 0.00005
  struct Case {
    float x, y, m;
    int16_t result;
    float x1, y1, x2, y2;
    const char* what;
  } cases[] = {
      {-2, 1.00005f, 0, 1, 0, 1.00005f, 0, 1.00005f, "horizontal, 0.00005 above the top"},
      {-2, 0.99995f, 0, 1, 0, 0.99995f, 0, 0.99995f, "horizontal, 0.00005 below the top"},
      {0.99995f, 7, 2e5f, 1, 0.99995f, 0, 0.99995f, 0, "vertical, 0.00005 inside the side"},
      {p_out, p_out, -1, 1, p_out, p_out, p_out, p_out, "sloped, missing by 0.00005"},
      {p_in, p_in, -1, 1, p_in, p_in, p_in, p_in, "sloped, cutting by 0.00005"},
  };
  for (const auto& c : cases) {
    Out o;
    EXPECT_EQ(intersect_line_circle(c.x, c.y, c.m, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), c.result) << c.what;
    EXPECT_EQ(o.x1, c.x1) << c.what;
    EXPECT_EQ(o.y1, c.y1) << c.what;
    EXPECT_EQ(o.x2, c.x2) << c.what;
    EXPECT_EQ(o.y2, c.y2) << c.what;
  }

  // Cutting by 2^-12 = 0.000244, beyond the aperture: two crossings at
  // x = +-sqrt(1 - (1 - 2^-12)^2) = +-sqrt(2^-11 - 2^-24) = +-0.022095738.
  Out o;
  EXPECT_EQ(intersect_line_circle(-2, 0.999755859375f, 0, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_FLOAT_EQ(o.x1, 0.022095738f);
  EXPECT_FLOAT_EQ(o.x2, -0.022095738f);
  // Missing by 0.0002: none.
  EXPECT_EQ(intersect_line_circle(-2, 1.0002f, 0, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), -2);
  EXPECT_EQ(intersect_line_circle(p_out + 0.0001f, p_out + 0.0001f, -1, 0, 0, 1, o.x1, o.y1, o.x2, o.y2), -2);
  // A circle narrower than the aperture (radius 0.00005) is still cut twice
  // by a line through its centre.
  EXPECT_EQ(intersect_line_circle(-2, 0, 0, 0, 0, 0.00005f, o.x1, o.y1, o.x2, o.y2), 2);
  EXPECT_EQ(o.x1, 0.00005f);
  EXPECT_EQ(o.x2, -0.00005f);
}

TEST(TangentContact, LineOfTheSamplePlateTouchesItsCornerArc) {
  // The right side of the plate, a millionth off x = 4, against the corner
  // arc about (3.5, 2.5) of radius 0.5 from (4, 2.5) to (3.5, 3): it touches
  // at (3.999999, 2.5), on both items (once it swung to y = 2.500976).
  Out o;
  EXPECT_EQ(intersect_line_arc(3.999999f, 0, 3.999999f, 2.5f, 3, 3.5f, 2.5f, 4, 2.5f, 3.5f, 3, o.x1, o.y1, o.x2, o.y2),
            3);
  EXPECT_EQ(o.x1, 3.999999f);
  EXPECT_EQ(o.y1, 2.5f);
  EXPECT_EQ(o.x2, 3.999999f);
  EXPECT_EQ(o.y2, 2.5f);
  // The line exactly through (4, 0) and (4, 2.5) touches at (4, 2.5).
  EXPECT_EQ(intersect_line_arc(4, 0, 4, 2.5f, 3, 3.5f, 2.5f, 4, 2.5f, 3.5f, 3, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, 4.0f);
  EXPECT_EQ(o.y1, 2.5f);
  // The top of the plate, y = 3, leaving the arc at its end (3.5, 3).
  EXPECT_EQ(intersect_line_arc(3.5f, 3, 0.5f, 3, 3, 3.5f, 2.5f, 4, 2.5f, 3.5f, 3, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, 3.5f);
  EXPECT_EQ(o.y1, 3.0f);
}

TEST(TangentContact, ArcsWithinTheApertureOfEachOtherTouchOnTheLineOfCentres) {
  Out o;
  // Radius 0.5 about (0, 0) and (0.999999, 0), overlapping by a millionth:
  // one contact at a = d / 2 = 0.4999995 on the line of centres (once two
  // points 0.0014 apart).
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 0.5f, 0, 0.5f, 0, 3, 0.999999f, 0, 1.499999f, 0, 1.499999f, 0, o.x1,
                                    o.y1, o.x2, o.y2),
            3);
  EXPECT_NEAR(o.x1, 0.4999995f, 1e-7);
  EXPECT_EQ(o.y1, 0.0f);
  EXPECT_EQ(o.x2, o.x1);
  EXPECT_EQ(o.y2, 0.0f);

  // Radius 10 about (0, 0) and 0.001 about (10.011, 0): 0.01 apart.  The
  // radical line stands only 0.000006 outside the large circle, but far from
  // the small one: they do not meet.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 10, 0, 10, 0, 3, 10.011f, 0, 10.012f, 0, 10.012f, 0, o.x1, o.y1, o.x2,
                                    o.y2),
            -2);
}

TEST(IntersectArcs, RadicalLineCases) {
  Out o;
  // Unit circles about (0, 0) and (1, 0), full counter-clockwise turns.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 1, 0, 2, 0, 2, 0, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, 0.5f);
  EXPECT_EQ(o.y1, kRoot3Half);
  EXPECT_EQ(o.x2, 0.5f);
  EXPECT_EQ(o.y2, -kRoot3Half);

  // The upper half of the first circle only holds the first point.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, -1, 0, 3, 1, 0, 2, 0, 2, 0, o.x1, o.y1, o.x2, o.y2), 1);

  // Centres one above the other: a sloped (horizontal) radical line y = 0.5.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 0, 1, 1, 1, 1, 1, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, kRoot3Half);
  EXPECT_EQ(o.y1, 0.5f);
  EXPECT_EQ(o.x2, -kRoot3Half);

  // Touching circles: two equal points, on both arcs.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 2, 0, 3, 0, 3, 0, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, 1.0f);
  EXPECT_EQ(o.y1, 0.0f);
  EXPECT_EQ(o.x2, 1.0f);

  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 5, 0, 6, 0, 6, 0, o.x1, o.y1, o.x2, o.y2), -2);
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 0, 0, 0, 0, 3, 1, 0, 2, 0, 2, 0, o.x1, o.y1, o.x2, o.y2), -1);
}

TEST(IntersectArcs, NearVerticalRadicalLineStandsWhereTheCirclesMeet) {
  Out o;
  // Centres (0, 0) and (1, 0.000001): the radical line 2x + 0.000002y = 1
  // stands at x = 0.5 (a slope-and-intercept route would put it at 0.25).
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 1, 1e-6f, 2, 1e-6f, 2, 1e-6f, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, 0.5f);
  EXPECT_EQ(o.y1, kRoot3Half);
  EXPECT_EQ(o.x2, 0.5f);
  EXPECT_EQ(o.y2, -kRoot3Half);

  // Centres 0.05 apart at one height: x = 0.0025 / 0.1 = 0.025,
  // y = +-sqrt(1 - 0.025^2) = +-0.99968745.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 1, 0, 3, 0.05f, 0, 1.05f, 0, 1.05f, 0, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_NEAR(o.x1, 0.025f, 2e-6);  // r2 = 1.05f - 0.05f is 0.99999994 in single precision
  EXPECT_FLOAT_EQ(o.y1, 0.99968745f);
  EXPECT_FLOAT_EQ(o.y2, -0.99968745f);
}

TEST(IntersectArcs, ArcsOfOneCircleHaveNoSingleCrossing) {
  Out o;
  // Two quarters of the unit circle, overlapping or not: -2, nothing written.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 0, 1, 3, 0, 0, 0, 1, -1, 0, o.x1, o.y1, o.x2, o.y2), -2);
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 0, 1, 2, 0, 0, 0.6f, 0.8f, 0.8f, 0.6f, o.x1, o.y1, o.x2, o.y2),
            -2);
  EXPECT_EQ(o.x1, 99.0f);
  // Concentric arcs of other radii never meet.
  EXPECT_EQ(Tesk37_G::IntersectArcs(3, 0, 0, 1, 0, 0, 1, 3, 0, 0, 2, 0, 0, 2, o.x1, o.y1, o.x2, o.y2), -2);
}

TEST(IntersectSegs, DispatchByTypePair) {
  const int ln = line(-2, 0.5f, 2, 0.5f);
  const int arc = seg(model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0);
  const int ln2 = line(0, -5, 0, 5);
  const int circle = seg(model::SEG_CIRCLE, 1, 0, 1, 0, 0, 0);
  const int rect = seg(model::SEG_RECT, -1, -1, 1, 1);
  const int arc2 = seg(model::SEG_CCW_ARC, 2, 0, 2, 0, 1, 0);  // full turn about (1, 0)
  Out o;
  EXPECT_EQ(intersect_segs(ln, ln, o.x1, o.y1, o.x2, o.y2), -1);
  EXPECT_EQ(intersect_segs(ln, ln2, o.x1, o.y1, o.x2, o.y2), 1);
  EXPECT_EQ(o.x1, 0.0f);
  EXPECT_EQ(o.y1, 0.5f);
  EXPECT_EQ(o.x2, 99.0f);  // line-line writes the first point only
  for (int16_t code : {intersect_segs(ln, arc, o.x1, o.y1, o.x2, o.y2), intersect_segs(arc, ln, o.x1, o.y1, o.x2, o.y2)}) {
    EXPECT_EQ(code, 3);
    EXPECT_EQ(o.x1, kRoot3Half);
    EXPECT_EQ(o.x2, -kRoot3Half);
  }
  EXPECT_EQ(intersect_segs(arc, arc2, o.x1, o.y1, o.x2, o.y2), 1);
  EXPECT_EQ(o.y1, kRoot3Half);

  Out untouched;
  const int circle2 = seg(model::SEG_CIRCLE, 2, 0, 2, 0, 1, 0);
  for (auto [i, j] : {std::pair{ln, circle}, {circle, ln}, {rect, arc}, {arc, rect}, {circle, circle2}}) {
    Out p;
    EXPECT_EQ(intersect_segs(i, j, p.x1, p.y1, p.x2, p.y2), 0) << i << "," << j;
    EXPECT_EQ(p.x1, untouched.x1);
    EXPECT_EQ(p.x2, untouched.x2);
  }
}

TEST(IntersectPathSegs, DispatchAndCycles) {
  const int ln = path(model::PATH_LINE, -2, 0.5f, 2, 0.5f);
  const int arc = path(model::PATH_CCW_ARC, 1, 0, -1, 0, 0, 0);
  const int cycle = path(81, 0, 0.5f, 0, 0.5f);
  Out o;
  EXPECT_EQ(intersect_path_segs(ln, ln, o.x1, o.y1, o.x2, o.y2), -1);
  EXPECT_EQ(intersect_path_segs(arc, ln, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x1, kRoot3Half);
  o = Out{};
  EXPECT_EQ(intersect_path_segs(ln, cycle, o.x1, o.y1, o.x2, o.y2), 0);
  EXPECT_EQ(o.x1, 99.0f);
}

TEST(IntersectGeom, FreeItemAgainstARow) {
  const int arc = seg(model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0);
  const int circle = seg(model::SEG_CIRCLE, 1, 0, 1, 0, 0, 0);
  Out o;
  EXPECT_EQ(intersect_geom(1, -2, 0.5f, 2, 0.5f, 0, 0, arc, o.x1, o.y1, o.x2, o.y2), 3);
  EXPECT_EQ(o.x2, -kRoot3Half);
  EXPECT_EQ(intersect_geom(2, 1, 0, -1, 0, 0, 0, arc, o.x1, o.y1, o.x2, o.y2), -2);  // the same circle
  o = Out{};
  EXPECT_EQ(intersect_geom(1, -2, 0.5f, 2, 0.5f, 0, 0, circle, o.x1, o.y1, o.x2, o.y2), 0);
  EXPECT_EQ(o.x1, 99.0f);
}

// ---- Properties over random lines and arcs -------------------------------

namespace {
struct RandomItem {
  int type;  // 1 line, 2 or 3 arc
  float x0, y0, x1, y1, xc, yc;
};

RandomItem random_item(std::mt19937& rng) {
  std::uniform_real_distribution<float> coord(-50, 50), radius(0.5f, 40), angle(0, 6.2831855f);
  if (rng() % 2 == 0) return {1, coord(rng), coord(rng), coord(rng), coord(rng), 0, 0};
  const float xc = coord(rng), yc = coord(rng), r = radius(rng), a0 = angle(rng), a1 = angle(rng);
  return {static_cast<int>(2 + rng() % 2), static_cast<float>(xc + r * std::cos(a0)),
          static_cast<float>(yc + r * std::sin(a0)), static_cast<float>(xc + r * std::cos(a1)),
          static_cast<float>(yc + r * std::sin(a1)), xc, yc};
}

std::string describe(const RandomItem& it) {
  std::ostringstream os;
  os << "type " << it.type << " (" << it.x0 << "," << it.y0 << ")-(" << it.x1 << "," << it.y1 << ") c(" << it.xc
     << "," << it.yc << ")";
  return os.str();
}

// Distance from (x, y) to the item (to its segment, or to its arc).
double off_item(const RandomItem& it, float x, float y) {
  if (it.type == 1) {
    const double dx = it.x1 - it.x0, dy = it.y1 - it.y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - it.x0) * dx + (y - it.y0) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - (it.x0 + t * dx), y - (it.y0 + t * dy));
  }
  const double r = std::hypot(it.x0 - it.xc, it.y0 - it.yc);
  const double off_circle = std::fabs(std::hypot(x - it.xc, y - it.yc) - r);
  // Off the arc's angular range: the distance to the nearer end instead.
  const float a = get_angle(it.xc, it.yc, x, y);
  if (angle_in_arc(a, get_angle(it.xc, it.yc, it.x0, it.y0), get_angle(it.xc, it.yc, it.x1, it.y1), it.type)) {
    return off_circle;
  }
  return std::fmin(std::hypot(x - it.x0, y - it.y0), std::hypot(x - it.x1, y - it.y1));
}
}  // namespace

TEST(IntersectProperties, PointsOfTheMaskLieOnBothItems) {
  std::mt19937 rng(20240611);
  int crossings = 0;
  for (int k = 0; k < 4000; ++k) {
    const RandomItem a = random_item(rng), b = random_item(rng);
    const int i = seg(a.type, a.x0, a.y0, a.x1, a.y1, a.xc, a.yc);
    const int j = seg(b.type, b.x0, b.y0, b.x1, b.y1, b.xc, b.yc);
    Out o;
    const int16_t code = intersect_segs(i, j, o.x1, o.y1, o.x2, o.y2);
    const bool line_pair = a.type == 1 && b.type == 1;
    const bool first = line_pair ? code == 1 : code > 0 && (code & 1);
    const bool second = !line_pair && code > 0 && (code & 2);
    // On the items but for the 0.0015 widening of the end tests.
    constexpr double kTol = 0.0025;
    if (first) {
      ++crossings;
      EXPECT_LT(off_item(a, o.x1, o.y1), kTol) << describe(a) << " / " << describe(b);
      EXPECT_LT(off_item(b, o.x1, o.y1), kTol) << describe(a) << " / " << describe(b);
    }
    if (second) {
      ++crossings;
      EXPECT_LT(off_item(a, o.x2, o.y2), kTol) << describe(a) << " / " << describe(b);
      EXPECT_LT(off_item(b, o.x2, o.y2), kTol) << describe(a) << " / " << describe(b);
    }
    model::tables().segcount = 0;
  }
  EXPECT_GT(crossings, 500);  // the sample really exercises crossings
}

TEST(NearestPointProperties, NeverFartherThanAnEndPoint) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> coord(-60, 60);
  for (int k = 0; k < 4000; ++k) {
    const RandomItem it = random_item(rng);
    const int i = seg(it.type, it.x0, it.y0, it.x1, it.y1, it.xc, it.yc);
    const float px = coord(rng), py = coord(rng);
    float nx, ny;
    ASSERT_EQ(dist_point_seg(i, px, py, nx, ny), 0);
    const double d = std::hypot(px - nx, py - ny);
    const double ends = std::fmin(std::hypot(px - it.x0, py - it.y0), std::hypot(px - it.x1, py - it.y1));
    EXPECT_LE(d, ends + 1e-4) << describe(it) << " probe " << px << "," << py;
    EXPECT_LT(off_item(it, nx, ny), 0.001) << describe(it) << " probe " << px << "," << py;  // on the entity
    model::tables().segcount = 0;
  }
}
