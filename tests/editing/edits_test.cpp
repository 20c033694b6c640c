// The edit routines behind the picks: trim and extend of lines and arcs on
// the drawing and the tool path, break of arcs, the fillet's refusals, and
// the fillet's tangency checked by independent geometry.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "common/table_state.h"
#include "document/undo.h"
#include "editing/edits.h"
#include "editing/editing_fixture.h"
#include "editing/entity_info.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Seg;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

// Adds a tolerant row comparison to the pick fixture. Rows the edits only copy are compared
// exactly through table_rows or a snapshot; computed coordinates go through expect_near.
class EditsTest : public PickTest {
 protected:
  // Type must match exactly and the six coordinates to within 2e-6, since crossings and tangent
  // points carry float rounding. The attribute is not compared.
  static void expect_near(const Seg& got, const Seg& want) {
    EXPECT_EQ(got.type, want.type);
    for (auto [g, w] : {std::pair{got.x0, want.x0}, {got.y0, want.y0}, {got.x1, want.x1}, {got.y1, want.y1},
                        {got.xc, want.xc}, {got.yc, want.yc}})
      EXPECT_NEAR(g, w, 2e-6) << got << " instead of " << want;
  }
};

// On the unit circle at y = 0.5, x squared is 1 - 0.25 = 0.75, so x is half the root of 3. By
// symmetry it is also the height of the circle at x = 0.5.
constexpr float kHalfRoot3 = 0.8660254f;

}  // namespace

