// The offset of pocket and island outlines, worked out by hand: trimmed
// inside corners, join arcs round outside corners, circles, collapsing arcs,
// open chains, and the side of the first entity.
#include <gtest/gtest.h>

#include "display/targets.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/offset.h"
#include "support/module_data.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

constexpr float d = 0.135f;

class Offset : public PocketTest {
 protected:
  static pocketing::OffsetResult offset(int16_t start, float sx, float sy, float hx, float hy, float px, float py,
                                        int16_t attr = 10) {
    return Tesk37_A::offset_pocket_outline(start, sx, sy, hx, hy, px, py, attr, d, display::ScreenProxy());
  }
};

TEST_F(Offset, RectanglePocketGivesFourTrimmedLines) {
  rect(0, 0, 4, 2);
  const auto r = offset(1, 0, 0, 4, 0, 1, 1);
  EXPECT_TRUE(r.walked);
  EXPECT_TRUE(r.closed);
  ASSERT_EQ(r.first, 5);
  ASSERT_EQ(r.last, 8);
  pocket_test::expect_rows(5, {{1, d, d, 4 - d, d}, {1, 4 - d, d, 4 - d, 2 - d}, {1, 4 - d, 2 - d, d, 2 - d},
                               {1, d, 2 - d, d, d}});
  for (int i = 5; i <= 8; ++i) EXPECT_EQ(model::tables().sgattr[i], 10);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(model::tables().sgattr[i], model::kVerified);
  ASSERT_EQ(r.parked.size(), 4u);
  EXPECT_EQ(r.parked[0], (std::pair<int, int16_t>{1, 30008}));
}

TEST_F(Offset, RectangleIslandGivesFourLinesAndFourQuarterArcsAboutItsCorners) {
  rect(0, 0, 4, 2);
  const auto r = offset(1, 0, 0, 4, 0, 2, -1, 12);
  EXPECT_TRUE(r.closed);
  ASSERT_EQ(r.last - r.first + 1, 8);
  pocket_test::expect_rows(5, {{1, 0, -d, 4, -d},
                               {3, 4, -d, 4 + d, 0, 4, 0},
                               {1, 4 + d, 0, 4 + d, 2},
                               {3, 4 + d, 2, 4, 2 + d, 4, 2},
                               {1, 4, 2 + d, 0, 2 + d},
                               {3, 0, 2 + d, -d, 2, 0, 2},
                               {1, -d, 2, -d, 0},
                               {3, -d, 0, 0, -d, 0, 0}});
  for (int i = 5; i <= 12; ++i) EXPECT_EQ(model::tables().sgattr[i], 12);
}

TEST_F(Offset, CirclePocketAndIslandAndACircleTooSmallForTheTool) {
  // A full circle: a clockwise arc from (2, 0) round to (2, 0) about (2, 1).
  struct Case {
    float radius, side_y;
    std::vector<Elem> want;
  };
  const Case cases[] = {
      {1, 0.5f, {{2, 2, d, 2, d, 2, 1}}},        // pocket: inward
      {1, -0.5f, {{2, 2, -d, 2, -d, 2, 1}}},     // island: outward
      {0.1f, 0.95f, {}},                          // smaller than the offset: nothing
  };
  for (const Case& c : cases) {
    support::reset_all_module_data();
    SetUp();
    const float y0 = 1 - c.radius;
    geom_test::seg(model::SEG_CW_ARC, 2, y0, 2, y0, 2, 1, 30108);
    const auto r = offset(1, 2, y0, 2, (y0 + 1) / 2, 2, c.side_y);
    EXPECT_TRUE(r.walked);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.last - r.first + 1, static_cast<int>(c.want.size())) << c.radius;
    if (!c.want.empty()) pocket_test::expect_rows(2, c.want);
    EXPECT_EQ(model::tables().sgattr[1], model::kVerified) << "parked also when it collapses";
  }
}

TEST_F(Offset, ACornerRoundTooSmallForTheToolLetsTheLinesMeet) {
  geom_test::line(0, 0, 1.9f, 0, 30008);
  geom_test::seg(model::SEG_CCW_ARC, 1.9f, 0, 2, 0.1f, 1.9f, 0.1f, 30008);
  geom_test::line(2, 0.1f, 2, 1, 30008);
  geom_test::line(2, 1, 0, 1, 30008);
  geom_test::line(0, 1, 0, 0, 30008);
  const auto r = offset(1, 0, 0, 1.9f, 0, 1, 0.5f);
  EXPECT_TRUE(r.closed);
  ASSERT_EQ(r.last - r.first + 1, 4);
  pocket_test::expect_rows(6, {{1, d, d, 2 - d, d}, {1, 2 - d, d, 2 - d, 1 - d}, {1, 2 - d, 1 - d, d, 1 - d},
                               {1, d, 1 - d, d, d}});
}

