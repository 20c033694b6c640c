// The pick-command table against the real main window: each row's tool sits
// in a menu and runs the row's procedure, the table's commands arm from
// their tools with their prompts, the edit target shows each row's tool
// where the row says; and one command driven from its key through both of
// its clicks and again by the repeat key.
#include <QMenu>
#include <QTest>

#include "display/gui/picture_widget.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/pick_commands.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"

namespace {

using editing::AppState;
using editing::EditTarget;
using editing::PickCommand;
using editing::Start;

class PickCommandsWindow : public editing_gui_test::EditingWindow {};

bool in_a_menu(QAction* a) {
  for (QObject* o : a->associatedObjects())
    if (qobject_cast<QMenu*>(o)) return true;
  return false;
}

// A procedure the main window's dispatcher knows (asked without running it).
bool registered(const std::string& procedure) {
  auto kept = frmMain::register_procedure(procedure, nullptr);
  const bool known = static_cast<bool>(kept);
  if (known) frmMain::register_procedure(procedure, std::move(kept));
  return known;
}

TEST_F(PickCommandsWindow, EveryRowsToolSitsInAMenuAndRunsTheRowsProcedure) {
  for (const PickCommand& c : editing::pick_commands()) {
    if (*c.procedure) {
      EXPECT_TRUE(registered(c.procedure)) << c.procedure;
    }
    if (!*c.tool) continue;
    QAction* a = tool(c.tool);
    ASSERT_NE(a, nullptr) << c.tool << ": no menu row in the layout";
    EXPECT_TRUE(in_a_menu(a)) << c.tool;
    EXPECT_EQ(frmMain::procedure_of_tool(c.tool), c.procedure) << c.tool;
    EXPECT_TRUE(frmMain::tool_has_handler(c.tool)) << c.tool;
  }
}

TEST_F(PickCommandsWindow, TableCommandsArmFromTheirToolsWithTheirPrompts) {
  geom_test::line(0, 0, 5, 0);
  for (const PickCommand& c : editing::pick_commands()) {
    if (c.start != Start::Table) continue;
    AppState().pendingaction(0);
    AppState().DrawMode(0);
    click(c.tool);
    EXPECT_EQ(AppState().pendingaction(), c.code) << c.tool;
    EXPECT_EQ(prompt(), c.prompt_of ? c.prompt_of() : std::string(c.prompt)) << c.tool;
  }
}

TEST_F(PickCommandsWindow, EditTargetShowsEachRowsToolWhereTheRowWorks) {
  for (bool paths : {true, false}) {
    tool("miEditSegsOrPaths")->trigger();
    ASSERT_EQ(editing::main_fields().EditPaths != 0, paths);
    for (const PickCommand& c : editing::pick_commands()) {
      if (!*c.tool) continue;
      const bool shown = c.target == EditTarget::Both || (c.target == EditTarget::Paths) == paths;
      EXPECT_EQ(tool(c.tool)->isVisible(), shown) << c.tool << (paths ? " editing paths" : " editing the drawing");
    }
  }
}

// Join End Points from its key: the first click takes the end point
// nearest to it and asks for the second, the second adds the joining line
// between the two end points; F3 arms it again, Undo takes the line back.
TEST_F(PickCommandsWindow, JoinEndPointsFromItsKeyThroughBothClicksAndAgainByTheRepeatKey) {
  geom_test::line(0, 0, 1, 0);
  geom_test::line(3, 0, 3, 2);
  const auto& t = model::tables();
  QTest::keyClicks(w().picDrawing(), "j");
  EXPECT_EQ(AppState().pendingaction(), editing::paJoinEndpoints);
  EXPECT_EQ(prompt(), "Click on 1st end-point to join.");
  click_at(1.1f, 0.1f);
  EXPECT_EQ(AppState().pendingaction(), editing::paJoinSecond);
  EXPECT_EQ(prompt(), "Click on 2nd end-point to join.");
  click_at(2.9f, -0.1f);
  ASSERT_EQ(t.segcount, 3);
  EXPECT_EQ(std::make_tuple(t.sgtype[3], t.x0[3], t.y0[3], t.x1[3], t.y1[3]),
            std::make_tuple(int16_t(model::SEG_LINE), 1.0f, 0.0f, 3.0f, 0.0f));
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(prompt(), "");

  QTest::keyClick(w().picDrawing(), Qt::Key_F3);
  EXPECT_EQ(AppState().pendingaction(), editing::paJoinEndpoints);
  EXPECT_EQ(prompt(), "Click on 1st end-point to join.");
  click("miUndo");
  EXPECT_EQ(t.segcount, 2);
}

}  // namespace
