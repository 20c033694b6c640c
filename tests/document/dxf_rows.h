#pragma once
// The check shared by the DXF reading tests: rows read from a file against
// rows worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/dxf_import.h"

namespace dxf_rows {

// Rows match within single precision (the values were worked by hand); the
// centres too, or within centre_tol of the hand value when one is given.
inline void expect_rows(const std::vector<document::DxfRow>& got, const std::vector<document::DxfRow>& want,
                        double centre_tol = 0) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(got[i].sgtype, want[i].sgtype);
    EXPECT_FLOAT_EQ(got[i].x0, want[i].x0);
    EXPECT_FLOAT_EQ(got[i].y0, want[i].y0);
    EXPECT_FLOAT_EQ(got[i].x1, want[i].x1);
    EXPECT_FLOAT_EQ(got[i].y1, want[i].y1);
    if (centre_tol == 0) {
      EXPECT_FLOAT_EQ(got[i].xc, want[i].xc);
      EXPECT_FLOAT_EQ(got[i].yc, want[i].yc);
    } else {
      EXPECT_NEAR(got[i].xc, want[i].xc, centre_tol);
      EXPECT_NEAR(got[i].yc, want[i].yc, centre_tol);
    }
  }
}

}  // namespace dxf_rows
