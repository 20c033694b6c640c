// Direction angles, arcs by centre, angle-on-arc, sweeps, centres.
#include <gtest/gtest.h>

#include <array>

#include "model/aperture.h"
#include "model/geometry.h"

using namespace Tesk37_B;
using model::kHalfPi;
using model::kPi;
using model::kThreeHalfPi;
using model::kTwoPi;

TEST(GetAngle, DirectionsInSinglePrecision) {
  struct Case {
    float x1, y1, expected;
  } cases[] = {
      {0, 0, kHalfPi},            // null vector
      {0, 1, kHalfPi},            // up
      {0, -1, kThreeHalfPi},      // down: 9.424778 / 2
      {-1, 0, kPi},               // left
      {1, 0, 0.0f},               // right
      {1, 1, 0.7853982f},         // pi/4
      {1, -1, 5.4977875f},        // 7pi/4 = atan(-1) + 2pi in single precision
      {-1, -1, 3.9269910f},       // 5pi/4 = atan(1) + pi
      {1, -1e-8f, kTwoPi},        // a tiny negative dy rounds up to 2pi, not reduced
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_angle(0, 0, c.x1, c.y1), c.expected) << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(get_angle(5, 5, 5, 9), kHalfPi);  // relative to the first point
}

TEST(ArcFromCenter, RadiusOfStartAndReducedAngles) {
  float r, sa, ea;
  arc_from_center(1, 0, 0, 1, 0, 0, r, sa, ea);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(sa, 0.0f);
  EXPECT_EQ(ea, kHalfPi);

  // The radius is that of the start point; the end point's distance is not used.
  arc_from_center(13, 14, 10, 30, 10, 10, r, sa, ea);
  EXPECT_EQ(r, 5.0f);

  // Just below the +X axis: get_angle says 2pi, the arc's angle is reduced to 0.
  arc_from_center(1, -1e-8f, -1, 0, 0, 0, r, sa, ea);
  EXPECT_EQ(sa, 0.0f);
  EXPECT_EQ(ea, kPi);

  // A start point on the centre has the angle pi/2.
  arc_from_center(2, 3, 4, 3, 2, 3, r, sa, ea);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(sa, kHalfPi);
}

TEST(AngleInArc, EndsDirectionsAndFullTurns) {
  struct Case {
    float a, sa, ea;
    int dir;
    bool expected;
    const char* what;
  } cases[] = {
      {0.5f, 0.5f, 2.0f, 3, true, "a = sa"},
      {2.0f, 0.5f, 2.0f, 3, true, "a = ea"},
      {0.0f, kThreeHalfPi, kHalfPi, 3, true, "ccw through 0 contains 0"},
      {kPi / 4, kThreeHalfPi, kHalfPi, 3, true, "ccw through 0 contains pi/4"},
      {kPi, kThreeHalfPi, kHalfPi, 3, false, "ccw through 0 misses pi"},
      {0.0f, kHalfPi, kThreeHalfPi, 2, true, "cw through 0 contains 0"},
      {kPi, kHalfPi, kThreeHalfPi, 2, false, "cw through 0 misses pi"},
      {kPi, kHalfPi, kThreeHalfPi, 3, true, "ccw the other way contains pi"},
      {0.0f, 1.0f, 1.0f, 2, true, "cw full turn contains 0"},
      {kPi, 1.0f, 1.0f, 2, true, "cw full turn contains pi"},
      {6.28f, 1.0f, 1.0f, 3, true, "ccw full turn contains 6.28"},
      {0.0f, 1.0f, 1.0f, 3, true, "ccw full turn contains 0"},
      {-0.1f, 1.0f, 1.0f, 3, false, "a negative angle is never on an arc"},
      {0.8f, 7.0f, 2.0f, 3, true, "sa 7 is taken as 7 - 2pi = 0.7168"},
      {0.7f, 7.0f, 2.0f, 3, false, "below the reduced start"},
      {5.0f, -kHalfPi, 0.5f, 3, true, "a negative sa is the remainder plus 2pi"},
      {1.0f, 2.0f, 0.5f, 1, true, "another dir: the plain interval, either order"},
      {3.0f, 2.0f, 0.5f, 1, false, "another dir: outside the plain interval"},
  };
  for (const auto& c : cases) EXPECT_EQ(angle_in_arc(c.a, c.sa, c.ea, c.dir), c.expected) << c.what;
}

TEST(ArcSweep, SignedByDirection) {
  EXPECT_EQ(arc_sweep(kHalfPi, 0, 2), -kHalfPi);
  EXPECT_EQ(arc_sweep(0, kHalfPi, 2), -kThreeHalfPi);
  EXPECT_EQ(arc_sweep(kHalfPi, kHalfPi, 3), kTwoPi);
  EXPECT_EQ(arc_sweep(kHalfPi, kHalfPi, 2), -kTwoPi);
  EXPECT_EQ(arc_sweep(0, kHalfPi, 3), kHalfPi);
  EXPECT_FLOAT_EQ(arc_sweep(kThreeHalfPi, kHalfPi, 3), kPi);  // through 0
  EXPECT_EQ(arc_sweep(2.0f, 0.5f, 1), -1.5f);            // another dir: ea - sa
}

