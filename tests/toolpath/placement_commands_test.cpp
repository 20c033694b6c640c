// The CAM placement commands: what the click-waiting commands set up, Undo
// Last Place, Clear All Paths, Reverse Path and Quick Place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/placing.h"
#include "common/table_state.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "editing/placement_commands.h"
#include "model/attributes.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "toolpath/placement.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using testing_support::set_depths;
using profile_test::ProfileTest;

namespace {

// Depth and feed of rows from..to, in order.
std::vector<std::pair<float, float>> depths(int from, int to) {
  std::vector<std::pair<float, float>> d;
  for (int r = from; r <= to; ++r) d.emplace_back(model::tables().psz[r], model::tables().psfeed[r]);
  return d;
}

class PlacementCommands : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    document::settings().finishpasses = 1;
    set_depths(0.5f, 0.25f, 0.5f, 0);  // one level
  }
  // The rectangle of pen-8 lines, selected.
  static void selected_rectangle(float x = 0, float y = 0) {
    line(x, y, x + 4, y);
    line(x + 4, y, x + 4, y + 2);
    line(x + 4, y + 2, x, y + 2);
    line(x, y + 2, x, y);
    auto& t = model::tables();
    for (int r = t.segcount - 3; r <= t.segcount; ++r) t.sgattr[r] = 30008;
  }
  static std::vector<Elem> on_rectangle(float x = 0, float y = 0) {
    return {{1, x, y, x + 4, y}, {1, x + 4, y, x + 4, y + 2}, {1, x + 4, y + 2, x, y + 2}, {1, x, y + 2, x, y}};
  }
  static int32_t group_of(int row) { return model::path_group(model::tables().psattr[row]); }
};

}  // namespace

// ---- the commands that wait for clicks ------------------------------------

TEST_F(PlacementCommands, PlaceOnePathSegmentWaitsForTheStartPoint) {
  line(0.1234567f, 1.000004f, 2, 3);
  editing::AppState().DrawMode(editing::dmSelect);
  editing::main_fields().PlacingFinishPath = 1;
  frmMain::mnuCAMPlace1PathSeg_Click();
  EXPECT_EQ(editing::main_fields().PlacingFinishPath, 0);
  EXPECT_EQ(editing::AppState().pendingaction(), 20);
  EXPECT_EQ(editing::main_fields().LastCommand, 20);
  EXPECT_EQ(editing::AppState().DrawMode(), 0);
  EXPECT_EQ(support::shell().prompt(), "Click near start point.");
  // The drawing is rounded to 5 decimals before the clicks.
  EXPECT_EQ(model::tables().x0[1], 0.12346f);
  EXPECT_EQ(model::tables().y0[1], 1.0f);
}

