// The draw modes: each click at a point worked out by hand, through the
// mouse-up hand-off, with the entity it adds, where the marker goes, and
// what one Undo takes back.
#include <gtest/gtest.h>

#include <vector>

#include "common/table_state.h"
#include "display/state.h"
#include "document/undo.h"
#include "editing/draw_modes.h"
#include "editing/editing_fixture.h"
#include "support/module_data.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Seg;

namespace {

class DrawModeTest : public PickTest {
 protected:
  static void mode(int32_t m) { editing::AppState().DrawMode(m); }
  static void marker(float x, float y) {
    display::markers().markerx = x;
    display::markers().markery = y;
  }
  static std::vector<Seg> rows() {
    std::vector<Seg> r;
    for (int i = 1; i <= model::tables().segcount; ++i) r.push_back(table_rows::seg(i));
    return r;
  }
  static void expect_marker(float x, float y) {
    EXPECT_EQ(display::markers().markerx, x);
    EXPECT_EQ(display::markers().markery, y);
  }
  static void expect_near(const Seg& got, const Seg& want) {
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.attr, want.attr);
    for (auto [g, w] : {std::pair{got.x0, want.x0}, {got.y0, want.y0}, {got.x1, want.x1}, {got.y1, want.y1},
                        {got.xc, want.xc}, {got.yc, want.yc}})
      EXPECT_NEAR(g, w, 1e-5) << got << " instead of " << want;
  }
};

}  // namespace

TEST_F(DrawModeTest, LinesChainFromTheMarker) {
  marker(0, 0);
  mode(editing::dmLine);
  click(1, 0);
  click(1, 1);
  EXPECT_EQ(rows(), (std::vector<Seg>{{1, 8, 0, 0, 1, 0, 0, 0}, {1, 8, 1, 0, 1, 1, 0, 0}}));
  expect_marker(1, 1);
  EXPECT_EQ(display::markers().prevmarkerx, 1);
  EXPECT_EQ(display::markers().prevmarkery, 0);
  EXPECT_TRUE(shell_.tool_enabled("miUndo"));
  EXPECT_EQ(Utilities::undo_history().undoavailable, 1);

  click(1, 1);  // on the marker itself: nothing
  EXPECT_EQ(model::tables().segcount, 2);

  frmMain::Undo_Last_Change();  // each line is an action of its own
  EXPECT_EQ(rows(), (std::vector<Seg>{{1, 8, 0, 0, 1, 0, 0, 0}}));
}

// The upper half of the unit circle from (1, 0) to (-1, 0) through (0, 1):
// counter-clockwise about the origin.  The next arc starts at its end and
// runs through (0, -1) back to (1, 0), counter-clockwise as well.
TEST_F(DrawModeTest, ArcsThroughThreePointsChain) {
  marker(1, 0);
  mode(editing::dmArc3P);
  click(-1, 0);
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(display::markers().clickcount, 1);
  click(0, 1);
  expect_marker(-1, 0);
  click(1, 0);
  click(0, -1);
  ASSERT_EQ(model::tables().segcount, 2);
  expect_near(table_rows::seg(1), {3, 8, 1, 0, -1, 0, 0, 0});
  expect_near(table_rows::seg(2), {3, 8, -1, 0, 1, 0, 0, 0});
  expect_marker(1, 0);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(model::tables().segcount, 1);

  // Through a point on the line of the two ends: no arc, a beep; the marker
  // still moves on to the second click.
  click(3, 0);
  click(2, 0);
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_EQ(testing_support::ui().beeps, 1);
  expect_marker(3, 0);
}

// Ends (1, 0) and (-1, 0), third click (0, 0.1): the radius is the mean
// distance sqrt(1.01) = 1.004988, whose two centres lie 0.1 above and below
// the chord's middle; (0, 0.1) is nearer to the click.  The arc made is the
// shorter one, clockwise under the centre.  The marker goes to the end, not
// to the centre.
TEST_F(DrawModeTest, ArcBetweenTwoPointsAboutAPickedCentre) {
  marker(1, 0);
  mode(editing::dmArcC2P);
  click(-1, 0);
  click(0, 0.1f);
  ASSERT_EQ(model::tables().segcount, 1);
  expect_near(table_rows::seg(1), {2, 8, 1, 0, -1, 0, 0, 0.1f});
  expect_marker(-1, 0);

  // The same clicks mirrored: the centre below, the arc above, counter-clockwise.
  marker(1, 0);
  click(-1, 0);
  click(0, -0.1f);
  expect_near(table_rows::seg(2), {3, 8, 1, 0, -1, 0, 0, -0.1f});
}