TEST(Center3p, BisectorsMeet) {
  float xc = 7, yc = 7;
  EXPECT_TRUE(center_3p(0, 0, 2, 0, 1, 1, xc, yc));
  EXPECT_EQ(xc, 1.0f);
  EXPECT_EQ(yc, 0.0f);

  // Collinear points: no centre, and the outputs keep their values.
  xc = 7, yc = 8;
  EXPECT_FALSE(center_3p(0, 0, 1, 1, 2, 2, xc, yc));
  EXPECT_EQ(xc, 7.0f);
  EXPECT_EQ(yc, 8.0f);

  // A vertical chord A-C goes through the zero guard: the centre is close.
  EXPECT_TRUE(center_3p(0, 0, 4, 0, 0, 4, xc, yc));
  EXPECT_NEAR(xc, 2.0f, 1e-5);
  EXPECT_NEAR(yc, 2.0f, 1e-5);
}

TEST(Center3p, SlopesCloserThanTheApertureAreCollinear) {
  model::set_aperture(0.5f);  // bisector slopes -1 and -1/3 still differ by more
  float xc = 0, yc = 0;
  EXPECT_TRUE(center_3p(0, 0, 2, 0, 1, 1, xc, yc));
  model::set_aperture(3.0f);  // -1 and 1 now count as equal
  EXPECT_FALSE(center_3p(0, 0, 2, 0, 1, 1, xc, yc));
}

TEST(ArcCenters2pRadius, ChordsOfEveryKind) {
  float cx1 = 9, cy1 = 9, cx2 = 9, cy2 = 9;
  // Horizontal chord that is a diameter: one centre twice.
  EXPECT_TRUE(arc_centers_2p_radius(0, 0, 2, 0, 1, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 1.0f); EXPECT_EQ(cy1, 0.0f); EXPECT_EQ(cx2, 1.0f); EXPECT_EQ(cy2, 0.0f);

  // Vertical chord: the larger X first.
  EXPECT_TRUE(arc_centers_2p_radius(0, 0, 0, 2, 2, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 1.7320508f); EXPECT_EQ(cy1, 1.0f); EXPECT_EQ(cx2, -1.7320508f); EXPECT_EQ(cy2, 1.0f);

  // Horizontal chord: the larger Y first.
  EXPECT_TRUE(arc_centers_2p_radius(0, 0, 6, 0, 5, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 3.0f); EXPECT_EQ(cy1, 4.0f); EXPECT_EQ(cx2, 3.0f); EXPECT_EQ(cy2, -4.0f);

  // General chord (0,0)-(2,2), r = 2: bisector y = -x + 2 meets the circle
  // about (0,0) at (2,0) and (0,2).
  EXPECT_TRUE(arc_centers_2p_radius(0, 0, 2, 2, 2, cx1, cy1, cx2, cy2));
  EXPECT_FLOAT_EQ(cx1, 2.0f); EXPECT_NEAR(cy1, 0.0f, 1e-6); EXPECT_NEAR(cx2, 0.0f, 1e-6); EXPECT_FLOAT_EQ(cy2, 2.0f);

  // Two coincident points pass both axis steps.
  EXPECT_TRUE(arc_centers_2p_radius(3, 4, 3, 4, 2, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 5.0f); EXPECT_EQ(cy1, 4.0f); EXPECT_EQ(cx2, 1.0f); EXPECT_EQ(cy2, 4.0f);
}

TEST(ArcCenters2pRadius, TooFarApart) {
  float cx1 = 9, cy1 = 9, cx2 = 9, cy2 = 9;
  EXPECT_FALSE(arc_centers_2p_radius(0, 0, 2, 0, 0.9f, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 1.0f);  // the horizontal step writes the X of both centres at once
  EXPECT_EQ(cy1, 9.0f);
  cx1 = 9;
  EXPECT_FALSE(arc_centers_2p_radius(0, 0, 3, 3, 2, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cx1, 9.0f);  // general chord: nothing written
  // A discriminant just below 0 (r^2 - 1 = -0.0004) rounds to 0: a diameter.
  EXPECT_TRUE(arc_centers_2p_radius(0, 0, 2, 0, 0.9998f, cx1, cy1, cx2, cy2));
  EXPECT_EQ(cy1, 0.0f); EXPECT_EQ(cy2, 0.0f);
}

TEST(PerpBisector, SameForBothOrders) {
  double m1, b1, m2, b2;
  perp_bisector(0, 0, 2, 2, m1, b1);
  EXPECT_EQ(m1, -1.0);
  EXPECT_EQ(b1, 2.0);
  for (auto [x0, y0, x1, y1] : {std::array<float, 4>{1, 5, 3, -2}, {0, 0, 4, 0}, {2, 1, 2, 7}}) {
    perp_bisector(x0, y0, x1, y1, m1, b1);
    perp_bisector(x1, y1, x0, y0, m2, b2);
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(b1, b2);
  }
}

TEST(MirrorPointMid, ReflectsThroughTheMidpoint) {
  float px = 1, py = 1;
  mirror_point_mid(0, 0, 2, 0, px, py);
  EXPECT_EQ(px, 1.0f);
  EXPECT_EQ(py, -1.0f);
  px = 0, py = 0;
  mirror_point_mid(1, 1, 3, 5, px, py);
  EXPECT_EQ(px, 4.0f);
  EXPECT_EQ(py, 6.0f);
}
