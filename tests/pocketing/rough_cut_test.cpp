// Rough Cut Pocket: depth plan, preparation, the horizontal roughing of a
// pocket with an island worked out by hand, the clean-up after the command
// and its one undoable action.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

constexpr float kOffset = 0.135f;  // tool radius 0.125 + clearance 0.01

// The scan line k of the 4 x 2 pocket (offset contour from Y 0.135 up, step
// 0.1).
float scan_y(int k) { return static_cast<float>(0.135 + 0.1 * (k + 0.5)); }

// X where the cut along Y y ends left of the island (the right side
// mirrored about X 2): the offset from the island's left edge, or where the
// line comes within the offset of the island's corner about (1.5, 0.75) or
// (1.5, 1.25).  The clearance is held where the cut runs.
double island_left(double y) {
  if (y >= 0.75 && y <= 1.25) return 1.5 - kOffset;
  const double dy = y - (y < 0.75 ? 0.75 : 1.25);
  return 1.5 - std::sqrt(kOffset * kOffset - dy * dy);
}

// The cuts of one pass at depth z, conventional milling, worked by hand:
// lines nearer to the island than the offset (Y 0.615..1.385) pass it on
// both sides; the line at Y 1.385, one offset above it as far as single
// precision tells, runs over it whole.
std::vector<Elem> first_pass() {
  std::vector<Elem> cuts;
  for (int k = 0; k <= 16; ++k) {
    const float y = scan_y(k);
    if (y > 0.75 - kOffset + 1e-6 && y < 1.25 + kOffset - 1e-6) {
      const auto xl = static_cast<float>(island_left(y)), xr = static_cast<float>(4 - island_left(y));
      cuts.push_back({1, kOffset, y, xl, y});
      cuts.push_back({1, xr, y, 4 - kOffset, y});
    } else {
      cuts.push_back({1, kOffset, y, 4 - kOffset, y});
    }
  }
  return cuts;
}

class RoughCut : public PocketTest {
 protected:
  // The 4 x 2 pocket with the 1 x 0.5 island in its middle, both verified.
  void pocket_with_island() {
    rect(0, 0, 4, 2);
    float x = 0, y = 0;
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    rect(1.5f, 0.75f, 2.5f, 1.25f);
    frmMain::verifypocket(x, y);
    ASSERT_EQ(model::tables().segcount, 8);
    for (int i = 1; i <= 8; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected);
  }
};

TEST_F(RoughCut, PocketWithIslandIsRoughedAtEveryDepthWorkedByHand) {
  pocket_with_island();
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  const std::vector<Elem> pass = first_pass();
  ASSERT_EQ(pass.size(), 24u);
  ASSERT_EQ(t.pathcount, 5 * 24);
  const float depths[] = {-0.1f, -0.2f, -0.3f, -0.34f, -0.35f};
  const float feeds[] = {10, 10, 10, 10, 8};
  for (int p = 0; p < 5; ++p) {
    pocket_test::expect_rows(1 + 24 * p, pass, true);
    for (int k = 0; k < 24; ++k) {
      const int row = 1 + 24 * p + k;
      EXPECT_NEAR(t.psz[row], depths[p], 1e-6) << row;
      EXPECT_EQ(t.psfeed[row], feeds[p]) << row;
      EXPECT_EQ(t.psattr[row], 100) << row;  // group 1, tool slot 0
    }
  }
  // The auxiliary contours are gone and the outlines are selected again.
  EXPECT_EQ(t.segcount, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected);
  EXPECT_EQ(document::settings().showtoolpaths, 1);
}

// The outlines' side points are the roughing's own: the user's cursor (the
// point Enter clicks at) stays where it was.  Walking the outlines ends a
// pick command that was waiting (here Select, which stays armed).
TEST_F(RoughCut, RoughingKeepsTheCursorAndEndsAWaitingPick) {
  pocket_with_island();
  editing::main_fields().cursorx = 7;
  editing::main_fields().cursory = 9;
  editing::AppState().pendingaction(editing::paSelect);
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_GT(model::tables().pathcount, 0);
  EXPECT_EQ(editing::main_fields().cursorx, 7);
  EXPECT_EQ(editing::main_fields().cursory, 9);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
}

