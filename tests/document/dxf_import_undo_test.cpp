// What Undo takes back after a DXF import: the Auto-Align move only, never
// the import itself; without Auto-Align the import records nothing, so
// Undo takes back the action before it (as the README tells the user).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "common/test_support.h"
#include "display/batch_add_lines.h"
#include "document/dxf_import.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/tables.h"
#include "support/module_data.h"

namespace {

using Row = std::tuple<int32_t, float, float, float, float>;  // type, start, end

// The drop of fixture import_r2000.dxf and "Import to Tesk".
void import_fixture(bool align) {
  auto& w = document::dxf_import();
  const std::string dir = testing_support::fixture("platform/dxf/");
  w.Form_Load();
  w.OpenDXFFile_From_DragDrop(dir, "import_r2000.dxf");
  w.ConnectPoints = false;
  w.AutoAlign = align;
  w.cmdImport2Tesk_Click();
}

// The drawing's rows as a set (Undo puts rows back at the end).
std::vector<Row> drawing() {
  const auto& t = model::tables();
  std::vector<Row> r;
  for (int i = 1; i <= t.segcount; ++i) r.emplace_back(t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i]);
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<Row> sorted(std::vector<Row> r) {
  std::sort(r.begin(), r.end());
  return r;
}

// The file's five entities where the file puts them, and moved by (3, 1)
// so that their box (x from -3, y from -1: the lower half circle's lowest
// point) starts at the origin.
const std::vector<Row> kAsInFile = {{1, 0, 0, 1, 1}, {1, 1, 1, 3, 0}, {1, 5, 5, 3.0000002f, 0},
                                    {2, 0, 20, 2, 20}, {2, -1, 0, -3, 0}};
const std::vector<Row> kAligned = {{1, 3, 1, 4, 2}, {1, 4, 2, 6, 1}, {1, 8, 6, 6.0000002f, 1},
                                   {2, 3, 21, 5, 21}, {2, 2, 1, 0, 1}};
const Row kLineBefore{1, 10, 50, 12, 50};

std::vector<Row> with(std::vector<Row> rows, const Row& extra) {
  rows.push_back(extra);
  return sorted(rows);
}

TEST(DxfImportUndo, UndoTakesBackTheAlignmentOrTheActionBeforeNeverTheImport) {
  for (const bool align : {true, false}) {
    SCOPED_TRACE(align ? "Auto-Align" : "no Auto-Align");
    support::reset_all_module_data();
    // One undoable action before the import: a line at y = 50.
    frmMain::BatchAddLines(std::vector<clsLineCoordinates>{{10, 50, 12, 50}});
    import_fixture(align);
    EXPECT_EQ(drawing(), with(align ? kAligned : kAsInFile, kLineBefore));
    if (align) {
      // The move is taken back; the imported rows stay, where the file puts them.
      frmMain::Undo_Last_Change();
      EXPECT_EQ(drawing(), with(kAsInFile, kLineBefore));
    }
    // The next Undo takes back the line drawn before; the import stays.
    frmMain::Undo_Last_Change();
    EXPECT_EQ(drawing(), sorted(kAsInFile));
    EXPECT_EQ(Utilities::UndoCount(), 0) << "nothing more to take back";
  }
}

}  // namespace
