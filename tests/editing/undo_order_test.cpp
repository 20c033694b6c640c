// A change of every entity of a drawing taken back and redone: the
// drawing comes back row for row, its numbers in the Properties window and
// its order in the file as they were.  3,750 entities as an import leaves
// them (lines, arcs both ways, circles, two attributes), every command that
// changes the whole drawing in place: Select All and Move Profile, Move
// Profile with nothing selected (the paths moved too), Mirror, Rotate and
// Scale Drawing.  Undo used to bring the rows back numbered from the other
// end.  A move of some entities brings them back after the others, in
// their order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/state.h"
#include "document/dxf_import.h"
#include "document/undo.h"
#include "editing/edit_commands.h"
#include "editing/editing_fixture.h"
#include "editing/origin_scale.h"
#include "editing/selection.h"
#include "editing/transform.h"
#include "support/module_data.h"

using editing_test::PickTest;
using table_rows::Path;
using table_rows::Seg;

namespace {

constexpr int kEntities = 3750;

// The drawing in its row order and the tool path.
struct Rows {
  std::vector<Seg> segs;
  std::vector<Path> paths;
  bool operator==(const Rows&) const = default;
};
Rows rows_now() {
  const auto& t = model::tables();
  Rows r;
  for (int i = 1; i <= t.segcount; ++i) r.segs.push_back(table_rows::seg(i));
  for (int i = 1; i <= t.pathcount; ++i) r.paths.push_back(table_rows::path(i));
  return r;
}
void PrintTo(const Rows& r, std::ostream* os) {
  *os << r.segs.size() << " entities";
  for (size_t i = 0; i < r.segs.size() && i < 4; ++i) *os << " " << r.segs[i];
}

class UndoOrderTest : public PickTest {
 protected:
  // 3,750 entities, every fourth a line, a clockwise arc, a counter-clockwise
  // arc and a circle, every third one selected; two path elements.
  static void draw() {
    for (int k = 0; k < kEntities; ++k) {
      const float x = static_cast<float>(k % 75) * 0.2f, y = static_cast<float>(k / 75) * 0.2f;
      const int16_t attr = k % 3 == 0 ? 30008 : 8;
      switch (k % 4) {
        case 0: geom_test::line(x, y, x + 0.1f, y, attr); break;
        case 1: geom_test::seg(2, x, y, x + 0.1f, y, x + 0.05f, y, attr); break;
        case 2: geom_test::seg(3, x + 0.1f, y, x, y, x + 0.05f, y, attr); break;
        default: geom_test::seg(5, x + 0.1f, y, x + 0.1f, y, x + 0.05f, y, attr);
      }
    }
    geom_test::path(1, 0, 0, 1, 0, 0, 0, 101);
    geom_test::path(1, 1, 0, 1, 1, 0, 0, 101);
    Utilities::ResetUndo();
  }
  static void mirror() {
    frmMirror::Values v;
    frmMirror::Load(v);
    v.txtMirrorX = "7", v.txtMirrorY = "5", v.direction = frmMirror::Direction::Both;
    v.copy = false, v.selected_only = false;
    ASSERT_EQ(frmMirror::OK(v), "");
  }
  static void rotate() {
    frmRotate::Values v;
    frmRotate::Load(v);
    v.txtRotateX = "1", v.txtRotateY = "2", v.txtDegrees = "30";
    v.copy = false, v.selected_only = true;
    ASSERT_EQ(frmRotate::OK(v), "");
  }
};

}  // namespace

TEST_F(UndoOrderTest, AChangeOfEveryEntityIsUndoneAndRedoneRowForRow) {
  struct Case {
    const char* what;
    int select;  // 1 Select All, -1 nothing selected, 0 as drawn
    std::function<void()> change;
    int undos;  // the paths moved too take one Undo of their own
  };
  const Case cases[] = {
      {"Select All, Move Profile", 1,
       [] {
         arm(editing::paMoveProfile);
         click(3, 4);
       },
       1},
      {"Move Profile, nothing selected", -1,
       [] {
         arm(editing::paMoveProfile);
         click(3, 4);
       },
       2},
      {"Mirror", 0, [] { mirror(); }, 1},
      {"Select All, Rotate", 1, [] { rotate(); }, 1},
      {"Scale Drawing", 0,
       [this] {
         dialogs_.real_answers.push_back({true, 2, 0});
         frmMain::scaledrawing();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    draw();
    display::markers().markerx = 0, display::markers().markery = 0;
    if (c.select > 0) frmMain::mnuDrawSelectAll_Click();
    if (c.select < 0) Tesk37_A::unselect_all();
    Utilities::ResetUndo();
    const Rows before = rows_now();
    c.change();
    const Rows after = rows_now();
    ASSERT_EQ(after.segs.size(), before.segs.size());
    ASSERT_NE(after.segs, before.segs);
    for (int u = 0; u < c.undos; ++u) frmMain::Undo_Last_Change();
    EXPECT_EQ(rows_now(), before);
    for (int u = 0; u < c.undos; ++u) frmMain::Redo_Last_Change();
    EXPECT_EQ(rows_now(), after);
    for (int u = 0; u < c.undos; ++u) frmMain::Undo_Last_Change();
    EXPECT_EQ(rows_now(), before);
  }
}

// Move Profile with every third entity selected: Undo puts the moved ones
// back at the end of the drawing (their records hold no row), after the
// others, each kept in its order.
TEST_F(UndoOrderTest, SomeEntitiesMovedComeBackAfterTheOthersInTheirOrder) {
  draw();
  const Rows before = rows_now();
  arm(editing::paMoveProfile);
  click(3, 4);
  frmMain::Undo_Last_Change();
  std::vector<Seg> want;
  for (const Seg& s : before.segs)
    if (s.attr != 30008) want.push_back(s);
  for (const Seg& s : before.segs)
    if (s.attr == 30008) want.push_back(s);
  EXPECT_EQ(rows_now().segs, want);
}

// The alignment of a DXF import ("Auto-Align to Bottom Left") taken back:
// the imported rows stay where the file puts them, in the file's order, as
// an import without the alignment leaves them.
TEST_F(UndoOrderTest, AnImportsAlignmentIsUndoneInTheFilesOrder) {
  const auto import = [](bool align) {
    support::reset_all_module_data();
    geom_test::line(10, 50, 12, 50);
    auto& w = document::dxf_import();
    w.Form_Load();
    w.OpenDXFFile_From_DragDrop(testing_support::fixture("platform/dxf/"), "import_r2000.dxf");
    w.ConnectPoints = false;
    w.AutoAlign = align;
    w.cmdImport2Tesk_Click();
  };
  import(false);
  const Rows as_in_file = rows_now();
  ASSERT_EQ(as_in_file.segs.size(), 6u);
  import(true);
  const Rows aligned = rows_now();
  ASSERT_NE(aligned, as_in_file);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(rows_now(), as_in_file);
  frmMain::Redo_Last_Change();
  EXPECT_EQ(rows_now(), aligned);
}
