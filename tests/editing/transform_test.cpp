// Mirror and rotate: the examples worked out by hand (arc directions
// flipping with a one-way mirror), copies and their attributes, what the
// windows refuse, the remembered angle, and one undo per OK compared as
// whole tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/state.h"
#include "document/undo.h"
#include "common/table_state.h"
#include "editing/editing_fixture.h"
#include "editing/transform.h"
#include "support/module_data.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using table_rows::Seg;

namespace {

// Both helpers call Load first and then overwrite only what a test names, so any other field keeps
// the window's default. The string they pass back is the one OK returns: empty when OK has nothing
// to object to, otherwise the name of the field at fault.
class TransformTest : public PickTest {
 protected:
  static std::string mirror(const char* x, const char* y, frmMirror::Direction d, bool copy, bool selected_only) {
    frmMirror::Values v;
    frmMirror::Load(v);
    v.txtMirrorX = x, v.txtMirrorY = y, v.direction = d, v.copy = copy, v.selected_only = selected_only;
    return frmMirror::OK(v);
  }
  // Takes no selected_only argument: it stays at the false that Load sets, so entities turn
  // whether selected or not. Tests that need selected entities only must fill the Values
  // themselves.
  static std::string rotate(const char* x, const char* y, const char* degrees, bool clockwise, bool copy) {
    frmRotate::Values v;
    frmRotate::Load(v);
    v.txtRotateX = x, v.txtRotateY = y, v.txtDegrees = degrees, v.clockwise = clockwise, v.copy = copy;
    return frmRotate::OK(v);
  }
  // Type and attribute must match exactly; the six coordinates get a tolerance because turned
  // points come out of float sines and cosines. The first pair is spelled out so that the braced
  // ones after it take its type.
  static void expect_near(const Seg& got, const Seg& want) {
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.attr, want.attr);
    for (auto [g, w] : {std::pair{got.x0, want.x0}, {got.y0, want.y0}, {got.x1, want.x1}, {got.y1, want.y1},
                        {got.xc, want.xc}, {got.yc, want.yc}})
      EXPECT_NEAR(g, w, 1e-4) << got << " instead of " << want;
  }
  // Proves a change only if the test put drawingsaved at -1 beforehand; an OK that does nothing
  // leaves that -1 alone.
  void expect_changed_with_undo() {
    EXPECT_EQ(model::tables().drawingsaved, 0);
    EXPECT_TRUE(shell_.tool_enabled("miUndo"));
    EXPECT_FALSE(shell_.tool_enabled("miRedo"));
  }
};

}  // namespace