TEST_F(RoughCut, CuttingModesGiveTheDirectionsOfTheTable) {
  struct Case {
    int16_t mode;
    std::vector<int> dirs;  // per scan line with cuts: +1 toward +X
  };
  for (const Case& c : {Case{2, {-1, -1, -1, -1}}, Case{3, {1, -1, 1, -1}}, Case{7, {1, 1, 1, 1}}}) {
    support::reset_all_module_data();
    SetUp();
    document::settings().cuttingmode = c.mode;
    document::settings().finaldepth = 0.1f;
    document::settings().minimumzfinish = 0;
    pocket_with_island();
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, 24) << c.mode;
    // Lines 0..3 have one cut each; on the island's lines the cuts follow
    // each other in the cutting direction.
    for (int k = 0; k < 4; ++k) {
      const int dir = t.psx1[1 + k] > t.psx0[1 + k] ? 1 : -1;
      EXPECT_EQ(dir, c.dirs[k]) << "mode " << c.mode << " line " << k;
    }
    const int line5 = 6;  // the two cuts of scan line 5
    const int d5 = c.mode == 2 ? -1 : (c.mode == 3 ? -1 : 1);
    EXPECT_EQ(t.psx1[line5] > t.psx0[line5] ? 1 : -1, d5) << c.mode;
    EXPECT_EQ(d5 > 0 ? t.psx0[line5] < t.psx0[line5 + 1] : t.psx0[line5] > t.psx0[line5 + 1], true) << c.mode;
  }
}

TEST_F(RoughCut, DepthPlans) {
  struct Case {
    float start, zcut, final_depth, zfinish;
    std::vector<float> depths;
    std::vector<float> feeds;
  };
  const Case cases[] = {
      {0, 0.1f, 0.35f, 0, {-0.1f, -0.2f, -0.3f, -0.35f}, {10, 10, 10, 10}},  // no floor pass
      {-0.4f, 0.1f, 0.35f, 0.01f, {-0.35f}, {8}},                             // start below the bottom
      {0, 1.0f, 0.35f, 0.01f, {-0.34f, -0.35f}, {10, 8}},                     // one step past the bottom
      {0.1f, -0.1f, -0.35f, -0.01f, {-0.2f, -0.3f, -0.34f, -0.35f}, {10, 10, 10, 8}},  // signs do not count
      // A start at the roughing bottom: a roughing pass there, then the
      // floor pass; without a Z clearance the one roughing pass.
      {0.34f, 0.1f, 0.35f, 0.01f, {-0.34f, -0.35f}, {10, 8}},
      {0.35f, 0.1f, 0.35f, 0, {-0.35f}, {10}},
  };
  for (const Case& c : cases) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.startdepth = c.start, s.zcutperpass = c.zcut, s.finaldepth = c.final_depth, s.minimumzfinish = c.zfinish;
    rect(0, 0, 1, 0.5f);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& t = model::tables();
    // Each pass is the two scan lines of the 0.23 x 0.23 inside.
    ASSERT_EQ(t.pathcount, static_cast<int>(2 * c.depths.size())) << c.start;
    for (size_t p = 0; p < c.depths.size(); ++p) {
      EXPECT_NEAR(t.psz[1 + 2 * p], c.depths[p], 1e-6) << c.start << " pass " << p;
      EXPECT_EQ(t.psfeed[1 + 2 * p], c.feeds[p]) << c.start << " pass " << p;
    }
  }
}

TEST_F(RoughCut, ZeroDepthPerPassAndZeroStepOverAreRefused) {
  rect(0, 0, 1, 1);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  const auto before = model::tables();
  document::settings().zcutperpass = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  document::settings().zcutperpass = 0.1f;
  document::settings().toolspacing = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_NE(boxes[0].text.find("Depth Per Pass"), std::string::npos);
  EXPECT_EQ(boxes[1].title, "Rough Cut Pocket");
  EXPECT_NE(boxes[1].text.find("step-over is 0"), std::string::npos);
  EXPECT_EQ(model::tables().segcount, before.segcount);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().sgattr, before.sgattr);
}

TEST_F(RoughCut, APocketTooSmallForTheToolIsRefusedAndChangesNothing) {
  // A square 0.25 across, whose offset contour turns inside out, and a
  // circle of radius 0.1, whose offset vanishes: the tool (radius 0.125,
  // clearance 0.01) fits in neither.  An earlier path and an undone change
  // stay as they were.
  const std::function<void()> pockets[] = {[] { rect(0, 0, 0.25f, 0.25f); },
                                           [] { geom_test::seg(model::SEG_CCW_ARC, 1.1f, 1, 1.1f, 1, 1, 1, 30008); }};
  for (const auto& draw : pockets) {
    support::reset_all_module_data();
    SetUp();
    testing_support::ui().boxes.clear();
    geom_test::path(1, 5, 5, 6, 5, 0, 0, 100);
    Utilities::RecordPathUndo(1, "A", true);
    Utilities::RecordPathUndo(1, "D", true);
    Utilities::PopUndo();  // one change on the redo side
    draw();
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    auto& t = model::tables();
    t.drawingsaved = -1;
    const auto before = t;
    const auto undo = Utilities::undo_history();
    frmMain::mnuCAMRoughCutPocket_Click();
    const auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
    EXPECT_EQ(boxes[0].text,
              "The pocket is too small for the tool: with Tool #1 (radius 0.125) kept 0.01 (the roughing clearance) "
              "from the wall and the islands, no cut fits on scan lines 0.1 apart.");
    EXPECT_EQ(t.pathcount, 1);
    EXPECT_EQ(t.segcount, before.segcount);
    for (int i = 1; i <= before.segcount; ++i) EXPECT_EQ(t.sgattr[i], before.sgattr[i]) << i;
    EXPECT_EQ(t.newpathgroup, before.newpathgroup);
    EXPECT_EQ(t.drawingsaved, -1);
    EXPECT_EQ(Utilities::UndoCount(), undo.UndoPos);
    EXPECT_EQ(Utilities::UndoTopCount(), undo.UndoTop);
  }
}

