// The pending-action engine on the drawing: every edit a click completes,
// checked against coordinates worked out by hand and, for each change, the
// whole tables before, after, after Undo and after Redo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/state.h"
#include "document/clipboard.h"
#include "document/undo.h"
#include "editing/editing_fixture.h"
#include "editing/selection.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Path;
using table_rows::Seg;

namespace {

// Attribute 8 is the plain unselected pen, and adding 30000 marks the entity as selected. Rows are
// numbered from 1 in the order they are added, which the direct row checks rely on.
int line(float x0, float y0, float x1, float y1, int16_t attr = 8) { return geom_test::line(x0, y0, x1, y1, attr); }
int arc(int type, float x0, float y0, float x1, float y1, float xc, float yc) {
  return geom_test::seg(type, x0, y0, x1, y1, xc, yc);
}

// Fixture for edits completed by clicks. Its edit() suits a change that fits one undo record;
// actions that change both drawing and paths record two and are checked step by step in their own
// tests.
class PendingEditTest : public PickTest {
 protected:
  // Runs one click of `code` at (x, y) and checks the undo round trip of
  // what it changed.
  Tables edit(int32_t code, float x, float y) {
    const Tables before = snapshot();
    arm(code);
    click(x, y);
    const Tables after = snapshot();
    // Without this check a click that missed would still pass the round trip below, since Undo and
    // Redo would have nothing to compare.
    EXPECT_NE(after, before) << "the click changed nothing";
    // The round trip ends with the change redone, so a test can go on editing from the state that
    // is returned.
    expect_undo_redo(before, after);
    return after;
  }
  void expect_changed_with_undo() {
    // A drawingsaved of 0 means there are unsaved changes. Redo must be off, because after a new
    // edit, or after its own Redo, no undone step remains.
    EXPECT_EQ(model::tables().drawingsaved, 0);
    EXPECT_TRUE(shell_.tool_enabled("miUndo"));
    EXPECT_FALSE(shell_.tool_enabled("miRedo"));
  }
};

}  // namespace

TEST_F(PendingEditTest, DeleteTakesTheNearestEntityAndStaysArmed) {
  line(0, 0, 1, 0);
  line(0, 2, 1, 2, 30008);
  // The click is 0.1 from the second line and 1.9 from the first. That the nearer one is selected
  // makes no difference to the pick.
  const Tables after = edit(editing::paDelete, 0.5f, 1.9f);
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 0, 1, 0, 0, 0}}));
  EXPECT_EQ(pending(), editing::paDelete);
  expect_changed_with_undo();
}

TEST_F(PendingEditTest, DeleteOnAnEmptyDrawingStillClearsSelectionAndMarksChanged) {
  // The list holds 3 although the table has no rows, so an empty list afterwards shows that the
  // clearing does not depend on finding an entity.
  editing::AppState().SelectEntity(3);
  arm(editing::paDelete);
  click(1, 1);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_TRUE(editing::AppState().Selected().empty());
}

TEST_F(PendingEditTest, DeleteInPathModeTakesThePathElement) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  geom_test::path(1, 1, 0, 1, 1, 0, 0, 101);
  geom_test::path(1, 1, 1, 0, 1, 0, 0, 101);
  line(5, 5, 6, 5);
  // This flag directs picks and edits to the path table. The line added above is there to prove
  // that the drawing is left alone.
  editing::main_fields().EditPaths = -1;
  const Tables after = edit(editing::paDelete, 1.1f, 0.5f);
  // The middle element, from (1, 0) to (1, 1), was 0.1 from the click. With it gone, the former
  // third element, starting at (1, 1), is the second.
  ASSERT_EQ(after.paths.size(), 2u);
  EXPECT_EQ(after.paths[1].x0, 1);
  EXPECT_EQ(after.paths[1].y0, 1);
  EXPECT_EQ(after.segs.size(), 1u);
}

