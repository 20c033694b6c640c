// The Edit and Draw menu commands: what each arms, the guard, and the
// commands that act at once (Delete, Cut, Copy, Paste, Select All, Unselect
// All, Enter Position, Scale Drawing), with undo compared as whole tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/test_support.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/clipboard.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "document/view_settings.h"
#include "editing/edit_commands.h"
#include "editing/input_dialogs.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "platform/recording_picture.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

namespace {

using editing::AppState;

// The live rows of both tables, for whole-table comparisons.
struct Rows {
  // Type, attribute, x0, y0, x1, y1, xc, yc, in the order rows() fills them. The tests pick fields
  // by position, so std::get<1> is the attribute and std::get<3> is y0; a field put in between
  // would shift them.
  std::vector<std::tuple<int32_t, int16_t, float, float, float, float, float, float>> segs;
  // Type, attribute and the two end points. The integer widths are the other way round from the
  // entities: here the type is 16 bits and the attribute 32.
  std::vector<std::tuple<int16_t, int32_t, float, float, float, float>> paths;
  // Memberwise, so floats must match exactly and the order of the rows counts. Where the order may
  // differ, pass both sides through sorted() first.
  bool operator==(const Rows&) const = default;
};

// Undo puts deleted entities back at the end of the drawing: compare the
// drawing as a set of entities.
Rows sorted(Rows r) {
  // Only the entities are sorted. Path elements keep their order, so one put back in the wrong row
  // still fails the comparison.
  std::sort(r.segs.begin(), r.segs.end());
  return r;
}

// Copies the values out, so a snapshot taken before a command stays as it was while the tables
// change under it.
Rows rows() {
  const auto& t = model::tables();
  Rows r;
  // The tables count from 1 and the vectors from 0: table row i lands at index i - 1. Rows beyond
  // the count are left out, whatever they still hold.
  for (int i = 1; i <= t.segcount; ++i)
    r.segs.emplace_back(t.sgtype[i], t.sgattr[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]);
  for (int i = 1; i <= t.pathcount; ++i)
    r.paths.emplace_back(t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i]);
  return r;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rows.
// Without it a failed comparison would show no readable rows.
void PrintTo(const Rows& r, std::ostream* os) {
  for (const auto& s : r.segs)
    *os << "{" << std::get<0>(s) << "," << std::get<1>(s) << "," << std::get<2>(s) << "," << std::get<3>(s) << ","
        << std::get<4>(s) << "," << std::get<5>(s) << "," << std::get<6>(s) << "," << std::get<7>(s) << "}";
  *os << " paths ";
  for (const auto& p : r.paths)
    *os << "{" << std::get<0>(p) << "," << std::get<1>(p) << "," << std::get<2>(p) << "," << std::get<3>(p) << ","
        << std::get<4>(p) << "," << std::get<5>(p) << "}";
}

// Index 0 is row 1. In these attributes a selected entity carries 30000 on top of its pen: 30008
// is pen 8 selected, 8 the same entity unselected.
std::vector<int16_t> seg_attrs() {
  std::vector<int16_t> v;
  for (const auto& s : rows().segs) v.push_back(std::get<1>(s));
  return v;
}
// Path attributes use the same mark of 30000, but the hundreds stay significant: 30201 is a marked
// 201 here.
std::vector<int32_t> path_attrs() {
  std::vector<int32_t> v;
  for (const auto& p : rows().paths) v.push_back(std::get<1>(p));
  return v;
}

// Runs the commands against a picture that records its drawing operations and dialogs that answer
// from queues, so no window opens and both can be inspected afterwards.
class EditCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    display::set_screen_picture(&picture_);
    editing::set_input_dialogs(&dialogs_);
  }
  void TearDown() override {
    // The registered pointers refer to members of this fixture, so they are taken back before the
    // members are destroyed; otherwise the next user of either would follow a dangling pointer.
    editing::set_input_dialogs(nullptr);
    display::set_screen_picture(nullptr);
  }

  // Lines at y = 0, 1, 2, ... with these attributes.
  static void lines(const std::vector<int16_t>& attrs) {
    // y is the row count before the line is added, so on an empty table row i lies at y = i - 1,
    // and a second call carries on where the first stopped. The y value therefore tells which
    // original row an entity was, even after rows have moved.
    for (int16_t a : attrs) {
      const float y = static_cast<float>(model::tables().segcount);
      geom_test::line(0, y, 5, y, a);
    }
  }
  static void paths(const std::vector<int32_t>& attrs) {
    // Placed by the same scheme as lines(), counted on the path table, so an entity and a path
    // element may share a y.
    for (int32_t a : attrs) {
      const float y = static_cast<float>(model::tables().pathcount);
      geom_test::path(model::PATH_LINE, 0, y, 5, y, 0, 0, a);
    }
  }
  // Counts whole redraws by their clearing of the picture. Entities drawn singly without a clear
  // do not count.
  int redraws() const { return static_cast<int>(std::count(picture_.ops.begin(), picture_.ops.end(), "Cls")); }
  // A failed ASSERT returns from this helper only, not from the test that called it, so the checks
  // after an unknown procedure name still run and may fail as well.
  static void run(const std::string& procedure) { ASSERT_TRUE(editing::run_edit_command(procedure)) << procedure; }
  static std::string prompt() { return support::shell().prompt(); }

  platform::RecordingPicture picture_;
  editing::ScriptedInputDialogs dialogs_;
};