TEST_F(PlacementCommands, PlaceFinishPathAsksForTheOptionsFirst) {
  line(0.1234567f, 1, 2, 3);
  int shown = 0;
  frmMain::mnuCAMPlaceFinishPath_Click([&] {
    ++shown;
    // Shown on the rounded drawing, before the clicks are set up.
    EXPECT_EQ(model::tables().x0[1], 0.12346f);
    EXPECT_EQ(editing::AppState().pendingaction(), 0);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(editing::main_fields().PlacingFinishPath, 1);
  EXPECT_EQ(editing::AppState().pendingaction(), 20);
  EXPECT_EQ(editing::main_fields().LastCommand, 20);
  EXPECT_EQ(support::shell().prompt(), "Click near start point.");
}

TEST_F(PlacementCommands, AFailureIsReportedAndNoClicksFollow) {
  frmMain::mnuCAMPlaceFinishPath_Click([] { throw std::out_of_range("no such row"); });
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.mnuCAMPlaceFinishPath_Click"), std::string::npos);
}

TEST_F(PlacementCommands, ReversePathWaitsForAPickOnlyWithPaths) {
  editing::AppState().pendingaction(editing::paSelect);
  editing::main_fields().LastCommand = 20;
  frmMain::mnuRevPathDir_Click();
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(editing::main_fields().LastCommand, 20);

  geom_test::path(1, 0, 0, 1, 0);
  editing::AppState().DrawMode(editing::dmSelect);
  frmMain::mnuRevPathDir_Click();
  EXPECT_EQ(editing::AppState().pendingaction(), 42);
  EXPECT_EQ(editing::main_fields().LastCommand, 42);
  EXPECT_EQ(editing::AppState().DrawMode(), 0);
  EXPECT_EQ(support::shell().prompt(), "Click near Path Segment to reverse.  ");
}

// ---- Clear All Paths --------------------------------------------------------

TEST_F(PlacementCommands, ClearAllPathsEmptiesTheTableAndMarksTheDrawingChanged) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
  geom_test::path(1, 1, 0, 1, 1, 0, 0, 200);
  auto& t = model::tables();
  model::set_path_group_name(1, "Outside");
  model::set_path_group_name(2, "Inside");
  t.lastpathgroup = 2;
  t.drawingsaved = -1, t.savedpathcount = 2;
  frmMain::mnuClearAllPaths_Click();
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(model::path_group_display_name(1), "Group 1");
  EXPECT_EQ(model::path_group_display_name(2), "Group 2");
  EXPECT_EQ(t.drawingsaved, 0);
  EXPECT_EQ(t.lastpathgroup, 2);
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_EQ(support::shell().redraws(), 1);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// ---- Undo Last Place --------------------------------------------------------

// Leads of length 3 inside the rectangle cut into its top side: the user
// accepts the shorter leads, and the placement has two depth levels.
class UndoLastPlace : public PlacementCommands {
 protected:
  void SetUp() override {
    PlacementCommands::SetUp();
    auto& s = document::settings();
    s.gougeavoidance = -1;
    s.leadinpath = -1, s.leadinlength = 3, s.leadinangle = 45;
    set_depths(0, 0.25f, 0.5f, 0);
    rectangle();
  }
  static void place_inside() {
    testing_support::ui().answers.push_back(support::MsgResult::Yes);
    click(2, 0.5f);
    frmMain::place_profile_passes(1, 0, 0, 2, 0, 1, clicked());
  }
  // Two paths there before: group 1 and group 2.
  static void earlier_paths() {
    geom_test::path(1, 10, 10, 11, 10, 0, 0, 100);
    geom_test::path(2, 20, 20, 21, 21, 20, 21, 200);
    model::tables().psz[2] = -0.3f, model::tables().psfeed[2] = 7;
  }
};

TEST_F(UndoLastPlace, RestoresThePathTableExactlyInEveryInsertMode) {
  for (int16_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    SetUp();
    earlier_paths();
    auto& t = model::tables();
    t.pathinsertmode = mode, t.currentpathgroup = 1;
    const auto before = path_table();
    place_inside();
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);  // the shorter leads were offered
    ASSERT_EQ(t.pathcount, 2 + 14);
    frmMain::mnuCAMUndoLastPlace_Click();
    EXPECT_EQ(path_table(), before);
    EXPECT_EQ(t.lastpathgroup, 0);
    EXPECT_EQ(document::settings().showtoolpaths, 1);
    EXPECT_TRUE(support::shell().tool_checked("miShowToolPaths"));
    EXPECT_GE(support::shell().redraws(), 1);
    // The deletion is one action of the general undo.
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.pathcount, 2 + 14);
  }
}

TEST_F(UndoLastPlace, ASecondOneTakesTheTrailingRunOnlyWhenPathsGoToTheEnd) {
  for (int16_t mode : {0, 3, 1, 2}) {
    SCOPED_TRACE(mode);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    SetUp();
    // Group 1, then two rows of group 2 with tool 0, ending with one of tool 1.
    geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
    geom_test::path(1, 1, 0, 2, 0, 0, 0, 200);
    geom_test::path(1, 2, 0, 3, 0, 0, 0, 200);
    geom_test::path(1, 3, 0, 4, 0, 0, 0, 201);
    auto& t = model::tables();
    t.pathinsertmode = mode;
    const auto before = path_table();
    frmMain::mnuCAMUndoLastPlace_Click();  // lastpathgroup is 0
    if (mode == 1 || mode == 2) {
      EXPECT_EQ(path_table(), before);
      EXPECT_EQ(Utilities::UndoCount(), 0);
      continue;
    }
    // Row 4 differs from row 3: only it goes.
    EXPECT_EQ(t.pathcount, 3);
    frmMain::mnuCAMUndoLastPlace_Click();
    EXPECT_EQ(t.pathcount, 1);  // rows 2 and 3 share their attribute
    frmMain::Undo_Last_Change();
    frmMain::Undo_Last_Change();
    EXPECT_EQ(path_table(), before);
  }
}

TEST_F(UndoLastPlace, EmptyTableChangesNothing) {
  model::tables().lastpathgroup = 0;
  frmMain::mnuCAMUndoLastPlace_Click();
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().lastpathgroup, 0);
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

// ---- Quick Place --------------------------------------------------------------

TEST_F(PlacementCommands, QuickPlaceLiesOnTheSelectedOutlineAtEveryDepth) {
  for (float step : {0.1f, -0.1f}) {
    SCOPED_TRACE(step);
    support::reset_all_module_data();
    testing_support::ui().boxes.clear();
    SetUp();
    geom_test::path(1, 9, 9, 8, 8, 0, 0, 100);  // an earlier path, group 1
    selected_rectangle();
    set_depths(0, step, 0.25f, 0.05f);  // bottom -0.2
    frmMain::quick_place_paths();
    auto& t = model::tables();
    // The outline at -0.1, then copies at -0.2 and at the final -0.25.
    ASSERT_EQ(t.pathcount, 1 + 12);
    for (int level = 0; level < 3; ++level) expect_elements(on_rectangle(), 2 + 4 * level);
    for (int r = 2; r <= 13; ++r) EXPECT_EQ(t.psattr[r], 200) << r;
    using D = std::vector<std::pair<float, float>>;
    EXPECT_EQ(depths(2, 5), D(4, {-0.1f, 20.f}));
    EXPECT_EQ(depths(6, 9), D(4, {-0.2f, 30.f}));
    EXPECT_EQ(depths(10, 13), D(4, {-0.25f, 20.f}));
    EXPECT_EQ(t.newpathgroup, 2);
    EXPECT_EQ(document::settings().showtoolpaths, 1);
    EXPECT_EQ(support::shell().redraws(), 1);
    EXPECT_EQ(testing_support::ui().beeps, 0);

    // Undo Last Place takes the whole group; a second the run before it.
    frmMain::mnuCAMUndoLastPlace_Click();
    EXPECT_EQ(t.pathcount, 1);
    frmMain::mnuCAMUndoLastPlace_Click();
    EXPECT_EQ(t.pathcount, 0);
  }
}

