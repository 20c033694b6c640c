// Contours by end points.
#include <gtest/gtest.h>

#include "geom_rows.h"
#include "model/chains.h"

using namespace Tesk37_A;
using geom_test::line;
using geom_test::seg;

namespace {
// Rows 4, 7 and 9 meet at (5, 5); the other rows lie far away.
void junction(int16_t attr9) {
  for (int i = 1; i <= 9; ++i) {
    if (i == 4) line(0, 0, 5, 5);
    else if (i == 7) line(5, 5, 9, 1);
    else if (i == 9) line(5, 5, 5, 12, attr9);
    else line(100 + i, 100, 100 + i, 200);
  }
}
}  // namespace

TEST(FindConnectedSeg, SelectedRowsFirstThenLowestRow) {
  junction(30008);
  int16_t idx = -1;
  float ox = 0, oy = 0;
  find_connected_seg(4, 5, 5, idx, ox, oy);
  EXPECT_EQ(idx, 9);
  EXPECT_EQ(ox, 5.0f);
  EXPECT_EQ(oy, 12.0f);

  model::tables().sgattr[9] = 8;
  find_connected_seg(4, 5, 5, idx, ox, oy);
  EXPECT_EQ(idx, 7);
  EXPECT_EQ(ox, 9.0f);  // row 7 meets the point with its start: the other end is its end
  EXPECT_EQ(oy, 1.0f);

  find_connected_seg(7, 5.00009f, 4.99991f, idx, ox, oy);  // within the aperture
  EXPECT_EQ(idx, 4);
  EXPECT_EQ(ox, 0.0f);
  EXPECT_EQ(oy, 0.0f);
}

TEST(FindConnectedSeg, ClosedRowsSkipAndMisses) {
  seg(model::SEG_CCW_ARC, 3, 0, 3, 0, 0, 0);  // closed: start = end
  line(10, 0, 20, 0);
  int16_t idx = -1;
  float ox = 7, oy = 7;
  find_connected_seg(0, 3, 0, idx, ox, oy);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(ox, 3.0f);  // start tested first: the other point is the end point
  EXPECT_EQ(oy, 0.0f);

  ox = 7, oy = 7;
  find_connected_seg(2, 10, 0, idx, ox, oy);  // the only connected row is skipped
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(ox, 7.0f);
  EXPECT_EQ(oy, 7.0f);
  find_connected_seg(0, 10.0002f, 0, idx, ox, oy);  // beyond the aperture
  EXPECT_EQ(idx, 0);
}

TEST(FindConnectedTagged, ExactAttributeOnly) {
  line(0, 0, 5, 5, 30008);
  line(5, 5, 9, 9, 29108);
  line(5, 5, 1, 9, 30108);
  line(5, 5, 3, 3, 30108);
  int16_t idx = -1;
  float ox, oy;
  find_connected_tagged(1, 5, 5, idx, ox, oy, 30108);
  EXPECT_EQ(idx, 3);
  EXPECT_EQ(ox, 1.0f);
  EXPECT_EQ(oy, 9.0f);
  find_connected_tagged(3, 5, 5, idx, ox, oy, 30108);
  EXPECT_EQ(idx, 4);
  find_connected_tagged(1, 5, 5, idx, ox, oy, 30008);
  EXPECT_EQ(idx, 0);  // row 1 itself is skipped
}

TEST(FindSegByEnds, EitherOrder) {
  EXPECT_EQ(find_seg_by_ends(0, 0, 1, 1), 0);  // empty table
  line(7, 7, 8, 8);
  line(3, 4, 1, 2);  // stored from B to A
  line(1, 2, 3, 4);
  EXPECT_EQ(find_seg_by_ends(1, 2, 3, 4), 2);
  EXPECT_EQ(find_seg_by_ends(3.0001f, 4, 1, 2), 2);
  EXPECT_EQ(find_seg_by_ends(1, 2, 8, 8), 0);
}