// What one command should leave behind. A draw of -1 is the selection cursor, and an empty tool
// means that no toolbar button is checked.
struct ArmCase {
  const char* procedure;
  int32_t pending, draw;
  int16_t last;
  const char* tool;  // the draw-mode tool pressed afterwards
};

// From a pending action 42 with the arc mode (2) and LastCommand 77: what
// each command leaves.  A drawing mode clears the pending action.
TEST_F(EditCommands, EachCommandArmsItsPendingActionDrawModeAndLastCommand) {
  // One row in each table, so that the commands which refuse to arm on an empty edit target can
  // arm here.
  lines({8});
  geom_test::path(model::PATH_LINE, 0, 0, 1, 1);
  // A last of 77 marks the commands that leave LastCommand alone: the drawing modes and the plain
  // Unselect. A draw of 2 marks those that keep the arc mode they started in: fillet, change
  // radius and trim.
  const ArmCase cases[] = {
      {"frmMain.mnuEditFlipArc_Click", 2, 0, 2, ""},
      {"frmMain.mnuEditRevArc_Click", 14, 0, 14, ""},
      {"frmMain.mnuEditJoinEnd_Click", 18, 0, 18, ""},
      {"frmMain.mnuEditJoinEndPtsArc", 43, 0, 43, ""},
      {"frmMain.mnuAddFillet_Click", 46, 2, 46, "miArc3P"},
      {"frmMain.mnuEditMoveEnd_Click", 10, 0, 10, ""},
      {"frmMain.mnuEditBreakSeg_Click", 9, 0, 9, ""},
      {"frmMain.mnuDeleteVertex_Click", 34, 0, 34, ""},
      {"frmMain.mnuChangeRad_Click", 4, 2, 4, "miArc3P"},
      {"frmMain.mnuEditMoveProf_Click", 7, 0, 7, ""},
      {"frmMain.mnuEditTrimEntity_Click", 16, 2, 16, "miArc3P"},
      {"frmMain.mnuEditEntityInfo_Click", 6, 0, 6, ""},
      {"frmMain.mnuDrawSelect_Click", 24, -1, 24, "miSelect"},
      {"frmMain.mnuDrawUnselect_Click", 25, -1, 77, "miUnselect"},
      {"frmMain.mnuDrawSelectContiguous", 31, -1, 31, "miSelect"},
      {"frmMain.mnuDrawUnselectContiguous", 32, -1, 32, "miUnselect"},
      {"frmMain.mnuDrawLine_Click", 0, 1, 77, "miLine"},
      {"frmMain.mnuDrawRect_Click", 0, 6, 77, "miRectangle"},
      {"frmMain.mnuDrawArc3P_Click", 0, 2, 77, "miArc3P"},
      {"frmMain.mnuDrawArcC2P_Click", 0, 3, 77, "miArcC+2P"},
      {"frmMain.mnuDrawCircle3P_Click", 0, 5, 77, "miCircle3P"},
      {"frmMain.mnuDrawCircleC1P_Click", 0, 7, 77, "miCircleC+1P"},
  };
  // The start state is set anew for each row because the command before has changed it. Neither 42
  // nor 77 is a number that a command here sets itself, so a 42 left over fails and a 77 found
  // proves that LastCommand was not written.
  for (const auto& c : cases) {
    AppState().DrawMode(editing::dmArc3P);
    AppState().pendingaction(editing::paReversePath);
    editing::main_fields().LastCommand = 77;
    run(c.procedure);
    EXPECT_EQ(AppState().pendingaction(), c.pending) << c.procedure;
    EXPECT_EQ(AppState().DrawMode(), c.draw) << c.procedure;
    EXPECT_EQ(editing::main_fields().LastCommand, c.last) << c.procedure;
    // Tests the first character, so rows with an empty tool name skip the check.
    if (*c.tool) {
      EXPECT_TRUE(support::shell().tool_checked(c.tool)) << c.procedure;
    }
  }
  // The prompt of the armed action shows.
  run("frmMain.mnuEditFlipArc_Click");
  EXPECT_EQ(prompt(), "Click near arc to flip.");
  run("frmMain.mnuEditTrimEntity_Click");
  EXPECT_EQ(prompt(), "Click on end point to trim.");
}

