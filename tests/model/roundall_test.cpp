#include <gtest/gtest.h>

#include "model/records.h"
#include "model/table_rows.h"

using namespace table_rows;

// Every coordinate of every live row goes to 5 decimals; halves go up, also
// below zero.
TEST(RoundAll, RoundsEveryCoordinateToFiveDecimals) {
  struct Case { float in, out; };
  const Case cases[] = {
      {0.123456f, 0.12346f},
      {-0.123454f, -0.12345f},
      {0.015625f, 0.01563f},    // exactly halfway: up
      {-0.015625f, -0.01562f},  // exactly halfway below zero: up as well
      {1.515625f, 1.51563f},
      {2.0f, 2.0f},
      {-7.25f, -7.25f},
  };
  const int n = static_cast<int>(std::size(cases));
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n + 1));
  for (int k = 1; k <= n; ++k) {
    float v = cases[k - 1].in;
    put_seg(k, Seg{1, 8, v, v, v, v, v, v});
  }
  put_seg(n + 1, Seg{1, 8, 0.123456f, 0, 0, 0, 0, 0});  // past the count: stale, untouched
  model::tables().segcount = static_cast<int16_t>(n);

  frmMain::roundall();

  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE(cases[k - 1].in);
    float r = cases[k - 1].out;
    EXPECT_EQ(seg(k), (Seg{1, 8, r, r, r, r, r, r}));
  }
  EXPECT_EQ(model::tables().x0[n + 1], 0.123456f);
  EXPECT_EQ(model::tables().drawingsaved, -1);
}
