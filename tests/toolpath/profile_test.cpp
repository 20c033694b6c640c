// Profile placement on golden geometry worked out by hand: tool radius
// 0.125, the 4 x 2 rectangle, full circles, collapsing arcs, open and
// looping chains, insertion order and the deeper passes.
#include <gtest/gtest.h>

#include "document/undo.h"
#include "model/records.h"
#include "model/tools.h"
#include "toolpath/profile.h"
#include "support/module_data.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using profile_test::ProfileTest;

namespace {

// True when the pass ran to its end (the pick command is over).
bool place(int seg, float sx, float sy, float dx, float dy, int16_t finish = 1, float z = -0.1f, float feed = 10) {
  return Tesk37_A::place_profile_path(static_cast<int16_t>(seg), sx, sy, dx, dy, z, feed, finish, 0, 0, 0,
                                      toolpath::click_in_current_view(editing::main_fields().cursorx,
                                                                      editing::main_fields().cursory));
}

}  // namespace

TEST_F(ProfileTest, RectangleOutsideGetsCornerArcsAboutTheCorners) {
  rectangle();
  click(2, -1);  // below the bottom edge: right of travel
  const bool done = place(1, 0, 0, 2, 0);
  expect_elements({
      {1, 0, -0.125f, 4, -0.125f},
      {3, 4, -0.125f, 4.125f, 0, 4, 0},
      {1, 4.125f, 0, 4.125f, 2},
      {3, 4.125f, 2, 4, 2.125f, 4, 2},
      {1, 4, 2.125f, 0, 2.125f},
      {3, 0, 2.125f, -0.125f, 2, 0, 2},
      {1, -0.125f, 2, -0.125f, 0},
      {3, -0.125f, 0, 0, -0.125f, 0, 0},  // the closing arc ends on the path's start
  });
  const auto& t = model::tables();
  EXPECT_EQ(t.pathcount, 8);
  EXPECT_EQ(t.newpathgroup, 1);
  EXPECT_EQ(t.lastpathgroup, 1);
  for (int r = 1; r <= 8; ++r) {
    EXPECT_EQ(t.psattr[r], 100) << r;  // group 1, tool slot 0
    EXPECT_EQ(t.psz[r], -0.1f);
    EXPECT_EQ(t.psfeed[r], 10);
  }
  EXPECT_TRUE(done);
  // One undo action holds the whole pass.
  EXPECT_EQ(Utilities::UndoCount(), 8);
  EXPECT_EQ(std::get<bool>(Utilities::UndoField(0, "StartOfSegment")), true);
  for (int k = 1; k < 8; ++k) EXPECT_EQ(std::get<bool>(Utilities::UndoField(k, "StartOfSegment")), false);
}

TEST_F(ProfileTest, RectangleInsideIsTrimmedAtTheCrossings) {
  rectangle();
  click(2, 0.5f);  // above the bottom edge: left of travel
  place(1, 0, 0, 2, 0);
  EXPECT_EQ(model::tables().pathcount, 4);
  expect_elements({
      {1, 0.125f, 0.125f, 3.875f, 0.125f},
      {1, 3.875f, 0.125f, 3.875f, 1.875f},
      {1, 3.875f, 1.875f, 0.125f, 1.875f},
      {1, 0.125f, 1.875f, 0.125f, 0.125f},
  });
}

TEST_F(ProfileTest, RectangleTravelledClockwiseFromItsOtherEnd) {
  rectangle();
  click(-1, 1);  // left of the left edge, travelled upwards: left of travel
  // Start on the left edge at its end (0, 0): travel runs up it, then
  // clockwise round the rectangle.
  place(4, 0, 0, 0, 1);
  expect_elements({
      {1, -0.125f, 0, -0.125f, 2},
      {2, -0.125f, 2, 0, 2.125f, 0, 2},
      {1, 0, 2.125f, 4, 2.125f},
      {2, 4, 2.125f, 4.125f, 2, 4, 2},
      {1, 4.125f, 2, 4.125f, 0},
      {2, 4.125f, 0, 4, -0.125f, 4, 0},
      {1, 4, -0.125f, 0, -0.125f},
      {2, 0, -0.125f, -0.125f, 0, 0, 0},
  });
}

