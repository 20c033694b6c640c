// Paths that Undo or Redo bring back come back only at the size their tool
// had when they were recorded: a step that would bring back a path whose
// tool has another size now asks to give the tool that size back (OK: the
// tool gets it and the step is done; Cancel: nothing is done), and a step
// that would need one tool at two sizes is refused.  Sizes compare as the
// tool chest shows them, in the drawing's units.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "document/file_state.h"
#include "document/number_formats.h"
#include "document/setup_defaults.h"
#include "document/title_block.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "support/ui.h"

namespace {

using support::MsgResult;

// A path row of the square 0..1 about the origin's corner, cut with the
// tool in `slot`, in path group `group`.
struct Cut {
  int slot, group;
  float x;
};

class UndoToolSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    document::number_formats().numformat = "##0.00000";
    auto& t = model::tools();
    t.toolname[0] = "1/4 end mill";
    t.toolradius[0] = 0.125f;
    t.toolname[1] = "Drill";
    t.toolradius[1] = 0.1f;
  }

  // Places the rows as one action, each recorded as placement records it.
  static void place(const std::vector<Cut>& cuts) {
    auto& t = model::tables();
    bool start = true;
    for (const Cut& c : cuts) {
      t.newpathgroup = static_cast<int16_t>(c.group);
      ASSERT_TRUE(Tesk37_B::add_path_seg(1, c.x, 0, c.x + 1, 0, 0, 0, -0.1f, 10, c.group * 100 + c.slot));
      Utilities::RecordPathUndo(t.pathcount, "A", std::exchange(start, false));
    }
  }
  // Deletes every path row calling the slot as one action, recorded as
  // Delete records it.
  static void delete_paths_of(int slot) {
    auto& t = model::tables();
    bool start = true;
    for (int row = t.pathcount; row >= 1; --row) {
      if (t.psattr[row] % 100 != slot) continue;
      Utilities::RecordPathUndo(row, "D", std::exchange(start, false));
      Tesk37_A::delete_path_seg(row);
    }
  }
  static std::vector<float> starts() {
    const auto& t = model::tables();
    std::vector<float> out;
    for (int row = 1; row <= t.pathcount; ++row) out.push_back(t.psx0[row]);
    return out;
  }
  static support::ScriptedUi& ui() { return testing_support::ui(); }
};

const char* const kRedoAsks =
    "Redo brings back paths placed for other tool sizes than the tool chest has now:\n"
    "Tool #1 (1/4 end mill), 1 path: placed at 0.25000, 0.50000 now\n"
    "\nOK gives the tools back the sizes the paths were placed for, and redoes; Cancel redoes nothing.";

}  // namespace

// Place, Undo, the tool made 1/2 in, Redo: asked.  Cancel leaves the
// history, the tables and the tool as they were; OK gives the tool its
// 1/4 in back, brings the path back and marks the setup changed.
TEST_F(UndoToolSizes, RedoOfAPlacementAsksToGiveTheToolItsSizeBack) {
  place({{0, 1, 0}, {0, 1, 1}});
  frmMain::Undo_Last_Change();
  ASSERT_EQ(model::tables().pathcount, 0);
  ASSERT_TRUE(ui().boxes.empty()) << "taking paths out asks nothing";
  model::tools().toolradius[0] = 0.25f;

  ui().answers = {MsgResult::Cancel};
  frmMain::Redo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, kRedoAsks);
  EXPECT_EQ(ui().boxes[0].title, "Redo");
  EXPECT_EQ(ui().boxes[0].buttons, support::MsgButtons::OKCancel);
  EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tools().toolradius[0], 0.25f);
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_EQ(Utilities::UndoTopCount(), 2);
  EXPECT_EQ(document::file_state().systemparamschanged, 0);

  ui().boxes.clear();
  ui().answers = {MsgResult::OK};
  frmMain::Redo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, kRedoAsks);
  EXPECT_EQ(starts(), (std::vector<float>{0, 1}));
  EXPECT_EQ(model::tools().toolradius[0], 0.125f);
  EXPECT_EQ(model::tools().toolname[0], "1/4 end mill");
  EXPECT_EQ(Utilities::UndoCount(), 2);
  EXPECT_EQ(document::file_state().systemparamschanged, -1);
  EXPECT_FALSE(support::shell().tool_enabled("miRedo"));
}

