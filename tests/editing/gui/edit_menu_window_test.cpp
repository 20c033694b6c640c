// The Edit and Draw menu commands and the command keys, driven through the
// real main window: tool clicks, key presses on the drawing and on the
// window, and the clicks that complete what they arm.
#include <QTest>

#include "common/table_state.h"
#include "display/gui/picture_widget.h"

#include "display/state.h"
#include "document/clipboard.h"
#include "document/settings.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "model/tools.h"

namespace {

using editing::AppState;

class EditMenuWindow : public editing_gui_test::EditingWindow {
 protected:  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w().picDrawing(), k, m); }
  void key(char c) { QTest::keyClicks(w().picDrawing(), QString(QChar(c))); }
};

TEST_F(EditMenuWindow, EveryEditAndDrawToolArmsItsPickWithItsPrompt) {
  geom_test::line(0, 0, 1, 0);
  const struct {
    const char* tool;
    int32_t pending, draw;
    const char* prompt;
  } tools[] = {
      {"miFlipArc", 2, 0, "Click near arc to flip."},
      {"miRevArcDir", 14, 0, "Click near arc to reverse."},
      {"miJoinEndpoints", 18, 0, "Click on 1st end-point to join."},
      {"miJoinEndPtsArc", 43, 0, "Click on 1st end-point to join."},
      {"miAddFillet", 46, 0, "Click near first line to fillet."},
      {"miMoveEndpoints", 10, 0, "Click near end point to move, then drag the endpoint."},
      {"miBreakSegment", 9, 0, "Click on segment to break"},
      {"miDeleteVertex", 34, 0, "Click near vertex to remove."},
      {"miChangeRadius", 4, 0, "Click near arc to change radius."},
      {"miMoveProfile", 7, 0, "Click at new position to move.  All drawing and path segments will be moved."},
      {"miTrimEntity", 16, 0, "Click on end point to trim."},
      {"miEntityInfo", 6, 0, "Click near item to display data."},
      {"miSelect", 24, -1, "Click on entity or drag to select.  Hold <Shift> for exclusive mode."},
      {"miUnselect", 25, -1, "Click on entity or drag to unselect."},
      {"miSelectContiguous", 31, -1, "Click on entity to select contiguous entities"},
      {"miUnselectContiguous", 32, -1, "Click on entity to unselect contiguous entities."},
      {"miSetOrigin", 35, 0, "Click on new origin."},
      {"miLine", 0, 1, ""},
      {"miRectangle", 0, 6, ""},
      {"miArc3P", 0, 2, ""},
      {"miArcC+2P", 0, 3, ""},
      {"miCircle3P", 0, 5, ""},
      {"miCircleC+1P", 0, 7, ""},
  };
  for (const auto& t : tools) {
    AppState().pendingaction(0);
    AppState().DrawMode(0);
    click(t.tool);
    EXPECT_EQ(AppState().pendingaction(), t.pending) << t.tool;
    EXPECT_EQ(AppState().DrawMode(), t.draw) << t.tool;
    EXPECT_EQ(prompt(), t.prompt) << t.tool;
    // The tool of the mode is pressed; the contiguous selections show the
    // selection cursor's tools.
    if (t.draw != 0) {
      const std::string shows = t.pending == 31 ? "miSelect" : t.pending == 32 ? "miUnselect" : t.tool;
      EXPECT_TRUE(tool(shows.c_str())->isChecked()) << t.tool;
    }
  }
  // Undo and Paste wait for something to take back or to paste.
  for (const char* at_once : {"miUndo", "miDelete", "miCut", "miCopy", "miPaste", "miEnterPosition",
                              "miScaleDrawing", "miSelectAll", "miUnselectAll", "miMeasureDist",
                              "miGrid/SnapSelections"}) {
    EXPECT_TRUE(frmMain::tool_has_handler(at_once)) << at_once;
    const std::string name = at_once;
    if (name != "miUndo" && name != "miPaste") {
      EXPECT_TRUE(tool(at_once)->isEnabled()) << at_once;
    }
  }
}

TEST_F(EditMenuWindow, ArmedCommandsCompleteAtTheClick) {
  const int arc = geom_test::seg(model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0);
  click("miFlipArc");
  click_at(0, 1);
  const auto& t = model::tables();
  EXPECT_EQ(t.sgtype[arc], model::SEG_CW_ARC);
  EXPECT_EQ(AppState().pendingaction(), 0);

  // A line from the marker by the Line tool and a click; undone by its tool.
  display::markers().markerx = 0;
  display::markers().markery = 0;
  click("miLine");
  click_at(3, 4);
  ASSERT_EQ(t.segcount, 2);
  EXPECT_EQ(std::make_tuple(t.x0[2], t.y0[2], t.x1[2], t.y1[2]), std::make_tuple(0.0f, 0.0f, 3.0f, 4.0f));
  click("miUndo");
  EXPECT_EQ(t.segcount, 1);

  // A key arms, the click completes: b breaks the arc at the click.
  AppState().DrawMode(0);
  key('b');
  EXPECT_EQ(prompt(), "Click on segment to break");
  editing_gui_test::keep_picture(&w(), "main_window_break_armed");
  click_at(0, -1);
  EXPECT_EQ(t.segcount, 2) << "the arc is two arcs now";
}

