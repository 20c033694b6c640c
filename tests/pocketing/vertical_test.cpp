// Rough Cut Pocket in the "Vertical Only" style: the pocket with an island
// worked out by hand, and the cutting directions of every cutting mode.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using pocket_test::Elem;

constexpr float kOffset = 0.135f;  // tool radius 0.125 + clearance 0.01

// Scan line k of the 4 x 2 pocket, whose offset contour starts at X 0.135.
float scan_x(int k) { return static_cast<float>(0.135 + 0.1 * (k + 0.5)); }

// Where the cut along X x ends below the island (the top is its mirror
// about Y 1): the offset from the island's lower edge, or where the line
// comes within the offset of the island's corner about (1.5, 0.75) or
// (2.5, 0.75).  The clearance is held where the cut runs.
double island_bottom(double x) {
  if (x >= 1.5 && x <= 2.5) return 0.75 - kOffset;
  const double dx = x - (x < 1.5 ? 1.5 : 2.5);
  return 0.75 - std::sqrt(kOffset * kOffset - dx * dx);
}

class Vertical : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    auto& s = document::settings();
    s.pocketingstyle = 2;
    s.finaldepth = 0.1f;
    s.minimumzfinish = 0;
  }
  void pocket_with_island() {
    rect(0, 0, 4, 2);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    rect(1.5f, 0.75f, 2.5f, 1.25f);
    frmMain::mnuCAMVerifyAcceptIsland_Click();
    for (int i = 1; i <= 8; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected);
  }
};

TEST_F(Vertical, PocketWithIslandIsRoughedInVerticalCutsWorkedByHand) {
  pocket_with_island();
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_TRUE(testing_support::ui().boxes.empty());
  // 37 lines from X 0.185 to 3.785; lines 12 (X 1.385) to 24 (X 2.585) pass
  // the island.  Conventional milling: every cut downward, the upper one of
  // a line first.
  std::vector<Elem> want;
  for (int k = 0; k <= 36; ++k) {
    const float x = scan_x(k);
    if (x > 1.5 - kOffset && x < 2.5 + kOffset) {
      const auto bottom = static_cast<float>(island_bottom(x)), top = static_cast<float>(2 - island_bottom(x));
      want.push_back({1, x, 2 - kOffset, x, top});
      want.push_back({1, x, bottom, x, kOffset});
    } else {
      want.push_back({1, x, 2 - kOffset, x, kOffset});
    }
  }
  const auto& t = model::tables();
  ASSERT_EQ(want.size(), 50u);
  ASSERT_EQ(t.pathcount, 50);
  pocket_test::expect_rows(1, want, true);
  for (int i = 1; i <= 50; ++i) {
    EXPECT_NEAR(t.psz[i], -0.1f, 1e-6);
    EXPECT_EQ(t.psfeed[i], 10);
    EXPECT_EQ(t.psattr[i], 100);
  }
  EXPECT_EQ(t.segcount, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected);
}

TEST_F(Vertical, CuttingModesGiveTheDirectionsOfTheTable) {
  struct Case {
    int16_t mode;
    std::vector<int> dirs;  // lines 0 to 3 and 12: +1 toward +Y
  };
  for (const Case& c : {Case{1, {-1, -1, -1, -1, -1}}, Case{2, {1, 1, 1, 1, 1}}, Case{3, {-1, 1, -1, 1, -1}},
                        Case{7, {-1, -1, -1, -1, -1}}}) {
    support::reset_all_module_data();
    SetUp();
    document::settings().cuttingmode = c.mode;
    pocket_with_island();
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, 50) << c.mode;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t.psy1[1 + k] > t.psy0[1 + k] ? 1 : -1, c.dirs[k]) << c.mode << " " << k;
    // Line 12 has two cuts (rows 13 and 14), both in the line's direction
    // and the one further that way second.
    const int d = c.dirs[4];
    for (int row : {13, 14}) EXPECT_EQ(t.psy1[row] > t.psy0[row] ? 1 : -1, d) << c.mode;
    EXPECT_EQ(t.psx0[13], t.psx0[14]);
    EXPECT_EQ((t.psy0[14] - t.psy0[13]) * d > 0, true) << c.mode;
  }
}

}  // namespace
