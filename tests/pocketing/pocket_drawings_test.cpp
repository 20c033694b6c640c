// Pocketing drawings found wrong by use, roughed as a machinist would:
// open the drawing, verify the pocket and its islands, Rough Cut Pocket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/drawing_file.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geom_rows.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using namespace pocket_oracle;

class PocketDrawing : public pocket_test::PocketTest {
 protected:
  // Opens tests/pocketing/fixtures/<name> as the drawing.
  void open(const std::string& name) {
    const std::string dir = testing_support::home() + "/drawings/";
    testing_support::write_file(dir + name, testing_support::read_file(testing_support::fixture("pocketing/fixtures/" + name)));
    document::settings().selecteddir = dir;
    document::settings().selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
  }
  // Selects the rows and verifies them as the pocket or as an island.
  static void verify(const std::vector<int>& rows, bool island) {
    for (int i : rows) model::tables().sgattr[i] = 30008;
    if (island)
      frmMain::mnuCAMVerifyAcceptIsland_Click();
    else
      frmMain::mnuCAMVerifyAcceptPocket_Click();
    for (int i : rows) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << i;
  }
  // Rough Cut Pocket in `style` with a tool of `radius`, one level; then the
  // pocket must be roughed round its island with nothing said: every cut
  // and link keeps the tool radius and the clearance from the wall and the
  // island, and what the tool can reach beside the island is cleared.
  static void expect_roughed_round(const std::vector<int>& wall, const std::vector<int>& island, int16_t style,
                                   float radius, const std::string& what) {
    auto& s = document::settings();
    s.pocketingstyle = style;
    s.lathestylepocketing = 0;
    s.finaldepth = 0.1f, s.minimumzfinish = 0, s.startdepth = 0;
    s.connectpocketingpaths = -1;
    s.cutwidthtype = 1, s.toolspacing = 40;
    model::tools().toolradius[model::tools().selectedtool] = radius;
    const double keep = radius + s.minimumroughingclearance;
    frmMain::mnuCAMRoughCutPocket_Click();

    const auto& t = model::tables();
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << what << ": " << b.title << ": " << b.text;
    ASSERT_GT(t.pathcount, 10) << what;
    const Judge judge(outline_of_rows(wall), {outline_of_rows(island)}, keep);
    double least = 1e9;
    for (const Edge& m : path_edges(1, t.pathcount)) least = std::min(least, judge.clearance(m));
    EXPECT_GE(least, keep - 1e-6) << what;
    EXPECT_GE(judge.cleared_fraction(path_edges(1, t.pathcount), radius), 0.995) << what;
    // The outlines are selected again and no contour is left behind.
    for (int i : wall) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << what << " row " << i;
    for (int i : island) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << what << " row " << i;
    EXPECT_EQ(t.segcount, static_cast<int16_t>(wall.size() + island.size())) << what;
  }
};