TEST_F(EditCommands, GuardedCommandsNeedItemsInTheEditTarget) {
  const char* guarded[] = {"frmMain.mnuEditJoinEnd_Click", "frmMain.mnuEditJoinEndPtsArc",
                           "frmMain.mnuEditMoveEnd_Click", "frmMain.mnuDeleteVertex_Click"};
  // LastCommand is checked along with the pending action and the mode: a refused command must not
  // be remembered as the last one either.
  auto nothing_happens = [&](const std::string& when) {
    for (const char* p : guarded) {
      AppState().DrawMode(editing::dmLine);
      editing::main_fields().LastCommand = 77;
      run(p);
      EXPECT_EQ(AppState().pendingaction(), 0) << p << " " << when;
      EXPECT_EQ(AppState().DrawMode(), 1) << p << " " << when;
      EXPECT_EQ(editing::main_fields().LastCommand, 77) << p << " " << when;
    }
  };
  // Choosing the line mode before each command clears what the previous one armed. Without that,
  // EXPECT_NE would pass on the leftover action and prove nothing for the later commands.
  auto arms = [&](const std::string& when) {
    for (const char* p : guarded) {
      AppState().DrawMode(editing::dmLine);
      run(p);
      EXPECT_NE(AppState().pendingaction(), 0) << p << " " << when;
    }
  };
  nothing_happens("empty drawing");
  paths({100});
  nothing_happens("paths but no entities");
  // -1 makes the path table the edit target and 0 the entities. The steps below fill and empty
  // each table in turn, to show that the guard counts only the table being edited.
  editing::main_fields().EditPaths = -1;
  arms("paths edited, a path there");
  // Setting the count to 0 empties the table as far as the guard can tell; the row itself is not
  // touched.
  model::tables().pathcount = 0;
  lines({8});
  nothing_happens("paths edited, entities but no path");
  editing::main_fields().EditPaths = 0;
  arms("entities edited, an entity there");
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << "the guard says nothing";
}

TEST_F(EditCommands, DrawLineTakesAwayTheSecondClickCrossOtherModesKeepIt) {
  auto& m = display::markers();
  // As if one click had been taken already. The rectangle must go first: Line sets the count to 0,
  // and after it there would be nothing left for the other mode to keep.
  m.clickcount = 1;
  run("frmMain.mnuDrawRect_Click");
  EXPECT_EQ(m.clickcount, 1);
  run("frmMain.mnuDrawLine_Click");
  EXPECT_EQ(m.clickcount, 0);
}

