// Gouge detection and avoidance on path elements and on auxiliary
// contours, and on a profile path placed with gouge avoidance on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/screen_scale.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "pocket_fixture.h"
#include "pocketing/gouge.h"
#include "support/module_data.h"
#include "toolpath/placement.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

class Gouge : public PocketTest {
 protected:
  // One unit of a zig-zag path from (x, 0): along, up, back down across the
  // first element (a loop), and on to (x + 2, 0).
  static void loop_unit(float x) {
    geom_test::path(1, x, 0, x + 1, 0);
    geom_test::path(1, x + 1, 0, x + 1, 1);
    geom_test::path(1, x + 1, 1, x + 0.5f, -1);
    geom_test::path(1, x + 0.5f, -1, x + 2, 0);
  }
};

TEST_F(Gouge, AFigureEightLosesItsLoopAndTheCrossingElementsMeet) {
  loop_unit(0);
  Tesk37_A::gouge_check(1, "Path");
  ASSERT_EQ(model::tables().pathcount, 3);
  pocket_test::expect_rows(1, {{1, 0, 0, 0.75f, 0}, {1, 0.75f, 0, 0.5f, -1}, {1, 0.5f, -1, 2, 0}}, true);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Gouge, PathsWithoutCrossingsStayAsTheyAre) {
  struct Case {
    const char* what;
    std::vector<Elem> path;
  };
  const Case cases[] = {
      {"closed square", {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}}},
      {"closing a hair past its start",
       {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0.0002f, -0.0004f}}},
      {"neighbours doubling back", {{1, 0, 0, 2, 0}, {1, 2, 0, 1, 0}, {1, 1, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    model::tables().pathcount = 0;
    for (const Elem& e : c.path) geom_test::path(1, e.x0, e.y0, e.x1, e.y1);
    Tesk37_A::gouge_check(1, "Path");
    ASSERT_EQ(model::tables().pathcount, static_cast<int>(c.path.size())) << c.what;
    pocket_test::expect_rows(1, c.path, true);
  }
}

// Mended: two elements whose lines would meet a little beyond their ends
// (within the 0.0015 the intersection's box is widened by) do not cross.
// The inside corner of a fillet of radius 0.0012 more than the offset, as
// the placement leaves it: down x = 0, the offset's arc of 0.0012 about
// (0.0012, 0.0012), along y = 0; the lines' lines meet at (0, 0), 0.0012
// beyond both their ends.  Cut there, the path would cut the corner
// square, (0.0012 sqrt 2 - 0.0012) = 0.0005 nearer to the fillet than the
// offset; the arc stays, in path rows and drawing rows alike, and so does
// the same corner with a short line in place of the arc.  Each bound holds
// on its own where only one line falls short of the meeting point, a T:
// down x = 0 to 0.0012 above y = 0, a short step to (0.0012, 0) and back
// left along y = 0 under it (the first line's extension meets the last
// line 0.0012 beyond its end), and its mirror, left along y = 0 past x = 0,
// a short step up to (0, 0.0012) and up x = 0 (the last line's extension
// back meets the first 0.0012 before its start).  The chain never crosses
// itself; cut there, it would join the two lines across the step.
TEST_F(Gouge, ElementsWhoseLinesMeetBeyondTheirEndsDoNotCross) {
  const float r = 0.0012f;
  const std::vector<std::vector<Elem>> cases = {
      {{1, 0, 1, 0, r}, {3, 0, r, r, 0, r, r}, {1, r, 0, 1, 0}},
      {{1, 0, 1, 0, r}, {1, 0, r, r, 0}, {1, r, 0, 1, 0}},
      {{1, 0, 1, 0, r}, {1, 0, r, r, 0}, {1, r, 0, -1, 0}},    // beyond the first line's end
      {{1, 1, 0, -r, 0}, {1, -r, 0, 0, r}, {1, 0, r, 0, 1}},  // before the last line's start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases.data() + 1));
    auto& t = model::tables();
    t.pathcount = 0;
    t.segcount = 0;
    for (const Elem& e : c) {
      geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
      geom_test::seg(e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
    }
    Tesk37_A::gouge_check(1, "Path");
    ASSERT_EQ(t.pathcount, 3);
    pocket_test::expect_rows(1, c, true);
    Tesk37_A::gouge_check(1, "Segs");
    ASSERT_EQ(t.segcount, 3);
    pocket_test::expect_rows(1, c);
  }
}

// An arc cut back keeps both its ends on its circle.  Where two elements
// only touch (within the tolerance, 0.0001), the crossing lies at the foot
// of the perpendicular, off the rim: the arc's end goes onto its circle,
// and a line beside it meets it there.  An arc of radius 1 about (0, 0)
// over its top, then up and round to an element that touches it at
// (0, 1): an arc of radius 1 about (0, 2.00005) under its bottom, or a
// line at y = 1.00008.  The loop between goes; the first arc ends at
// (0, 1), the other arc starts at (0, 1.00005) on its own circle (the two
// points within the tolerance of each other), the line at (0, 1).
TEST_F(Gouge, AnArcCutBackWhereItOnlyTouchesKeepsItsEndsOnItsCircle) {
  const float g = 0.00005f, h = 0.00008f, s = std::sin(0.3f), c = std::cos(0.3f);
  struct Case {
    const char* what;
    std::vector<Elem> chain, after;
  };
  const Elem first{3, s, c, -s, c, 0, 0}, cut{3, s, c, 0, 1, 0, 0};
  const Case cases[] = {
      {"an arc under it",
       {first, {1, -s, c, -1, 2.5f}, {1, -1, 2.5f, -s, 2 + g - c}, {3, -s, 2 + g - c, s, 2 + g - c, 0, 2 + g},
        {1, s, 2 + g - c, 1, 2.5f}},
       {cut, {3, 0, 1 + g, s, 2 + g - c, 0, 2 + g}, {1, s, 2 + g - c, 1, 2.5f}}},
      {"a line over it",
       {first, {1, -s, c, -1, 2}, {1, -1, 2, -1, 1 + h}, {1, -1, 1 + h, 1, 1 + h}},
       {cut, {1, 0, 1, 1, 1 + h}}},
  };
  for (const Case& k : cases) {
    for (const bool path : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (path ? ", path rows" : ", drawing rows"));
      support::reset_all_module_data();
      SetUp();
      for (const Elem& e : k.chain) {
        if (path)
          geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
        else
          geom_test::seg(e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
      }
      Tesk37_A::gouge_check(1, path ? "Path" : "Segs");
      const auto& t = model::tables();
      ASSERT_EQ(path ? t.pathcount : t.segcount, static_cast<int>(k.after.size()));
      pocket_test::expect_rows(1, k.after, path);
      for (int row = 1; row <= static_cast<int>(k.after.size()); ++row) {
        const Elem e = path ? pocket_test::path_elem(row) : pocket_test::seg_elem(row);
        if (e.type == 1) continue;
        EXPECT_NEAR(std::hypot(e.x0 - e.xc, e.y0 - e.yc), std::hypot(e.x1 - e.xc, e.y1 - e.yc), 1e-6) << row;
      }
    }
  }
}

TEST_F(Gouge, TwelveLoopsLoseElevenAndTheCheckSaysSo) {
  for (int k = 0; k < 12; ++k) loop_unit(2.0f * k);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 48 - 11);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "Gouge Detection");
  EXPECT_EQ(box.icon, support::MsgIcon::Critical);
  EXPECT_EQ(box.text,
            "Gouge Avoidance has completed 11 iterations without completing!  Please check the tool path output.");
  // The twelfth unit keeps its loop: its rise is still there.
  const auto& t = model::tables();
  EXPECT_EQ(t.psy1[t.pathcount - 2], 1);
}

