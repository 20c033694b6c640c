#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "toolpath/path_groups.h"

using table_rows::fill_paths;

namespace {
// A fresh table whose live rows carry the given attributes.
void fresh_table_with(const std::vector<int32_t>& attrs) {
  support::reset_all_module_data();
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(static_cast<int>(attrs.size())));
  for (size_t k = 0; k < attrs.size(); ++k) model::tables().psattr[k + 1] = attrs[k];
  model::tables().pathcount = static_cast<int16_t>(attrs.size());
}
}  // namespace

TEST(NextPathNumber, OneAboveTheHighestGroup) {
  struct Case { std::vector<int32_t> attrs; int16_t next; };
  const Case cases[] = {
      {{}, 1},
      {{150, 30307}, 4},            // groups 1 and 3; the selection mark is removed
      {{99, 5}, 1},                 // group 0 rows from a file
      {{100, 500, 200}, 6},         // deleted groups below the highest are not reused
      {{32712}, 28},                // selected group 27
      {{29850}, 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << (c.attrs.empty() ? -1 : c.attrs[0]));
    fresh_table_with(c.attrs);
    EXPECT_EQ(Utilities::NextPathNumber(), c.next);
  }
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(NextPathNumber, CountsHiddenRowsAndCyclesButNotStaleRows) {
  fill_paths({100, 700, 300});
  model::tables().psvisible[2] = 0;
  model::tables().pstype[2] = 81;
  EXPECT_EQ(Utilities::NextPathNumber(), 8);
  model::tables().pathcount = 1;  // row 2 now stale
  EXPECT_EQ(Utilities::NextPathNumber(), 2);
}

// A group above 299 would make an unselected code read as selected: refused.
TEST(NextPathNumber, RefusesAGroupAbove299) {
  for (int32_t attr : {29900, 29999, 30000 /* group 300, tool 0, read from a file */}) {
    SCOPED_TRACE(attr);
    testing_support::ui().boxes.clear();
    fresh_table_with({100, attr});
    EXPECT_EQ(Utilities::NextPathNumber(), 0);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Path Groups");
    EXPECT_EQ(testing_support::ui().boxes[0].text,
              "No new path group can be made: group numbers stop at 299 and the highest is in use. "
              "Delete the highest path groups before placing another path.");
  }
}

TEST(FindGroupBoundary, Table) {
  struct Case { std::vector<int32_t> attrs; int16_t mode, group, row; };
  const Case cases[] = {
      // Empty table: 1 in every mode.
      {{}, 0, 1, 1}, {{}, 1, 1, 1}, {{}, 2, 1, 1}, {{}, 3, 1, 1},
      // Groups 1, 1, 2, 2.
      {{100, 101, 200, 203}, 1, 2, 3},
      {{100, 101, 200, 203}, 2, 2, 5},  // the run reaches the end
      {{100, 101, 200, 203}, 1, 7, 5},  // no such group
      {{100, 101, 200, 203}, 2, 7, 5},
      {{100, 101, 200, 203}, 1, 1, 1},
      {{100, 101, 200, 203}, 2, 1, 3},
      {{100, 101, 200, 203}, 0, 1, 5},  // never chosen: after all groups
      {{100, 101, 200, 203}, 3, 1, 5},
      {{100, 101, 200, 203}, 4, 1, 5},
      // Groups 1, 1, 2, 2, 1: only the first run counts.
      {{100, 150, 200, 200, 100}, 2, 1, 3},
      // A selected element belongs to its group.
      {{100, 30200, 30250, 300}, 1, 2, 2},
      {{100, 30200, 30250, 300}, 2, 2, 4},
      {{30100, 200}, 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attrs.size() << " rows, mode " << c.mode << ", group " << c.group);
    fresh_table_with(c.attrs);
    EXPECT_EQ(Utilities::FindGroupBoundary(c.mode, c.group), c.row);
  }
}