// A counter-clockwise quarter of the unit circle from (1, 0) to (0, 1):
// flipped, its centre is mirrored through the chord's middle (0.5, 0.5) to
// (1, 1) and it turns clockwise; reversed, it keeps its centre and becomes
// the other three quarters.
TEST_F(PendingEditTest, FlipAndReverseArc) {
  arc(3, 1, 0, 0, 1, 0, 0);
  Tables after = edit(editing::paFlipArc, 0.7f, 0.7f);
  EXPECT_EQ(after.segs, (std::vector<Seg>{{2, 8, 1, 0, 0, 1, 1, 1}}));
  expect_changed_with_undo();
  arm(editing::paFlipArc);
  // The flipped arc bulges towards (0.293, 0.293), so the second pick is made there. Flipping
  // again mirrors the centre from (1, 1) back to (0, 0).
  click(0.3f, 0.3f);
  EXPECT_EQ(snapshot().segs, (std::vector<Seg>{{3, 8, 1, 0, 0, 1, 0, 0}}));  // twice: back

  after = edit(editing::paReverseArc, 0.7f, 0.7f);
  // Only the type changes from 3 to 2. With the same ends and centre, turning the other way covers
  // the remaining 270 degrees.
  EXPECT_EQ(after.segs, (std::vector<Seg>{{2, 8, 1, 0, 0, 1, 0, 0}}));
  arm(editing::paReverseArc);
  // This point is no longer on the arc, but with a single entity in the drawing it is still the
  // nearest one.
  click(0.7f, 0.7f);
  EXPECT_EQ(snapshot().segs, (std::vector<Seg>{{3, 8, 1, 0, 0, 1, 0, 0}}));
}

// The arc of radius 3 from (3, 0) to (0, 3) about the origin, given radius
// 5: the chord's middle is (1.5, 1.5), the centres lie sqrt(25 - 4.5) =
// 4.527693 from it along (1, 1) / sqrt 2, so at 1.5 +- 3.201562; the one
// nearer to the old centre is (-1.701562, -1.701562).
TEST_F(PendingEditTest, ChangeRadiusKeepsTheEndsAndTakesTheNearerCentre) {
  arc(3, 3, 0, 0, 3, 0, 0);
  dialogs_.radius_answers.push_back({true, 5});
  edit(editing::paChangeRadius, 2.1f, 2.1f);
  ASSERT_EQ(dialogs_.radius_shown.size(), 1u);
  EXPECT_FLOAT_EQ(dialogs_.radius_shown[0].radius, 3);
  // No circle through both ends can be smaller than half the chord, 3 * sqrt(2) / 2 = 2.12132, so
  // the dialog receives this as its lower limit.
  EXPECT_NEAR(dialogs_.radius_shown[0].min_radius, 2.12132f, 1e-5);  // half the chord
  const auto& t = model::tables();
  // The ends are compared exactly, since only the centre may be recomputed. The centre is the
  // result of a square root and needs a tolerance.
  EXPECT_EQ(t.x0[1], 3);
  EXPECT_EQ(t.y1[1], 3);
  EXPECT_NEAR(t.xc[1], -1.701562f, 2e-5);
  EXPECT_NEAR(t.yc[1], -1.701562f, 2e-5);
  expect_changed_with_undo();
}

