// The side of a placed path from the third click: a click off the picked
// entity always gives a side (beside it, and diagonally or slightly off
// beyond its ends), a click on it puts the path on it, and a click in line
// with it beyond an end is refused.  Worked by hand for a few clicks, and
// checked by independent geometry (Boost.Geometry) for clicks all around
// segments of several directions.  The fixture's view puts five pixels at
// 75 / 1440 = 0.052 units.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>
#include <vector>

#include "model/tools.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using profile_test::ProfileTest;

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Seg = bg::model::segment<Pt>;

class ProfileSideTest : public ProfileTest {
 protected:
  // One path segment on drawing row 1 from (sx, sy), the third click at (cx, cy).
  static void place_one(float sx, float sy, float dx, float dy, float cx, float cy) {
    click(cx, cy);
    Tesk37_A::place_profile_path(1, sx, sy, dx, dy, -0.1f, 10, 0, 0, 0, 0, clicked());
  }
  static void restart() {
    support::reset_all_module_data();
    testing_support::ui() = {};
  }
};

TEST_F(ProfileSideTest, LineClicksWorkedByHand) {
  struct Case {
    const char* where;
    float x0, y0, x1, y1;  // the line, placed from (x0, y0)
    float cx, cy;          // the third click
    Elem expected;
  };
  const Case cases[] = {
      // Along +X: right of travel is below.
      {"beside, below", 0, 0, 4, 0, 2, -1, {1, 0, -0.125f, 4, -0.125f}},
      {"beside, above", 0, 0, 4, 0, 2, 1, {1, 0, 0.125f, 4, 0.125f}},
      {"diagonally beyond the end, above", 0, 0, 4, 0, 5, 1, {1, 0, 0.125f, 4, 0.125f}},
      {"diagonally beyond the end, below", 0, 0, 4, 0, 5, -1, {1, 0, -0.125f, 4, -0.125f}},
      {"diagonally before the start, below", 0, 0, 4, 0, -1, -0.5f, {1, 0, -0.125f, 4, -0.125f}},
      {"beyond the end, a hair above its line", 0, 0, 4, 0, 5, 0.01f, {1, 0, 0.125f, 4, 0.125f}},
      {"on the line", 0, 0, 4, 0, 2, 0.01f, {1, 0, 0, 4, 0}},
      // From (0, 0) towards (3, 4): the left normal is (-0.8, 0.6).
      {"diagonal line, beyond its end on the left", 0, 0, 3, 4, 3.5f, 5.5f, {1, -0.1f, 0.075f, 2.9f, 4.075f}},
      {"diagonal line, beyond its end on the right", 0, 0, 3, 4, 4.5f, 4.5f, {1, 0.1f, -0.075f, 3.1f, 3.925f}},
      {"diagonal line, beside it on the right", 0, 0, 3, 4, 3, 1, {1, 0.1f, -0.075f, 3.1f, 3.925f}},
      // Travelled from its end point towards -X: right of travel is above.
      {"travelled backwards, diagonally before its start, above", 4, 0, 0, 0, 5, 1, {1, 4, 0.125f, 0, 0.125f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    restart();
    SetUp();
    if (c.x0 == 4)
      line(0, 0, 4, 0);  // drawn from (0, 0), placed from its end point
    else
      line(c.x0, c.y0, c.x1, c.y1);
    place_one(c.x0, c.y0, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, c.cx, c.cy);
    EXPECT_EQ(model::tables().pathcount, 1);
    expect_elements({c.expected});
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

TEST_F(ProfileSideTest, ArcClicksOffItsEndsNearItsCircle) {
  struct Case {
    const char* where;
    float cx, cy;
    Elem expected;  // the quarter arc (1, 0) to (0, 1) about the origin, travelled counter-clockwise
  };
  const double a = -30 * 3.14159265358979 / 180;
  const Case cases[] = {
      {"beyond its start, a hair outside", static_cast<float>(1.002 * std::cos(a)),
       static_cast<float>(1.002 * std::sin(a)), {3, 1.125f, 0, 0, 1.125f, 0, 0}},
      {"beyond its start, a hair inside", static_cast<float>(0.998 * std::cos(a)),
       static_cast<float>(0.998 * std::sin(a)), {3, 0.875f, 0, 0, 0.875f, 0, 0}},
      {"well outside", 2, 2, {3, 1.125f, 0, 0, 1.125f, 0, 0}},
      {"on the arc", 0.7071068f, 0.7071068f, {3, 1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    restart();
    SetUp();
    arc(3, 1, 0, 0, 1, 0, 0);
    place_one(1, 0, 0.7071068f, 0.7071068f, c.cx, c.cy);
    EXPECT_EQ(model::tables().pathcount, 1);
    expect_elements({c.expected});
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// The edge of the zone that counts as on the entity, at 64 pixels per unit
// (so that 5 pixels, 0.078125 units, are exact): a click exactly five
// pixels from it lies beside it, four and a half pixels lies on it.  Across
// a line, across an upright line, and out from an arc's start along its
// radius.  (The distance is taken across and up apart: a click three
// pixels across and four up from an arc's point lies on the arc.)
TEST_F(ProfileSideTest, FivePixelsOffIsBesideFourAndAHalfIsOn) {
  struct Case {
    const char* where;
    int entity;  // 0 the line (0, 0)-(4, 0), 1 the line (0, 0)-(0, 4), 2 the quarter (1, 0)-(0, 1) about
                 // the origin
    float cx, cy;
    Elem expected;
  };
  const float five = 5.0f / 64, four_and_a_half = 4.5f / 64;
  const Case cases[] = {
      {"five pixels above a line", 0, 2, five, {1, 0, 0.125f, 4, 0.125f}},
      {"four and a half pixels above a line", 0, 2, four_and_a_half, {1, 0, 0, 4, 0}},
      {"five pixels left of an upright line", 1, -five, 2, {1, -0.125f, 0, -0.125f, 4}},
      {"four and a half pixels left of an upright line", 1, -four_and_a_half, 2, {1, 0, 0, 0, 4}},
      {"five pixels out from an arc's start", 2, 1 + five, 0, {3, 1.125f, 0, 0, 1.125f, 0, 0}},
      {"four and a half pixels out from an arc's start", 2, 1 + four_and_a_half, 0, {3, 1, 0, 0, 1, 0, 0}},
      {"three pixels across and four up from an arc's point", 2, 0.6f + 3.0f / 64, 0.8f + 4.0f / 64,
       {3, 1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    restart();
    SetUp();
    const toolpath::SideClick click{c.cx, c.cy, 64, 64};
    switch (c.entity) {
      case 0: line(0, 0, 4, 0); break;
      case 1: line(0, 0, 0, 4); break;
      default: arc(3, 1, 0, 0, 1, 0, 0);
    }
    const auto& t = model::tables();
    const float mx = (t.x0[1] + t.x1[1]) / 2, my = (t.y0[1] + t.y1[1]) / 2;  // a line's middle, or an arc's chord's
    Tesk37_A::place_profile_path(1, t.x0[1], t.y0[1], mx, my, -0.1f, 10, 0, 0, 0, 0, click);
    EXPECT_EQ(model::tables().pathcount, 1);
    expect_elements({c.expected});
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// A click in line with the entity beyond its end shows no side: nothing is
// placed, the user is told, and the placement click waits for another one.
TEST_F(ProfileSideTest, AClickInLineBeyondAnEndIsRefused) {
  struct Case {
    const char* where;
    bool is_arc;
    float cx, cy;
  };
  const Case cases[] = {
      {"on the line's extension beyond its end", false, 6, 0},
      {"on the line's extension before its start", false, -3, 0},
      {"on the arc's circle beyond its ends", true, 0, -1},
  };
  // Started at (0, 0) along the line (0, 0)-(4, 0), or at (1, 0) along the
  // quarter arc (1, 0)-(0, 1) about the origin.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    restart();
    SetUp();
    document::settings().finishpasses = 1;
    if (c.is_arc)
      arc(3, 1, 0, 0, 1, 0, 0);
    else
      line(0, 0, 4, 0);
    click(c.cx, c.cy);
    const float sx = c.is_arc ? 1 : 0, dx = c.is_arc ? 0.7071068f : 2, dy = c.is_arc ? 0.7071068f : 0;
    EXPECT_EQ(frmMain::place_profile_passes(1, sx, 0, dx, dy, 0, clicked()), toolpath::PlacementEnd::SideWanted)
        << "the next click is the side";
    EXPECT_EQ(model::tables().pathcount, 0);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
    EXPECT_EQ(testing_support::ui().boxes[0].text,
              "The click lies in line with the picked segment, beyond its end, so it shows no side for the path.  "
              "Click again on the side the path is to run, or on the segment itself for a path on the drawing.");

    // Placed directly, the pass refuses too.
    click(c.cx, c.cy);
    Tesk37_A::place_profile_path(1, sx, 0, dx, dy, -0.1f, 10, 1, 0, 0, 0, clicked());
    EXPECT_EQ(model::tables().pathcount, 0);
    EXPECT_EQ(testing_support::ui().boxes.size(), 2u);
  }
}

// Independent check: for clicks all around segments of several directions
// (beside them and diagonally beyond both ends, near and far), the one
// placed element lies at the tool radius from the segment, as long as it,
// parallel to it, on the side of the segment's direction the click lies on.
TEST_F(ProfileSideTest, PropertyThePathLiesAtTheToolRadiusOnTheClicksSide) {
  const double r = 0.125;
  const double seg_dirs[] = {0, 30, 90, 135, 200, 271, 315};
  int checked = 0;
  for (double deg : seg_dirs) {
    const double th = deg * 3.14159265358979 / 180;
    const Pt a(0.5, -0.25), b(0.5 + 3 * std::cos(th), -0.25 + 3 * std::sin(th));
    const float ax = static_cast<float>(a.x()), ay = static_cast<float>(a.y());
    const float bx = static_cast<float>(b.x()), by = static_cast<float>(b.y());
    const Seg drawn(Pt(ax, ay), Pt(bx, by));
    // The carrier line, far beyond both ends.
    const Pt d((bx - ax) / 3.0, (by - ay) / 3.0);
    const Seg carrier(Pt(ax - 100 * d.x(), ay - 100 * d.y()), Pt(ax + 100 * d.x(), ay + 100 * d.y()));
    for (const Pt& centre : {Pt(ax, ay), Pt((ax + bx) / 2.0, (ay + by) / 2.0), Pt(bx, by)}) {
      for (double radius : {0.3, 1.0, 2.5}) {
        for (int k = 0; k < 48; ++k) {
          const double phi = k * 7.5 * 3.14159265358979 / 180;
          const Pt c(centre.x() + radius * std::cos(phi), centre.y() + radius * std::sin(phi));
          // Clearly on one side: well off the segment's line (more than the
          // five pixels of the on-entity test, 0.052).
          if (bg::distance(c, carrier) < 0.08) continue;
          const float cx = static_cast<float>(c.x()), cy = static_cast<float>(c.y());
          SCOPED_TRACE(testing::Message() << "segment at " << deg << " deg, click (" << cx << ", " << cy << ")");
          restart();
          SetUp();
          line(ax, ay, bx, by);
          place_one(ax, ay, (ax + bx) / 2, (ay + by) / 2, cx, cy);
          const auto& t = model::tables();
          ASSERT_EQ(t.pathcount, 1);
          ASSERT_EQ(t.pstype[1], 1);
          const Pt p0(t.psx0[1], t.psy0[1]), p1(t.psx1[1], t.psy1[1]);
          const Seg placed(p0, p1);
          EXPECT_NEAR(bg::distance(p0, drawn), r, 1e-5);
          EXPECT_NEAR(bg::distance(p1, drawn), r, 1e-5);
          EXPECT_NEAR(bg::length(placed), bg::length(drawn), 1e-5);
          EXPECT_NEAR(bg::distance(p0, Pt(ax, ay)), r, 1e-5) << "starts beside the segment's start";
          const int click_side = bg::strategy::side::side_by_triangle<>::apply(Pt(ax, ay), Pt(bx, by), c);
          const int path_side = bg::strategy::side::side_by_triangle<>::apply(
              Pt(ax, ay), Pt(bx, by), Pt((p0.x() + p1.x()) / 2, (p0.y() + p1.y()) / 2));
          ASSERT_NE(click_side, 0);
          EXPECT_EQ(path_side, click_side);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 500) << "the clicks went all round";
}

}  // namespace