TEST_F(RoughCut, AClearanceBelowZeroCountsAsZero) {
  // With -0.05 the offset would be 0.075 and every cut would take 0.05 out
  // of the wall: the cuts keep the tool's radius, 0.125, as with 0.
  rect(0, 0, 4, 2);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  auto& s = document::settings();
  s.minimumroughingclearance = -0.05f;
  s.finaldepth = 0.1f, s.minimumzfinish = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 17);  // lines from Y 0.175 to 1.775
  pocket_test::expect_rows(1, {{1, 0.125f, 0.175f, 3.875f, 0.175f}}, true);
  for (int i = 1; i <= t.pathcount; ++i) {
    EXPECT_NEAR(t.psx0[i], 0.125f, 1e-6) << i;
    EXPECT_NEAR(t.psx1[i], 3.875f, 1e-6) << i;
    EXPECT_LE(t.psy0[i], 2 - 0.125f) << i;
  }
}

TEST_F(RoughCut, TheParallelSpiralOnlyArmsThePickOfAnOutline) {
  rect(0, 0, 1, 1);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  const auto before = model::tables();
  document::settings().pocketingstyle = 3;
  frmMain::mnuCAMRoughCutPocket_Click();
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().segcount, before.segcount);
  EXPECT_EQ(model::tables().sgattr, before.sgattr);
  EXPECT_NEAR(pocketing::fields().RoughBottomZ, -0.34f, 1e-6);
}

TEST_F(RoughCut, NothingSelectedIsToldAndLeavesNoContour) {
  rect(0, 0, 1, 1, 8);
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "No segments selected!");
  EXPECT_EQ(testing_support::ui().boxes[0].title, "No segments selected!");
  EXPECT_EQ(model::tables().segcount, 4);
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(RoughCut, OneUndoTakesTheWholeRoughingBack) {
  pocket_with_island();
  document::settings().connectpocketingpaths = -1;
  frmMain::mnuCAMRoughCutPocket_Click();  // an earlier roughing, its own action
  const auto before = model::tables();
  const int32_t undo_before = Utilities::UndoCount();
  document::settings().cuttingmode = 3;
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_GT(model::tables().pathcount, before.pathcount);
  frmMain::Undo_Last_Change();
  const auto& after = model::tables();
  EXPECT_EQ(Utilities::UndoCount(), undo_before);
  ASSERT_EQ(after.pathcount, before.pathcount);
  ASSERT_EQ(after.segcount, before.segcount);
  for (int i = 1; i <= before.pathcount; ++i) {
    EXPECT_TRUE(pocket_test::same(pocket_test::path_elem(i),
                                  {before.pstype[i], before.psx0[i], before.psy0[i], before.psx1[i], before.psy1[i],
                                   before.psxc[i], before.psyc[i]},
                                  0))
        << i;
    EXPECT_EQ(after.psz[i], before.psz[i]);
    EXPECT_EQ(after.psfeed[i], before.psfeed[i]);
    EXPECT_EQ(after.psattr[i], before.psattr[i]);
  }
  for (int i = 1; i <= before.segcount; ++i) {
    EXPECT_EQ(after.sgattr[i], before.sgattr[i]);
    EXPECT_EQ(after.x0[i], before.x0[i]);
    EXPECT_EQ(after.y1[i], before.y1[i]);
  }
}