TEST_F(EditCommands, DeleteRemovesExactlyTheSelectedPen8EntitiesAsOneUndoAction) {
  // Selected pen 8 (rows 1 and 5) go; a selected entity of pen 10 and a
  // selected verified boundary stay and lose their selection.
  lines({30008, 8, 30010, 30108, 30008});
  const Rows before = rows();
  const int undo_before = Utilities::UndoCount();
  frmMain::mnuEditDelete_Click();

  // What is left are the old rows 2, 3 and 4. The lost selection leaves the last two digits: 30010
  // becomes 10 and 30108 becomes 8, so the hundred of the verified boundary goes too.
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8, 10, 8}));
  EXPECT_EQ(std::get<3>(rows().segs[0]), 1) << "the row at y = 1 is first now";
  // One record for each deleted entity, yet the single Undo below brings both back: the two
  // records form one action.
  EXPECT_EQ(Utilities::UndoCount() - undo_before, 2);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_EQ(Utilities::undo_history().undoavailable, -1);
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
  EXPECT_FALSE(support::shell().tool_enabled("miRedo"));
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(redraws(), 1);
  const Rows after = rows();

  // Undo restores the deleted rows but not the marks that Delete cleared on the rows it kept, so
  // the expected drawing is the old one with 30010 lowered to 10 and 30108 to 8.
  frmMain::Undo_Last_Change();
  Rows restored = before;
  for (auto& s : restored.segs)  // undo brings the deleted rows back as they were; the others stay unselected
    if (std::get<1>(s) != 30008) std::get<1>(s) = static_cast<int16_t>(std::get<1>(s) % 100);
  EXPECT_EQ(sorted(rows()), sorted(restored));
  frmMain::Redo_Last_Change();
  // Compared unsorted: Redo takes away the rows that Undo had appended, so the kept rows must
  // stand in the same order as after the Delete.
  EXPECT_EQ(rows(), after);
}

