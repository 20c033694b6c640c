/*
 * Checks how path and segment attributes pack several facts into one integer, using tables of
 * codes with their expected readings. A path code is group times 100 plus tool, with 30000 added
 * while selected. A segment code keeps its pen in the last two digits and its state in the rest.
 * Reading and writing are tested apart, and the cases concentrate on the borders between ranges.
 */
#include <gtest/gtest.h>

#include "model/attributes.h"

using namespace model;

TEST(PathAttr, Reading) {
  struct Case { int32_t psattr; bool selected; int32_t plain, group, tool, number; };
  // For example, 30712 is above 30000, so the plain code is 712: group 7, tool 12. Tool numbers
  // count from 1, giving 13.
  const Case cases[] = {
      {30150, true, 150, 1, 50, 51},
      {30712, true, 712, 7, 12, 13},
      {30307, true, 307, 3, 7, 8},
      {150, false, 150, 1, 50, 51},
      {100, false, 100, 1, 0, 1},
      {99, false, 99, 0, 99, 100},     // group 0 (rows from a path file)
      {29999, false, 29999, 299, 99, 100},
      {30000, false, 30000, 300, 0, 1},  // exactly 30000 is not above it
      {30001, true, 1, 0, 1, 2},
      {32767, true, 2767, 27, 67, 68},
      {59999, true, 29999, 299, 99, 100},  // a selected element of group 299 (32 bits in memory)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.psattr);
    EXPECT_EQ(path_selected(c.psattr), c.selected);
    EXPECT_EQ(path_plain_code(c.psattr), c.plain);
    EXPECT_EQ(path_group(c.psattr), c.group);
    EXPECT_EQ(path_tool(c.psattr), c.tool);
    EXPECT_EQ(path_tool_number(c.psattr), c.number);
  }
}

TEST(PathAttr, Writing) {
  // 4 * 100 + 7 = 407; the tool must stay below 100 or it would spill into the group.
  EXPECT_EQ(make_path_attr(4, 7), 407);
  EXPECT_EQ(make_path_attr(299, 99), 29999);
  EXPECT_EQ(select_path_attr(407), 30407);
  EXPECT_EQ(select_path_attr(30407), 30407);  // selecting twice keeps the mark once
  // 59999 does not fit in 16 bits, so path codes need a wider integer.
  EXPECT_EQ(select_path_attr(29999), 59999);
  EXPECT_EQ(unselect_path_attr(30407), 407);
  EXPECT_EQ(unselect_path_attr(407), 407);
  // Every code a placement can make stays below the selected range.
  EXPECT_FALSE(path_selected(make_path_attr(kMaxPathGroup, 99)));
}

TEST(SegAttr, StateAndPen) {
  struct Case { int32_t sgattr; SegState state; int16_t pen; bool bad; };
  // Selected runs from 30000 to 30100 and verified selected starts at 30101, so 30100 reads as
  // selected with pen 0. A code can have a readable state and still be bad, as 29112 shows.
  const Case cases[] = {
      {8, SegState::Plain, 8, false},
      {10, SegState::Plain, 10, false},
      {0, SegState::Plain, 0, false},
      {30008, SegState::Selected, 8, false},
      {30000, SegState::Selected, 0, false},
      {30100, SegState::Selected, 0, false},  // drawn as selected
      {30101, SegState::VerifiedSelected, 1, false},
      {30108, SegState::VerifiedSelected, 8, false},
      {29108, SegState::Verified, 8, false},
      {29112, SegState::Verified, 12, true},   // verified, but only 29108 is drawn
      {29100, SegState::Verified, 0, true},
      {108, SegState::Unknown, 8, true},
      {29099, SegState::Unknown, 99, true},
      {29200, SegState::Unknown, 0, true},
      {29999, SegState::Unknown, 99, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sgattr);
    EXPECT_EQ(seg_state(c.sgattr), c.state);
    EXPECT_EQ(seg_pen(c.sgattr), c.pen);
    EXPECT_EQ(seg_attr_bad(c.sgattr), c.bad);
  }
}

TEST(SegAttr, SelectKeepsOnlyThePen) {
  struct Case { int16_t sgattr, selected, unselected; };
  // The verified mark is lost both ways: 30108 becomes 30008 when selected and 8 when unselected.
  for (Case c : {Case{8, 30008, 8}, Case{30008, 30008, 8}, Case{30108, 30008, 8}, Case{29112, 30012, 12}}) {
    SCOPED_TRACE(c.sgattr);
    EXPECT_EQ(select_seg_attr(c.sgattr), c.selected);
    EXPECT_EQ(unselect_seg_attr(c.sgattr), c.unselected);
    EXPECT_EQ(seg_selected(c.selected), true);
    EXPECT_EQ(seg_selected(c.unselected), false);
  }
}