TEST_F(PendingEditTest, ChangeRadiusCases) {
  struct Case {
    const char* what;
    Seg arc;
    bool accepted;
    float radius;
    Seg expected;
    bool too_small;
  };
  // In the third case the half chord is 1, so sqrt(1 - 1) = 0 and both possible centres fall on
  // (0, 0). The fourth asks for 1 where 2.12132 is the least, so the arc must stay as it was.
  const Case cases[] = {
      {"a circle moves its start to the left quadrant point", {5, 8, 1, 0, 1, 0, 0, 0}, true, 2,
       {5, 8, -2, 0, -2, 0, 0, 0}, false},
      {"so does a drawn circle (an arc ending on its start)", {2, 8, 1, 0, 1, 0, 0, 0}, true, 2,
       {2, 8, -2, 0, -2, 0, 0, 0}, false},
      {"half the chord: both centres on its middle, the first taken", {3, 8, 1, 0, -1, 0, 0, -1}, true, 1,
       {3, 8, 1, 0, -1, 0, 0, 0}, false},
      {"below half the chord", {3, 8, 3, 0, 0, 3, 0, 0}, true, 1, {3, 8, 3, 0, 0, 3, 0, 0}, true},
      {"Cancel changes nothing", {3, 8, 3, 0, 0, 3, 0, 0}, false, 5, {3, 8, 3, 0, 0, 3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the table puts the arc of each case in row 1, where the check below reads it.
    model::tables().segcount = 0;
    testing_support::ui().boxes.clear();
    geom_test::seg(c.arc.type, c.arc.x0, c.arc.y0, c.arc.x1, c.arc.y1, c.arc.xc, c.arc.yc);
    dialogs_.radius_answers.push_back({c.accepted, c.radius});
    arm(editing::paChangeRadius);
    click(0.9f, 0.1f);
    EXPECT_EQ(table_rows::seg(1), c.expected);
    const auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), c.too_small ? 1u : 0u);
    if (c.too_small) {
      EXPECT_EQ(boxes[0].text, "Radius too small!");
    }
  }
}

TEST_F(PendingEditTest, MoveProfileMovesOnlySelectedEntitiesWhenThereAreAny) {
  line(0, 0, 1, 0, 30008);
  line(0, 1, 1, 1, 10);  // selected with another pen: not moved
  line(0, 2, 1, 2);
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  // The marker is the reference point of the move: from (1, 1) to the click at (3, 4) gives the
  // offset (2, 3).
  display::markers().markerx = 1, display::markers().markery = 1;
  const Tables after = edit(editing::paMoveProfile, 3, 4);
  // Snapshots are compared as sets, so the moved row is listed last for its attribute, not its
  // position. Its centre fields take the offset too, even though a line has no use for them.
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 2, 1, 2, 0, 0}, {1, 10, 0, 1, 1, 1, 0, 0},
                                           {1, 30008, 2, 3, 3, 3, 2, 3}}));
  EXPECT_EQ(after.paths[0].x0, 0);
  // The marker follows to the click, so a further move would be measured from there.
  EXPECT_EQ(display::markers().markerx, 3);
  EXPECT_EQ(display::markers().markery, 4);
  expect_changed_with_undo();
}

TEST_F(PendingEditTest, MoveProfileWithNothingSelectedMovesDrawingAndPaths) {
  line(0, 0, 1, 0);
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  // For type 81 the centre fields hold values that are not coordinates. Adding the offset (2, 1)
  // would corrupt them, so 0.1 and 0.5 must survive while the position goes from (2, 2) to (4, 3).
  geom_test::path(81, 2, 2, 2, 2, 0.1f, 0.5f, 201);  // a cycle keeps its increment and dwell
  const Tables before = snapshot();
  arm(editing::paMoveProfile);
  click(2, 1);  // marker at the origin
  Tables after = snapshot();
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 2, 1, 3, 1, 2, 1}}));
  EXPECT_EQ(after.paths, (std::vector<Path>{{1, 101, 2, 1, 3, 1, 2, 1, 0, 0, -1}, {81, 201, 4, 3, 4, 3, 0.1f, 0.5f, 0, 0, -1}}));
  // One click leaves two undo records, one for each table, and they come back in reverse order.
  // This is why edit(), with its single round trip, is not used here.
  frmMain::Undo_Last_Change();  // the paths
  frmMain::Undo_Last_Change();  // the drawing
  EXPECT_EQ(snapshot(), before);
}

// The drawing in its row order (snapshot() compares it as a set).
std::vector<Seg> drawing_rows() {
  // Built from row 1 up to the count, so a row that returns in the wrong place makes the
  // comparison fail, which the set comparison would miss.
  std::vector<Seg> v;
  for (int i = 1; i <= model::tables().segcount; ++i) v.push_back(table_rows::seg(i));
  return v;
}
std::vector<Path> path_rows() {
  std::vector<Path> v;
  for (int i = 1; i <= model::tables().pathcount; ++i) v.push_back(table_rows::path(i));
  return v;
}