// A scattered selection, deleted, undone and redone twice, as whole tables
// in row order.  The records go from the highest row down, so Undo puts
// the rows back at the end of the drawing lowest first, selected as they
// were; Redo takes them off again, each the highest row that matches.
// While paths are edited each element goes back to its own row.
TEST_F(EditCommands, DeleteOfAScatteredSelectionUndoneAndRedoneInRowOrder) {
  using Seg = std::tuple<int32_t, int16_t, float, float, float, float, float, float>;
  using PathRow = std::tuple<int16_t, int32_t, float, float, float, float>;
  // The row that lines() makes at this y, written out as a literal. The lambda below does the same
  // for paths().
  auto seg = [](float y, int16_t attr) { return Seg{1, attr, 0, y, 5, y, 0, 0}; };
  auto path = [](float y, int32_t attr) { return PathRow{1, attr, 0, y, 5, y}; };
  // Both cases mark the rows at y = 1, 3 and 4, so 0, 2 and 5 stay. Undo gives the order 0, 2, 5,
  // 1, 3, 4 for entities, but 0 to 5 for path elements.
  struct Case {
    const char* what;
    bool paths;
    Rows deleted, undone;
  } cases[] = {
      {"entities", false,
       {{seg(0, 8), seg(2, 8), seg(5, 8)}, {path(0, 100), path(1, 200)}},
       {{seg(0, 8), seg(2, 8), seg(5, 8), seg(1, 30008), seg(3, 30008), seg(4, 30008)}, {path(0, 100), path(1, 200)}}},
      // The selected entities stay selected while paths are edited.
      {"path elements", true,
       {{seg(0, 8), seg(1, 30008), seg(2, 8), seg(3, 30008), seg(4, 30008), seg(5, 8)},
        {path(0, 100), path(2, 200), path(5, 300)}},
       {{seg(0, 8), seg(1, 30008), seg(2, 8), seg(3, 30008), seg(4, 30008), seg(5, 8)},
        {path(0, 100), path(1, 30100), path(2, 200), path(3, 30201), path(4, 30101), path(5, 300)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the tables and drops the edit target of the case before. The helpers number y from
    // the row count, so the expected rows hold only from an empty start.
    support::reset_all_module_data();
    lines({8, 30008, 8, 30008, 30008, 8});
    if (c.paths) {
      paths({100, 30100, 200, 30201, 30101, 300});
      editing::main_fields().EditPaths = -1;
    } else {
      // Unselected elements that must come through every step unchanged while the entities are
      // edited.
      paths({100, 200});
    }
    frmMain::mnuEditDelete_Click();
    EXPECT_EQ(rows(), c.deleted);
    // The second round shows that Undo and Redo leave the history fit for use again, although the
    // entities now stand in other rows than when they were recorded.
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      frmMain::Undo_Last_Change();
      EXPECT_EQ(rows(), c.undone);
      frmMain::Redo_Last_Change();
      EXPECT_EQ(rows(), c.deleted);
    }
  }
}

// Mended: Delete drew every row as it lost its mark, twice, and then
// redrew the screen anyway.  It now draws exactly what one redraw of the
// drawing it leaves draws (the same operations on a picture of its own),
// and leaves the rows it always left: the selected pen-8 entities (or the
// selected path elements) gone, every other mark of the edit target
// cleared.
TEST_F(EditCommands, DeleteDrawsTheDrawingOnceAndLeavesTheRowsItLeftBefore) {
  using Seg = std::tuple<int32_t, int16_t, float, float, float, float, float, float>;
  using PathRow = std::tuple<int16_t, int32_t, float, float, float, float>;
  auto seg = [](float y, int16_t attr) { return Seg{1, attr, 0, y, 5, y, 0, 0}; };
  auto path = [](float y, int32_t attr) { return PathRow{1, attr, 0, y, 5, y}; };
  // Among the entities, y = 0 and 4 go, and 30010 and 30108 drop to 10 and 8, while the marked
  // path 30200 keeps its mark because paths are not the target. Among the paths, 30100 and 30201
  // go and 30000, not being above 30000, stays as 0.
  struct Case {
    const char* what;
    bool paths;
    std::vector<int16_t> seg_attrs;
    std::vector<int32_t> path_attrs;
    Rows left;
  } cases[] = {
      {"entities", false, {30008, 8, 30010, 30108, 30008, 8}, {100, 30200},
       {{seg(1, 8), seg(2, 10), seg(3, 8), seg(5, 8)}, {path(0, 100), path(1, 30200)}}},
      {"path elements", true, {30008, 8}, {30100, 100, 30201, 30000},
       {{seg(0, 30008), seg(1, 8)}, {path(1, 100), path(3, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    // Set after the reset, so that the recording does not depend on what the reset does to the
    // screen picture.
    display::set_screen_picture(&picture_);
    document::view_settings().showtoolpaths = 1;
    lines(c.seg_attrs);
    paths(c.path_attrs);
    editing::main_fields().EditPaths = c.paths ? -1 : 0;
    // Drops what was recorded earlier, including the previous case, so that the comparison below
    // sees the operations of this Delete alone.
    picture_.ops.clear();
    frmMain::mnuEditDelete_Click();
    EXPECT_EQ(rows(), c.left);
    EXPECT_EQ(redraws(), 1);
    // One redraw of what Delete left, drawn on a picture of its own.
    platform::RecordingPicture once;
    display::set_screen_picture(&once);
    frmMain::redrawscreen(nullptr, true, true, true);
    // The screen must point back at the fixture's picture before the local one goes out of scope
    // at the end of this pass.
    display::set_screen_picture(&picture_);
    // Comparing the whole list, not just the number of clears, also catches rows drawn singly
    // before or after the redraw.
    EXPECT_EQ(picture_.ops, once.ops);
  }
}

TEST_F(EditCommands, DeleteWithNothingSelectedArmsTheDeletePick) {
  // Two entities are marked, but neither is pen 8, so Delete finds nothing to remove. It still
  // clears the marks, to 0 and 10, and then waits for a pick.
  lines({8, 30000, 30010});
  const Rows before = rows();
  const int undo_before = Utilities::UndoCount();
  frmMain::mnuEditDelete_Click();
  EXPECT_EQ(Utilities::UndoCount(), undo_before) << "no undo record";
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8, 0, 10}));
  EXPECT_EQ(rows().segs.size(), before.segs.size());
  EXPECT_EQ(AppState().pendingaction(), editing::paDelete);
  EXPECT_EQ(prompt(), "Click near item to delete.");
  EXPECT_EQ(redraws(), 0);
}

TEST_F(EditCommands, DeleteWhileEditingPathsRemovesTheSelectedPathElements) {
  lines({30008});
  paths({30100, 30000, 100, 30201, 30101});
  const Rows before = rows();
  editing::main_fields().EditPaths = -1;
  frmMain::mnuEditDelete_Click();
  // Above 30000 only: 30000 itself is not deleted (the unselect then
  // lowers it like every mark of 30000 or more).
  EXPECT_EQ(path_attrs(), (std::vector<int32_t>{0, 100}));
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{30008})) << "entities are not touched while paths are edited";
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
  frmMain::Undo_Last_Change();
  Rows expected = before;
  // Index 1 is row 2, the 30000 that was unselected rather than deleted. Undo does not bring its
  // mark back.
  std::get<1>(expected.paths[1]) = 0;
  EXPECT_EQ(rows(), expected) << "one undo puts back every element at its place";
}

TEST_F(EditCommands, DeleteWhileEditingPathsWithNoPathSelectedDeletesNothing) {
  lines({30008, 8});
  // 30000 is the edge: an element counts as selected for Delete only above it, so this one is
  // neither removed nor keeps Delete from arming the pick.
  paths({100, 30000});
  editing::main_fields().EditPaths = -1;
  frmMain::mnuEditDelete_Click();
  EXPECT_EQ(rows().paths.size(), 2u);
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{30008, 8})) << "the entities keep their selection";
  EXPECT_EQ(AppState().pendingaction(), editing::paDelete);
}