TEST_F(PlacementCommands, QuickPlaceBelowTheRoughingBottomMakesOnePass) {
  selected_rectangle();
  set_depths(0.3f, 0.1f, 0.25f, 0.05f);  // starts below the bottom -0.2
  frmMain::quick_place_paths();
  ASSERT_EQ(model::tables().pathcount, 4);
  expect_elements(on_rectangle());
  EXPECT_EQ(depths(1, 4), (std::vector<std::pair<float, float>>(4, {-0.25f, 20.f})));
}

TEST_F(PlacementCommands, QuickPlaceMakesOneGroupOfEveryChainAndSkipsPathedOnes) {
  selected_rectangle();          // rows 1..4
  line(20, 20, 21, 21);          // 5: not selected
  geom_test::line(30, 30, 31, 31, 30012);  // 6: selected, but pen 12
  selected_rectangle(10, 0);     // rows 7..10
  set_depths(0, 0.25f, 0.5f, 0);  // levels -0.25, -0.5
  frmMain::quick_place_paths();
  auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 16);
  expect_elements(on_rectangle(), 1);
  expect_elements(on_rectangle(10, 0), 5);
  expect_elements(on_rectangle(), 9);
  expect_elements(on_rectangle(10, 0), 13);
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(group_of(r), 1) << r;

  // Everything selected has its path now: a second Quick Place adds nothing,
  // and above all copies no earlier path.
  const auto before = path_table();
  frmMain::quick_place_paths();
  EXPECT_EQ(path_table(), before);
}

TEST_F(PlacementCommands, QuickPlaceWithNothingSelectedAddsNothing) {
  rectangle();  // not selected
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
  set_depths(0, 0.25f, 0.5f, 0.1f);
  const auto before = path_table();
  frmMain::quick_place_paths();
  EXPECT_EQ(path_table(), before);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(PlacementCommands, QuickPlaceRefusesADepthPerPassOfZero) {
  selected_rectangle();
  set_depths(0, 0, 0.5f, 0);
  frmMain::quick_place_paths();
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Quick Place");
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            "The depth per pass is 0, so the passes would never reach the final depth. "
            "Set a Depth Per Pass above 0 in the pocketing parameters.");

  // Starting below the bottom needs no step: one pass.
  testing_support::ui().boxes.clear();
  set_depths(0.6f, 0, 0.5f, 0);
  frmMain::quick_place_paths();
  EXPECT_EQ(model::tables().pathcount, 4);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

// Mended: paths the path table cannot hold all of are not placed at all,
// wherever the table refused: in the first chain, in the second, or at the
// deeper level (before, the chains up to the limit kept their paths and
// every later chain showed the message again).  The user is told once; the
// path table, its groups and the undo history with its redo side are as
// they were.  Two rectangles at two levels take 16 rows.
TEST_F(PlacementCommands, QuickPlaceThePathTableCannotHoldAllOfPlacesNothing) {
  for (int room : {0, 2, 6, 12, 15, 16}) {
    SCOPED_TRACE(room);
    support::reset_all_module_data();
    SetUp();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    selected_rectangle();
    selected_rectangle(10, 0);
    set_depths(0, 0.25f, 0.5f, 0);  // levels -0.25, -0.5
    testing_support::fill_one_group(model::kMaxRows - room);
    testing_support::history_with_redo_side();
    support::shell().set_tool_enabled("miUndo", true), support::shell().set_tool_enabled("miRedo", true);
    const auto before = testing_support::TableState::now();

    frmMain::quick_place_paths();
    if (room == 16) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_EQ(model::tables().pathcount, model::kMaxRows);
      expect_elements(on_rectangle(10, 0), model::kMaxRows - 3);
      continue;
    }
    testing_support::expect_refused(before, true);
    EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
    EXPECT_TRUE(support::shell().tool_enabled("miRedo"));
  }
}

TEST_F(PlacementCommands, QuickPlaceWithoutAToolTellsOnce) {
  selected_rectangle();
  selected_rectangle(10, 0);
  model::tools().selectedtool = -1;
  frmMain::quick_place_paths();
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Quick Place");
}
