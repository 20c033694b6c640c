// Tolerance test, direction and length, midpoint and slope, point along a
// line, and the inside side of a directed line.
#include <gtest/gtest.h>

#include "geom_rows.h"
#include "model/geometry_lines.h"

using namespace Utilities;
using geom_test::line;
using geom_test::seg;

TEST(WithinTol, StrictBothAxes) {
  EXPECT_TRUE(WithinTol(0, 0, 0.0005f, 0, 0.001f));
  EXPECT_FALSE(WithinTol(0, 0, 0.0005f, 0, 0.0005f));
  EXPECT_FALSE(WithinTol(0, 0, 0, 0.001f, 0.001f));
  EXPECT_TRUE(WithinTol(3, 3, 3, 3, 0.0001f));
  EXPECT_FALSE(WithinTol(3, 3, 3, 3, 0));
}

TEST(LineAngleLength, DegreesAndLengthToFourPlaces) {
  struct Case {
    float x1, y1, angle, length;
  } cases[] = {{1, 0, 0, 1},          {-1, 0, 180, 1},         {0, 1, 90, 1},
               {0, -1, -90, 1},       {1, -1, -45, 1.4142f},   {-1, -1, 225, 1.4142f},
               {-1, 1, 135, 1.4142f}, {3, 4, 53.1301f, 5},     {0, 0, 0, 0},
               {-3, -4, 233.1301f, 5}};
  for (const auto& c : cases) {
    float angle = 99, length = 99;
    LineAngleLength(0, 0, c.x1, c.y1, angle, length);
    EXPECT_EQ(angle, c.angle) << c.x1 << "," << c.y1;
    EXPECT_EQ(length, c.length) << c.x1 << "," << c.y1;
  }
  float angle, length;
  LineAngleLength(2, 2, 5, 6, angle, length);  // relative to the start
  EXPECT_EQ(angle, 53.1301f);
  EXPECT_EQ(length, 5.0f);
}

TEST(LineMidSlope, MidpointAndSlope) {
  float xm, ym, slope;
  LineMidSlope(2, 0, 2, 5, xm, ym, slope);
  EXPECT_EQ(xm, 2.0f);
  EXPECT_EQ(ym, 2.5f);
  EXPECT_EQ(slope, 999999.0f);
  LineMidSlope(0, 0, 2, 1, xm, ym, slope);
  EXPECT_EQ(xm, 1.0f);
  EXPECT_EQ(ym, 0.5f);
  EXPECT_EQ(slope, 0.5f);
}

TEST(PointAlongLine, AlongTheRoundedDirection) {
  float x, y;
  PointAlongLine(0, 0, 0, 10, 2, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6);  // cos of 90 degrees with the single-precision pi
  EXPECT_EQ(y, 2.0f);
  PointAlongLine(1, 1, 1, 1, 2, x, y);  // zero length: along +X
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 1.0f);
  PointAlongLine(1, 1, 4, 5, 10, x, y);  // 53.1301 degrees
  EXPECT_NEAR(x, 7.0f, 1e-5);
  EXPECT_NEAR(y, 9.0f, 1e-5);
}

namespace {
void selected_square(float side) {
  line(0, 0, side, 0, 30008);
  line(side, 0, side, side, 30008);
  line(side, side, 0, side, 30008);
  line(0, side, 0, 0, 30008);
}
}  // namespace

TEST(FindInsideSide, SquaresOfEverySize) {
  // The rays reach past every selected entity, so the size of the outline
  // does not matter (150 and 1000 units included).
  for (float side : {10.0f, 150.0f, 1000.0f, 25000.0f}) {
    model::tables().segcount = 0;
    selected_square(side);
    EXPECT_EQ(FindInsideSide(0, 0, side, 0), -1) << side;  // upward ray crosses the top edge: inside left
    EXPECT_EQ(FindInsideSide(side, 0, 0, 0), 1) << side;
    EXPECT_EQ(FindInsideSide(side, 0, side, side), -1) << side;  // right edge going up
    EXPECT_EQ(FindInsideSide(0, side, side, side), 1) << side;   // top edge going right
  }
}

TEST(FindInsideSide, TheLeftNormalInEveryDirection) {
  // Triangle (0,0), (20,0), (10,10).  Its edge from (20,0) to (10,10) runs at
  // exactly 135 degrees; the inside lies on its left: the ray along the left
  // normal (-1,-1) from (15,5) crosses the bottom edge at (10,0).
  line(0, 0, 20, 0, 30008);
  line(20, 0, 10, 10, 30008);
  line(10, 10, 0, 0, 30008);
  EXPECT_EQ(FindInsideSide(20, 0, 10, 10), -1);
  EXPECT_EQ(FindInsideSide(10, 10, 20, 0), 1);
  EXPECT_EQ(FindInsideSide(10, 10, 0, 0), -1);   // 225 degrees
  EXPECT_EQ(FindInsideSide(0, 0, 20, 0), -1);
}

TEST(FindInsideSide, ArcsCountTheirCrossings) {
  // Half disc: the bottom line and the upper half circle, counter-clockwise.
  line(-1, 0, 1, 0, 30008);
  seg(model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0, 30008);
  EXPECT_EQ(FindInsideSide(-1, 0, 1, 0), -1);
  EXPECT_EQ(FindInsideSide(1, 0, -1, 0), 1);

  // A full-turn arc crossed twice by the upward ray adds 2, so c1 = 2 is
  // even; the downward ray crosses nothing (c2 = 0): the larger count wins.
  model::tables().segcount = 0;
  line(-5, 0, 5, 0, 30008);
  seg(model::SEG_CCW_ARC, 0, 4, 0, 4, 0, 3, 30008);  // circle of radius 1 about (0, 3)
  EXPECT_EQ(FindInsideSide(-5, 0, 5, 0), -1);       // c1 = 2 > c2 = 0
}

TEST(FindInsideSide, OnlySelectedLinesAndArcsCount) {
  // No selected line or arc at all: both counts stay -1 (odd): -1.
  line(0, 0, 10, 0);
  line(0, 10, 10, 10);
  EXPECT_EQ(FindInsideSide(0, 0, 10, 0), -1);

  // The selected bottom edge with a selected circle and rectangle above it
  // and an unselected top edge: both counts 0, undecided.
  model::tables().segcount = 0;
  line(0, 0, 10, 0, 30008);
  seg(model::SEG_CIRCLE, 5, 6, 5, 6, 5, 5, 30008);
  seg(model::SEG_RECT, 2, 2, 8, 8, 0, 0, 30008);
  line(0, 10, 10, 10, 8);
  EXPECT_EQ(FindInsideSide(0, 0, 10, 0), 0);
  // A verified and selected edge (30108) counts like a selected one.
  line(0, 10, 10, 10, 30108);
  EXPECT_EQ(FindInsideSide(0, 0, 10, 0), -1);
}
