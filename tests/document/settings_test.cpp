#include <gtest/gtest.h>

#include "document/settings.h"

// Start-up values of the settings that are not zero or empty.
TEST(Settings, StartUpValues) {
  const auto& s = document::settings();
  EXPECT_EQ(s.zorigin, -1);
  EXPECT_EQ(s.axismap, "XYZIJK");
  EXPECT_EQ(s.inchreadoutformat, "##0.0000");
  EXPECT_EQ(s.mmreadoutformat, "####0.0000");
  EXPECT_EQ(s.inchcncformat, "##0.0####");
  EXPECT_EQ(s.mmcncformat, "####0.0###");
  EXPECT_EQ(s.cyclecount, 0);
  EXPECT_TRUE(s.cycletext.empty());
}

