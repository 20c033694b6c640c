#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "document/settings.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "toolpath/path_queries.h"

using geom_test::path;
using table_rows::fill_paths;

namespace {

std::vector<table_rows::Path> path_table() {
  std::vector<table_rows::Path> rows;
  for (int r = 1; r <= model::tables().pathcount; ++r) rows.push_back(table_rows::path(r));
  return rows;
}

std::vector<int32_t> attrs() {
  std::vector<int32_t> a;
  for (int r = 1; r <= model::tables().pathcount; ++r) a.push_back(model::tables().psattr[r]);
  return a;
}

class PathQueries : public ::testing::Test {
 protected:
  void SetUp() override { model::set_aperture(0.001f); }

  // A closed 1 x 1 square of path lines with its corner at (x, y), group 1.
  static void square(float x, float y, int32_t attr = 100) {
    path(1, x, y, x + 1, y, 0, 0, attr);
    path(1, x + 1, y, x + 1, y + 1, 0, 0, attr);
    path(1, x + 1, y + 1, x, y + 1, 0, 0, attr);
    path(1, x, y + 1, x, y, 0, 0, attr);
  }
};

}  // namespace

TEST_F(PathQueries, FirstAndLastRowOfAPath) {
  struct Case {
    std::vector<int32_t> attrs;
    int16_t ps;
    int16_t first, last;
  };
  const Case cases[] = {
      // rows 1..3 group 2, rows 4..5 group 3
      {{200, 201, 200, 300, 300}, 5, 4, 5},
      {{200, 201, 200, 300, 300}, 1, 1, 3},
      {{200, 201, 200, 300, 300}, 3, 1, 3},
      {{200, 201, 200, 300, 300}, 4, 4, 5},
      // a group in two runs: only the run from Ps counts for the last row
      {{200, 500, 500, 200}, 4, 1, 4},
      {{200, 500, 500, 200}, 1, 1, 1},
      // tool index 75 and the selection mark do not change the group
      {{475, 30400, 30475, 100}, 2, 1, 3},
      {{475, 30400, 30475, 100}, 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first attr " << c.attrs[0] << " Ps " << c.ps);
    support::reset_all_module_data();
    model::set_aperture(0.001f);
    ASSERT_TRUE(Tesk37_A::grow_path_arrays(static_cast<int>(c.attrs.size())));
    for (size_t k = 0; k < c.attrs.size(); ++k) model::tables().psattr[k + 1] = c.attrs[k];
    model::tables().pathcount = static_cast<int16_t>(c.attrs.size());
    EXPECT_EQ(Utilities::FirstSegmentOfPath(c.ps), c.first);
    EXPECT_EQ(Utilities::LastSegmentOfPath(c.ps), c.last);
  }
}

TEST_F(PathQueries, DeletePathNumberDeletesTheGroupAsOneUndoAction) {
  fill_paths({100, 200, 30275, 300, 250});
  // (An undo record does not carry the visibility: undone rows come back shown.)
  for (int r = 1; r <= 5; ++r) model::tables().psvisible[r] = -1;
  const auto before = path_table();
  Utilities::DeletePathNumber(2);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{100, 300}));
  EXPECT_EQ(table_rows::path(1), before[0]);
  EXPECT_EQ(table_rows::path(2), before[3]);

  // Recorded from the top down, the first starting the action.
  const auto& h = Utilities::undo_history();
  ASSERT_EQ(h.UndoPos, 3);
  const int rows[] = {5, 3, 2};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.UndoBuffer[k].AddOrDelete, "D");
    EXPECT_EQ(h.UndoBuffer[k].StartOfSegment, k == 0);
    EXPECT_EQ(h.UndoBuffer[k].WhereDeletedFrom, rows[k]);
  }
  // One Undo brings the rows back where they were.
  frmMain::Undo_Last_Change();
  EXPECT_EQ(path_table(), before);
}

TEST_F(PathQueries, DeletePathNumberOfAnEmptyGroupChangesNothing) {
  fill_paths({100, 200});
  const auto before = path_table();
  Utilities::DeletePathNumber(7);
  EXPECT_EQ(path_table(), before);
  EXPECT_EQ(Utilities::undo_history().UndoPos, 0);
  EXPECT_EQ(model::tables().drawingsaved, -1);
}

TEST_F(PathQueries, VisibilityOfTheSelectedRows) {
  fill_paths({30100, 100, 30201, 200});
  auto& t = model::tables();
  for (int r = 1; r <= 4; ++r) t.psvisible[r] = -1;
  Utilities::SetSelectedPathsVisible(0);
  EXPECT_EQ(t.psvisible[1], 0);
  EXPECT_EQ(t.psvisible[2], -1);
  EXPECT_EQ(t.psvisible[3], 0);
  EXPECT_EQ(t.psvisible[4], -1);
  EXPECT_EQ(support::shell().redraws(), 1);
  Utilities::SetSelectedPathsVisible(-1);
  EXPECT_EQ(t.psvisible[1], -1);
  EXPECT_EQ(t.psvisible[3], -1);
  // Neither recorded nor a change to save.
  EXPECT_EQ(Utilities::undo_history().UndoPos, 0);
  EXPECT_EQ(t.drawingsaved, -1);
}