TEST_F(RoughCut, EntitiesOfPens10And12FromAFileAreNeitherRoughedNorDeleted) {
  // A user's own entities drawn with the auxiliary pens: one crosses the
  // pocket, one lies in it.
  const int user10 = geom_test::line(-1, 0.5f, 5, 0.5f, 10);
  const int user12 = geom_test::seg(model::SEG_CW_ARC, 3, 1, 3, 1, 3.2f, 1, 12);
  rect(0, 0, 4, 2);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  document::settings().finaldepth = 0.1f;
  document::settings().minimumzfinish = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  EXPECT_EQ(t.segcount, 6);
  EXPECT_EQ(t.sgattr[user10], 10);
  EXPECT_EQ(t.sgattr[user12], 12);
  // Every scan line is the one full cut of the plain 4 x 2 pocket.
  ASSERT_EQ(t.pathcount, 17);
  for (int i = 1; i <= 17; ++i) {
    EXPECT_NEAR(t.psx0[i], kOffset, 1e-5);
    EXPECT_NEAR(t.psx1[i], 4 - kOffset, 1e-5);
  }
}

TEST_F(RoughCut, ACircleTouchedByAnotherEntityAtItsStartIsRoughedAndTheCommandEnds) {
  // The circle's start point is its lowest point; an unselected line ends
  // there too.
  const int circle = geom_test::seg(model::SEG_CW_ARC, 2, 0, 2, 0, 2, 1, 30008);
  geom_test::line(2, 0, 2, -1, 8);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  ASSERT_EQ(model::tables().sgattr[circle], model::kVerifiedSelected);
  document::settings().finaldepth = 0.1f;
  document::settings().minimumzfinish = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  ASSERT_GT(t.pathcount, 10);
  for (int i = 1; i <= t.pathcount; ++i) {
    for (float x : {t.psx0[i], t.psx1[i]}) {
      const float r = std::hypot(x - 2, t.psy0[i] - 1);
      EXPECT_NEAR(r, 1 - kOffset, 1e-4) << i;  // every cut ends on the offset circle
    }
  }
  EXPECT_EQ(t.segcount, 2);
}

TEST_F(RoughCut, LinksStayInsideAUShapedPocket) {
  // A U: two arms joined at the bottom; a scan line through the arms has a
  // cut in each, and the move between them would cross the wall.
  const float pts[][2] = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  for (int k = 0; k < 8; ++k)
    geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 8][0], pts[(k + 1) % 8][1], 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  auto& s = document::settings();
  s.finaldepth = 0.1f;
  s.minimumzfinish = 0;
  s.connectpocketingpaths = -1;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  int links = 0;
  for (int i = 1; i <= t.pathcount; ++i) {
    const float ym = (t.psy0[i] + t.psy1[i]) / 2, xm = (t.psx0[i] + t.psx1[i]) / 2;
    // Nothing ever runs through the tongue between the arms (1..2 above Y 1).
    EXPECT_FALSE(ym > 1 && xm > 1 && xm < 2) << i;
    if (t.psy0[i] != t.psy1[i]) ++links;
  }
  // The seven scan lines of the bar are linked up to the first line of the
  // arms; from there on every move would cross the tongue.
  EXPECT_EQ(links, 7);
}

TEST_F(RoughCut, AnOutlineThatDoesNotCloseIsRefusedAndLeavesNothingBehind) {
  // The top is missing; the lowest point has its neighbour.
  geom_test::line(0, 0, 4, 0, 30008);
  geom_test::line(4, 0, 4, 2, 30008);
  geom_test::line(0, 2, 0, 0, 30008);
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            "The outline through segment #1 is not closed.  Select it and use Verify/Accept Pocket or "
            "Verify/Accept Island first.");
  EXPECT_EQ(model::tables().segcount, 3);
  EXPECT_EQ(model::tables().pathcount, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(model::tables().sgattr[i], 30008);
}

TEST_F(RoughCut, APocketWhoseLowestEntityIsAnArcOfThreeQuarterTurnsIsRoughedInside) {
  // A round pocket of radius 1 with a quarter cut out on its right: the
  // arc's lowest end comes first, and its side must be the inside.
  const float c = 0.70710678f;
  geom_test::seg(model::SEG_CCW_ARC, c, c, c, -c, 0, 0, 30008);
  geom_test::line(c, -c, 0, 0, 30008);
  geom_test::line(0, 0, c, c, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  document::settings().finaldepth = 0.1f;
  document::settings().minimumzfinish = 0;
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& t = model::tables();
  ASSERT_TRUE(testing_support::ui().boxes.empty());
  ASSERT_GT(t.pathcount, 10);
  for (int i = 1; i <= t.pathcount; ++i)
    for (const auto& [x, y] : {std::pair{t.psx0[i], t.psy0[i]}, std::pair{t.psx1[i], t.psy1[i]}}) {
      EXPECT_LE(std::hypot(x, y), 1 - kOffset + 1e-4) << i;  // inside the arc's offset
      EXPECT_FALSE(x > 0 && std::fabs(y) < x) << i;          // never in the cut-out quarter
    }
}

}  // namespace