TEST_F(ProfileTest, FullCircleOutsideAndInside) {
  struct Case {
    float click_x, dir_y;
    Elem expected;
  };
  const Case cases[] = {
      {2, 0.1736482f, {3, 1.125f, 0, 1.125f, 0, 0, 0}},      // outside, a little counter-clockwise
      {0.5f, 0.1736482f, {3, 0.875f, 0, 0.875f, 0, 0, 0}},   // inside
      {2, -0.1736482f, {2, 1.125f, 0, 1.125f, 0, 0, 0}},     // outside, clockwise
      {0.5f, -0.1736482f, {2, 0.875f, 0, 0.875f, 0, 0, 0}},  // inside, clockwise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.click_x << " " << c.dir_y);
    support::reset_all_module_data();
    SetUp();
    arc(3, 1, 0, 1, 0, 0, 0);
    click(c.click_x, 0);
    place(1, 1, 0, 0.9848078f, c.dir_y);
    EXPECT_EQ(model::tables().pathcount, 1);
    expect_elements({c.expected});
  }
}

// The offset of an arc keeps both its ends on one circle.  A drawn arc's
// two ends, each rounded on its own, may lie at radii a little apart: a
// quarter about (0, 0) from (1, 0) to (0, 1.0004), within the tolerance
// (0.001) of one circle, and its offset 0.125 outside, entered at either
// end.  Scaled about the centre by 1.125 each, its end would lie at
// 1.12545, 0.00045 off the circle of its start: it lies at 1.125 (entered
// at its end, the circle is that end's: 1.0004 + 0.125).  Where
// the ends lie further apart than the tolerance (0.01) the arc is no arc a
// control cuts: its offset is scaled as it was (the writer refuses it,
// naming the segment).
TEST_F(ProfileTest, TheOffsetOfAnArcKeepsBothEndsOnOneCircle) {
  struct Case {
    const char* what;
    float end_y;            // the drawn arc's end, (0, end_y)
    bool from_end;          // entered at its end
    Elem expected;
  };
  const Case cases[] = {
      {"ends 0.0004 apart", 1.0004f, false, {3, 1.125f, 0, 0, 1.125f, 0, 0}},
      {"ends 0.0004 apart, entered at its end", 1.0004f, true, {2, 0, 1.1254f, 1.1254f, 0, 0, 0}},
      {"ends 0.01 apart", 1.01f, false, {3, 1.125f, 0, 0, 1.13625f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    arc(3, 1, 0, 0, c.end_y, 0, 0);
    click(1, 1);  // outside
    if (c.from_end)
      place(1, 0, c.end_y, 0.7071068f, 0.7071068f, 0);
    else
      place(1, 1, 0, 0.7071068f, 0.7071068f, 0);
    ASSERT_EQ(model::tables().pathcount, 1);
    expect_elements({c.expected});
  }
}

// Where the offsets of a line and the arc after it only touch (within the
// tolerance, 0.001), they are joined at the foot of the perpendicular from
// the arc's centre, off its circle: the arc's start goes onto its circle,
// and the line ends there.  The line (-1, 1.0009)-(0, 1.0009), then the
// clockwise arc about (0, 0) from (0, 1.0004) to (1, 0), 0.125 above and
// outside: the line's offset at y 1.1259 misses the arc's circle of 1.1254
// by 0.0005.
TEST_F(ProfileTest, ALineThatOnlyTouchesTheNextArcsOffsetMeetsItOnItsCircle) {
  line(-1, 1.0009f, 0, 1.0009f);
  arc(2, 0, 1.0004f, 1, 0, 0, 0);
  click(-0.5f, 2);
  place(1, -1, 1.0009f, 0, 1.0009f);
  ASSERT_EQ(model::tables().pathcount, 2);
  expect_elements({{1, -1, 1.1259f, 0, 1.1254f}, {2, 0, 1.1254f, 1.1254f, 0, 0, 0}});
}

TEST_F(ProfileTest, ArcWhoseInsideOffsetCollapsesIsSkipped) {
  line(0, 0, 2, 0);
  arc(3, 2, 0, 2, 0.2f, 2, 0.1f);  // radius 0.1, below the tool radius
  click(1, 0.08f);                  // inside the slot
  place(1, 0, 0, 1, 0);
  EXPECT_EQ(model::tables().pathcount, 1);
  expect_elements({{1, 0, 0.125f, 2, 0.125f}});

  // The contour goes on past the skipped arc.  The elements either side do
  // not meet and share no corner, so a straight move joins them.
  support::reset_all_module_data();
  SetUp();
  line(0, 0, 2, 0);
  arc(3, 2, 0, 2, 0.2f, 2, 0.1f);
  line(2, 0.2f, 2, 1);
  click(1, 0.08f);
  place(1, 0, 0, 1, 0);
  expect_elements({
      {1, 0, 0.125f, 2, 0.125f},
      {1, 2, 0.125f, 1.875f, 0.2f},
      {1, 1.875f, 0.2f, 1.875f, 1},
  });
  EXPECT_EQ(model::tables().pathcount, 3);

  // Picked alone, the collapsing arc places nothing.
  support::reset_all_module_data();
  SetUp();
  arc(3, 2, 0, 2, 0.2f, 2, 0.1f);
  click(1.95f, 0.1f);
  place(1, 2, 0, 2.1f, 0.1f, 0);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(ProfileTest, OpenChainStopsAtItsFreeEnd) {
  line(0, 0, 4, 0);
  line(4, 0, 4, 2);
  click(2, -1);
  place(1, 0, 0, 2, 0);
  EXPECT_EQ(model::tables().pathcount, 3);
  expect_elements({
      {1, 0, -0.125f, 4, -0.125f},
      {3, 4, -0.125f, 4.125f, 0, 4, 0},
      {1, 4.125f, 0, 4.125f, 2},
  });
}

TEST_F(ProfileTest, ChainNeverTakesAnEntityTwice) {
  // A tail into a square: after the square the chain is back at the tail.
  line(-2, 0, 0, 0);
  line(0, 0, 1, 0);
  line(1, 0, 1, 1);
  line(1, 1, 0, 1);
  line(0, 1, 0, 0);
  click(-1, 0);  // on the tail itself: the path runs on the entities
  place(1, -2, 0, -1, 0);
  EXPECT_EQ(model::tables().pathcount, 5);
  expect_elements({
      {1, -2, 0, 0, 0},
      {1, 0, 0, 1, 0},
      {1, 1, 0, 1, 1},
      {1, 1, 1, 0, 1},
      {1, 0, 1, 0, 0},
  });
}

TEST_F(ProfileTest, OnePathSegmentTakesOnlyThePickedEntity) {
  rectangle();
  auto& s = document::settings();
  s.leadinpath = -1, s.leadinlength = 1, s.leadinangle = 45;
  click(2, -1);
  place(1, 0, 0, 2, 0, 0);
  EXPECT_EQ(model::tables().pathcount, 1);
  expect_elements({{1, 0, -0.125f, 4, -0.125f}});
}

TEST_F(ProfileTest, StartEqualToDirectionOnALineBeepsAndPlacesNothing) {
  rectangle();
  click(2, -1);
  editing::AppState().pendingaction(22);
  EXPECT_FALSE(place(1, 0, 0, 0.0005f, 0));
  EXPECT_EQ(testing_support::ui().beeps, 1);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().newpathgroup, 1);  // taken before the test
  EXPECT_EQ(editing::AppState().pendingaction(), 22);
}

TEST_F(ProfileTest, WithoutAToolNothingIsPlaced) {
  rectangle();
  model::tools().selectedtool = -1;
  click(2, -1);
  place(1, 0, 0, 2, 0);
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
}

TEST_F(ProfileTest, ChainingSelectedEntitiesFollowsThemInTheGivenGroup) {
  line(0, 0, 4, 0);
  line(4, 0, 4, 2);
  line(9, 9, 8, 8);  // not selected: not taken although it is in the table
  line(4, 2, 0, 2);
  line(0, 2, 0, 0);
  for (int r : {1, 2, 4, 5}) model::tables().sgattr[r] = 30008;
  model::tables().newpathgroup = 5;
  click(2, -1);  // ignored: the path lies on the entities
  Tesk37_A::place_profile_path(1, 0, 0, 4, 0, -0.25f, 12, -1, 0, -1, 0, clicked());
  EXPECT_EQ(model::tables().pathcount, 4);
  expect_elements({{1, 0, 0, 4, 0}, {1, 4, 0, 4, 2}, {1, 4, 2, 0, 2}, {1, 0, 2, 0, 0}});
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(model::tables().psattr[r], 500);
  EXPECT_EQ(model::tables().newpathgroup, 5);
}

TEST_F(ProfileTest, InsertModeOnePlacesBeforeTheCurrentGroupInOrder) {
  geom_test::path(1, 10, 10, 11, 10, 0, 0, 100);
  geom_test::path(1, 20, 20, 21, 20, 0, 0, 200);
  geom_test::path(1, 21, 20, 22, 20, 0, 0, 200);
  auto& t = model::tables();
  t.pathinsertmode = 1, t.currentpathgroup = 2;
  line(0, 0, 4, 0);
  line(4, 0, 4, 2);
  click(2, -1);
  place(1, 0, 0, 2, 0);
  EXPECT_EQ(t.pathcount, 6);
  EXPECT_EQ(t.psattr[1], 100);
  expect_elements({
      {1, 0, -0.125f, 4, -0.125f},
      {3, 4, -0.125f, 4.125f, 0, 4, 0},
      {1, 4.125f, 0, 4.125f, 2},
  }, 2);
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(t.psattr[r], 300);
  EXPECT_EQ(t.psattr[5], 200);
  EXPECT_EQ(t.psx0[5], 20);
}

// ---- Deeper passes ---------------------------------------------------------

TEST(RepeatLastPathGroup, CopiesTheTrailingPassAtTheNewDepth) {
  for (int k = 0; k < 4; ++k) geom_test::path(1, k, 0, k + 1.0f, 0, 0, 0, 305);
  auto& t = model::tables();
  for (int r = 1; r <= 4; ++r) t.psz[r] = -0.1f, t.psfeed[r] = 10;
  t.newpathgroup = 3;
  Tesk37_A::repeat_last_path_group(3, -0.2f, 7);
  ASSERT_EQ(t.pathcount, 8);
  for (int r = 5; r <= 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.psattr[r], 305);
    EXPECT_EQ(t.psz[r], -0.2f);
    EXPECT_EQ(t.psfeed[r], 7);
    EXPECT_EQ(t.psx0[r], t.psx0[r - 4]);
  }
  EXPECT_EQ(t.lastpathgroup, 3);
  EXPECT_EQ(t.drawingsaved, 0);
  EXPECT_EQ(Utilities::UndoCount(), 4);
  EXPECT_EQ(std::get<bool>(Utilities::UndoField(0, "StartOfSegment")), true);
  // The next call copies the copies.
  Tesk37_A::repeat_last_path_group(3, -0.3f, 7);
  EXPECT_EQ(t.pathcount, 12);
  EXPECT_EQ(t.psz[9], -0.3f);
}

TEST(RepeatLastPathGroup, AddsNothingWhenNothingWasPlaced) {
  auto& t = model::tables();
  t.newpathgroup = 1;
  Tesk37_A::repeat_last_path_group(1, -0.2f, 7);  // empty table
  EXPECT_EQ(t.pathcount, 0);
  // An earlier path is not copied for a command that placed nothing.
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
  t.newpathgroup = 2;
  Tesk37_A::repeat_last_path_group(2, -0.2f, 7);
  EXPECT_EQ(t.pathcount, 1);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(ProfileTest, DeeperPassesFollowThePathInEveryInsertMode) {
  struct Case {
    int16_t mode, current;
    int first;  // row the new path starts at
  };
  // Table: group 1 (rows 1-2), group 2 (rows 3-4).
  const Case cases[] = {{3, 0, 5}, {0, 0, 5}, {1, 2, 3}, {1, 1, 1}, {2, 1, 3}, {2, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " group " << c.current);
    support::reset_all_module_data();
    SetUp();
    geom_test::path(1, 10, 10, 11, 10, 0, 0, 100);
    geom_test::path(1, 11, 10, 12, 10, 0, 0, 100);
    geom_test::path(1, 20, 20, 21, 20, 0, 0, 200);
    geom_test::path(1, 21, 20, 22, 20, 0, 0, 200);
    const auto before = path_table();
    auto& t = model::tables();
    t.pathinsertmode = c.mode, t.currentpathgroup = c.current;
    line(0, 0, 4, 0);
    line(4, 0, 4, 2);
    click(2, -1);
    place(1, 0, 0, 2, 0);
    Tesk37_A::repeat_last_path_group(3, -0.2f, 5);
    Tesk37_A::repeat_last_path_group(3, -0.3f, 5);
    ASSERT_EQ(t.pathcount, 4 + 9);
    const float depths[] = {-0.1f, -0.2f, -0.3f};
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(pass);
      const int from = c.first + 3 * pass;
      expect_elements({
          {1, 0, -0.125f, 4, -0.125f},
          {3, 4, -0.125f, 4.125f, 0, 4, 0},
          {1, 4.125f, 0, 4.125f, 2},
      }, from);
      for (int r = from; r < from + 3; ++r) {
        EXPECT_EQ(t.psattr[r], 300);
        EXPECT_EQ(t.psz[r], depths[pass]);
      }
    }
    // The rows around the new block are the old ones, in their order.
    std::vector<table_rows::Path> rest;
    for (int r = 1; r <= t.pathcount; ++r)
      if (r < c.first || r >= c.first + 9) rest.push_back(table_rows::path(r));
    EXPECT_EQ(rest, before);
  }
}

// A click less than five screen pixels from the start line counts as a
// click on it: the path runs on the entities and gets no leads.
TEST_F(ProfileTest, ClickOnTheStartEntityPlacesThePathOnTheEntities) {
  struct Case {
    float click_y;
    double pixels_per_unit;
    bool on_line;
  };
  const Case cases[] = {
      {-0.05f, 96, true},     // 4.8 pixels off
      {-0.05f, 144, false},   // 7.2 pixels: the same distance zoomed in further
      {-0.0521f, 96, false},  // 5.0016 pixels: five whole pixels are off it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.click_y << " " << c.pixels_per_unit);
    support::reset_all_module_data();
    SetUp();
    testing_support::show_pixels_per_unit(c.pixels_per_unit);
    auto& s = document::settings();
    s.leadinpath = -1, s.leadinlength = 1, s.leadinangle = 45;
    rectangle();
    click(2, c.click_y);
    place(1, 0, 0, 2, 0);
    const auto& t = model::tables();
    if (c.on_line) {
      EXPECT_EQ(t.pathcount, 4);  // on the lines: no corner arcs and no leads
      expect_elements({{1, 0, 0, 4, 0}});
    } else {
      EXPECT_EQ(t.pathcount, 11);  // offset, split, with both leads
      expect_elements({{1, 2, -0.125f, 4, -0.125f}}, 2);
    }
  }
}

TEST_F(ProfileTest, VerifiedOutlineIsOffsetToItsInside) {
  rectangle();
  for (int r = 1; r <= 4; ++r) model::tables().sgattr[r] = 30108;
  document::settings().leadinpath = -1, document::settings().leadinlength = 1, document::settings().leadinangle = 45;
  model::tables().newpathgroup = 4;
  click(2, -1);  // outside, but a line start takes the outline's inside
  Tesk37_A::place_profile_path(1, 0, 0, 4, 0, -0.1f, 10, 1, -1, 0, 0, clicked());
  EXPECT_EQ(model::tables().pathcount, 4);  // no leads on a verified outline
  expect_elements({
      {1, 0.125f, 0.125f, 3.875f, 0.125f},
      {1, 3.875f, 0.125f, 3.875f, 1.875f},
      {1, 3.875f, 1.875f, 0.125f, 1.875f},
      {1, 0.125f, 1.875f, 0.125f, 0.125f},
  });
  EXPECT_EQ(model::tables().psattr[1], 400);
}