TEST_F(Gouge, ElevenLoopsAreAllRemovedWithoutAWord) {
  for (int k = 0; k < 11; ++k) loop_unit(2.0f * k);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 44 - 11);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Gouge, OnlyThePathOfTheFirstElementIsChecked) {
  loop_unit(0);
  for (int i = 1; i <= 4; ++i) model::tables().psattr[i] = 200;  // group 2
  geom_test::path(1, 0, 5, 1, 5, 0, 0, 300);                      // group 3 after it
  geom_test::path(1, 1, 5, 1, 6, 0, 0, 300);
  geom_test::path(1, 1, 6, 0.5f, 4, 0, 0, 300);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 6);
}

TEST_F(Gouge, DrawingModeWorksOnTheRowsFromN) {
  geom_test::line(0, 0, 1, 0, 10);  // row 1 is not looked at
  geom_test::line(0, 0, 1, 0, 10);
  geom_test::line(1, 0, 1, 1, 10);
  geom_test::line(1, 1, 0.5f, -1, 10);
  geom_test::line(0.5f, -1, 2, 0, 10);
  Tesk37_A::gouge_check(2, "Segs");
  ASSERT_EQ(model::tables().segcount, 4);
  pocket_test::expect_rows(2, {{1, 0, 0, 0.75f, 0}, {1, 0.75f, 0, 0.5f, -1}});
}