// The roads that bring paths back, each with the question it asks (none
// where the tool has the size the paths were recorded with).
TEST_F(UndoToolSizes, EveryRoadBackAsksOnlyWhereTheSizeDiffers) {
  struct Case {
    const char* road;
    void (*history)();  // ends with the paths out and the tool changed
    bool redo;          // brought back by Redo (else Undo)
    std::string asked;  // "" when nothing is asked
    float radius_after_ok;
    std::string name_after_ok;
  };
  const Case cases[] = {
      {"Delete, the tool made 1/2 in, Undo",
       [] {
         place({{0, 1, 0}, {1, 2, 5}, {0, 1, 1}});
         delete_paths_of(0);
         model::tools().toolradius[0] = 0.25f;
       },
       false,
       "Undo brings back paths placed for other tool sizes than the tool chest has now:\n"
       "Tool #1 (1/4 end mill), 1 path: placed at 0.25000, 0.50000 now\n"
       "\nOK gives the tools back the sizes the paths were placed for, and undoes; Cancel undoes nothing.",
       0.125f, "1/4 end mill"},
      {"Delete, the tool deleted, Undo: the tool comes back by its default name",
       [] {
         place({{1, 2, 5}});
         delete_paths_of(1);
         model::tools().toolname[1] = std::string(20, ' ');
         model::tools().toolradius[1] = 0;
       },
       false,
       "Undo brings back paths placed for other tool sizes than the tool chest has now:\n"
       "Tool #2, 1 path: placed at 0.20000, not in the tool chest now\n"
       "\nOK gives the tools back the sizes the paths were placed for, and undoes; Cancel undoes nothing.",
       0.1f, "Tool #2"},
      {"Delete, the tool resized and back again, Undo",
       [] {
         place({{0, 1, 0}});
         delete_paths_of(0);
         model::tools().toolradius[0] = 0.25f;
         model::tools().toolradius[0] = 0.125f;
       },
       false, "", 0.125f, "1/4 end mill"},
      {"Placement undone, another tool resized, Redo",
       [] {
         place({{0, 1, 0}});
         frmMain::Undo_Last_Change();
         model::tools().toolradius[1] = 0.3f;
       },
       true, "", 0.125f, "1/4 end mill"},
      {"Paths placed with an empty slot, the slot given a tool, Redo: they had no size to keep",
       [] {
         place({{5, 3, 0}});
         frmMain::Undo_Last_Change();
         model::tools().toolname[5] = "Tool #6";
         model::tools().toolradius[5] = 0.3f;
       },
       true, "", 0.125f, "1/4 end mill"},
  };
  for (const Case& c : cases) {
    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
      SCOPED_TRACE(std::string(c.road) + (answer == MsgResult::OK ? ", OK" : ", Cancel"));
      support::reset_all_module_data();
      SetUp();
      c.history();
      const auto before = starts();
      const model::ToolTable chest = model::tools();
      ui().boxes.clear();
      ui().answers = {answer};
      const int32_t position = Utilities::UndoCount();
      c.redo ? frmMain::Redo_Last_Change() : frmMain::Undo_Last_Change();
      if (c.asked.empty()) {
        EXPECT_TRUE(ui().boxes.empty());
        EXPECT_NE(Utilities::UndoCount(), position) << "done";
        continue;
      }
      ASSERT_EQ(ui().boxes.size(), 1u);
      EXPECT_EQ(ui().boxes[0].text, c.asked);
      EXPECT_EQ(ui().boxes[0].title, c.redo ? "Redo" : "Undo");
      if (answer == MsgResult::Cancel) {
        EXPECT_EQ(starts(), before);
        EXPECT_EQ(Utilities::UndoCount(), position);
        EXPECT_EQ(model::tools().toolradius, chest.toolradius);
        EXPECT_EQ(model::tools().toolname, chest.toolname);
      } else {
        EXPECT_GT(starts().size(), before.size());
        EXPECT_NE(Utilities::UndoCount(), position);
        const int slot = c.asked.find("Tool #2") != std::string::npos ? 1 : 0;
        EXPECT_EQ(model::tools().toolradius[slot], c.radius_after_ok);
        EXPECT_EQ(model::tools().toolname[slot], c.name_after_ok);
      }
    }
  }
}