// Moving everything, then Undo and Redo twice, as whole tables in row
// order: Undo takes back the path elements first (each goes back to its
// row) and then the drawing, whose rows come back in their order; Redo of
// the drawing gives the moved rows in their order again.
TEST_F(PendingEditTest, MoveOfEverythingUndoneAndRedoneInRowOrder) {
  line(0, 0, 1, 0);
  line(0, 1, 1, 1);
  line(0, 2, 1, 2);
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  geom_test::path(1, 0, 1, 1, 1, 0, 0, 102);
  const std::vector<Seg> a{{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 0, 1, 1, 1, 0, 0}, {1, 8, 0, 2, 1, 2, 0, 0}};
  const std::vector<Seg> moved{{1, 8, 2, 1, 3, 1, 2, 1}, {1, 8, 2, 2, 3, 2, 2, 1}, {1, 8, 2, 3, 3, 3, 2, 1}};
  const std::vector<Path> paths{{1, 101, 0, 0, 1, 0, 0, 0, 0, 0, -1}, {1, 102, 0, 1, 1, 1, 0, 0, 0, 0, -1}};
  const std::vector<Path> moved_paths{{1, 101, 2, 1, 3, 1, 2, 1, 0, 0, -1}, {1, 102, 2, 2, 3, 2, 2, 1, 0, 0, -1}};
  arm(editing::paMoveProfile);
  click(2, 1);  // marker at the origin
  EXPECT_EQ(drawing_rows(), moved);
  EXPECT_EQ(path_rows(), moved_paths);
  // The second round shows that Redo leaves records that can be undone again, with the rows still
  // in order.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    frmMain::Undo_Last_Change();
    EXPECT_EQ(drawing_rows(), moved);
    EXPECT_EQ(path_rows(), paths);
    frmMain::Undo_Last_Change();
    EXPECT_EQ(drawing_rows(), a);
    EXPECT_EQ(path_rows(), paths);
    // Redo runs opposite to Undo: the drawing was undone last, so it is redone first while the
    // paths still stand at their old place.
    frmMain::Redo_Last_Change();
    EXPECT_EQ(drawing_rows(), moved);
    EXPECT_EQ(path_rows(), paths);
    frmMain::Redo_Last_Change();
    EXPECT_EQ(drawing_rows(), moved);
    EXPECT_EQ(path_rows(), moved_paths);
  }
}

TEST_F(PendingEditTest, CopyPickTakesTheNearestEntityWithTheMarkerAsReference) {
  line(0, 0, 1, 0);
  line(0, 5, 1, 5);
  display::markers().markerx = 7, display::markers().markery = 8;
  arm(editing::paCopy);
  click(0.5f, 4.8f);
  const auto& c = frmMain::clipboard();
  // The clipboard list counts from 1 like the tables, so one copied entity gives a size of 2 and
  // sits at index 1.
  ASSERT_EQ(c.ClipboardSegments.size(), 2u);
  EXPECT_EQ(c.ClipboardSegments[1].y0, 5);
  // The reference is the marker at (7, 8), not the click point, and a later paste is placed
  // relative to it.
  EXPECT_EQ(c.PasteRefX, 7);
  EXPECT_EQ(c.PasteRefY, 8);
  EXPECT_EQ(pending(), 0);
}

TEST_F(PendingEditTest, BreakSplitsAtTheNearestPoint) {
  line(0, 0, 4, 0);
  // The point on the line nearest to (1, 0.5) is (1, 0). Both halves must share it exactly, or a
  // gap would open in the contour.
  Tables after = edit(editing::paBreakSegment, 1, 0.5f);
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 1, 0, 4, 0, 0, 0}}));
  expect_changed_with_undo();
}