TEST_F(DrawModeTest, ArcByCentreWithShiftMakesTheOtherArc) {
  marker(1, 0);
  mode(editing::dmArcC2P);
  editing::pick_fields().ArcShift = -1;
  click(-1, 0);
  click(0, 0.1f);
  expect_near(table_rows::seg(1), {3, 8, 1, 0, -1, 0, 0, 0.1f});
}

// Through (1, 0), (0, 1) and (-1, 0): the unit circle, stored as a clockwise
// arc ending on its start at the marker.
TEST_F(DrawModeTest, CircleThroughThreePoints) {
  marker(1, 0);
  mode(editing::dmCircle3P);
  click(0, 1);
  click(-1, 0);
  ASSERT_EQ(model::tables().segcount, 1);
  expect_near(table_rows::seg(1), {2, 8, 1, 0, 1, 0, 0, 0});
  expect_marker(0, 1);

  click(2, 2);  // collinear with (0, 1) and (1, 1.5): nothing, no beep
  click(1, 1.5f);
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_EQ(testing_support::ui().beeps, 0);
}

TEST_F(DrawModeTest, RectangleIsFourLinesAndOneUndo) {
  marker(0, 0);
  mode(editing::dmRectangle);
  const Tables before = snapshot();
  click(2, 1);
  EXPECT_EQ(rows(), (std::vector<Seg>{{1, 8, 0, 0, 2, 0, 0, 0},
                                      {1, 8, 2, 0, 2, 1, 0, 0},
                                      {1, 8, 2, 1, 0, 1, 0, 0},
                                      {1, 8, 0, 1, 0, 0, 0, 0}}));
  expect_marker(0, 0);  // the next rectangle starts from the same corner
  EXPECT_EQ(Utilities::undo_history().undoavailable, 4);
  const Tables after = snapshot();
  expect_undo_redo(before, after);

  // Corners sharing a Y: one line, taken back by one Undo.
  click(3, 0);
  EXPECT_EQ(table_rows::seg(5), (Seg{1, 8, 0, 0, 3, 0, 0, 0}));
  frmMain::Undo_Last_Change();
  EXPECT_EQ(snapshot(), after);
}

// Mended: a rectangle the drawing cannot hold all four sides of is not
// drawn at all (before, the sides up to the limit stayed as an open
// outline).  The user is told once; the drawing, the undo history and the
// Undo and Redo tools stay as they were.  A rectangle that just fits comes
// in whole, and so does the one line of corners sharing a Y.
TEST_F(DrawModeTest, ARectangleTheDrawingCannotHoldWholeIsNotDrawn) {
  struct Case {
    int room;
    float x, y;  // the second corner
    int added;
  } cases[] = {{3, 2, 1, 0}, {0, 2, 1, 0}, {4, 2, 1, 4}, {1, 3, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << ", corner " << c.x << ", " << c.y);
    support::reset_all_module_data();
    SetUp();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    const auto before = testing_support::drawing_with(model::kMaxRows - c.room);
    shell_.set_tool_enabled("miUndo", true), shell_.set_tool_enabled("miRedo", true);
    marker(-1, -1);
    mode(editing::dmRectangle);
    click(c.x, c.y);
    if (c.added == 0) {
      testing_support::expect_refused(before);
      EXPECT_TRUE(shell_.tool_enabled("miRedo"));
      EXPECT_EQ(Utilities::undo_history().undoavailable, 0);
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(model::tables().segcount, model::kMaxRows);
    EXPECT_EQ(table_rows::seg(model::kMaxRows - c.added + 1), (Seg{1, 8, -1, -1, c.x, -1, 0, 0}));
    frmMain::Undo_Last_Change();
    EXPECT_EQ(testing_support::TableState::now().segs, before.segs);
  }
}

TEST_F(DrawModeTest, CirclesByCentreKeepTheCentreAsMarker) {
  marker(1, 1);
  mode(editing::dmCircleC1P);
  click(2, 1);
  click(1, 3);
  click(4, 5);
  EXPECT_EQ(rows(), (std::vector<Seg>{{2, 8, 2, 1, 2, 1, 1, 1}, {2, 8, 1, 3, 1, 3, 1, 1}, {2, 8, 4, 5, 4, 5, 1, 1}}));
  expect_marker(1, 1);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(model::tables().segcount, 2);
}

TEST_F(DrawModeTest, OtherModesDrawNothingAndEveryClickEndsOneShotSnaps) {
  auto& s = document::settings();
  s.osnapenabled = 0;
  for (int32_t m : {-1, 0, 4, 9}) {
    editing::AppState().DrawMode(m);
    editing::AppState().UpdateOSnapFeature(0, editing::osCenter);  // for the next pick only
    at(5, 5);
    frmMain::draw_Action(display::ScreenProxy());
    EXPECT_EQ(model::tables().segcount, 0) << m;
    EXPECT_EQ(s.osnapactive[editing::osCenter], 0) << m;
  }
}