TEST_F(TransformTest, MirrorMovesEntitiesAndFlipsArcsReflectedOneWay) {
  using D = frmMirror::Direction;
  struct Case {
    const char* what;
    Seg source;
    const char* x;
    const char* y;
    D direction;
    Seg expected;
  };
  // A mirrored coordinate is twice the axis minus the old one: about x = 2 the arc's start 1
  // becomes 3, its end 0 becomes 4 and its centre 0 becomes 4. One reflection reverses the sense
  // of travel, so type 2 turns into 3; two reflections equal a half turn, so the type stays. The
  // expected values are exact in float, which is why they are compared with plain equality.
  const Case cases[] = {
      {"a line horizontally about (1, 0)", {1, 8, 0, 0, 0, 2, 0, 0}, "1", "0", D::Horizontally, {1, 8, 2, 0, 2, 2, 0, 0}},
      {"a clockwise arc vertically", {2, 8, 1, 0, 0, 1, 0, 0}, "0", "0", D::Vertically, {3, 8, 1, 0, 0, -1, 0, 0}},
      {"a clockwise arc horizontally about (2, 0)", {2, 8, 1, 0, 0, 1, 0, 0}, "2", "0", D::Horizontally,
       {3, 8, 3, 0, 4, 1, 4, 0}},
      {"a clockwise arc both ways stays clockwise", {2, 8, 1, 0, 0, 1, 0, 0}, "0", "0", D::Both,
       {2, 8, -1, 0, 0, -1, 0, 0}},
      {"a circle keeps its type", {5, 8, 2, 1, 2, 1, 1, 1}, "0", "3", D::Vertically, {5, 8, 2, 5, 2, 5, 1, 5}},
      {"a rectangle by its corners", {6, 8, 0, 0, 2, 1, 0, 0}, "0", "0", D::Both, {6, 8, 0, 0, -2, -1, 0, 0}},
      {"a type of 80 or above: the start point only", {81, 8, 1, 1, 1, 1, 7, 7}, "0", "0", D::Both,
       {81, 8, -1, -1, 1, 1, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the table for each case, so the entity under test is row 1 and the undo history
    // holds nothing from the case before.
    model::tables().segcount = 0;
    Utilities::ResetUndo();
    const Seg& s = c.source;
    geom_test::seg(s.type, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc);
    // Set after the entity is drawn, so that a 0 found later can only come from the mirror
    // command.
    model::tables().drawingsaved = -1;
    const Tables before = snapshot();
    EXPECT_EQ(mirror(c.x, c.y, c.direction, false, false), "");
    EXPECT_EQ(table_rows::seg(1), c.expected);
    expect_changed_with_undo();
    expect_undo_redo(before, snapshot());
  }
}

// Lines (1, 0)-(2, 0) turned by 90 degrees about (0, 0) counter-clockwise
// end on (0, 1)-(0, 2); clockwise on (0, -1)-(0, -2).  A rectangle turned by
// 45 degrees is the upright one spanned by its turned corners.
TEST_F(TransformTest, RotateTurnsPointsAboutTheCentre) {
  // A quarter turn counter-clockwise sends (x, y) to (-y, x): the arc's start (2, 1) goes to (-1,
  // 2) and its centre (1, 1) to (-1, 1). Turning never reverses the sense, so type 3 stays 3.
  geom_test::line(1, 0, 2, 0);
  geom_test::seg(6, 0, 0, 1, 1);
  geom_test::seg(3, 2, 1, 1, 2, 1, 1);
  const Tables before = snapshot();
  EXPECT_EQ(rotate("0", "0", "90", false, false), "");
  expect_near(table_rows::seg(1), {1, 8, 0, 1, 0, 2, 0, 0});
  expect_near(table_rows::seg(2), {6, 8, 0, 0, -1, 1, 0, 0});
  expect_near(table_rows::seg(3), {3, 8, -1, 2, -2, 1, -1, 1});
  expect_changed_with_undo();
  expect_undo_redo(before, snapshot());

  // Starts again with new rows, now clockwise. The rectangle's corner (1, 1) lands on (1.414, 0),
  // level with the corner at the centre, so the upright rectangle between them has no height.
  model::tables().segcount = 0;
  geom_test::line(1, 0, 2, 0);
  geom_test::seg(6, 0, 0, 1, 1);
  EXPECT_EQ(rotate("0", "0", "45", true, false), "");
  expect_near(table_rows::seg(1), {1, 8, 0.7071068f, -0.7071068f, 1.4142136f, -1.4142136f, 0, 0});
  expect_near(table_rows::seg(2), {6, 8, 0, 0, 1.4142136f, 0, 0, 0});
}

TEST_F(TransformTest, CopiesAddUnselectedEntitiesButNeverOnTopOfAnExistingOne) {
  // An attribute with 30000 added marks a selected entity; the copies come out without it, while
  // the sources keep it.
  const Seg sources[] = {
      {1, 30008, 1, 0, 1, 2, 0, 0},  // selected, on the mirror axis: its copy would lie on it
      {1, 30008, 0, 0, 0, 1, 0, 0},  // selected plain entity
      {1, 30108, 0, 5, 0, 6, 0, 0},  // selected verified boundary
      {1, 8, 3, 3, 4, 4, 0, 0},      // not selected: stays out
  };
  for (const Seg& s : sources) geom_test::line(s.x0, s.y0, s.x1, s.y1, s.attr);
  const Tables before = snapshot();
  EXPECT_EQ(mirror("1", "0", frmMirror::Direction::Horizontally, true, true), "");
  const auto& t = model::tables();
  // Four sources and two copies: of the three selected entities the one on x = 1 mirrors onto
  // itself and adds nothing. The assertion stops the test before rows 5 and 6 are read if they
  // were not added.
  ASSERT_EQ(t.segcount, 6);
  EXPECT_EQ(table_rows::seg(5), (Seg{1, 8, 2, 0, 2, 1, 0, 0}));
  EXPECT_EQ(table_rows::seg(6), (Seg{1, 8, 2, 5, 2, 6, 0, 0}));  // the pen, never 108
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(table_rows::seg(i), sources[i - 1]) << "sources stay as they were";
  expect_changed_with_undo();
  expect_undo_redo(before, snapshot());
}

TEST_F(TransformTest, OnlySelectedEntitiesWhenAskedAndNothingRecordedWithoutAny) {
  geom_test::line(0, 0, 1, 0, 30008);
  geom_test::line(0, 1, 1, 1, 10);
  EXPECT_EQ(rotate("0", "0", "180", false, false), "");  // the rotate window takes all by default
  // Row 2 is not selected, so its start moving from (0, 1) to (0, -1) shows that the selection was
  // ignored.
  EXPECT_EQ(model::tables().y0[2], -1);
  // Takes away the only selection mark. History and saved flag are then set afresh, so the checks
  // below see the mirror command alone.
  model::tables().sgattr[1] = 8;
  Utilities::ResetUndo();
  model::tables().drawingsaved = -1;
  const Tables before = snapshot();
  // Finding nothing selected is not a refusal: OK returns the empty string, just as it does after
  // a change.
  EXPECT_EQ(mirror("0", "0", frmMirror::Direction::Both, false, true), "");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_EQ(model::tables().drawingsaved, -1);
}

TEST_F(TransformTest, RefusalsNameTheFieldAndChangeNothing) {
  geom_test::line(0, 0, 1, 0);
  const Tables before = snapshot();
  struct Case {
    std::string got;
    const char* field;
    const char* message;
  };
  // The commands run while this array is being built, in the order written, so message box k
  // belongs to case k. A wrong Y is reported under the X field, because one check covers both
  // coordinates of the point.
  const Case cases[] = {
      {mirror("a", "0", frmMirror::Direction::Both, false, false), "txtMirrorX",
       "Mirror Point X, Y coordinates must be numeric."},
      {mirror("1", "", frmMirror::Direction::Both, false, false), "txtMirrorX",
       "Mirror Point X, Y coordinates must be numeric."},
      {rotate("0", "0", "4x", false, false), "txtDegrees", "Degrees must be numeric."},
      {rotate("0", "0", "361", false, false), "txtDegrees", "Degrees must be between 0 and 360."},
      {rotate("0", "0", "-1", false, false), "txtDegrees", "Degrees must be between 0 and 360."},
      {rotate("0", "y", "90", false, false), "txtRotateX", "Rotation Point X, Y coordinates must be numeric."},
  };
  const auto& boxes = testing_support::ui().boxes;
  // One box for each refusal; this must hold before the loop indexes both lists together.
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(cases[k].got, cases[k].field);
    EXPECT_EQ(boxes[k].text, cases[k].message);
    EXPECT_EQ(boxes[k].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(boxes[k].title, "Ferrowen Mill");
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(TransformTest, TheWindowsStartAtTheMarkerAndRotateRemembersItsAngle) {
  display::markers().markerx = 1.5f, display::markers().markery = -2;
  frmMirror::Values m;
  frmMirror::Load(m);
  // The label shows -2 with a decimal, as -2.0, while the text box below gets the bare -2.
  EXPECT_EQ(m.lblMarkerXY, "(1.5, -2.0)");
  EXPECT_EQ(m.txtMirrorX, "1.5");
  EXPECT_EQ(m.txtMirrorY, "-2");
  EXPECT_EQ(m.direction, frmMirror::Direction::Vertically);
  EXPECT_FALSE(m.copy);
  EXPECT_TRUE(m.selected_only);

  frmRotate::Values r;
  frmRotate::Load(r);
  EXPECT_EQ(r.txtDegrees, "45");
  EXPECT_FALSE(r.selected_only);
  EXPECT_FALSE(r.clockwise);
  // The angle outlives the Values: Unload stores it and the next Load brings it back. A stored 0
  // is not offered again; Load then falls back to 45.
  r.txtDegrees = "30";
  frmRotate::Unload(r);
  frmRotate::Load(r);
  EXPECT_EQ(r.txtDegrees, "30");
  r.txtDegrees = "0";
  frmRotate::Unload(r);
  frmRotate::Load(r);
  EXPECT_EQ(r.txtDegrees, "45");
}

// Mended: copies the drawing cannot hold all of are not added at all (a
// mirrored part missing half its outline looks whole on a busy screen).
// The room is counted before anything is added, and only for copies that
// are added: one on the mirror axis and one doubling an earlier copy take
// none.  The user is told once; the drawing and the undo history, its redo
// side too, stay as they were.  Mirrored about x = -10 the selected
// entities give two copies, turned by 90 degrees about (-10, 0) three.
TEST_F(TransformTest, CopiesTheDrawingCannotHoldAllOfAreRefusedWhole) {
  // About x = -10 the first line maps onto itself and the equal pair gives one copy, which with
  // the arc makes two. Turned by 90 degrees the first line ends on (-12, 0) instead, a new place,
  // so it counts as well and makes three.
  const Seg selected[] = {
      {1, 30008, -10, 0, -10, 2, 0, 0},  // on the mirror axis
      {1, 30008, -3, 0, -3, 1, 0, 0},
      {1, 30008, -3, 0, -3, 1, 0, 0},    // the same line again
      {2, 30008, -2, 5, -4, 5, -3, 5},
  };
  auto mirror_copies = [] {
    frmMirror::Values v;
    frmMirror::Load(v);
    v.txtMirrorX = "-10", v.txtMirrorY = "0", v.direction = frmMirror::Direction::Horizontally;
    v.copy = true, v.selected_only = true;
    return frmMirror::OK(v);
  };
  auto rotate_copies = [] {
    frmRotate::Values v;
    frmRotate::Load(v);
    v.txtRotateX = "-10", v.txtRotateY = "0", v.txtDegrees = "90", v.copy = true, v.selected_only = true;
    return frmRotate::OK(v);
  };
  // The limit is tested from both sides: room one short of the copies refuses them all, room equal
  // to the copies takes them all.
  struct Case {
    const char* what;
    std::function<std::string()> command;
    int copies;
    int room;
  } cases[] = {{"mirror, room for one of two", mirror_copies, 2, 1},
               {"mirror, room for both", mirror_copies, 2, 2},
               {"rotate, a full drawing", rotate_copies, 3, 0},
               {"rotate, room for two of three", rotate_copies, 3, 2},
               {"rotate, room for all three", rotate_copies, 3, 3}};
  auto& t = model::tables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test body, so the data is wiped and the fixture set up again by hand for
    // each.
    support::reset_all_module_data();
    SetUp();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    // Plain entities, none selected, up to the room left for the test's own.
    table_rows::fill_segs(model::kMaxRows - c.room - static_cast<int>(std::size(selected)));
    // Clears any selection mark from the filler, so that only the four entities added next can be
    // copied. With them the table holds kMaxRows less the room.
    for (int i = 1; i <= t.segcount; ++i) t.sgattr[i] = 8;
    for (const Seg& s : selected) geom_test::seg(s.type, s.x0, s.y0, s.x1, s.y1, s.xc, s.yc, s.attr);
    testing_support::history_with_redo_side();
    // Both tools are switched on by hand, so a refusal that touched either would show.
    shell_.set_tool_enabled("miUndo", true), shell_.set_tool_enabled("miRedo", true);
    const auto before = testing_support::TableState::now();

    // Lack of room also returns the empty string, as no field is to blame; the outcome has to be
    // read from the message box and the tables.
    EXPECT_EQ(c.command(), "");
    if (c.room < c.copies) {
      testing_support::expect_refused(before);
      EXPECT_TRUE(shell_.tool_enabled("miUndo"));
      EXPECT_TRUE(shell_.tool_enabled("miRedo"));
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(t.segcount, model::kMaxRows - c.room + c.copies);
    // Two copies means a mirror case. The line at -3 goes to -20 + 3 = -17, and the arc from -2 to
    // -4 now runs from -18 to -16 with its type changed to 3. Copies follow the order of their
    // sources.
    if (c.copies == 2) {
      EXPECT_EQ(table_rows::seg(t.segcount - 1), (Seg{1, 8, -17, 0, -17, 1, 0, 0}));
      EXPECT_EQ(table_rows::seg(t.segcount), (Seg{3, 8, -18, 5, -16, 5, -17, 5}));
    }
    // A single undo must remove all the copies together.
    frmMain::Undo_Last_Change();
    EXPECT_EQ(testing_support::TableState::now().segs, before.segs);
  }
}

TEST(TransformPoints, MirrorAndRotateOnePoint) {
  // The coordinate comes first and the axis second: 2 * 2 - 0.5 = 3.5, whereas swapped arguments
  // would give -1.
  EXPECT_EQ(frmMirror::MirrorCoordinate(0.5f, 2), 3.5f);
  float x = 3, y = 1;
  // The centre comes first and the point is changed in place. Its offset (2, 0) from (1, 1)
  // becomes (0, 2), giving (1, 3), so a positive angle turns counter-clockwise.
  frmRotate::RotatePoint(1, 1, x, y, 90);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 3, 1e-6);
}