// The upper half of the unit circle, counter-clockwise, against the line
// y = 0.5, which meets it at (+-0.8660254, 0.5).
TEST_F(EditsTest, TrimArcsAndLinesAtTheCrossingNearerThePick) {
  // `trimmed` goes to row 1 and `boundary` to row 2. The pick (px, py) decides which end of row 1
  // moves, and which crossing is taken when there are two.
  struct Case {
    const char* what;
    Seg trimmed, boundary;
    float px, py;
    Seg expected;
  };
  const Seg half{3, 8, 1, 0, -1, 0, 0, 0};
  const Seg level{1, 8, -2, 0.5f, 2, 0.5f, 0, 0};
  // The arc crosses x = 0.5 at 60 degrees. The pick (0.2, 0.98) lies near 78 degrees, past the
  // crossing, so the end moves there; (0.95, 0.3) lies near 18 degrees, so the start moves
  // instead. In the last case the arc stops at (0.6, 0.8) and is lengthened to (0, 1), where its
  // circle meets x = 0.
  const Case cases[] = {
      {"arc picked towards its end", half, {1, 8, 0.5f, -1, 0.5f, 2, 0, 0}, 0.2f, 0.98f,
       {3, 8, 1, 0, 0.5f, kHalfRoot3, 0, 0}},
      {"arc picked towards its start", half, {1, 8, 0.5f, -1, 0.5f, 2, 0, 0}, 0.95f, 0.3f,
       {3, 8, 0.5f, kHalfRoot3, -1, 0, 0, 0}},
      {"line crossing the arc twice, picked right", level, half, 1.5f, 0.5f,
       {1, 8, -2, 0.5f, kHalfRoot3, 0.5f, 0, 0}},
      {"line crossing the arc twice, picked left", level, half, -1.5f, 0.5f,
       {1, 8, -kHalfRoot3, 0.5f, 2, 0.5f, 0, 0}},
      {"arc short of the line: its nearer end goes along its circle", {3, 8, 1, 0, 0.6f, 0.8f, 0, 0},
       {1, 8, 0, 0.5f, 0, 1.5f, 0, 0}, 0.9f, 0.4f, {3, 8, 1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the table puts this case's two entities in rows 1 and 2, the numbers trim_seg is
    // given below.
    model::tables().segcount = 0;
    for (const Seg& s : {c.trimmed, c.boundary}) geom_test::seg(s.type, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc);
    // Set to -1 first, so that the 0 expected after the trim can only come from the trim.
    model::tables().drawingsaved = -1;
    const Tables before = snapshot();
    EXPECT_EQ(Tesk37_B::trim_seg(1, 2, c.px, c.py), Tesk37_B::kTrimDone);
    expect_near(table_rows::seg(1), c.expected);
    expect_near(table_rows::seg(2), c.boundary);
    EXPECT_EQ(model::tables().drawingsaved, 0);
    EXPECT_TRUE(shell_.tool_enabled("miUndo"));
    // The argument is evaluated before the call, so this snapshot holds the trimmed state, ahead
    // of the Undo inside.
    expect_undo_redo(before, snapshot());
  }
}

TEST_F(EditsTest, TrimRefusesParallelLinesCirclesAndRectangles) {
  // The line along y = 0 does cross the circle about (2, 0) and the rectangle from (1, -1) to (2,
  // 1), so those pairs are refused for their type and not for want of a crossing. In the last pair
  // the line is 1 long and would have to grow to 500.
  const std::vector<std::pair<Seg, Seg>> pairs = {
      {{1, 8, 0, 0, 4, 0, 0, 0}, {1, 8, 0, 1, 4, 1, 0, 0}},
      {{1, 8, 0, 0, 4, 0, 0, 0}, {5, 8, 3, 0, 3, 0, 2, 0}},
      {{5, 8, 3, 0, 3, 0, 2, 0}, {1, 8, 0, 0, 4, 0, 0, 0}},
      {{1, 8, 0, 0, 4, 0, 0, 0}, {6, 8, 1, -1, 2, 1, 0, 0}},
      {{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 500, -1, 500, 1, 0, 0}},  // beyond a hundred lengths
  };
  for (const auto& [a, b] : pairs) {
    model::tables().segcount = 0;
    geom_test::seg(a.type, a.x0, a.y0, a.x1, a.y1, a.xc, a.yc);
    geom_test::seg(b.type, b.x0, b.y0, b.x1, b.y1, b.xc, b.yc);
    const Tables before = snapshot();
    EXPECT_EQ(Tesk37_B::trim_seg(1, 2, 0.5f, 0), Tesk37_B::kTrimNoCut) << a << b;
    EXPECT_EQ(snapshot(), before);
  }
  // Checked after all the pairs: a refused trim must not leave an undo step that would take back
  // nothing.
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(EditsTest, PathTrimExtendsLinesButNotArcs) {
  geom_test::path(1, 0, 0, 2, 0, 0, 0, 101);
  geom_test::path(1, 3, -1, 3, 1, 0, 0, 101);
  geom_test::path(3, 1, 0, 0, 1, 0, 0, 101);
  const Tables before = snapshot();
  EXPECT_EQ(Tesk37_B::trim_path_seg(1, 2, 0.5f, 0), Tesk37_B::kTrimDone);
  // The line ended at x = 2, short of the boundary at x = 3, and is lengthened in its own row; the
  // count of three below shows that no row was added.
  EXPECT_EQ(model::tables().psx1[1], 3);
  EXPECT_EQ(model::tables().pathcount, 3);
  EXPECT_TRUE(shell_.tool_enabled("miUndo"));
  EXPECT_EQ(model::tables().drawingsaved, 0);
  // Kept in a variable because it serves twice: as the state Redo must restore, and as the state
  // the refused arc trim must leave alone.
  const Tables after = snapshot();
  expect_undo_redo(before, after);
  EXPECT_EQ(Tesk37_B::trim_path_seg(3, 2, 0.5f, 0.5f), Tesk37_B::kTrimNoCut);
  EXPECT_EQ(snapshot(), after);
}

// Mended: extending a path line needs no room in the path table (before,
// the long line was written to the row after the last, so a full table
// refused the trim with "Tool Path Full" although it adds nothing).
TEST_F(EditsTest, PathTrimWorksInAFullPathTable) {
  // Leaves exactly two free rows, which the line and its boundary then fill.
  testing_support::fill_one_group(model::kMaxRows - 2);
  const int T = geom_test::path(1, 0, 0, 2, 0, 0, 0, 101);
  const int B = geom_test::path(1, 3, -1, 3, 1, 0, 0, 101);
  ASSERT_EQ(model::tables().pathcount, model::kMaxRows);
  EXPECT_EQ(Tesk37_B::trim_path_seg(T, B, 0.5f, 0), Tesk37_B::kTrimDone);
  EXPECT_EQ(table_rows::path(T), (table_rows::Path{1, 101, 0, 0, 3, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(model::tables().pathcount, model::kMaxRows);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(EditsTest, BreakAnArcKeepsCentreAndDirectionInBothPieces) {
  // The attribute 30008 marks the arc as selected, so the test can see both pieces inherit it. The
  // break point (0.6, 0.8) is on the circle, as 0.36 + 0.64 = 1.
  geom_test::seg(3, 1, 0, 0, 1, 0, 0, 30008);
  const Tables before = snapshot();
  EXPECT_EQ(Tesk37_A::break_seg(1, 0.6f, 0.8f), Tesk37_A::kBreakDone);
  EXPECT_EQ(table_rows::seg(1), (Seg{3, 30008, 1, 0, 0.6f, 0.8f, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{3, 30008, 0.6f, 0.8f, 0, 1, 0, 0}));  // the selection goes along
  expect_undo_redo(before, snapshot());
  // Redo has left the arc broken, so row 1 still starts at (1, 0). This pick is 0.00001 from that
  // start, a tenth of the aperture set by the fixture. Row 9 in the next call is past the two rows
  // in the table.
  EXPECT_EQ(Tesk37_A::break_seg(1, 1, 0.00001f), Tesk37_A::kBreakAtEnd);
  EXPECT_EQ(Tesk37_A::break_seg(9, 1, 1), Tesk37_A::kBreakRefused);
}

TEST_F(EditsTest, FilletRefusals) {
  struct Case {
    const char* what;
    Seg a, b;
    float radius;
    const char* message;
  };
  // Each pair fails for one reason. In the first, (5, 0) is an end of the second line but only a
  // middle point of the first. In the last, a right angle puts the tangent points one radius from
  // the corner, and 5 does not fit on lines of length 1.
  const Case cases[] = {
      {"no shared end", {1, 8, 0, 0, 10, 0, 0, 0}, {1, 8, 5, 0, 5, 10, 0, 0}, 1,
       "The 2 line segments must intersect at exactly one point."},
      {"a line and an arc", {1, 8, 0, 0, 10, 0, 0, 0}, {3, 8, 0, 0, -1, 1, -1, 0}, 1,
       "Both segments must be lines."},
      {"folded back on each other", {1, 8, 0, 0, 10, 0, 0, 0}, {1, 8, 0, 0, 5, 0, 0, 0}, 1,
       "The 2 line segments lie on one line: there is no corner to round."},
      {"continuing each other", {1, 8, 0, 0, 10, 0, 0, 0}, {1, 8, 0, 0, -5, 0, 0, 0}, 1,
       "The 2 line segments lie on one line: there is no corner to round."},
      {"radius too large for the lines", {1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 0, 0, 0, 1, 0, 0}, 5,
       "The radius is too large for these line segments."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::tables().segcount = 0;
    // Cleared for each case, so the count of one box below belongs to this refusal alone.
    testing_support::ui().boxes.clear();
    for (const Seg& s : {c.a, c.b}) geom_test::seg(s.type, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc);
    const Tables before = snapshot();
    Utilities::AddFillet(1, 2, c.radius);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Add Fillet");
    EXPECT_EQ(testing_support::ui().boxes[0].text, c.message);
  }
  // The last case's box is still in the list, so the new message is read from the back.
  Utilities::AddFillet(1, 1, 1);
  EXPECT_EQ(testing_support::ui().boxes.back().text, "You must chose 2 different line segments.");
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

// Lines (0, 0)-(10, 0) and (0, 0)-(0, 10), given either way round, radius 2:
// both lines start at their tangent points, a clockwise arc about (2, 2)
// from (2, 0) to (0, 2) joins them; one Undo takes it all back.
TEST_F(EditsTest, FilletExampleEitherWayRound) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    model::tables().segcount = 0;
    // Each direction starts with an empty history, so the Undo checked below belongs to this
    // fillet.
    Utilities::ResetUndo();
    if (reversed) {
      geom_test::line(10, 0, 0, 0);
      geom_test::line(0, 10, 0, 0);
    } else {
      geom_test::line(0, 0, 10, 0);
      geom_test::line(0, 0, 0, 10);
    }
    model::tables().drawingsaved = -1;
    const Tables before = snapshot();
    Utilities::AddFillet(1, 2, 2);
    // At a right angle the tangent points lie 2 / tan(45) = 2 from the corner. The reversed lines
    // ended at the corner, yet the same rows are expected, so the fillet also turns them to start
    // at the arc.
    expect_near(table_rows::seg(1), {1, 8, 2, 0, 10, 0, 0, 0});
    expect_near(table_rows::seg(2), {1, 8, 0, 2, 0, 10, 0, 0});
    expect_near(table_rows::seg(3), {2, 8, 2, 0, 0, 2, 2, 2});
    EXPECT_EQ(model::tables().drawingsaved, 0);
    EXPECT_TRUE(shell_.tool_enabled("miUndo"));
    expect_undo_redo(before, snapshot());
  }
}

// Corners of every angle and orientation, checked with Boost.Geometry: the
// arc's centre lies at the radius from both shortened lines (the arc is
// tangent to them), its ends are the lines' new starts, the lines only got
// shorter along themselves, and the arc turns less than half a circle.
TEST_F(EditsTest, FilletIsTangentToBothLines) {
  // The fixed seed gives the same corners on each run, so a failure reported with its k can be
  // repeated.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> angle(0, 2 * 3.1415927f), len(1, 10), coord(-20, 20);
  int made = 0;
  for (int k = 0; k < 300; ++k) {
    model::tables().segcount = 0;
    const float cx = coord(rng), cy = coord(rng);
    const float a1 = angle(rng), a2 = angle(rng), l1 = len(rng), l2 = len(rng);
    const float f1x = cx + l1 * std::cos(a1), f1y = cy + l1 * std::sin(a1);
    const float f2x = cx + l2 * std::cos(a2), f2y = cy + l2 * std::sin(a2);
    // Either orientation of each line.
    if (k % 2) geom_test::line(cx, cy, f1x, f1y); else geom_test::line(f1x, f1y, cx, cy);
    // Together with the k % 2 choice above, this covers all four pairings of directions within
    // every six rounds.
    if (k % 3) geom_test::line(cx, cy, f2x, f2y); else geom_test::line(f2x, f2y, cx, cy);
    const float r = 0.5f;
    testing_support::ui().boxes.clear();
    Utilities::AddFillet(1, 2, r);
    // Sharp corners are the usual refusal: at 10 degrees the tangent points would lie 0.5 /
    // tan(5), about 5.7, from the corner, more than many of these lines have.
    if (!testing_support::ui().boxes.empty()) continue;  // refused: nothing to check
    ++made;
    SCOPED_TRACE(k);
    const auto& t = model::tables();
    // Stops the test here on failure, as the checks below read the arc from row 3.
    ASSERT_EQ(t.segcount, 3);
    const BPoint centre(t.xc[3], t.yc[3]);
    for (int i : {1, 2}) {
      const BSegment shortened(BPoint(t.x0[i], t.y0[i]), BPoint(t.x1[i], t.y1[i]));
      EXPECT_NEAR(bg::distance(centre, shortened), r, 2e-4);
      const BSegment original(BPoint(cx, cy), BPoint(i == 1 ? f1x : f2x, i == 1 ? f1y : f2y));
      EXPECT_NEAR(bg::distance(BPoint(t.x0[i], t.y0[i]), original), 0, 2e-4);
    }
    // Exact equality, with no tolerance: the arc must share its ends with the lines to the last
    // bit, leaving no gap in the contour.
    EXPECT_EQ(t.x0[3], t.x0[1]);
    EXPECT_EQ(t.y0[3], t.y0[1]);
    EXPECT_EQ(t.x1[3], t.x0[2]);
    EXPECT_EQ(t.y1[3], t.y0[2]);
    EXPECT_NEAR(bg::distance(centre, BPoint(t.x0[3], t.y0[3])), r, 2e-4);
    // Cross product of the radii to the arc's start and end; positive means the short way is
    // counter-clockwise, type 3. For the example above, radii (0, -2) and (-2, 0) give 0 - 4 = -4,
    // hence type 2.
    const double sweep_cross = (t.x0[3] - t.xc[3]) * (t.y1[3] - t.yc[3]) - (t.y0[3] - t.yc[3]) * (t.x1[3] - t.xc[3]);
    EXPECT_EQ(t.sgtype[3], sweep_cross > 0 ? 3 : 2) << "the short way round";
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.segcount, 2);
  }
  // Refused corners are skipped, so this makes sure that more than half of the 300 were really
  // checked.
  EXPECT_GT(made, 150);
}

TEST_F(EditsTest, EntityInfoOfAnArcAndOfSpecialBearings) {
  geom_test::seg(3, 1, 0, 0, 1, 0, 0);
  geom_test::line(0, 0, 0, -2);
  geom_test::line(0, 0, -1, -1);
  geom_test::line(0, 0, 3, 0);
  geom_test::seg(0, 0, 0, 0, 0);
  EXPECT_EQ(Tesk37_A::entity_info_text(1),
            "Entity #:  1\r\nType:  CCW Arc\r\n_____________________________________\r\n"
            "Start point: ( 1, 0)\r\nEnd point: ( 0, 1)\r\nCenter point: ( 0, 0)\r\nRadius: 1\r\n"
            "Start Angle: 0\r\nEnd Angle: 90");
  // Cuts the text from its last "Bearing:" on. If the word were absent, substr would throw and the
  // test would fail.
  const auto bearing = [](int n) {
    const std::string text = Tesk37_A::entity_info_text(n);
    return text.substr(text.rfind("Bearing:"));
  };
  // The bearing ignores which way a line runs: straight down reads 90, and down to the left reads
  // 45, like its slope of 1. A level line's zero loses its digit and leaves only the point.
  EXPECT_EQ(bearing(2), "Bearing:90.");
  EXPECT_EQ(bearing(3), "Bearing:45.");
  EXPECT_EQ(bearing(4), "Bearing:.");
  // A row of type 0 gets its number and an empty type, and the text ends there.
  EXPECT_EQ(Tesk37_A::entity_info_text(5), "Entity #:  5\r\nType:  ");
}

// Numbers between -1 and 1 are written without the zero before the point.
TEST_F(EditsTest, EntityInfoWritesFractionsWithoutALeadingZero) {
  // The line spans 0.75 by 0.5, so its length is the root of 0.8125, .9013878, and its bearing the
  // arctangent of 0.5 / 0.75, 33.6901 degrees.
  geom_test::line(0.25f, -0.5f, 1, 0);
  EXPECT_EQ(Tesk37_A::entity_info_text(1),
            "Entity #:  1\r\nType:  Line\r\n_____________________________________\r\n"
            "Start point: ( .25,-.5)\r\nEnd point: ( 1, 0)\r\nLine Length: .9013878\r\nBearing:33.6901");
}