TEST_F(EditCommands, CutWithNothingSelectedSaysSoAndChangesNothing) {
  // The marked entity is pen 10, which Cut does not count as selected. Unlike Delete it also
  // leaves that mark in place, as the comparison with the old rows shows.
  lines({8, 30010});
  const Rows before = rows();
  frmMain::mnuEditCut_Click();
  // ASSERT rather than EXPECT, because reading boxes[0] of an empty list would be undefined.
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.text, "No line segments are currently selected.");
  EXPECT_EQ(box.title, "Cut");
  EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(box.buttons, support::MsgButtons::OK);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0);
}

TEST_F(EditCommands, CutCopiesAndDeletesTheSelectedEntities) {
  lines({8, 30008, 8, 30008});
  // Cut remembers the marker as the reference point of the copy, which is why PasteRefX is 1 at
  // the end.
  display::markers().markerx = 1;
  frmMain::mnuEditCut_Click();
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8, 8}));
  const auto& c = frmMain::clipboard();
  EXPECT_EQ(c.PasteAvailable, -1);
  // Two entities but a size of 3: the clipboard counts from 1 and its element 0 is not used.
  ASSERT_EQ(c.ClipboardSegments.size(), 3u);
  EXPECT_EQ(c.ClipboardSegments[1].y0, 3);  // taken from the highest row down
  EXPECT_EQ(c.ClipboardSegments[2].y0, 1);
  EXPECT_EQ(c.PasteRefX, 1);
}

// The clipboard holds drawing entities only: while paths are edited, Cut
// deletes the entities it copied and leaves every path element alone.
TEST_F(EditCommands, CutWhileEditingPathsDeletesExactlyWhatItCopied) {
  lines({30008, 8});
  paths({30100, 200});
  editing::main_fields().EditPaths = -1;
  const Rows before = rows();
  frmMain::mnuEditCut_Click();
  ASSERT_EQ(frmMain::clipboard().ClipboardSegments.size(), 2u);
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8}));
  EXPECT_EQ(path_attrs(), (std::vector<int32_t>{30100, 200})) << "no path element cut, the selection kept";
  // Cut removes entities although paths are the edit target, and the target must still be paths
  // when it returns.
  EXPECT_EQ(editing::main_fields().EditPaths, -1);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(sorted(rows()), sorted(before));
}

TEST_F(EditCommands, CopyCopiesASelectionAtOnceOrArmsTheCopyPick) {
  lines({8, 8});
  AppState().DrawMode(editing::dmLine);
  editing::main_fields().LastCommand = 77;
  frmMain::mnuEditCopy_Click();
  EXPECT_EQ(AppState().pendingaction(), editing::paCopy);
  EXPECT_EQ(prompt(), "Click on segment to copy.");
  EXPECT_EQ(AppState().DrawMode(), 1);
  EXPECT_EQ(editing::main_fields().LastCommand, 77);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0);

  // Cleared by hand, so that a 0 after the second Copy shows that it copied at once instead of
  // arming the pick.
  AppState().pendingaction(0);
  model::tables().sgattr[2] = 30008;
  editing::main_fields().EditPaths = -1;  // Copy counts entities whatever is edited
  frmMain::mnuEditCopy_Click();
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(frmMain::clipboard().ClipboardSegments.size(), 2u);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, -1);
}

