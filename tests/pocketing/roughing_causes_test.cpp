// What Rough Cut Pocket says when it places nothing, or what it places
// where outlines touch, on pockets worked by hand:
// - scan roughing whose lines all pass the room the tool has (a slot
//   narrower than a step-over, lying between the lines) says so, and names
//   the other scan style and the step-over that lay a line inside it; both
//   are then tried and rough it.  A pocket the tool does not fit keeps "The
//   pocket is too small for the tool";
// - the parallel spiral on a pocket whose lowest vertex an island's corner
//   touches walks the picked outline alone: it roughs as far as its
//   contours pass the island (judged by the oracle, the share left told as
//   the oracle finds it) or says that no contour passes, as the horizontal
//   and vertical styles rough it round the island.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/state.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using namespace pocket_oracle;

class RoughingCauses : public pocket_test::PocketTest {
 protected:
  // One level, a tool of radius 0.1 kept 0.01 from the walls, 40 % of its
  // diameter (0.08) between scan lines.
  void SetUp() override {
    PocketTest::SetUp();
    auto& s = document::settings();
    s.finaldepth = 0.1f, s.minimumzfinish = 0, s.startdepth = 0;
    s.toolspacing = 40, s.toolspacingdistance = 0.08f;
    s.pocketdistancefromcenter = 0, s.autoplacefinishpath = 0;
    s.viewscalex = s.viewscaley = 1440;
    model::tools().toolradius[0] = 0.1f;
  }

  // Every path row keeps 0.11 from the outlines of `wall` and `islands`.
  static void expect_clear(const std::vector<int>& wall, const std::vector<std::vector<int>>& islands,
                           const std::string& what) {
    std::vector<Outline> isl;
    for (const auto& rows : islands) isl.push_back(outline_of_rows(rows));
    const Judge judge(outline_of_rows(wall), isl, 0.11);
    const auto& t = model::tables();
    for (int i = 1; i <= t.pathcount; ++i)
      EXPECT_GE(judge.clearance(path_edges(i, i).front()), 0.11 - 1e-6) << what << " row " << i;
  }
};

// Horizontal lines lie 0.08 apart from 0.04 above the lowest point the
// tool centre reaches; a slot w wide leaves that centre a band w - 0.22
// high, which the first line passes over when w < 0.30.  A line through
// the band's middle needs a step-over of twice its height above the lowest
// point: the band's height (0.039 for 0.259, 19.5 % of the 0.2 diameter;
// 0.0005 for 0.2205).  Lines across the slot find it wherever they fall.
TEST_F(RoughingCauses, ScanLinesThatAllPassThePocketSayWhichStyleOrStepOverReachesIt) {
  const std::string lines_passing =
      " scan line falls inside the pocket: with Tool #1 (radius 0.1) kept 0.01 (the roughing clearance) from the wall "
      "and the islands, the room the tool has lies between scan lines 0.08 apart, the first 0.04 ";
  const std::string too_small =
      "The pocket is too small for the tool: with Tool #1 (radius 0.1) kept 0.01 (the roughing clearance) from the "
      "wall and the islands, no cut fits on scan lines 0.08 apart.";
  const struct {
    const char* what;
    float x1, y1;  // the rectangle from (1, 1)
    int16_t style, cut_width_type;
    std::string text;
    int16_t other_style;  // 0: none named
    bool percent;
    float step;  // the step-over named; 0: none
  } cases[] = {
      {"a horizontal slot 0.259 wide, the step-over a percentage", 5, 1.259f, 1, 1,
       "No horizontal" + lines_passing +
           "above the lowest point the tool can reach.  The Vertical Only style roughs it; a Step Over Percentage of "
           "19.5 (a step-over of 0.039) lays the first line inside it.",
       2, true, 19.5f},
      {"a horizontal slot 0.2205 wide, the step-over a distance", 5, 1.2205f, 1, 2,
       "No horizontal" + lines_passing +
           "above the lowest point the tool can reach.  The Vertical Only style roughs it; a Step Over Distance of "
           "0.0005 lays the first line inside it.",
       2, false, 0.0005f},
      {"a vertical slot 0.259 wide, vertical lines", 1.259f, 5, 2, 1,
       "No vertical" + lines_passing +
           "right of the leftmost point the tool can reach.  The Horizontal Only style roughs it; a Step Over "
           "Percentage of 19.5 (a step-over of 0.039) lays the first line inside it.",
       1, true, 19.5f},
      // A square 0.25 across leaves a square of room 0.03 across, which
      // the lines of neither style reach.
      {"a square 0.25 across", 1.25f, 1.25f, 1, 1,
       "No horizontal" + lines_passing +
           "above the lowest point the tool can reach.  A Step Over Percentage of 15 (a step-over of 0.03) lays the "
           "first line inside it.",
       0, true, 15},
      {"a slot 0.2 wide, horizontal lines", 5, 1.2f, 1, 1, too_small, 0, false, 0},
      {"a slot 0.2 wide, vertical lines", 5, 1.2f, 2, 2, too_small, 0, false, 0},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    rect(1, 1, c.x1, c.y1);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    s.pocketingstyle = c.style, s.cutwidthtype = c.cut_width_type;
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& t = model::tables();
    ASSERT_EQ(ui.boxes.size(), 1u) << c.what << ": " << ui.boxes.back().text;
    EXPECT_EQ(ui.boxes[0].title, "Rough Cut Pocket") << c.what;
    EXPECT_EQ(ui.boxes[0].text, c.text) << c.what;
    EXPECT_EQ(t.pathcount, 0) << c.what;
    EXPECT_EQ(t.segcount, 4) << c.what;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << c.what << " row " << i;

    // What the message names roughs the slot.
    if (c.other_style != 0) {
      ui.boxes.clear();
      s.pocketingstyle = c.other_style;
      frmMain::mnuCAMRoughCutPocket_Click();
      EXPECT_TRUE(ui.boxes.empty()) << c.what << ": " << ui.boxes.front().text;
      EXPECT_GT(t.pathcount, 0) << c.what << ": the style named";
      expect_clear({1, 2, 3, 4}, {}, std::string(c.what) + ", the style named");
      model::tables().pathcount = 0;
    }
    if (c.step > 0) {
      ui.boxes.clear();
      s.pocketingstyle = c.style;
      (c.percent ? s.toolspacing : s.toolspacingdistance) = c.step;
      frmMain::mnuCAMRoughCutPocket_Click();
      EXPECT_TRUE(ui.boxes.empty()) << c.what << ": " << ui.boxes.front().text;
      EXPECT_GT(t.pathcount, 0) << c.what << ": the step-over named";
      expect_clear({1, 2, 3, 4}, {}, std::string(c.what) + ", the step-over named");
    }
  }
}