TEST_F(PendingEditTest, BreakCircleGivesTwoClockwiseArcsOfTheWholeCircle) {
  geom_test::seg(5, 1, 0, 1, 0, 0, 0);
  // The click projects onto (-1, 0), and the second break is the point opposite, (1, 0).
  // Clockwise, the first arc runs over the top and the second back along the bottom, so together
  // they cover the circle once.
  Tables after = edit(editing::paBreakSegment, -2, 0);
  EXPECT_EQ(after.segs, (std::vector<Seg>{{2, 8, -1, 0, 1, 0, 0, 0}, {2, 8, 1, 0, -1, 0, 0, 0}}));
}

TEST_F(PendingEditTest, BreakRefusalsBeepAndChangeNothing) {
  line(0, 0, 4, 0);
  geom_test::seg(6, 10, 0, 12, 2);  // a rectangle cannot become two rectangles
  const Tables before = snapshot();
  // At x = -1 the nearest point is the start of the line, so one of the parts would have no
  // length. At x = 11 the click is inside the rectangle. Both refusals also clear the pending
  // action.
  for (float x : {-1.0f, 11.0f}) {
    arm(editing::paBreakSegment);
    click(x, x < 0 ? 0 : 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(pending(), 0);
  }
  EXPECT_EQ(testing_support::ui().beeps, 2);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

// A line crossing the boundary x = 3: the part picked is cut off; a line
// stopping short of it is extended onto it.
TEST_F(PendingEditTest, TrimCutsThePickedPartAndExtendsShortLines) {
  struct Case {
    const char* what;
    Seg trimmed;
    float pick_x;
    Seg expected;
  };
  // In the last case the pick at 0.5 is closer to the start, yet the end at 2 is extended: the
  // distance to the boundary at x = 3 decides there, not the pick.
  const Case cases[] = {
      {"picked beyond the boundary", {1, 8, 0, 0, 4, 0, 0, 0}, 3.5f, {1, 8, 0, 0, 3, 0, 0, 0}},
      {"picked before the boundary", {1, 8, 0, 0, 4, 0, 0, 0}, 1, {1, 8, 3, 0, 4, 0, 0, 0}},
      {"short of it: the nearer end goes out", {1, 8, 0, 0, 2, 0, 0, 0}, 0.5f, {1, 8, 0, 0, 3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the trimmed line in row 1 and the boundary in row 2 for each case.
    model::tables().segcount = 0;
    geom_test::seg(1, c.trimmed.x0, c.trimmed.y0, c.trimmed.x1, c.trimmed.y1);
    line(3, -1, 3, 1);
    const Tables before = snapshot();
    arm(editing::paTrimEntity);
    click(c.pick_x, 0);
    // The first click only remembers the entity and moves on to the second step. The tables change
    // when the boundary is picked.
    EXPECT_EQ(pending(), editing::paTrimWith);
    click(3, 0.8f);
    EXPECT_EQ(table_rows::seg(1), c.expected);
    EXPECT_EQ(pending(), 0);
    expect_changed_with_undo();
    // The snapshot was taken before the first click, so this also proves that both clicks together
    // make a single undo step.
    expect_undo_redo(before, snapshot());
  }
}

TEST_F(PendingEditTest, TrimWithItselfBeeps) {
  line(0, 0, 4, 0);
  arm(editing::paTrimEntity);
  click(1, 0);
  // The only line is picked a second time, as its own boundary. That is refused with one beep, and
  // the line keeps its ends.
  click(2, 0);
  EXPECT_EQ(testing_support::ui().beeps, 1);
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 0, 0, 4, 0, 0, 0}));
}

TEST_F(PendingEditTest, JoinWithALineBetweenTwoEndPoints) {
  line(0, 0, 1, 0);
  line(2, 0, 3, 0);
  const Tables before = snapshot();
  arm(editing::paJoinEndpoints);
  // The click need not hit the end point: (1.1, 0.1) picks (1, 0) and (1.8, -0.1) picks (2, 0).
  // The joining line uses these exact ends, not the click positions.
  click(1.1f, 0.1f);
  EXPECT_EQ(pending(), editing::paJoinSecond);
  EXPECT_EQ(shell_.prompt(), "Click on 2nd end-point to join.");
  click(1.8f, -0.1f);
  const Tables after = snapshot();
  EXPECT_EQ(table_rows::seg(3), (Seg{1, 8, 1, 0, 2, 0, 0, 0}));
  expect_changed_with_undo();
  expect_undo_redo(before, after);

  // Both clicks on one end point: nothing.
  arm(editing::paJoinEndpoints);
  click(1.1f, 0);
  click(0.9f, 0);
  EXPECT_EQ(snapshot(), after);
}

TEST_F(PendingEditTest, JoinInPathModeGoesIntoTheGroupOfTheNextElement) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  geom_test::path(1, 2, 0, 3, 0, 0, 0, 202);
  // These values differ from the defaults of 0, so the check shows that the new element copies
  // depth and feed, as well as group 202, from the element nearest to the second click.
  model::tables().psz[2] = -0.25f, model::tables().psfeed[2] = 12;
  editing::main_fields().EditPaths = -1;
  const Tables before = snapshot();
  arm(editing::paJoinEndpoints);
  click(1.1f, 0);
  click(2.2f, 0);  // nearest element: row 2
  const Tables after = snapshot();
  EXPECT_EQ(after.paths, (std::vector<Path>{{1, 101, 0, 0, 1, 0, 0, 0, 0, 0, -1},
                                            {1, 202, 1, 0, 2, 0, 0, 0, -0.25f, 12, -1},
                                            {1, 202, 2, 0, 3, 0, 0, 0, -0.25f, 12, -1}}));
  expect_undo_redo(before, after);
}

