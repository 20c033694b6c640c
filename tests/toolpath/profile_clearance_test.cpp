// What the clearance rule keeps of a pass (toolpath::keep_clear_of_contour)
// keeps its arcs' ends on their circles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolpath/profile_clearance.h"
#include "toolpath/profile_fixture.h"

using profile_test::ProfileTest;

namespace {

// The line (-2, 0)-(2, 0) and, 0.5 above it, a pass of one arc about
// (0, 1) counter-clockwise from its bottom (0, 0.2) to (0.80005, 1): its
// start 0.8 from the centre, its end 0.80005 (within the tolerance 0.001).
// The arc comes nearer to the line than 0.5 below y 0.5, where it is cut:
// on the circle of its start at x = sqrt(0.8^2 - 0.5^2) = 0.6244998.  What
// is left keeps the arc's end, so its new start goes onto the circle of
// that end, along the same ray from the centre: (0, 1) + (0.6244998, -0.5)
// x 0.80005 / 0.8 = (0.6245388, 0.4999688).
TEST_F(ProfileTest, AnArcTheClearanceRuleCutsBackKeepsItsEndsOnOneCircle) {
  line(-2, 0, 2, 0);
  const toolpath::OffsetElement arc{3, 0, 0.2f, 0.80005f, 1, 0, 1};
  const std::vector<toolpath::OffsetElement> kept =
      toolpath::keep_clear_of_contour({arc}, {{1, true}}, 0.5, -1, 0.001);
  ASSERT_EQ(kept.size(), 1u);
  const toolpath::OffsetElement& k = kept[0];
  EXPECT_EQ(k.type, 3);
  EXPECT_NEAR(k.x0, 0.6245388f, 1e-6);
  EXPECT_NEAR(k.y0, 0.4999688f, 1e-6);
  EXPECT_EQ(k.x1, 0.80005f);
  EXPECT_EQ(k.y1, 1);
  EXPECT_NEAR(std::hypot(k.x0 - k.xc, k.y0 - k.yc), std::hypot(k.x1 - k.xc, k.y1 - k.yc), 1e-6);
}

}  // namespace