// The pocket: a pentagon H high whose lowest vertex (2, 0) is a corner of
// a diamond island 1.4 high (rows 1 to 4, before the pocket's 5 to 9).
// Contours of the pentagon pass over the diamond only where they lie more
// than 0.11 above its top (1.4); in a pocket 3 high none does: the offset
// 1.42 has no room left, 1.34 comes within 0.11 of the diamond's top.  The
// walk round the picked outline goes on along the outline's own entity
// where the island meets it.
TEST_F(RoughingCauses, TheSpiralWalksThePickedOutlineWhereAnIslandsCornerTouchesItsLowestVertex) {
  const std::string no_room =
      "The parallel spiral placed no path: no offset of the picked outline keeps the tool radius and the roughing "
      "clearance (0.11) from every wall and island.  An island too near the wall or the tool too wide for the pocket "
      "leaves the spiral no room; the Horizontal or Vertical style roughs round islands.";
  const struct {
    const char* what;
    float height;
    int16_t style, pick;
    bool roughed;
  } cases[] = {
      {"3 high, the spiral picked on the top wall", 3, 3, 7, false},
      {"6 high, the spiral picked on the top wall", 6, 3, 7, true},
      {"6 high, the spiral picked on the wall from the vertex", 6, 3, 5, true},
      {"6 high, the spiral picked on the wall to the vertex", 6, 3, 9, true},
      // Every offset round the island crosses the wall at the vertex.
      {"6 high, the spiral picked on the island", 6, 3, 2, false},
      {"3 high, horizontal lines", 3, 1, 0, true},
      {"3 high, vertical lines", 3, 2, 0, true},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    const float h = c.height;
    geom_test::line(2, 0, 2.7f, 0.7f, 8);
    geom_test::line(2.7f, 0.7f, 2, 1.4f, 8);
    geom_test::line(2, 1.4f, 1.3f, 0.7f, 8);
    geom_test::line(1.3f, 0.7f, 2, 0, 8);
    geom_test::line(2, 0, 4, 1, 30008);
    geom_test::line(4, 1, 4, h, 30008);
    geom_test::line(4, h, 0, h, 30008);
    geom_test::line(0, h, 0, 1, 30008);
    geom_test::line(0, 1, 2, 0, 30008);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    set_attr(1, 4, 30008);
    frmMain::mnuCAMVerifyAcceptIsland_Click();
    for (int i = 1; i <= 9; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << c.what << " " << i;
    ASSERT_TRUE(ui.boxes.empty()) << c.what << ": " << ui.boxes.front().text;

    s.pocketingstyle = c.style;
    frmMain::mnuCAMRoughCutPocket_Click();
    if (c.style == 3) {
      ASSERT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick) << c.what;
      frmMain::rough_cut_pocket(c.pick);
    }
    const auto& t = model::tables();
    const std::vector<int> wall{5, 6, 7, 8, 9}, island{1, 2, 3, 4};
    if (!c.roughed) {
      ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
      EXPECT_EQ(ui.boxes[0].title, "Rough Cut Pocket") << c.what;
      EXPECT_EQ(ui.boxes[0].text, no_room) << c.what;
      EXPECT_EQ(t.pathcount, 0) << c.what;
      continue;
    }
    ASSERT_GT(t.pathcount, 10) << c.what;
    expect_clear(wall, {island}, c.what);
    const Judge judge(outline_of_rows(wall), {outline_of_rows(island)}, 0.11);
    const double cleared = judge.cleared_fraction(path_edges(1, t.pathcount), 0.1);
    if (c.style != 3) {
      // The scan styles clear round the island and say nothing.
      EXPECT_TRUE(ui.boxes.empty()) << c.what << ": " << ui.boxes.front().text;
      EXPECT_GE(cleared, 0.99) << c.what;
      continue;
    }
    // The spiral clears above the island and tells the share it leaves,
    // the share the oracle finds.
    ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
    const std::string opening = "The parallel spiral leaves ";
    const std::string& told = ui.boxes[0].text;
    ASSERT_EQ(told.rfind(opening, 0), 0u) << c.what << ": " << told;
    EXPECT_NEAR(std::stod(told.substr(opening.size())), 100 * (1 - cleared), 0.5) << c.what;
    EXPECT_EQ(told.substr(told.find(" % of")),
              " % of the pocket that the tool can reach uncut: a contour that cannot pass an island keeping the tool "
              "radius and the roughing clearance (0.11) from it is left out.  The paths placed stay; the Horizontal "
              "or Vertical style roughs round islands.")
        << c.what;
  }
}

}  // namespace