// Ends (1, 0) and (-1, 0), third point (0, 1): the upper half of the unit
// circle, counter-clockwise from the first end.
TEST_F(PendingEditTest, JoinWithAnArcThroughAThirdPoint) {
  line(1, 0, 2, 0);
  line(-1, 0, -2, 0);
  const Tables before = snapshot();
  arm(editing::paJoinArc);
  click(1.1f, 0);
  click(-1.1f, 0);
  EXPECT_EQ(shell_.prompt(), "Click on 3rd point of the joining arc.");
  // The third click is a point the arc passes through, not an end point to pick. It fixes both the
  // centre and the direction: (0, 1) gives the upper half, so the type is 3.
  click(0, 1);
  const Tables after = snapshot();
  ASSERT_EQ(model::tables().segcount, 3);
  const Seg s = table_rows::seg(3);
  EXPECT_EQ(s.type, 3);
  EXPECT_EQ(s.attr, 8);
  EXPECT_EQ(s.x0, 1);
  EXPECT_EQ(s.x1, -1);
  // The centre is calculated and may be off by rounding, while the ends are taken unchanged from
  // the lines and must match exactly.
  EXPECT_NEAR(s.xc, 0, 1e-6);
  EXPECT_NEAR(s.yc, 0, 1e-6);
  expect_undo_redo(before, after);
}

// Lines (0, 0)-(10, 0) and (0, 0)-(0, 10), radius 2: the lines start at
// their tangent points (2, 0) and (0, 2), and a clockwise arc about (2, 2)
// joins them.
TEST_F(PendingEditTest, FilletRoundsTheCornerOfTwoLines) {
  line(0, 0, 10, 0);
  line(0, 0, 0, 10);
  const Tables before = snapshot();
  // At a right-angled corner the tangent points lie one radius from it, 2 / tan(45 deg) = 2, which
  // gives the starts checked below.
  dialogs_.radius_answers.push_back({true, 2});
  arm(editing::paAddFillet);
  click(5, 0.2f);
  EXPECT_EQ(pending(), editing::paFilletSecond);
  click(0.2f, 5);
  const Tables after = snapshot();
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 3);
  EXPECT_NEAR(t.x0[1], 2, 1e-5);
  EXPECT_NEAR(t.y0[1], 0, 1e-5);
  EXPECT_NEAR(t.x0[2], 0, 1e-5);
  EXPECT_NEAR(t.y0[2], 2, 1e-5);
  EXPECT_EQ(t.sgtype[3], 2);
  EXPECT_NEAR(t.xc[3], 2, 1e-5);
  EXPECT_NEAR(t.yc[3], 2, 1e-5);
  // Exact comparison on purpose: the arc has to reuse the trimmed ends of both lines, or the
  // contour would not be closed for steps that match end points.
  EXPECT_EQ(t.x0[3], t.x0[1]);
  EXPECT_EQ(t.y1[3], t.y0[2]);
  expect_changed_with_undo();
  expect_undo_redo(before, after);
}