TEST_F(PathQueries, SelectConnectedReachesTheWholeLoopOnly) {
  square(0, 0);        // rows 1..4
  square(5, 0, 200);   // rows 5..8, apart
  model::tables().psvisible[3] = 0;  // hidden rows take part
  Utilities::SelectConnectedPaths(31, 3);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{30100, 30100, 30100, 30100, 200, 200, 200, 200}));
  EXPECT_GE(support::shell().redraws(), 1);
  // Selecting again leaves the marks as they are.
  Utilities::SelectConnectedPaths(31, 1);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{30100, 30100, 30100, 30100, 200, 200, 200, 200}));
  // Unselect from the other loop's row: only that loop (already unselected).
  Utilities::SelectConnectedPaths(32, 6);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{30100, 30100, 30100, 30100, 200, 200, 200, 200}));
  Utilities::SelectConnectedPaths(32, 2);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{100, 100, 100, 100, 200, 200, 200, 200}));
  // Any other mode changes nothing.
  Utilities::SelectConnectedPaths(33, 2);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{100, 100, 100, 100, 200, 200, 200, 200}));
  EXPECT_EQ(Utilities::undo_history().UndoPos, 0);
}

TEST_F(PathQueries, SelectConnectedFollowsChainsInAnyOrderAndThroughCycles) {
  // Rows out of chain order, an arc, another group and a drill cycle at an end.
  path(1, 2, 0, 3, 0, 0, 0, 100);          // 1: joined through row 3
  path(81, 3, 0, 3, 0, 0, 0, 500);         // 2: cycle at the far end of row 1
  path(3, 1, 0, 2, 0, 1.5f, 0, 375);       // 3: joined through row 4
  path(1, 0, 0, 1, 0, 0, 0, 200);          // 4: the picked row
  path(1, 9, 9, 8, 8, 0, 0, 200);          // 5: apart
  Utilities::SelectConnectedPaths(31, 4);
  EXPECT_EQ(attrs(), (std::vector<int32_t>{30100, 30500, 30375, 30200, 200}));
}

TEST_F(PathQueries, CountPathEndsAtPoint) {
  path(1, 0, 0, 1, 0);            // ends at (1, 0)
  path(1, 1, 0.0005f, 1, 3);      // starts within the aperture of it
  path(1, 1, 0, 5, 5, 0, 0, 100, 0);  // hidden
  path(81, 1, 0, 1, 0);           // a cycle
  path(3, 1, 0, 1, 0, 2, 0);      // a full-circle arc: both ends there, counted once
  path(1, 1.01f, 0, 4, 0);        // outside the aperture
  EXPECT_EQ(Utilities::CountPathEndsAtPoint(1, 0), 3);
  EXPECT_EQ(Utilities::CountPathEndsAtPoint(0, 0), 1);
  EXPECT_EQ(Utilities::CountPathEndsAtPoint(7, 7), 0);
}

TEST_F(PathQueries, IsEntityPathed) {
  const int cw = geom_test::seg(model::SEG_CW_ARC, 1, 0, -1, 0, 0, 0);
  const int ln = geom_test::line(0, 0, 4, 0);
  const int lone = geom_test::line(0, 5, 4, 5);
  struct Case {
    const char* what;
    table_rows::Path row;
    int seg;
    bool pathed;
  };
  const float a = 0.001f;
  const Case cases[] = {
      {"ccw path arc, ends swapped", {3, 100, -1, 0, 1, 0, 0, 0, 0, 0, -1}, cw, true},
      {"cw path arc, same ends", {2, 100, 1, 0, -1, 0, 0, 0, 0, 0, -1}, cw, true},
      {"ccw path arc, same ends", {3, 100, 1, 0, -1, 0, 0, 0, 0, 0, -1}, cw, true},
      {"centre off by the aperture", {3, 100, -1, 0, 1, 0, 0, a, 0, 0, -1}, cw, false},
      {"centre off by less", {3, 100, -1, 0, 1, 0, 0, a / 2, 0, 0, -1}, cw, true},
      {"a line is not an arc", {1, 100, 1, 0, -1, 0, 0, 0, 0, 0, -1}, cw, false},
      {"line reversed", {1, 100, 4, 0, 0, 0, 0, 0, 0, 0, -1}, ln, true},
      {"line offset by a tool radius", {1, 100, 0, -0.125f, 4, -0.125f, 0, 0, 0, 0, -1}, ln, false},
      {"line with another centre", {1, 100, 0, 0, 4, 0, 1, 1, 0, 0, -1}, ln, false},
      {"another line", {1, 100, 0, 0, 4, 0, 0, 0, 0, 0, -1}, lone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::tables().pathcount = 0;
    path(1, 9, 9, 8, 8);  // an unrelated row first
    path(c.row.type, c.row.x0, c.row.y0, c.row.x1, c.row.y1, c.row.xc, c.row.yc);
    EXPECT_EQ(Utilities::IsEntityPathed(static_cast<int16_t>(c.seg)), c.pathed);
  }
  model::tables().pathcount = 0;
  EXPECT_FALSE(Utilities::IsEntityPathed(static_cast<int16_t>(ln)));
}