TEST_F(EditCommands, PasteAddsTheClipboardAtTheMarkerAsOneUndoAction) {
  lines({8});
  frmMain::mnuEditPaste_Click();
  EXPECT_EQ(model::tables().segcount, 1) << "nothing to paste";

  // The marker has not been moved yet, so the copy takes its reference there; the paste then
  // shifts by how far the marker has moved since.
  model::tables().sgattr[1] = 30008;
  frmMain::mnuEditCopy_Click();
  display::markers().markerx = 2;
  display::markers().markery = 3;
  const Rows before = rows();
  frmMain::mnuEditPaste_Click();
  ASSERT_EQ(model::tables().segcount, 2);
  const auto& t = model::tables();
  // The line from (0, 0) to (5, 0), copied with the marker at the origin and pasted at (2, 3),
  // runs from (2, 3) to (7, 3).
  EXPECT_EQ(std::make_tuple(t.x0[2], t.y0[2], t.x1[2], t.y1[2]), std::make_tuple(2.0f, 3.0f, 7.0f, 3.0f));
  frmMain::Undo_Last_Change();
  EXPECT_EQ(rows(), before);
}

TEST_F(EditCommands, SelectAllSelectsEverythingAndTakesTheSelectionCursor) {
  // The attributes cover the odd cases: 29108 becomes 30008, its last two digits plus 30000, and
  // the already selected 30010 stays as it is instead of gaining another 30000.
  lines({8, 29108, 30010, 12});
  AppState().DrawMode(editing::dmLine);
  frmMain::mnuDrawSelectAll_Click();
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{30008, 30008, 30010, 30012}));
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(AppState().DrawMode(), editing::dmSelect);
  // The properties shown follow the selection: all four row numbers, counted from 1.
  EXPECT_EQ(support::shell().properties(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(redraws(), 1);

  // With the selection cursor already on, a pending selection stays armed.
  AppState().pendingaction(editing::paSelect);
  frmMain::mnuDrawSelectAll_Click();
  EXPECT_EQ(AppState().pendingaction(), editing::paSelect);
}

TEST_F(EditCommands, UnselectAllClearsTheSelectionAndKeepsAnArmedSelectionCursor) {
  lines({30008, 30012, 8});
  AppState().DrawMode(editing::dmRectangle);
  frmMain::mnuDrawUnselectAll_Click();
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8, 12, 8}));
  EXPECT_EQ(AppState().DrawMode(), 0);
  EXPECT_TRUE(support::shell().properties().empty());
  EXPECT_EQ(redraws(), 0) << "only the changed entities are drawn again";

  model::tables().sgattr[1] = 30008;
  // An armed selection survives here because dmSelect is not a drawing mode; the rectangle mode in
  // the first half ended as 0 instead.
  AppState().pendingaction(editing::paSelect);
  AppState().DrawMode(editing::dmSelect);
  frmMain::mnuDrawUnselectAll_Click();
  EXPECT_EQ(seg_attrs(), (std::vector<int16_t>{8, 12, 8}));
  EXPECT_EQ(AppState().pendingaction(), editing::paSelect);
  EXPECT_EQ(AppState().DrawMode(), editing::dmSelect);
}

TEST_F(EditCommands, EnterPositionAndScaleDrawingOpenTheirDialogs) {
  lines({8});
  // The answer has to be queued before the command runs, since the dialog takes it during the
  // call. The leading true stands for a dialog that was accepted.
  dialogs_.position_answers.push_back({true, 3, 4});
  run("frmMain.mnuEditEnterPos_Click");
  ASSERT_EQ(dialogs_.position_shown.size(), 1u);
  EXPECT_EQ(editing::main_fields().cursorx, 3);
  EXPECT_EQ(editing::main_fields().cursory, 4);
  EXPECT_EQ(editing::position_cursor().UseExactPosition, -1);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paEnterPosition);

  dialogs_.real_answers.push_back({true, 2, 0});
  run("frmMain.mnuEditScaleDraw_Click");
  ASSERT_EQ(dialogs_.real_shown.size(), 1u);
  EXPECT_EQ(dialogs_.real_shown[0].caption, "Scale Drawing Multiplier");
  // The line ran from x = 0 to 5, so a factor of 2 puts its end at 10.
  EXPECT_EQ(model::tables().x1[1], 10);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paScaleDrawing);
}

}  // namespace