TEST_F(PendingEditTest, FilletCancelledChangesNothing) {
  line(0, 0, 10, 0);
  line(0, 0, 0, 10);
  const Tables before = snapshot();
  dialogs_.radius_answers.push_back({false, 2});
  arm(editing::paAddFillet);
  click(5, 0.2f);
  // Both picks are made as in a completed fillet, so an early shortening of either line would show
  // even though the radius was cancelled.
  click(0.2f, 5);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PendingEditTest, SelectAndUnselectOneEntityByPick) {
  // Attribute 30108 holds the selection mark 30000, a verified mark of 100 and pen 8. Picking it
  // must drop the 100 and keep the rest, giving 30008.
  line(0, 0, 1, 0, 30108);  // a verified boundary loses its verified state
  arm(editing::paSelect);
  click(0.5f, 0.1f);
  EXPECT_EQ(model::tables().sgattr[1], 30008);
  // The selection is kept twice, in the row's attribute and in this list of row numbers, and the
  // two have to agree after each pick.
  EXPECT_EQ(editing::AppState().Selected(), std::vector<int32_t>{1});
  EXPECT_EQ(pending(), editing::paSelect);  // stays armed
  arm(editing::paUnselect);
  click(0.5f, 0.1f);
  EXPECT_EQ(model::tables().sgattr[1], 8);
  EXPECT_TRUE(editing::AppState().Selected().empty());
  EXPECT_EQ(pending(), editing::paUnselect);
}

TEST_F(PendingEditTest, SelectInPathModeMarksThePathElement) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
  editing::main_fields().EditPaths = -1;
  arm(editing::paSelect);
  click(0.5f, 0);
  // Adding the mark again would give 60101, and a single unselect could then no longer bring the
  // element back to 101.
  click(0.5f, 0);  // already selected: not raised again
  EXPECT_EQ(model::tables().psattr[1], 30101);
  arm(editing::paUnselect);
  click(0.5f, 0);
  EXPECT_EQ(model::tables().psattr[1], 101);
}

TEST_F(PendingEditTest, ContiguousSelectionReportsBranchPoints) {
  line(0, 0, 1, 0);
  line(1, 0, 2, 0);
  // The walk goes from row 1 to row 2 and stops at (2, 0), where rows 3 and 4 both leave. Neither
  // is chosen, and the point is reported to the user.
  line(2, 0, 2, 1);
  line(2, 0, 3, 0);  // a second entity leaving (2, 0)
  line(5, 5, 6, 5);  // not joined
  arm(editing::paSelectContiguous);
  click(0.5f, 0.1f);
  const auto& t = model::tables();
  EXPECT_EQ(std::vector<int16_t>(t.sgattr.begin() + 1, t.sgattr.begin() + 6),
            (std::vector<int16_t>{30008, 30008, 8, 8, 8}));
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Branching detected. Select the correct branch at the following points: \r\n\r\n(2,0)");
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Information);
  // The busy pointer is set to 2 for the walk and must be back at 0 at the end, also when branches
  // were found.
  EXPECT_EQ(testing_support::ui().busy_modes, (std::vector<int>{2, 0}));

  // Unselecting follows the same chain from the same pick. The reference t sees the live table, so
  // the checks below read the new attributes.
  arm(editing::paUnselectContiguous);
  click(0.5f, 0.1f);
  EXPECT_EQ(t.sgattr[1], 8);
  EXPECT_EQ(t.sgattr[2], 8);
}