TEST_F(Gouge, AContourLoopRoundItsStartIsCutOutNotTheContour) {
  // A 2 x 2 square walked from (0.5, 0) whose last two elements make a
  // small loop across its first one, round the start: the loop goes, the
  // square stays.
  geom_test::line(0.5f, 0, 2, 0, 10);
  geom_test::line(2, 0, 2, 2, 10);
  geom_test::line(2, 2, 0, 2, 10);
  geom_test::line(0, 2, 0, 0.3f, 10);
  geom_test::line(0, 0.3f, 1.2f, -0.3f, 10);  // crosses the first at (0.6, 0)
  geom_test::line(1.2f, -0.3f, 0.5f, 0, 10);
  const auto ranges = pocketing::gouge_check_contour(1, 6);
  ASSERT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 5}}));
  EXPECT_EQ(model::tables().segcount, 5);
  pocket_test::expect_rows(1, {{1, 0.6f, 0, 2, 0}, {1, 2, 0, 2, 2}, {1, 2, 2, 0, 2}, {1, 0, 2, 0, 0.3f},
                               {1, 0, 0.3f, 0.6f, 0}});
}

TEST_F(Gouge, TwoLobesJoinedByANarrowNeckBothStay) {
  // Two 1 x 1 squares joined by a neck that the offset closed: its two
  // sides cross.  Both squares are contours afterwards.
  const float pts[][2] = {{0, 0}, {1, 0}, {1, 0.45f}, {3, 0.55f}, {3, 0}, {4, 0}, {4, 1},
                          {3, 1},  {3, 0.45f}, {1, 0.55f}, {1, 1}, {0, 1}};
  for (int k = 0; k < 12; ++k) geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 12][0], pts[(k + 1) % 12][1], 10);
  const auto ranges = pocketing::gouge_check_contour(1, 12);
  ASSERT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 7}, {8, 14}}));
  EXPECT_EQ(model::tables().segcount, 14);
  // The left square closes through the crossing (2, 0.5) ...
  pocket_test::expect_rows(3, {{1, 1, 0.45f, 2, 0.5f}, {1, 2, 0.5f, 1, 0.55f}});
  // ... and so does the right one.
  pocket_test::expect_rows(8, {{1, 2, 0.5f, 3, 0.55f}});
  pocket_test::expect_rows(14, {{1, 3, 0.45f, 2, 0.5f}});
}

// Mended: a crossing that falls exactly on an element's end was never a
// gouge.  The offset of the 2 x 1 outline with an arm 1 long and 0.125 high
// (the 1/4 in tool's radius) on its bottom right, inside, as the placement
// leaves it: the bottom's offset passes through the arm's root corner
// (2, 0.125), so the corner arc about it ends on the bottom's offset at
// (1.875, 0.125), where the left side's offset goes on up.  The chain comes
// up through the bottom there: the loop into the arm (a point left of the
// right side's offset, the 270-degree turn about the arm's tip corner, the
// arm's floor with the tool centre on the outline) goes, in the path rows
// and in the drawing rows alike.
TEST_F(Gouge, ACrossingThroughAnElementsEndCutsTheLoop) {
  const std::vector<Elem> placed = {
      {1, 0.125f, 0.125f, 2.875f, 0.125f},      {1, 2.875f, 0.125f, 2.875f, 0.125f},
      {2, 2.875f, 0.125f, 3, 0, 3, 0.125f},     {1, 3, 0, 2, 0},
      {2, 2, 0, 1.875f, 0.125f, 2, 0.125f},     {1, 1.875f, 0.125f, 1.875f, 0.875f},
      {1, 1.875f, 0.875f, 0.125f, 0.875f},      {1, 0.125f, 0.875f, 0.125f, 0.125f}};
  const std::vector<Elem> mended = {{1, 0.125f, 0.125f, 1.875f, 0.125f},
                                    {1, 1.875f, 0.125f, 1.875f, 0.875f},
                                    {1, 1.875f, 0.875f, 0.125f, 0.875f},
                                    {1, 0.125f, 0.875f, 0.125f, 0.125f}};
  for (bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    support::reset_all_module_data();
    SetUp();
    if (path) {
      for (const Elem& e : placed) geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
      Tesk37_A::gouge_check(1, "Path");
      EXPECT_EQ(model::tables().pathcount, 4);
    } else {
      geom_test::line(5, 5, 6, 5, 10);  // row 1 is not looked at
      for (const Elem& e : placed) geom_test::seg(e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc, 10);
      Tesk37_A::gouge_check(2, "Segs");
      EXPECT_EQ(model::tables().segcount, 5);
    }
    pocket_test::expect_rows(path ? 1 : 2, mended, path);
    EXPECT_TRUE(testing_support::ui().boxes.empty());
  }
}

