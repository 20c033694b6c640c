// Batch line insertion: engraved text enters the drawing as line entities
// of pen 8 in one undoable action.
#include <gtest/gtest.h>

#include <vector>

#include "document/undo.h"
#include "document/undo_commands.h"
#include "display/batch_add_lines.h"
#include "common/table_state.h"
#include "common/test_support.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

namespace {

TEST(BatchAddLines, ThreeLinesBecomeThreeEntitiesTakenBackByOneUndo) {
  auto& t = model::tables();
  // One entity drawn before, its action recorded.
  t.segcount = 1;
  t.sgtype[1] = 5;
  t.sgattr[1] = 8;
  Utilities::RecordSegmentUndo(1, "A", true);
  support::shell().set_tool_enabled("miUndo", false);  // greyed, as after an empty history
  support::shell().set_tool_enabled("miRedo", true);

  frmMain::BatchAddLines(std::vector<clsLineCoordinates>{{0, 0, 1, 0}, {1, 0, 1, 2.5f}, {1, 2.5f, -0.25f, 0}});
  ASSERT_EQ(t.segcount, 4);
  const float expected[3][4] = {{0, 0, 1, 0}, {1, 0, 1, 2.5f}, {1, 2.5f, -0.25f, 0}};
  for (int i = 0; i < 3; ++i) {
    const int n = 2 + i;  // after the existing entity, in order
    EXPECT_EQ(t.sgtype[n], 1);
    EXPECT_EQ(t.sgattr[n], 8);
    EXPECT_EQ(t.x0[n], expected[i][0]);
    EXPECT_EQ(t.y0[n], expected[i][1]);
    EXPECT_EQ(t.x1[n], expected[i][2]);
    EXPECT_EQ(t.y1[n], expected[i][3]);
  }
  // Mended: Undo is offered at once, Redo no more.
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
  EXPECT_FALSE(support::shell().tool_enabled("miRedo"));

  frmMain::Undo_Last_Change();
  EXPECT_EQ(t.segcount, 1);
  EXPECT_EQ(t.sgtype[1], 5);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(t.segcount, 4);
}

TEST(BatchAddLines, NothingAddsAndRecordsNothing) {
  frmMain::BatchAddLines(std::nullopt);
  frmMain::BatchAddLines(std::vector<clsLineCoordinates>{});
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

}  // namespace

namespace {

// Mended: text that does not fit whole is not engraved at all.  The user
// is told once, and the drawing and the undo history (its redo side too)
// are as they were; "Nothing was added" is true.  Text that just fits
// comes in whole.
TEST(BatchAddLines, TextAtTheRowLimitComesInWholeOrNotAtAll) {
  const std::vector<clsLineCoordinates> text{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}};
  struct Case {
    int rows_before;
    bool fits;
  } cases[] = {{model::kMaxRows - 2, false}, {model::kMaxRows, false}, {model::kMaxRows - 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows_before);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    const auto before = testing_support::drawing_with(c.rows_before);

    frmMain::BatchAddLines(text);
    auto& t = model::tables();
    if (!c.fits) {
      testing_support::expect_refused(before);
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(t.segcount, model::kMaxRows);
    EXPECT_EQ(t.x0[model::kMaxRows], 1);
    EXPECT_EQ(t.y0[model::kMaxRows], 1);
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.segcount, c.rows_before);
  }
}

}  // namespace