// A pocket drawn as a circle of two arcs whose end points lie above the
// island's (a full circle starting at its right): the island reaches no
// lower than the pocket's bulge, and the pocket is roughed round it.
TEST_F(PocketDrawing, ACircleOfTwoArcsIsRoughedRoundItsIsland) {
  for (int16_t style : {1, 2}) {
    support::reset_all_module_data();
    SetUp();
    open("POCKET007.CDM");
    verify({1, 4}, false);
    verify({3}, true);
    auto& s = document::settings();
    s.pocketingstyle = style;
    s.finaldepth = 0.1f, s.minimumzfinish = 0, s.startdepth = 0;
    s.connectpocketingpaths = -1;
    s.cutwidthtype = 1, s.toolspacing = 40;  // the setup's, which the drawing does not carry
    model::tools().toolradius[model::tools().selectedtool] = 0.25f;
    const double keep = 0.25 + s.minimumroughingclearance;
    frmMain::mnuCAMRoughCutPocket_Click();

    const auto& t = model::tables();
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << style << ": " << b.title << ": " << b.text;
    ASSERT_GT(t.pathcount, 20) << style;
    // Scan lines through the island have a cut on each side of it.
    int beside = 0;
    for (int i = 1; i < t.pathcount; ++i) {
      const bool cut = style == 1 ? t.psy0[i] == t.psy1[i] : t.psx0[i] == t.psx1[i];
      const bool next_same_line = style == 1 ? t.psy0[i + 1] == t.psy0[i] && t.psy1[i + 1] == t.psy0[i]
                                             : t.psx0[i + 1] == t.psx0[i] && t.psx1[i + 1] == t.psx0[i];
      beside += cut && next_same_line;
    }
    EXPECT_GT(beside, 3) << style;
    // Every cut and link keeps the tool radius and the clearance from the
    // circle and the island, and what the tool may reach is cleared.
    const Judge judge(outline_of_rows({1, 4}), {outline_of_rows({3})}, keep);
    double least = 1e9;
    for (const Edge& m : path_edges(1, t.pathcount)) least = std::min(least, judge.clearance(m));
    EXPECT_GE(least, keep - 1e-6) << style;
    EXPECT_GE(judge.cleared_fraction(path_edges(1, t.pathcount), 0.25), 0.995) << style;
  }
}

// A 4 x 3 pocket with a diamond whose lowest corner lies on the bottom
// wall, the diamond's rows first: both outlines reach as low; the pocket
// is the one that holds the other, whatever the order of the rows.
TEST_F(PocketDrawing, ADiamondTouchingTheBottomWallIsAnIslandWhateverTheRowOrder) {
  for (int16_t style : {1, 2}) {
    support::reset_all_module_data();
    SetUp();
    open("ISLANDTIE.CDM");
    verify({5, 6, 7, 8}, false);
    verify({1, 2, 3, 4}, true);
    expect_roughed_round({5, 6, 7, 8}, {1, 2, 3, 4}, style, 0.1f, "style " + std::to_string(style));
  }
}

// The same with the wall raised by half the coincidence tolerance: the
// diamond's corner lies below it, yet within the tolerance, so the two
// still reach as low and the rectangle, which holds the diamond, is the
// pocket.  Were the lowest points compared exactly, the diamond would be
// taken for the pocket and the rectangle for its island.
TEST_F(PocketDrawing, AnIslandCornerWithinTheToleranceBelowTheWallIsStillAnIsland) {
  for (int16_t style : {1, 2}) {
    support::reset_all_module_data();
    SetUp();
    open("ISLANDTIE.CDM");
    auto& t = model::tables();
    const float half = model::aperture() / 2;
    ASSERT_FLOAT_EQ(half, 0.00005f);
    for (int i = 5; i <= 8; ++i) {
      if (t.y0[i] == 0) t.y0[i] = half;
      if (t.y1[i] == 0) t.y1[i] = half;
    }
    ASSERT_EQ(t.y0[1], 0);  // the diamond's lowest corner
    verify({5, 6, 7, 8}, false);
    verify({1, 2, 3, 4}, true);
    expect_roughed_round({5, 6, 7, 8}, {1, 2, 3, 4}, style, 0.1f, "style " + std::to_string(style));
  }
}

// The same with a round boss: a full-turn arc drawn from its lowest point,
// which lies on the bottom wall, its row before the wall's.
TEST_F(PocketDrawing, ARoundBossTouchingTheBottomWallIsAnIslandWhateverTheRowOrder) {
  for (int16_t style : {1, 2}) {
    support::reset_all_module_data();
    SetUp();
    geom_test::seg(model::SEG_CW_ARC, 2.3f, 0, 2.3f, 0, 2.3f, 0.7f, 8);
    rect(0, 0, 4, 3, 8);
    verify({2, 3, 4, 5}, false);
    verify({1}, true);
    expect_roughed_round({2, 3, 4, 5}, {1}, style, 0.125f, "style " + std::to_string(style));
  }
}

}  // namespace