// A step that would need one tool at two sizes is refused, with the reason:
// the drawing keeps paths of the tool at the size it has, or the step
// brings back paths of the tool placed at two sizes.  Nothing changes.
TEST_F(UndoToolSizes, OneToolAtTwoSizesIsRefused) {
  // Two paths placed at 1/4 in; the second taken back; the tool made 1/2
  // in while the first stays (the user said so in the tool chest).
  place({{0, 1, 0}});
  place({{0, 2, 2}});
  frmMain::Undo_Last_Change();
  model::tools().toolradius[0] = 0.25f;
  frmMain::Redo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "Redo brings back paths placed for other tool sizes than the tool chest has now:\n"
            "Tool #1 (1/4 end mill), 1 path: placed at 0.25000, 0.50000 now, and 1 path the drawing keeps calls "
            "it as it is\n"
            "A tool has one size in a CNC program: nothing was redone.");
  EXPECT_EQ(ui().boxes[0].buttons, support::MsgButtons::OK);
  EXPECT_EQ(starts(), (std::vector<float>{0}));
  EXPECT_EQ(model::tools().toolradius[0], 0.25f);
  EXPECT_EQ(Utilities::UndoCount(), 1);

  // One action (joined) placed a path at 1/4 in and, after the tool was
  // made 3/8 in, another: both back at once with the tool at 1/2 in.
  support::reset_all_module_data();
  SetUp();
  ui().boxes.clear();
  place({{0, 1, 0}});
  model::tools().toolradius[0] = 0.1875f;
  place({{0, 2, 2}});
  Utilities::JoinUndoActions(0);
  frmMain::Undo_Last_Change();
  ASSERT_EQ(model::tables().pathcount, 0);
  model::tools().toolradius[0] = 0.25f;
  frmMain::Redo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "Redo brings back paths placed for other tool sizes than the tool chest has now:\n"
            "Tool #1 (1/4 end mill), 2 paths: placed at 0.25000 and 0.37500, 0.50000 now\n"
            "A tool has one size in a CNC program: nothing was redone.");
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tools().toolradius[0], 0.25f);
}

// A path the step puts back and takes out again is not brought back; nor
// does a path the step takes out count as kept.
TEST_F(UndoToolSizes, OnlyThePathsTheStepLeavesCount) {
  // One action placed a path and deleted it again.
  place({{0, 1, 0}});
  delete_paths_of(0);
  Utilities::JoinUndoActions(0);
  model::tools().toolradius[0] = 0.25f;
  frmMain::Undo_Last_Change();
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_EQ(Utilities::UndoCount(), 0);

  // A path changed in place (its old row put back, its new row taken out):
  // the old row was recorded at 1/4 in, the drawing keeps no other path of
  // the tool once the new one is out, so the tool may go back.
  support::reset_all_module_data();
  SetUp();
  place({{0, 1, 0}});
  Utilities::RecordPathUndo(1, "D", true);
  model::tables().psfeed[1] = 25;
  Utilities::RecordPathUndo(1, "A", false);
  model::tools().toolradius[0] = 0.25f;
  ui().answers = {MsgResult::OK};
  frmMain::Undo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "Undo brings back paths placed for other tool sizes than the tool chest has now:\n"
            "Tool #1 (1/4 end mill), 1 path: placed at 0.25000, 0.50000 now\n"
            "\nOK gives the tools back the sizes the paths were placed for, and undoes; Cancel undoes nothing.");
  EXPECT_EQ(model::tables().psfeed[1], 10.0f) << "the row as it was";
  EXPECT_EQ(model::tools().toolradius[0], 0.125f);
}

// The tool chest keeps the setup's units: a millimetre chest under an inch
// drawing.  The path was placed with a 1/4 in (6.35 mm) tool; the tool
// made 12.7 mm, Undo asks in the drawing's inches and gives the chest its
// 6.35 mm back.
TEST_F(UndoToolSizes, SizesCompareInTheDrawingsUnits) {
  document::setup_defaults().defaultunits = "M";
  document::title_block().unitsofmeasure = "I";
  model::tools().toolradius[0] = 3.175f;
  place({{0, 1, 0}});
  delete_paths_of(0);
  model::tools().toolradius[0] = 6.35f;
  ui().answers = {MsgResult::OK};
  frmMain::Undo_Last_Change();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "Undo brings back paths placed for other tool sizes than the tool chest has now:\n"
            "Tool #1 (1/4 end mill), 1 path: placed at 0.25000, 0.50000 now\n"
            "\nOK gives the tools back the sizes the paths were placed for, and undoes; Cancel undoes nothing.");
  EXPECT_FLOAT_EQ(model::tools().toolradius[0], 3.175f);
  EXPECT_EQ(model::tables().pathcount, 1);
}