TEST_F(PendingEditTest, ContiguousSelectionWalksAClosedLoopWithoutBranches) {
  line(0, 0, 1, 0);
  line(1, 0, 1, 1);
  line(1, 1, 0, 1);
  line(0, 1, 0, 0);
  // Each corner joins exactly two lines, so there is no branch. The walk has to recognise lines it
  // has already taken, or it would go round the loop without end.
  arm(editing::paSelectContiguous);
  click(0.5f, 0.1f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(model::tables().sgattr[i], 30008) << i;
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(PendingEditTest, SetOriginMovesEverythingSoTheClickIsZero) {
  line(2, 3, 4, 3);
  geom_test::path(1, 2, 3, 4, 3, 0, 0, 101);
  const Tables before = snapshot();
  arm(editing::paSetOrigin);
  click(2, 3);
  const Tables after = snapshot();
  // The offset is minus the click, (-2, -3), so the end (4, 3) becomes (2, 0). The unused centre
  // fields move from (0, 0) to (-2, -3) in both tables.
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 0, 2, 0, -2, -3}}));
  EXPECT_EQ(after.paths, (std::vector<Path>{{1, 101, 0, 0, 2, 0, -2, -3, 0, 0, -1}}));
  expect_changed_with_undo();
  // The shift of the paths and that of the drawing are separate records, so it takes two Undo
  // calls to get back and two Redo calls to return.
  frmMain::Undo_Last_Change();
  frmMain::Undo_Last_Change();
  EXPECT_EQ(snapshot(), before);
  frmMain::Redo_Last_Change();
  frmMain::Redo_Last_Change();
  EXPECT_EQ(snapshot(), after);

  // On the origin already: nothing moves and nothing is recorded.
  const int32_t records = Utilities::UndoCount();
  arm(editing::paSetOrigin);
  click(0, 0);
  EXPECT_EQ(snapshot(), after);
  EXPECT_EQ(Utilities::UndoCount(), records);
}

TEST_F(PendingEditTest, EntityInfoShowsTheLineAndEndsTheCommand) {
  line(0, 0, 4, 3);
  arm(editing::paEntityInfo);
  click(2, 1.4f);
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  // The length is sqrt(16 + 9) = 5 and the bearing is atan(3 / 4) = 36.8699 degrees.
  EXPECT_EQ(boxes[0].text,
            "Entity #:  1\r\nType:  Line\r\n_____________________________________\r\n"
            "Start point: ( 0, 0)\r\nEnd point: ( 4, 3)\r\nLine Length: 5\r\nBearing:36.8699");
  EXPECT_EQ(pending(), 0);
}

TEST_F(PendingEditTest, CodesWithoutAStepDoNothingAndAreCleared) {
  line(0, 0, 1, 0);
  const Tables before = snapshot();
  // The tables must stay as they are and the code must be cleared as well, so that it does not
  // remain armed for the next click.
  for (int32_t code : {3, 5, 11, 13, 23, 27, 37, 40, 48}) {
    arm(code);
    click(0.5f, 0);
    EXPECT_EQ(snapshot(), before) << code;
    EXPECT_EQ(pending(), 0) << code;
  }
}

// A chain of 30,000 lines, picked at its middle: the walk keeps its own
// stack, so the whole chain is selected however long it is.
TEST_F(PendingEditTest, ContiguousSelectionOfAVeryLongChain) {
  constexpr int kLines = 30000;
  // The y values alternate between 0 and 0.01, giving a zigzag. Each line computes its end with
  // the same expression as the next one's start, so the shared points are equal to the last bit.
  for (int i = 0; i < kLines; ++i) line(i * 0.01f, (i % 2) * 0.01f, (i + 1) * 0.01f, ((i + 1) % 2) * 0.01f);
  // One extra slot, because rows count from 1 and the last one is 30000.
  std::vector<bool> tagged(kLines + 1, false);
  // Called directly, without a click, starting at row 15000 so that the walk has to run both ways.
  // The empty result means that no branch point was found.
  EXPECT_EQ(frmMain::SelectContiguous(true, kLines / 2, tagged), "");
  EXPECT_EQ(Utilities::CountSelectedEntities(), kLines);
}
