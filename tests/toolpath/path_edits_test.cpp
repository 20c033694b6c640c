#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "toolpath/path_edits.h"

using geom_test::path;
using table_rows::Path;

namespace {

std::vector<Path> path_table() {
  std::vector<Path> rows;
  for (int r = 1; r <= model::tables().pathcount; ++r) rows.push_back(table_rows::path(r));
  return rows;
}

// A path row with depth and feed of its own.
int row(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, float z, float feed,
        int32_t attr = 100) {
  const int r = path(type, x0, y0, x1, y1, xc, yc, attr);
  model::tables().psz[r] = z;
  model::tables().psfeed[r] = feed;
  return r;
}

void expect_row(int r, int16_t type, float x0, float y0, float x1, float y1, float xc, float yc) {
  const auto& t = model::tables();
  SCOPED_TRACE(testing::Message() << "row " << r);
  EXPECT_EQ(t.pstype[r], type);
  EXPECT_NEAR(t.psx0[r], x0, 1e-5);
  EXPECT_NEAR(t.psy0[r], y0, 1e-5);
  EXPECT_NEAR(t.psx1[r], x1, 1e-5);
  EXPECT_NEAR(t.psy1[r], y1, 1e-5);
  EXPECT_NEAR(t.psxc[r], xc, 1e-5);
  EXPECT_NEAR(t.psyc[r], yc, 1e-5);
}

// The undo records of the newest action: add/delete marks and starts.
std::vector<std::pair<std::string, bool>> records() {
  const auto& h = Utilities::undo_history();
  std::vector<std::pair<std::string, bool>> r;
  for (int k = 0; k < h.UndoPos; ++k) r.emplace_back(h.UndoBuffer[k].AddOrDelete, h.UndoBuffer[k].StartOfSegment);
  return r;
}

class PathEdits : public ::testing::Test {
 protected:
  void SetUp() override { model::set_aperture(0.001f); }
};

}  // namespace

