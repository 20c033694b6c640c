// Profile placement round the shipped sample plate: a 4 x 3 plate whose two
// top corners are rounded with radius 0.5, drawn counter-clockwise.  Its
// lines meet square at the bottom corners and run tangent into the corner
// arcs at the top, the two joins where an error of the placement shows
// most: a crossing off by a millionth on a vertical line used to swing the
// tangent point on the next arc by a thousandth.  Every corner below is
// worked out by hand and compared as a float, exactly.
#include <gtest/gtest.h>

#include <iomanip>
#include <vector>

#include "model/tables.h"
#include "toolpath/profile.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using profile_test::ProfileTest;

namespace {

class PlateProfileTest : public ProfileTest {
 protected:
  // Rows 1 bottom, 2 right, 3 top right arc, 4 top, 5 top left arc, 6 left.
  static void plate() {
    line(0, 0, 4, 0);
    line(4, 0, 4, 2.5f);
    arc(model::SEG_CCW_ARC, 4, 2.5f, 3.5f, 3, 3.5f, 2.5f);
    line(3.5f, 3, 0.5f, 3);
    arc(model::SEG_CCW_ARC, 0.5f, 3, 0, 2.5f, 0.5f, 2.5f);
    line(0, 2.5f, 0, 0);
  }

  // Placed from the bottom line's start towards its end, the last click at
  // (cx, cy).
  static void place_round_plate(float cx, float cy) {
    plate();
    click(cx, cy);
    Tesk37_A::place_profile_path(1, 0, 0, 2, 0, -0.1f, 10, 1, 0, 0, 0, clicked());
  }

  // Equal as floats; shown to nine digits, where 3.999999 is not 4.
  static void exact(float got, float want, const char* what) {
    EXPECT_EQ(got, want) << what << " " << std::setprecision(9) << got << " instead of " << want;
  }

  // The path table holds exactly `expected`, every coordinate equal as a
  // float (the centre only for arcs).
  static void expect_exact(const std::vector<Elem>& expected) {
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, static_cast<int>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
      const int r = static_cast<int>(k) + 1;
      const Elem& e = expected[k];
      SCOPED_TRACE(testing::Message() << "row " << r << " expected " << e);
      EXPECT_EQ(t.pstype[r], e.type);
      exact(t.psx0[r], e.x0, "x0");
      exact(t.psy0[r], e.y0, "y0");
      exact(t.psx1[r], e.x1, "x1");
      exact(t.psy1[r], e.y1, "y1");
      if (e.type != model::PATH_LINE) {
        exact(t.psxc[r], e.xc, "xc");
        exact(t.psyc[r], e.yc, "yc");
      }
    }
  }
};

}  // namespace

// The last click on the bottom line: the path runs on the entities, and
// every element ends exactly on the drawing's corners and tangent points.
TEST_F(PlateProfileTest, OnTheEntitiesEveryCornerIsTheDrawingsCorner) {
  place_round_plate(2, 0);
  expect_exact({
      {1, 0, 0, 4, 0},
      {1, 4, 0, 4, 2.5f},
      {3, 4, 2.5f, 3.5f, 3, 3.5f, 2.5f},
      {1, 3.5f, 3, 0.5f, 3},
      {3, 0.5f, 3, 0, 2.5f, 0.5f, 2.5f},
      {1, 0, 2.5f, 0, 0},
  });
}

// Outside (right of travel) with the tool radius 0.125: the lines stand
// 0.125 off, the corner arcs take radius 0.5 + 0.125 = 0.625 about their own
// centres, so the right line x = 4.125 touches the arc about (3.5, 2.5) at
// (4.125, 2.5) and the top line y = 3.125 touches it at (3.5, 3.125).  At
// the square corners the offset lines part and a connecting arc of radius
// 0.125 about the corner joins them.
TEST_F(PlateProfileTest, OutsideTheOffsetElementsMeetAtTheTangentPoints) {
  place_round_plate(2, -1);
  expect_exact({
      {1, 0, -0.125f, 4, -0.125f},
      {3, 4, -0.125f, 4.125f, 0, 4, 0},
      {1, 4.125f, 0, 4.125f, 2.5f},
      {3, 4.125f, 2.5f, 3.5f, 3.125f, 3.5f, 2.5f},
      {1, 3.5f, 3.125f, 0.5f, 3.125f},
      {3, 0.5f, 3.125f, -0.125f, 2.5f, 0.5f, 2.5f},
      {1, -0.125f, 2.5f, -0.125f, 0},
      {3, -0.125f, 0, 0, -0.125f, 0, 0},  // the closing arc ends on the path's start
  });
}

// Inside (left of travel): the lines stand 0.125 in and cross at the square
// corners (3.875, 0.125) and (0.125, 0.125), where both are cut back; the
// corner arcs shrink to radius 0.375, touched by x = 3.875 at (3.875, 2.5)
// and by y = 2.875 at (3.5, 2.875).
TEST_F(PlateProfileTest, InsideTheOffsetLinesAreCutBackExactlyAtTheCorners) {
  place_round_plate(2, 0.5f);
  expect_exact({
      {1, 0.125f, 0.125f, 3.875f, 0.125f},
      {1, 3.875f, 0.125f, 3.875f, 2.5f},
      {3, 3.875f, 2.5f, 3.5f, 2.875f, 3.5f, 2.5f},
      {1, 3.5f, 2.875f, 0.5f, 2.875f},
      {3, 0.5f, 2.875f, 0.125f, 2.5f, 0.5f, 2.5f},
      {1, 0.125f, 2.5f, 0.125f, 0.125f},
  });
}

// The plate's pocket outline, the square (1.25, 1) to (2.75, 2), cut inside
// at 0.0625: its offset lines cross at (2.6875, 1.0625), (2.6875, 1.9375),
// (1.3125, 1.9375) and (1.3125, 1.0625), not a millionth short of them.
TEST_F(PlateProfileTest, PocketOutlineInsideMeetsAtItsCorners) {
  line(1.25f, 1, 2.75f, 1);
  line(2.75f, 1, 2.75f, 2);
  line(2.75f, 2, 1.25f, 2);
  line(1.25f, 2, 1.25f, 1);
  click(2, 1.5f);
  Tesk37_A::place_profile_path(1, 1.25f, 1, 2, 1, -0.125f, 8, 1, 0, 0, 0.0625f, clicked());
  expect_exact({
      {1, 1.3125f, 1.0625f, 2.6875f, 1.0625f},
      {1, 2.6875f, 1.0625f, 2.6875f, 1.9375f},
      {1, 2.6875f, 1.9375f, 1.3125f, 1.9375f},
      {1, 1.3125f, 1.9375f, 1.3125f, 1.0625f},
  });
}
