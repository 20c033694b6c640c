/*
 * Checks how path rows and whole path groups are reordered through a list of group headers and
 * segments. The tests fill the path table, build a map from it, pick a list entry by its
 * zero-based index and promote or demote it. Moves stay in the map's working copy until
 * ApplyWorkingCopy writes them to the table, so the tests look at the list and selection first and
 * at the table after applying. Refused moves are read from the message boxes recorded by the test
 * support.
 */
#include "toolpath/path_order_map.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "toolpath/path_rows_fixture.h"

using table_rows::Path;
using table_rows::path;
using path_rows::put_paths;
using path_rows::table;
using testing_support::ui;
using toolpath::PathOrderMap;
using Strings = std::vector<std::string>;

namespace {

// A distinct row k of group g.
Path row(int k, int g, int16_t type = 1) {
  // The numeric fields after the attribute follow from k, so a move that left part of a row behind
  // would fail the comparison. The attribute is the group times 100 plus 3: group 2 gives 203.
  const float f = static_cast<float>(k);
  return {type, g * 100 + 3, f, f + 0.5f, f + 1, f + 1.5f, f + 2, f + 2.5f, -0.1f * f, 10 + f,
          static_cast<int16_t>(k % 2 ? -1 : 0)};
}

// Calling back() on an empty vector is undefined, so no box reads as an empty text.
std::string last_box() { return ui().boxes.empty() ? "" : ui().boxes.back().text; }

TEST(PathOrderMap, ListsGroupsAndSegmentsAndNamesUnnamedGroups) {
  // A header opens each run of a group, so group 2 is listed twice; rows of group 0 come without a
  // header.
  put_paths({row(1, 0), row(2, 2, 2), row(3, 2, 3), row(4, 15, 81), row(5, 15, 7), row(6, 2)});
  model::tables().psgroupname[2] = "Outside profile";
  model::tables().psattr[3] += 30000;  // a selected element stays under its own group
  PathOrderMap map;
  EXPECT_EQ(map.List(), (Strings{"   Line Segment 1", "Path Group #2:  Outside profile", "   CW Arc Segment 2",
                                 "   CCW Arc Segment 3", "Path Group #15:  Group 15", "   Machine Cylcle 4",
                                 "   Segment 5", "Path Group #2:  Outside profile", "   Line Segment 6"}));
  EXPECT_EQ(map.Selected(), 0);
  // A cycle below 79 is a cycle too (G73).
  model::tables().pstype[5] = 73;
  // The new map reads the changed type. Index 6 is row 5, as two headers and four segments precede
  // it.
  EXPECT_EQ(PathOrderMap().List()[6], "   Machine Cylcle 5");
  model::tables().pstype[5] = 7;

  // Applying also stores the default name of group 15, which needs at least 16 entries because
  // names are indexed by group number.
  map.ApplyWorkingCopy();
  ASSERT_GE(model::tables().psgroupname.size(), 16u);
  EXPECT_EQ(model::tables().psgroupname[15], "Group 15");
  EXPECT_EQ(model::tables().psgroupname[2], "Outside profile");
}

TEST(PathOrderMap, DetailsOfSegmentsAndHeaders) {
  put_paths({{2, 103, 1.234567f, -2, 3.00004f, 4, 0.5f, -0.25f, -0.06251f, 12.7f, -1}});
  PathOrderMap map;
  // A new map starts on entry 0, here the header, whose coordinates, depth and feed show as zeros.
  EXPECT_EQ(map.SelectedDetails(), (PathOrderMap::Details{"Path Group", "Group 1", "(0, 0)", "(0, 0)", "(0, 0)",
                                                          "0", "0"}));
  // Numbers show at most four decimals without trailing zeros: 1.234567 becomes 1.2346 and 3.00004
  // becomes 3.
  map.Select(1);
  EXPECT_EQ(map.SelectedDetails(), (PathOrderMap::Details{"Path Segment", "CW Arc Segment 1", "(1.2346, -2)",
                                                          "(3, 4)", "(0.5, -0.25)", "-0.0625", "12.7"}));
  // The list has only entries 0 and 1, so 5 clears the selection.
  map.Select(5);
  EXPECT_EQ(map.Selected(), -1);
  EXPECT_EQ(map.SelectedDetails(), PathOrderMap::Details{});
}

TEST(PathOrderMap, RefusalsInOneGroup) {
  put_paths({row(1, 1), row(2, 1), row(3, 1)});
  const auto before = table();
  PathOrderMap map;
  struct Case { int select; bool promote; const char* text; };
  const Case cases[] = {
      {1, true, "You cannot promote the first segment of a Path Group."},
      {0, false, "You cannot demote the last Path Group."},
      {0, true, "You cannot promote the first segment."},
      {3, false, "You cannot demote the last segment."},
  };
  // The boxes pile up over the loop, but the four texts differ, so one left from an earlier case
  // cannot match.
  for (const Case& c : cases) {
    map.Select(c.select);
    c.promote ? map.Promote() : map.Demote();
    ASSERT_FALSE(ui().boxes.empty());
    EXPECT_EQ(last_box(), c.text);
    EXPECT_EQ(ui().boxes.back().icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(ui().boxes.back().buttons, support::MsgButtons::OK);
    EXPECT_EQ(map.Selected(), c.select);
  }
  map.ApplyWorkingCopy();
  EXPECT_EQ(table(), before);
}

TEST(PathOrderMap, RefusalsAtGroupEdges) {
  put_paths({row(1, 1), row(2, 1), row(3, 2), row(4, 2)});
  PathOrderMap map;  // header 1, 1, 2, header 2, 3, 4
  map.Select(2);
  map.Demote();
  // Row 2 ends its group but not the table, hence a different text from the one for the last row
  // of all.
  EXPECT_EQ(last_box(), "You cannot demote the last segment of a Path Group.");
  map.Select(4);
  map.Promote();
  EXPECT_EQ(last_box(), "You cannot promote the first segment of a Path Group.");
  map.Select(3);
  map.Promote();  // group 2 moves before group 1
  EXPECT_EQ(map.List()[0], "Path Group #2:  Group 2");
  EXPECT_EQ(map.Selected(), 0);
  map.Promote();
  EXPECT_EQ(last_box(), "You cannot promote the first segment.");
  // Three refusals gave three boxes; the successful group move gave none.
  EXPECT_EQ(ui().boxes.size(), 3u);
}

TEST(PathOrderMap, NoSelectionDoesNothing) {
  put_paths({row(1, 1), row(2, 1)});
  PathOrderMap map;
  map.Select(-1);
  map.Promote();
  map.Demote();
  EXPECT_TRUE(ui().boxes.empty());
  // Rows() is indexed like the table, with row 1 at index 1.
  EXPECT_EQ(map.Rows()[1], (PathOrderMap::Row{1, 103, 1, 1.5f, 2, 2.5f, 3, 3.5f, -0.1f, 11, -1}));

  model::tables().pathcount = 0;
  PathOrderMap empty;
  EXPECT_TRUE(empty.List().empty());
  EXPECT_EQ(empty.Selected(), -1);
  empty.Demote();
  EXPECT_TRUE(ui().boxes.empty());
}

TEST(PathOrderMap, DemotingASegmentExchangesWholeRows) {
  put_paths({row(1, 1), row(2, 1, 2), row(3, 1)});
  PathOrderMap map;
  map.Select(2);  // the second segment, an arc
  map.Demote();
  EXPECT_EQ(map.Selected(), 3);
  // The label takes its number from the new position, so the arc that was segment 2 is now segment
  // 3.
  EXPECT_EQ(map.List()[3], "   CW Arc Segment 3");
  map.ApplyWorkingCopy();
  EXPECT_EQ(table(), (std::vector<Path>{row(1, 1), row(3, 1), row(2, 1, 2)}));

  PathOrderMap again;
  again.Select(3);
  again.Promote();
  EXPECT_EQ(again.Selected(), 2);
  again.ApplyWorkingCopy();
  EXPECT_EQ(table(), (std::vector<Path>{row(1, 1), row(2, 1, 2), row(3, 1)}));
}

TEST(PathOrderMap, MovingWholeGroups) {
  // A rows 1..3, B rows 4..5, C rows 6..8.
  const std::vector<Path> abc = {row(1, 1), row(2, 1), row(3, 1), row(4, 2), row(5, 2),
                                 row(6, 3), row(7, 3), row(8, 3)};
  put_paths(abc);
  model::tables().psgroupname[1] = "A";
  {
    PathOrderMap map;
    map.Select(0);
    map.Demote();
    // B's header and two rows now come first, at 0 to 2, and the selection follows A's header to
    // 3.
    EXPECT_EQ(map.Selected(), 3);
    EXPECT_EQ(map.List()[3], "Path Group #1:  A");
    map.ApplyWorkingCopy();
    EXPECT_EQ(table(), (std::vector<Path>{abc[3], abc[4], abc[0], abc[1], abc[2], abc[5], abc[6], abc[7]}));
  }
  // The first block applied its move, so the table is written afresh.
  put_paths(abc);
  {
    PathOrderMap map;
    map.Select(7);  // header of C
    ASSERT_EQ(map.List()[7], "Path Group #3:  Group 3");
    map.Promote();
    // C passes B's three entries, from 7 to 4, just after A's header and three rows.
    EXPECT_EQ(map.Selected(), 4);
    map.ApplyWorkingCopy();
    EXPECT_EQ(table(), (std::vector<Path>{abc[0], abc[1], abc[2], abc[5], abc[6], abc[7], abc[3], abc[4]}));
  }
}

TEST(PathOrderMap, LeavingWithoutApplyKeepsTheTable) {
  put_paths({row(1, 1), row(2, 1), row(3, 2), row(4, 3)});
  const auto before = table();
  // Names are compared too, since applying can fill in default ones.
  const auto names = model::tables().psgroupname;
  {
    PathOrderMap map;
    map.Select(0);
    map.Demote();
    map.Select(1);
    map.Demote();
    map.Select(map.List().size() - 1);
    map.Promote();
  }
  EXPECT_EQ(table(), before);
  EXPECT_EQ(model::tables().psgroupname, names);
}

}  // namespace