// Mended: Redo and Quick Place from their tools, each when a table cannot
// hold all it would add, change nothing and tell the user once.
TEST_F(EditMenuWindow, RedoAndQuickPlaceATableCannotHoldChangeNothing) {
  auto& t = model::tables();
  // A rectangle drawn and taken back; the drawing filled since by rows
  // that were not recorded, so that three of its four sides fit.
  table_rows::fill_segs(model::kMaxRows - 4);
  for (int i = 1; i <= t.segcount; ++i) t.sgattr[i] = 8;
  display::markers().markerx = 0, display::markers().markery = 0;
  click("miRectangle");
  click_at(3, -4);
  ASSERT_EQ(t.segcount, model::kMaxRows);
  click("miUndo");
  geom_test::line(-1, -1, -2, -2);
  auto before = testing_support::TableState::now();
  click("miRedo");
  testing_support::expect_refused(before);
  EXPECT_TRUE(tool("miRedo")->isEnabled());

  // Four selected lines to place a path on, room for three path elements.
  testing_support::ui().boxes.clear();
  for (int i = model::kMaxRows - 3; i <= model::kMaxRows; ++i) t.sgattr[i] = 30008;
  model::tools().selectedtool = 0;
  model::tools().toolradius[0] = 0.125f;
  testing_support::fill_one_group(model::kMaxRows - 3);
  before = testing_support::TableState::now();
  click("miQuickPlace");
  testing_support::expect_refused(before, true);
}

TEST_F(EditMenuWindow, DeleteCutCopyPasteSelectAllAndUnselectAllFromTheWindow) {
  geom_test::line(0, 0, 1, 0);
  geom_test::line(0, 1, 1, 1);
  geom_test::line(0, 2, 1, 2);
  const auto& t = model::tables();

  click("miSelectAll");
  EXPECT_EQ(std::vector<int16_t>(t.sgattr.begin() + 1, t.sgattr.begin() + 4), (std::vector<int16_t>{30008, 30008, 30008}));
  EXPECT_EQ(AppState().DrawMode(), -1);
  EXPECT_TRUE(tool("miSelect")->isChecked());
  click("miUnselectAll");
  EXPECT_EQ(std::vector<int16_t>(t.sgattr.begin() + 1, t.sgattr.begin() + 4), (std::vector<int16_t>{8, 8, 8}));

  // Copy with nothing selected arms the copy pick; the pick copies.
  click("miCopy");
  EXPECT_EQ(prompt(), "Click on segment to copy.");
  click_at(0.5f, 2.1f);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, -1);
  EXPECT_TRUE(tool("miPaste")->isEnabled());
  display::markers().markery = 10;
  click("miPaste");
  ASSERT_EQ(t.segcount, 4);
  EXPECT_EQ(t.y0[4], 12);

  // Cut the selected second line; the Delete key deletes the selected first.
  model::tables().sgattr[2] = 30008;
  click("miCut");
  EXPECT_EQ(t.segcount, 3);
  EXPECT_EQ(t.y0[2], 2);
  model::tables().sgattr[1] = 30008;
  QTest::keyClick(w().picDrawing(), Qt::Key_Delete);
  EXPECT_EQ(t.segcount, 2);
  EXPECT_EQ(t.y0[1], 2);
  // Nothing selected: the Delete tool arms the delete pick.
  click("miDelete");
  EXPECT_EQ(AppState().pendingaction(), editing::paDelete);
  EXPECT_EQ(prompt(), "Click near item to delete.");
  click_at(0.5f, 12);
  EXPECT_EQ(t.segcount, 1);
  EXPECT_EQ(AppState().pendingaction(), editing::paDelete) << "every click deletes until another command";
  click("miCut");
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "No line segments are currently selected.");
}

TEST_F(EditMenuWindow, CommandKeysOnTheDrawingAndOnTheWindow) {
  auto& s = document::settings();
  key(Qt::Key_Tab);
  EXPECT_EQ(AppState().pendingaction(), editing::paEntityInfo);
  EXPECT_EQ(prompt(), "Click near item to display data.");
  key(Qt::Key_Escape);
  EXPECT_EQ(AppState().pendingaction(), 0);
  key('L');
  EXPECT_EQ(AppState().DrawMode(), editing::dmLine);
  EXPECT_TRUE(tool("miLine")->isChecked());
  key('t');
  EXPECT_EQ(AppState().pendingaction(), editing::paTrimEntity);
  EXPECT_EQ(AppState().DrawMode(), editing::dmLine) << "a key keeps the draw mode";
  key('r');
  EXPECT_EQ(AppState().DrawMode(), editing::dmRectangle);
  // F3 repeats the last command through its menu procedure (trim: the draw
  // mode stays).
  key(Qt::Key_Escape);
  QTest::keyClick(w().picDrawing(), Qt::Key_F3);
  EXPECT_EQ(AppState().pendingaction(), editing::paTrimEntity);
  EXPECT_EQ(AppState().DrawMode(), editing::dmRectangle);

  s.visualgridf = 1;
  s.cursorgridf = 0;
  redrawn();
  key('g');
  EXPECT_FALSE(tool("VGrid")->isChecked());
  EXPECT_TRUE(tool("CGrid")->isChecked());
  EXPECT_TRUE(redrawn());
  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(redrawn());

  // Enter on the drawing is a click there, never Make CNC File; on the
  // window itself Enter and Ctrl+M make the mill program, Ctrl+L the lathe's.
  key(Qt::Key_Return);
  key(Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  QTest::keyClick(&w(), Qt::Key_Return);
  QTest::keyClick(&w(), Qt::Key_M, Qt::ControlModifier);
  QTest::keyClick(&w(), Qt::Key_L, Qt::ControlModifier);
  ASSERT_EQ(testing_support::ui().boxes.size(), 3u);
  for (const auto& b : testing_support::ui().boxes) EXPECT_EQ(b.text, "No Path Segments Placed!");

  // While a tool window's field owns the keyboard no key is a command.
  editing::main_fields().KeyboardCaptured = -1;
  AppState().pendingaction(0);
  key('b');
  key(Qt::Key_Escape);
  EXPECT_EQ(AppState().pendingaction(), 0);
}

}  // namespace
