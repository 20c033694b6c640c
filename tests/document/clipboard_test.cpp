#include <gtest/gtest.h>

#include "common/table_state.h"
#include "common/test_support.h"
#include "document/clipboard.h"
#include "document/undo_commands.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

using frmMain::clipboard;

namespace {
void put(int i, int32_t type, int16_t attr, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(i));
  t.sgtype[i] = type;
  t.sgattr[i] = attr;
  t.x0[i] = x0; t.y0[i] = y0; t.x1[i] = x1; t.y1[i] = y1; t.xc[i] = xc; t.yc[i] = yc;
  if (t.segcount < i) t.segcount = static_cast<int16_t>(i);
}

// Seven entities; rows 2 (arc), 5 (line) and 7 (rectangle) selected.
void seven() {
  for (int i = 1; i <= 7; ++i) put(i, 1, 8, static_cast<float>(i), 0, static_cast<float>(i), 1, 9, 9);
  put(2, 2, 30008, 0, 0, 1, 1, 1, 0);
  put(5, 1, 30008, 5, 5, 6, 6, 7, 7);
  put(7, 6, 30008, 0, 0, 2, 3, 8, 8);
}
}  // namespace

TEST(Clipboard, CopiesSelectionInDescendingRowsAndPastesShifted) {
  seven();
  frmMain::Copy_segment(1, 1, 0);
  const auto& c = clipboard();
  ASSERT_EQ(c.ClipboardSegments.size(), 4u);
  EXPECT_EQ(c.ClipboardSegments[1].SegType, 6.0f);  // row 7
  EXPECT_EQ(c.ClipboardSegments[2].x0, 5.0f);       // row 5
  EXPECT_EQ(c.ClipboardSegments[3].SegType, 2.0f);  // row 2
  EXPECT_EQ(c.PasteAvailable, -1);
  EXPECT_TRUE(support::shell().tool_enabled("miPaste"));

  auto& t = model::tables();
  t.drawingsaved = -1;
  frmMain::Paste_segment(4, 5);  // the marker moved by (3, 4)
  ASSERT_EQ(t.segcount, 10);
  // Rectangle: corners shifted, no centre; selected as copied.
  EXPECT_EQ(t.sgtype[8], 6);
  EXPECT_EQ(t.sgattr[8], 30008);
  EXPECT_EQ(t.x0[8], 3.0f);
  EXPECT_EQ(t.y1[8], 7.0f);
  EXPECT_EQ(t.xc[8], 0.0f);
  EXPECT_EQ(t.yc[8], 0.0f);
  EXPECT_EQ(t.x1[9], 9.0f);  // line: centre 0 too
  EXPECT_EQ(t.xc[9], 0.0f);
  // Arc: the centre moves with the ends.
  EXPECT_EQ(t.sgtype[10], 2);
  EXPECT_EQ(t.x1[10], 4.0f);
  EXPECT_EQ(t.y1[10], 5.0f);
  EXPECT_EQ(t.xc[10], 4.0f);
  EXPECT_EQ(t.yc[10], 4.0f);
  EXPECT_EQ(t.drawingsaved, 0);

  // Pasting again without moving the marker puts a second set on the first.
  frmMain::Paste_segment(4, 5);
  ASSERT_EQ(t.segcount, 13);
  EXPECT_EQ(t.x0[11], t.x0[8]);
  EXPECT_EQ(t.yc[13], t.yc[10]);
}

TEST(Clipboard, PickedEntityKeepsItsAttribute) {
  seven();
  for (int i = 1; i <= 7; ++i) model::tables().sgattr[i] = 8;
  frmMain::Copy_segment(0, 0, 4);
  ASSERT_EQ(clipboard().ClipboardSegments.size(), 2u);
  frmMain::Paste_segment(0, 0);
  EXPECT_EQ(model::tables().sgattr[8], 8);
  EXPECT_EQ(model::tables().x0[8], 4.0f);
}

TEST(Clipboard, CopyThatFindsNothingChangesNothing) {
  frmMain::Copy_segment(2, 2, 0);  // empty drawing
  EXPECT_EQ(clipboard().ClipboardSegments.size(), 1u);
  EXPECT_EQ(clipboard().PasteAvailable, 0);
  seven();
  frmMain::Copy_segment(2, 2, 0);
  frmMain::Copy_segment(9, 9, 0);
  for (int i = 1; i <= 7; ++i) model::tables().sgattr[i] = 8;
  frmMain::Copy_segment(5, 5, 0);  // nothing selected: the old copy and reference stay
  EXPECT_EQ(clipboard().ClipboardSegments.size(), 4u);
  EXPECT_EQ(clipboard().PasteRefX, 9.0f);
}

TEST(Clipboard, PasteIsOneUndoableAction) {
  seven();
  frmMain::Copy_segment(0, 0, 0);
  support::shell().set_tool_enabled("miRedo", true);
  frmMain::Paste_segment(10, 10);
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
  EXPECT_FALSE(support::shell().tool_enabled("miRedo"));
  EXPECT_EQ(Utilities::UndoCount(), 3);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(model::tables().segcount, 7);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(model::tables().segcount, 10);
  EXPECT_EQ(model::tables().x0[8], 10.0f);
}

TEST(Clipboard, ClearDisablesPasteAndKeepsTheReference) {
  seven();
  frmMain::Copy_segment(3, 4, 0);
  frmMain::Clear_Paste();
  EXPECT_EQ(clipboard().ClipboardSegments.size(), 1u);
  EXPECT_EQ(clipboard().PasteAvailable, 0);
  EXPECT_FALSE(support::shell().tool_enabled("miPaste"));
  EXPECT_EQ(clipboard().PasteRefX, 3.0f);
  EXPECT_EQ(clipboard().PasteRefY, 4.0f);
}

// Mended: a paste the drawing cannot hold whole is refused with the
// "Drawing Full" message before anything changes (no part of it, no undo
// record); one that just fits comes in whole.
TEST(Clipboard, PasteAtTheRowLimitComesInWholeOrNotAtAll) {
  struct Case {
    int rows_before;
    bool fits;
  } cases[] = {{model::kMaxRows - 2, false}, {model::kMaxRows - 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows_before);
    support::reset_all_module_data();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    seven();
    frmMain::Copy_segment(1, 1, 0);  // rows 7, 5 and 2
    const auto before = testing_support::drawing_with(c.rows_before);

    frmMain::Paste_segment(1, 2);
    const auto& t = model::tables();
    if (!c.fits) {
      testing_support::expect_refused(before);
      continue;
    }
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_EQ(t.segcount, model::kMaxRows);
    EXPECT_EQ(t.sgtype[model::kMaxRows], 2);  // row 2, the arc, comes last
    EXPECT_EQ(t.y1[model::kMaxRows], 2.0f);
    EXPECT_EQ(Utilities::UndoCount(), before.undo_pos + 3);
  }
}