TEST_F(Offset, ACollapsingArcWhoseNeighboursPartIsBridgedByItsChord) {
  // An island whose right side is a small notch: a clockwise arc of radius
  // 0.1 between two lines that leave it at right angles; offset outward by
  // 0.135 the arc vanishes and the lines' offsets do not meet.
  geom_test::line(0, 0, 1, 0, 30008);
  geom_test::line(1, 0, 1, 0.4f, 30008);
  geom_test::seg(model::SEG_CW_ARC, 1, 0.4f, 1, 0.6f, 1, 0.5f, 30008);
  geom_test::line(1, 0.6f, 1, 1, 30008);
  geom_test::line(1, 1, 0, 1, 30008);
  geom_test::line(0, 1, 0, 0, 30008);
  const auto r = offset(1, 0, 0, 1, 0, 0.5f, -1, 12);
  ASSERT_TRUE(r.closed);
  // The chord of the notch, x = 1, offset to x = 1.135, carries the right
  // side straight past it: nothing of the contour comes nearer than 0.135
  // to the notch's ends.
  const auto& t = model::tables();
  for (int i = r.first; i <= r.last; ++i) {
    for (const auto& [x, y] : {std::pair{t.x0[i], t.y0[i]}, std::pair{t.x1[i], t.y1[i]}}) {
      EXPECT_GE(std::hypot(x - 1, y - 0.4f), d - 1e-5) << i;
      EXPECT_GE(std::hypot(x - 1, y - 0.6f), d - 1e-5) << i;
    }
    if (t.sgtype[i] == 1 && t.x0[i] > 1.1f && t.x1[i] > 1.1f) {
      EXPECT_NEAR(t.x0[i], 1 + d, 1e-5) << i;
    }
  }
}

TEST_F(Offset, AnOpenChainGivesThePiecesUpToTheGap) {
  geom_test::line(0, 0, 4, 0, 30008);
  geom_test::line(4, 0, 4, 2, 30008);
  geom_test::line(4, 2, 0, 2, 30008);
  const auto r = offset(1, 0, 0, 4, 0, 1, 1);
  EXPECT_TRUE(r.walked);
  EXPECT_FALSE(r.closed);
  pocket_test::expect_rows(4, {{1, 0, d, 4 - d, d}, {1, 4 - d, d, 4 - d, 2 - d}, {1, 4 - d, 2 - d, 0, 2 - d}});
  EXPECT_EQ(r.last, 6);
}

TEST_F(Offset, HeadingOnTheStartBeepsAndChangesNothing) {
  rect(0, 0, 4, 2);
  const auto r = offset(1, 0, 0, 0, 0, 1, 1);
  EXPECT_FALSE(r.walked);
  EXPECT_EQ(testing_support::ui().beeps, 1);
  EXPECT_EQ(model::tables().segcount, 4);
  EXPECT_EQ(model::tables().sgattr[1], 30008);
}

TEST_F(Offset, ASidePointBeyondTheFirstLineTakesTheSideFromItsNormal) {
  // Off the line's end diagonally: the signs along the axes match neither
  // side; the side point lies left of the line, so the offset goes up.
  rect(0, 0, 4, 2);
  const auto r = offset(1, 0, 0, 4, 0, 5, 1);
  ASSERT_TRUE(r.walked);
  pocket_test::expect_rows(5, {{1, d, d, 4 - d, d}});
}

TEST_F(Offset, StraightAnglesNeedNoJoin) {
  geom_test::line(0, 0, 2, 0, 30008);
  geom_test::line(2, 0, 4, 0, 30008);
  geom_test::line(4, 0, 4, 2, 30008);
  geom_test::line(4, 2, 0, 2, 30008);
  geom_test::line(0, 2, 0, 0, 30008);
  const auto r = offset(1, 0, 0, 2, 0, 1, 1);
  EXPECT_EQ(r.last - r.first + 1, 5);
  pocket_test::expect_rows(6, {{1, d, d, 2, d}, {1, 2, d, 4 - d, d}});
}

TEST_F(Offset, OutlineOrientationGivesTheSidePointOfAnyFirstEntity) {
  // A pocket whose first entity is an arc of three quarters of a turn
  // (counter-clockwise about (0, 0) from (0.7071, 0.7071) to (0.7071,
  // -0.7071)), closed through the centre: the side point made for its
  // inside lets the walk offset the arc inward.
  const float c = 0.70710678f;
  const int arc = geom_test::seg(model::SEG_CCW_ARC, c, c, c, -c, 0, 0, 30108);
  geom_test::line(c, -c, 0, 0, 30108);
  geom_test::line(0, 0, c, c, 30108);
  double area = 0;
  ASSERT_TRUE(pocketing::chain_orientation(arc, c, c, area));
  EXPECT_NEAR(area, 3.14159265 * 0.75, 1e-5);  // counter-clockwise: the inside lies left
  float px = 0, py = 0;
  pocketing::side_point_for(arc, c, c, c, -c, -1, px, py);
  const auto r = offset(arc, c, c, c, -c, px, py);
  ASSERT_TRUE(r.closed);
  EXPECT_EQ(model::tables().sgtype[r.first], model::SEG_CCW_ARC);
  EXPECT_NEAR(std::hypot(model::tables().x0[r.first], model::tables().y0[r.first]), 1 - d, 1e-5);
}

}  // namespace