// Elements that are not neighbours in the chain but meet at an end where
// it only touches itself, or goes on through a point left of an element,
// are no gouge; where it comes back through the other element, it is.
// Line (0, 0)-(2, 0) first; the chain comes back to (1, 0) on it and leaves.
TEST_F(Gouge, WhereTheChainMeetsItselfAtAnEndOnlyACrossingCounts) {
  struct Case {
    const char* what;
    std::vector<Elem> chain;
    std::vector<Elem> after;  // empty: unchanged
  };
  const Elem first{1, 0, 0, 2, 0};
  const Elem up{1, 2, 0, 2, 1};
  const Case cases[] = {
      {"on through a point",
       {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}},
       {}},
      {"on through a point, an arc after it",
       {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 0}, {3, 1, 0, 2, 1, 1, 1}, {1, 2, 1, 0, 1}},
       {}},
      // A closed path with its leads meets itself where it starts and ends,
      // the leads on either side of the contour: it is whole.
      {"a closed path and its leads at one point",
       {{1, 0.5f, -0.5f, 1, 0}, {1, 1, 0, 2, 0}, {1, 2, 0, 2, 2}, {1, 2, 2, 0, 2}, {1, 0, 2, 0, 0}, {1, 0, 0, 1, 0},
        {1, 1, 0, 1.5f, -0.5f}},
       {}},
      {"down to the line and back up", {first, up, {1, 2, 1, 1, 0}, {1, 1, 0, 0.5f, 1}}, {}},
      {"down to the line and on below",
       {first, up, {1, 2, 1, 1, 0}, {1, 1, 0, 0.5f, -1}},
       {{1, 0, 0, 1, 0}, {1, 1, 0, 0.5f, -1}}},
      // An element of no length (a line cut back to nothing at a corner)
      // on the crossing, after the element that ends there or before the
      // one that starts there: the chain goes on through it unchanged.
      {"down to the line, a point, and on below",
       {first, up, {1, 2, 1, 1, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0.5f, -1}},
       {{1, 0, 0, 1, 0}, {1, 1, 0, 0.5f, -1}}},
      {"down through the line, a point, and back along it",
       {{1, 0, 1, 1, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 1.5f, -1}, {1, 1.5f, -1, 3, 0}, {1, 3, 0, 0, 0}},
       {{1, 0, 1, 1, 0}, {1, 1, 0, 0, 0}}},
      // An arc coming down onto the line along it from above (its centre
      // (1, 1) above the line) and leaving above touches; leaving below
      // it crosses.
      {"an arc touching from above", {first, up, {2, 2, 1, 1, 0, 1, 1}, {1, 1, 0, 0.5f, 1}}, {}},
      {"an arc along the line, then below",
       {first, up, {2, 2, 1, 1, 0, 1, 1}, {1, 1, 0, 0.5f, -1}},
       {{1, 0, 0, 1, 0}, {1, 1, 0, 0.5f, -1}}},
      // An arc leaving along the line to the left, bending away below it
      // (centre (1, -1)) or bending up over it (centre (1, 1)), after a
      // line down.
      {"leaving along the line, bending below",
       {first, up, {1, 2, 1, 1, 0}, {3, 1, 0, 0, -1, 1, -1}},
       {{1, 0, 0, 1, 0}, {3, 1, 0, 0, -1, 1, -1}}},
      {"leaving along the line, bending above", {first, up, {1, 2, 1, 1, 0}, {2, 1, 0, 0, 1, 1, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    for (const Elem& e : c.chain) geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
    Tesk37_A::gouge_check(1, "Path");
    const std::vector<Elem>& want = c.after.empty() ? c.chain : c.after;
    ASSERT_EQ(model::tables().pathcount, static_cast<int>(want.size()));
    pocket_test::expect_rows(1, want, true);
  }
}

// A closed chain of two lobes that cross where one lobe's arc ends on the
// other's bottom line at (1, 0): a 1 x 1 square running counter-clockwise
// and a quarter of the circle of radius 1 about (0, 0) running clockwise,
// the one that runs against the chain as a whole.  The quarter goes,
// crossing element and all; nothing is left of the arc (or the line) that
// ends at the crossing, no point and no whole circle.
TEST_F(Gouge, ALobeThroughAnArcsEndGoesWithTheArc) {
  struct Case {
    const char* what;
    std::vector<Elem> chain;
    std::vector<Elem> after;
  };
  const std::vector<Elem> square = {{1, 1, 0, 2, 0}, {1, 2, 0, 2, 1}, {1, 2, 1, 1, 1}, {1, 1, 1, 1, 0}};
  const Case cases[] = {
      // Along the bottom through (1, 0), round the square, down to (1, 0)
      // and on round the quarter from there.
      {"the arc after the crossing",
       {{1, 0, 0, 2, 0}, {1, 2, 0, 2, 1}, {1, 2, 1, 1, 1}, {1, 1, 1, 1, 0}, {2, 1, 0, 0, -1, 0, 0},
        {1, 0, -1, 0, 0}},
       square},
      // Round the quarter down to (1, 0), round the square from there and
      // back along its bottom through (1, 0).
      {"the arc before the crossing",
       {{2, 0, 1, 1, 0, 0, 0}, {1, 1, 0, 1, -1}, {1, 1, -1, 2, -1}, {1, 2, -1, 2, 0}, {1, 2, 0, 0, 0},
        {1, 0, 0, 0, 1}},
       {{1, 1, 0, 1, -1}, {1, 1, -1, 2, -1}, {1, 2, -1, 2, 0}, {1, 2, 0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    for (const Elem& e : c.chain) geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
    Tesk37_A::gouge_check(1, "Path");
    ASSERT_EQ(model::tables().pathcount, static_cast<int>(c.after.size()));
    pocket_test::expect_rows(1, c.after, true);
  }
}

TEST_F(Gouge, AProfileInsideANarrowSlotLosesTheLoopAndUndoTakesItAllBack) {
  auto& s = document::settings();
  testing_support::show_pixels_per_unit(96);
  s.finishpasses = 1;
  s.finaldepth = 0.1f;
  s.minimumzfinish = 0;
  s.leadinpath = s.leadinarc = 0;
  // A 4 x 2 outline with a slot 0.2 wide and 0.5 deep going up from its
  // top: too narrow for the quarter-inch tool.
  const float pts[][2] = {{0, 0}, {4, 0}, {4, 2}, {2.1f, 2}, {2.1f, 2.5f}, {1.9f, 2.5f}, {1.9f, 2}, {0, 2}};
  for (int k = 0; k < 8; ++k) geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 8][0], pts[(k + 1) % 8][1], 8);
  const auto& t = model::tables();
  const auto highest = [&t] {
    float y = -1e6f;
    for (int i = 1; i <= t.pathcount; ++i) y = std::max({y, t.psy0[i], t.psy1[i]});
    return y;
  };
  for (int16_t avoid : {0, -1}) {
    s.gougeavoidance = avoid;
    frmMain::place_profile_passes(1, 0, 0, 4, 0, 1, toolpath::click_in_current_view(1, 1));
    ASSERT_GT(t.pathcount, 0);
    // The tool fits into the slot's mouth only until it touches both of
    // its corners: 0.075 below the top edge, 0.1 beside the corners.
    if (avoid == 0) {
      EXPECT_GE(highest(), 2.5f - 0.125f) << "without the check the path runs up the slot";
    } else {
      EXPECT_NEAR(highest(), 2 - 0.075f, 1e-5) << "the loop up the slot is gone";
    }
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.pathcount, 0);
  }
}

}  // namespace
