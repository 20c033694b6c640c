// Rough Cut Pocket through the real main window, offscreen, where it places
// nothing and says why: a slot whose room lies between the horizontal scan
// lines, and the parallel spiral on a pocket whose lowest vertex an
// island's corner touches.
#include "pocket_window.h"

namespace {

using namespace pocket_window;

class RoughingCausesWindow : public PocketWindow {
 protected:
  // Opens the drawing of the given chains of lines (each drawn from point
  // to point, pen 8) with a tool of radius 0.1 kept 0.01 from the walls, 40 %
  // of its diameter between scan lines, one level.
  void open_drawing(const std::vector<std::vector<std::pair<float, float>>>& chains) {
    auto& t = model::tables();
    for (const auto& pts : chains)
      for (size_t k = 0; k + 1 < pts.size(); ++k)
        geom_test::line(pts[k].first, pts[k].second, pts[k + 1].first, pts[k + 1].second);
    const std::string path = prog_ + "CNC/CAUSES.CDM";
    testing_support::write_file(path, document::drawing_file_text());
    t.segcount = 0;
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + path + "\""));
    auto& s = document::settings();
    s.startdepth = 0, s.finaldepth = 0.1f, s.zcutperpass = 0.1f, s.minimumzfinish = 0;
    s.minimumroughingclearance = 0.01f, s.cuttingmode = 1, s.cutwidthtype = 1, s.toolspacing = 40;
    s.gougeavoidance = -1, s.connectpocketingpaths = -1, s.roughingfeedrate = 10, s.finishingfeedrate = 8;
    s.pocketdistancefromcenter = 0, s.autoplacefinishpath = 0, s.lathestylepocketing = 0;
    model::tools().selectedtool = 0;
    model::tools().toolradius[0] = 0.1f;
  }
};

TEST_F(RoughingCausesWindow, ASlotBetweenTheScanLinesIsRefusedNamingTheStyleAndStepOverThatReachIt) {
  // 4 long and 0.259 wide: the tool centre has a band 0.039 high, and the
  // first horizontal line lies 0.04 above its bottom.
  open_drawing({{{1, 1}, {5, 1}, {5, 1.259f}, {1, 1.259f}, {1, 1}}});
  auto& t = model::tables();
  select_outline_at(3, 1.01f);
  choose("miCAM", "miVerify/AcceptPocket");
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
  document::settings().pocketingstyle = 1;
  choose("miCAM", "miRoughCutPocket");
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(boxes[0].text,
            "No horizontal scan line falls inside the pocket: with Tool #1 (radius 0.1) kept 0.01 (the roughing "
            "clearance) from the wall and the islands, the room the tool has lies between scan lines 0.08 apart, the "
            "first 0.04 above the lowest point the tool can reach.  The Vertical Only style roughs it; a Step Over "
            "Percentage of 19.5 (a step-over of 0.039) lays the first line inside it.");
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(t.segcount, 4);
  look("slot refused");

  // The style it names roughs it.
  testing_support::ui().boxes.clear();
  document::settings().pocketingstyle = 2;
  choose("miCAM", "miRoughCutPocket");
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  EXPECT_GT(t.pathcount, 40);
  look("slot roughed vertically");
}

TEST_F(RoughingCausesWindow, TheSpiralOnAPocketWhoseLowestVertexAnIslandTouchesSaysWhyItPlacesNothing) {
  // Rows 1 to 4: a diamond 1.4 high from (2, 0); rows 5 to 9: a pentagon 3
  // high whose lowest vertex is (2, 0).  No contour of the pentagon passes
  // 0.11 above the diamond.
  open_drawing({{{2, 0}, {2.7f, 0.7f}, {2, 1.4f}, {1.3f, 0.7f}, {2, 0}},
                {{2, 0}, {4, 1}, {4, 3}, {0, 3}, {0, 1}, {2, 0}}});
  auto& t = model::tables();
  ASSERT_EQ(t.segcount, 9);
  // Select Contiguous takes each outline whole, and says where the two
  // branch.
  const auto selected_at = [&](float x, float y) {
    select_outline_at(x, y);
    auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Branching detected. Select the correct branch at the following points: \r\n\r\n(2,0)\r\n(2,0)");
    boxes.clear();
  };
  selected_at(2, 2.98f);
  for (int i = 1; i <= 9; ++i) ASSERT_EQ(t.sgattr[i], i >= 5 ? 30008 : 8) << i;
  choose("miCAM", "miVerify/AcceptPocket");
  selected_at(2, 1.38f);
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(t.sgattr[i], 30008) << i;
  choose("miCAM", "miVerify/AcceptIsland");
  for (int i = 1; i <= 9; ++i) ASSERT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;

  document::settings().pocketingstyle = 3;
  choose("miCAM", "miRoughCutPocket");
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
  // The click on the top wall.
  editing::main_fields().cursorx = 2;
  editing::main_fields().cursory = 2.98f;
  frmMain::hand_off_click(display::ScreenProxy());
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(boxes[0].text,
            "The parallel spiral placed no path: no offset of the picked outline keeps the tool radius and the "
            "roughing clearance (0.11) from every wall and island.  An island too near the wall or the tool too wide "
            "for the pocket leaves the spiral no room; the Horizontal or Vertical style roughs round islands.");
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  look("spiral refused");

  // The horizontal style roughs it round the island.
  testing_support::ui().boxes.clear();
  document::settings().pocketingstyle = 1;
  choose("miCAM", "miRoughCutPocket");
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  EXPECT_GT(t.pathcount, 20);
  look("tie roughed horizontally");
}

}  // namespace