TEST_F(PathEdits, ReverseSwapsTheEndsAndTheArcSense) {
  struct Case {
    const char* what;
    Path before;
    Path after;
  };
  const Case cases[] = {
      {"line", {1, 100, 0, 0, 2, 0, 0, 0, -0.1f, 5, -1}, {1, 100, 2, 0, 0, 0, 0, 0, -0.1f, 5, -1}},
      {"clockwise arc", {2, 275, 1, 0, 0, 1, 0, 0, -0.2f, 6, -1}, {3, 275, 0, 1, 1, 0, 0, 0, -0.2f, 6, -1}},
      {"counter-clockwise arc", {3, 30300, 0, 1, 1, 0, 0, 0, -0.3f, 7, 0}, {2, 30300, 1, 0, 0, 1, 0, 0, -0.3f, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    model::set_aperture(0.001f);
    path(1, 9, 9, 8, 8);
    ASSERT_TRUE(Tesk37_A::grow_path_arrays(2));
    table_rows::put_path(2, c.before);
    model::tables().pathcount = 2;
    const Path untouched = table_rows::path(1);
    Utilities::ReversePathSegment(2);
    EXPECT_EQ(table_rows::path(2), c.after);
    EXPECT_EQ(table_rows::path(1), untouched);
    EXPECT_EQ(records(), (std::vector<std::pair<std::string, bool>>{{"D", true}, {"A", false}}));
    EXPECT_EQ(model::tables().drawingsaved, 0);
  }
}

TEST_F(PathEdits, ReverseLeavesCyclesAndRowsOutsideTheTableAlone) {
  path(81, 1, 1, 1, 1, -0.05f, 0, 100);
  path(1, 0, 0, 2, 0);
  const auto before = path_table();
  for (int16_t ps : {1, 0, 3, -1}) {
    SCOPED_TRACE(ps);
    Utilities::ReversePathSegment(ps);
    EXPECT_EQ(path_table(), before);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(model::tables().drawingsaved, -1);
  }
}

TEST_F(PathEdits, ReverseIsUndone) {
  path(2, 1, 0, 0, 1, 0, 0);
  const auto before = path_table();
  Utilities::ReversePathSegment(1);
  frmMain::Undo_Last_Change();
  EXPECT_EQ(path_table(), before);
}

TEST_F(PathEdits, RemoveVertexBetweenTwoLines) {
  row(1, 0, 0, 1, 0, 0, 0, -0.1f, 5);
  row(1, 1, 0, 1, 3, 0, 0, -0.2f, 7);
  const auto before = path_table();
  // The click finds the corner, the path end nearest to it.
  Utilities::RemovePathVertex(1.02f, 0.03f);
  // Both lines are equally near the corner: the lower row goes; the other
  // reaches back to its far end and keeps its own depth and feed.
  ASSERT_EQ(model::tables().pathcount, 1);
  expect_row(1, 1, 0, 0, 1, 3, 0, 0);
  EXPECT_EQ(model::tables().psz[1], -0.2f);
  EXPECT_EQ(model::tables().psfeed[1], 7);
  EXPECT_EQ(records(), (std::vector<std::pair<std::string, bool>>{{"D", true}, {"D", false}, {"A", false}}));
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_TRUE(testing_support::ui().boxes.empty());

  frmMain::Undo_Last_Change();
  EXPECT_EQ(path_table(), before);
}

TEST_F(PathEdits, RemoveVertexKeepsTheLongerArc) {
  // Row 1 the line (-1, 0)-(0, 0); row 2 a counter-clockwise arc of radius
  // sqrt(10.25) about (2, -2.5) from (0, 0) to (4, 0), the longer chord.
  // The merged arc runs from (-1, 0) to (4, 0) with the same radius; the
  // circles of that radius about (4, 0) and (-1, 0) meet at (1.5, 2) and
  // (1.5, -2), and (1.5, -2) is nearer to the old centre.
  row(1, -1, 0, 0, 0, 0, 0, -0.1f, 5);
  row(3, 0, 0, 4, 0, 2, -2.5f, -0.2f, 7);
  Utilities::RemovePathVertex(0, 0);
  ASSERT_EQ(model::tables().pathcount, 1);
  expect_row(1, 3, -1, 0, 4, 0, 1.5f, -2);
}

TEST_F(PathEdits, RemoveVertexTakesTheArcOfTheLongerChord) {
  // Row 1 a counter-clockwise arc of radius sqrt(10.25) about (-2, -2.5)
  // from (-4, 0) to (0, 0); row 2 the shorter line (0, 0)-(1, 0), which
  // stays and becomes an arc of that radius from (-4, 0) to (1, 0).  The
  // circles about (1, 0) and (-4, 0) meet at (-1.5, 2) and (-1.5, -2); the
  // line's centre field (0, -1) is nearer to the second.
  row(3, -4, 0, 0, 0, -2, -2.5f, -0.1f, 5);
  row(1, 0, 0, 1, 0, 0, -1, -0.2f, 7);
  Utilities::RemovePathVertex(0.01f, 0);
  ASSERT_EQ(model::tables().pathcount, 1);
  expect_row(1, 3, -4, 0, 1, 0, -1.5f, -2);
  EXPECT_EQ(model::tables().psz[1], -0.2f);
}

TEST_F(PathEdits, RemoveVertexWithFarEndsTooFarApartCentresInTheirMiddle) {
  // Row 1 a counter-clockwise quarter circle of radius 1 about (0, 1) from
  // (-1, 1) to (0, 0); row 2 the shorter line (0, 0)-(1, 0), which becomes an
  // arc of radius 1.  Its far ends (-1, 1) and (1, 0) lie sqrt(5) > 2 apart,
  // so no circle of radius 1 passes through both: the centre is their middle.
  row(3, -1, 1, 0, 0, 0, 1, -0.1f, 5);
  row(1, 0, 0, 1, 0, 0, 0, -0.2f, 7);
  Utilities::RemovePathVertex(0, 0);
  ASSERT_EQ(model::tables().pathcount, 1);
  expect_row(1, 3, -1, 1, 1, 0, 0, 0.5f);
}

TEST_F(PathEdits, RemoveVertexNeedsTwoPathEndsAtThePoint) {
  path(1, 0, 0, 1, 0);
  path(1, 1, 0, 1, 3, 0, 0, 100, 0);  // hidden
  path(81, 1, 0, 1, 0);               // a cycle
  const auto before = path_table();
  Utilities::RemovePathVertex(1, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Remove Vertex");
  EXPECT_EQ(testing_support::ui().boxes[0].text, "There must be at least 2 path segments joined at the selected point.");
  EXPECT_EQ(testing_support::ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(path_table(), before);
  EXPECT_TRUE(records().empty());
}

TEST_F(PathEdits, RemoveVertexMergesOnlyElementsEndingAtThePoint) {
  // Row 1 passes straight through the corner of rows 2 and 3 without ending
  // there: it is neither deleted nor stretched.
  path(1, 0.5f, -1, 0.5f, 1);
  path(1, 0, 0, 0.5f, 0);
  path(1, 0.5f, 0, 1, 0.5f);
  Utilities::RemovePathVertex(0.5f, 0.01f);
  ASSERT_EQ(model::tables().pathcount, 2);
  expect_row(1, 1, 0.5f, -1, 0.5f, 1, 0, 0);
  expect_row(2, 1, 0, 0, 1, 0.5f, 0, 0);
}
