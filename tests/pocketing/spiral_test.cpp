// Parallel spiral roughing: the offsets from the centre out worked by hand,
// the "Tool Diameter" question, contours dropped where they meet an island,
// the deeper copies, and the tool chest and cutting mode as they were
// however the run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/screen_scale.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "editing/state.h"
#include "model/attributes.h"
#include "model/records.h"
#include "pocket_fixture.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

class Spiral : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    auto& s = document::settings();
    s.pocketingstyle = 3;
    s.minimumroughingclearance = 0.125f;  // the last roughing contour at 0.25
    s.cutwidthtype = 2;
    s.toolspacingdistance = 0.125f;
    s.finaldepth = 0.1f;
    s.minimumzfinish = 0;
    s.autoplacefinishpath = 0;
    s.pocketdistancefromcenter = 0;
    testing_support::show_pixels_per_unit(96);
  }
  // The 4 x 2 pocket, accepted: its size is kept for the first offset.
  void pocket() {
    rect(0, 0, 4, 2);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    ASSERT_EQ(model::tables().sgattr[1], model::kVerifiedSelected);
  }
  // The offset of each contour of the 4 x 2 pocket, in row order: the
  // distance of its rows' ends from the nearest wall.
  static std::vector<float> offsets(int first = 1, int last = -1) {
    const auto& t = model::tables();
    if (last < 0) last = t.pathcount;
    std::vector<float> out;
    for (int i = first; i <= last; ++i) {
      float d = 1e9f;
      for (const auto& [x, y] : {std::pair{t.psx0[i], t.psy0[i]}, std::pair{t.psx1[i], t.psy1[i]}})
        d = std::min({d, x, 4 - x, y, 2 - y});
      if (out.empty() || std::fabs(out.back() - d) > 1e-5f) out.push_back(d);
    }
    return out;
  }
};

TEST_F(Spiral, ContoursRunFromTheCentreOutOneStepOverApart) {
  pocket();
  frmMain::rough_cut_pocket(1);
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  // Half the pocket's height is the first offset: the contour there is the
  // pocket's middle line; then every 0.125 out to the tool radius plus the
  // roughing clearance.
  EXPECT_EQ(offsets(), (std::vector<float>{1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f}));
  const auto& t = model::tables();
  pocket_test::expect_rows(1, {{1, 1, 1, 3, 1}}, true);
  // Conventional milling: the pocket lies right of the tool, the contours
  // run clockwise, from the offset of the picked line's end.
  pocket_test::expect_rows(2,
                           {{1, 3.125f, 0.875f, 0.875f, 0.875f},
                            {1, 0.875f, 0.875f, 0.875f, 1.125f},
                            {1, 0.875f, 1.125f, 3.125f, 1.125f},
                            {1, 3.125f, 1.125f, 3.125f, 0.875f}},
                           true);
  ASSERT_EQ(t.pathcount, 1 + 6 * 4);
  for (int i = 1; i <= t.pathcount; ++i) {
    EXPECT_EQ(t.psz[i], -0.1f);
    EXPECT_EQ(t.psfeed[i], 8);  // contours take the finishing feed
    EXPECT_EQ(t.psattr[i], 100);
  }
  EXPECT_EQ(document::settings().showtoolpaths, 1);
  EXPECT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);
  EXPECT_EQ(document::settings().cuttingmode, 1);
  // One Undo takes the whole roughing back.
  frmMain::Undo_Last_Change();
  EXPECT_EQ(t.pathcount, 0);
}

TEST_F(Spiral, TheFinishingContourClimbsAtTheToolRadiusAndTheCuttingModeStays) {
  pocket();
  auto& s = document::settings();
  s.autoplacefinishpath = -1;
  s.pocketdistancefromcenter = 0.5f;  // first offset 0.5
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(offsets(), (std::vector<float>{0.5f, 0.375f, 0.25f, 0.125f}));
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 16);
  // The roughing contours run clockwise, the finishing one counter-clockwise.
  pocket_test::expect_rows(9, {{1, 3.75f, 0.25f, 0.25f, 0.25f}}, true);
  pocket_test::expect_rows(13, {{1, 0.125f, 0.125f, 3.875f, 0.125f}}, true);
  EXPECT_EQ(s.cuttingmode, 1);
  EXPECT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);

  // With no roughing clearance the last roughing contour lies at the tool
  // radius already: no contour is added.
  support::reset_all_module_data();
  SetUp();
  pocket();
  s.autoplacefinishpath = -1;
  s.minimumroughingclearance = 0;
  s.pocketdistancefromcenter = 0.625f;
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(offsets(), (std::vector<float>{0.375f, 0.25f, 0.125f}));
  EXPECT_EQ(s.cuttingmode, 1);
}

TEST_F(Spiral, ClimbMillingRunsCounterClockwiseAndBidirectionalFollowsThePickedEntity) {
  using pocket_test::Elem;
  struct Case {
    int16_t mode;
    int16_t seg;
    Elem first;  // the first row of the first contour (offset 0.25 here)
  };
  const Case cases[] = {{2, 1, {1, 0.25f, 0.25f, 3.75f, 0.25f}},
                        {3, 1, {1, 0.25f, 0.25f, 3.75f, 0.25f}},
                        {3, 3, {1, 3.75f, 1.75f, 0.25f, 1.75f}},
                        {1, 3, {1, 0.25f, 1.75f, 3.75f, 1.75f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " picked " + std::to_string(c.seg));
    support::reset_all_module_data();
    SetUp();
    pocket();
    document::settings().cuttingmode = c.mode;
    document::settings().pocketdistancefromcenter = 0.75f;
    frmMain::rough_cut_pocket(c.seg);
    ASSERT_EQ(model::tables().pathcount, 4);
    pocket_test::expect_rows(1, {c.first}, true);
  }
}

TEST_F(Spiral, TheToolDiameterQuestion) {
  // Verified without Verify/Accept Pocket: the pocket's size is 0.
  rect(0, 0, 4, 2);
  float x = 0, y = 0;
  frmMain::verifypocket(x, y);
  auto& s = document::settings();
  s.pocketdistancefromcenter = 0.1f;
  s.autoplacefinishpath = -1;
  testing_support::ui().answers.push_back(support::MsgResult::No);
  frmMain::rough_cut_pocket(1);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "Tool Diameter");
  EXPECT_EQ(box.buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(box.text,
            "The tool diameter or distance from center may be too big for the pocket selected.\r\n\r\n"
            "        Tool Diameter  =  0.25\r\n"
            "         Pocket X-Dim  =  0\r\n"
            "         Pocket Y-Dim  =  0\r\n"
            "    Dist from Center  =  0.1\r\n\r\n"
            "Do you want to continue anyway ?");
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_NEAR(pocketing::fields().RoughPassZ, -0.1f, 1e-7);
  EXPECT_EQ(model::tables().newpathgroup, 1);

  // Yes: one contour at the clearance, and the finishing one.
  testing_support::ui().answers.push_back(support::MsgResult::Yes);
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(offsets(), (std::vector<float>{0.25f, 0.125f}));

  // A first offset exactly at the clearance asks nothing: one contour.
  // What it leaves is told: the tool centre may reach 3.5 x 1.5 inside the
  // wall, the contour sweeps the band 0.375 wide along it, and 3.25 x 1.25,
  // 77.4 %, is left.
  support::reset_all_module_data();
  SetUp();
  pocket();
  s.pocketdistancefromcenter = 0.75f;
  const size_t asked = testing_support::ui().boxes.size();
  frmMain::rough_cut_pocket(1);
  ASSERT_EQ(testing_support::ui().boxes.size(), asked + 1);
  EXPECT_EQ(testing_support::ui().boxes.back().title, "Rough Cut Pocket");
  EXPECT_EQ(testing_support::ui().boxes.back().text,
            "The parallel spiral leaves 77 % of the pocket that the tool can reach uncut.  The paths placed stay.");
  EXPECT_EQ(offsets(), (std::vector<float>{0.25f}));
}

TEST_F(Spiral, ContoursMeetingAnIslandOrComingTooNearItAreDropped) {
  pocket();
  rect(1.5f, 0.75f, 2.5f, 1.25f);
  frmMain::mnuCAMVerifyAcceptIsland_Click();
  frmMain::rough_cut_pocket(1);
  // Offsets 1 and 0.875 cross the island; 0.75 and 0.625 pass it nearer
  // than the tool radius and the clearance (0.25); the rest stay.
  EXPECT_EQ(offsets(), (std::vector<float>{0.5f, 0.375f, 0.25f}));
  EXPECT_EQ(model::tables().pathcount, 12);
}

// The same pocket: the tool centre may reach the rectangle 0.25 in from
// the wall, 3.5 x 1.5 = 5.25, less the island grown by 0.25 (1.5 x 1,
// its corners rounded: 1.5 - (4 - pi) / 16), 3.80365 in all.  The contours
// at 0.5, 0.375 and 0.25 sweep all of it 0.625 from the wall and nearer;
// the rest, the rectangle 2.75 x 0.75 = 2.0625 less the grown island's
// part in it (0.75 between its straight sides, and two bands 0.125 high
// of 1 + 2 x 0.0298941 each, the rounded corners: 1.11958), 0.94292, is
// left: 24.8 %.  The user is told, and the paths stay.
TEST_F(Spiral, WhatTheContoursLeaveRoundAnIslandIsTold) {
  pocket();
  rect(1.5f, 0.75f, 2.5f, 1.25f);
  frmMain::mnuCAMVerifyAcceptIsland_Click();
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(model::tables().pathcount, 12);
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(boxes[0].text,
            "The parallel spiral leaves 25 % of the pocket that the tool can reach uncut: a contour that cannot pass "
            "an island keeping the tool radius and the roughing clearance (0.25) from it is left out.  The paths "
            "placed stay; the Horizontal or Vertical style roughs round islands.");
}

// Without the island every contour is placed and the pocket is cleared:
// nothing is said.
TEST_F(Spiral, APocketClearedAsFarAsTheToolReachesIsRoughedWithoutAWord) {
  pocket();
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(model::tables().pathcount, 25);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Spiral, DeeperLevelsAreCopiesAtTheRoughingFeedAndTheFloorAtTheFinishingFeed) {
  pocket();
  auto& s = document::settings();
  s.finaldepth = 0.35f;
  s.minimumzfinish = 0.01f;
  s.pocketdistancefromcenter = 0.625f;  // contours at 0.375 and 0.25
  frmMain::rough_cut_pocket(1);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 5 * 8);
  const float depths[] = {-0.1f, -0.2f, -0.3f, -0.34f, -0.35f};
  const float feeds[] = {8, 10, 10, 10, 8};
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(offsets(1 + 8 * level, 8 + 8 * level), (std::vector<float>{0.375f, 0.25f})) << level;
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(t.psz[1 + 8 * level + k], depths[level], 1e-6) << level;
      EXPECT_EQ(t.psfeed[1 + 8 * level + k], feeds[level]) << level;
    }
  }

  // No floor pass without a finishing depth: the last copy is at the bottom.
  support::reset_all_module_data();
  SetUp();
  pocket();
  s.finaldepth = 0.25f;
  s.minimumzfinish = 0;
  s.pocketdistancefromcenter = 0.75f;
  frmMain::rough_cut_pocket(1);
  ASSERT_EQ(t.pathcount, 3 * 4);
  EXPECT_NEAR(t.psz[12], -0.25f, 1e-6);
  EXPECT_EQ(t.psfeed[12], 10);
}

TEST_F(Spiral, EveryContourDroppedMakesNoCopiesBesideEarlierPaths) {
  geom_test::path(1, 5, 5, 6, 5, 0, 0, 100);  // an earlier path
  model::tables().lastpathgroup = 1;
  pocket();
  rect(0.4f, 0.4f, 3.6f, 1.6f);  // an island leaving no room for the tool
  frmMain::mnuCAMVerifyAcceptIsland_Click();
  document::settings().finaldepth = 0.35f;
  frmMain::rough_cut_pocket(1);
  EXPECT_EQ(model::tables().pathcount, 1);
}

// A round boss touching the wall of the 4 x 3 pocket where its circle
// starts, on each wall in turn: that point lies on both outlines, and the
// boss is still the island.
TEST_F(Spiral, ABossTouchingTheWallIsAnIsland) {
  const struct {
    const char* wall;
    float sx, sy, cx, cy;
  } cases[] = {{"bottom", 2.3f, 0, 2.3f, 0.7f},
               {"right", 4, 1.3f, 3.4f, 1.3f},
               {"top", 1.1f, 3, 1.1f, 2.5f},
               {"left", 0, 1.7f, 0.45f, 1.7f}};
  for (const auto& c : cases) {
    support::reset_all_module_data();
    SetUp();
    geom_test::seg(model::SEG_CW_ARC, c.sx, c.sy, c.sx, c.sy, c.cx, c.cy, model::kVerifiedSelected);
    rect(0, 0, 4, 3, model::kVerifiedSelected);
    const pocketing::AuxOutlines aux = pocketing::verified_outlines(0.135f);
    ASSERT_EQ(aux.sources.size(), 2u) << c.wall;
    EXPECT_EQ(aux.sources[0].rows, std::vector<int>{1}) << c.wall;
    EXPECT_TRUE(aux.sources[0].island) << c.wall;
    EXPECT_EQ(aux.sources[1].rows, (std::vector<int>{2, 3, 4, 5})) << c.wall;
    EXPECT_FALSE(aux.sources[1].island) << c.wall;
  }
}

TEST_F(Spiral, NoVerifiedOutlineIsTold) {
  rect(0, 0, 4, 2, 30008);
  frmMain::rough_cut_pocket(0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "No Pocketing Segments have been selected.");
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Rough Cut Pocket");
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(Spiral, ARoundPocketPickedOnItsCircleIsRoughedInside) {
  // A circle of radius 1 drawn as a clockwise arc round to its start; the
  // click was on the circle itself.
  geom_test::seg(model::SEG_CW_ARC, 3, 1, 3, 1, 2, 1, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  editing::main_fields().cursorx = 3.001f;
  editing::main_fields().cursory = 1;
  document::settings().pocketdistancefromcenter = 0.5f;  // offsets 0.5, 0.375, 0.25
  frmMain::rough_cut_pocket(1);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 3);
  const float radii[] = {0.5f, 0.625f, 0.75f};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.pstype[i], model::PATH_CW_ARC) << i;  // conventional: clockwise inside
    EXPECT_FLOAT_EQ(t.psxc[i], 2);
    EXPECT_FLOAT_EQ(t.psyc[i], 1);
    EXPECT_NEAR(std::hypot(t.psx0[i] - 2, t.psy0[i] - 1), radii[i - 1], 1e-5) << i;
  }
  EXPECT_FLOAT_EQ(editing::main_fields().cursorx, 3.001f);  // the click is the user's again
}

// A user interface that fails the run at the table-full message.
class FailingUi : public support::ScriptedUi {
 public:
  support::MsgResult message_box(const support::MessageBoxRequest& request) override {
    support::ScriptedUi::message_box(request);
    throw std::runtime_error(request.text);
  }
};

TEST_F(Spiral, AFailingStepLeavesTheToolChestAndTheCuttingModeAsTheyWere) {
  pocket();
  auto& s = document::settings();
  s.autoplacefinishpath = -1;
  s.cuttingmode = 3;
  // An earlier roughing fills the path table all but 21 rows: two contours
  // are placed, then the third might not fit and the run is refused, the
  // message box failing.
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(model::kMaxRows - 21));
  t.pathcount = static_cast<int16_t>(model::kMaxRows - 21);
  FailingUi failing;
  support::set_ui(&failing);
  EXPECT_THROW(frmMain::rough_cut_pocket(1), std::runtime_error);
  support::set_ui(&testing_support::ui());
  ASSERT_EQ(failing.boxes.size(), 1u);
  EXPECT_NE(failing.boxes[0].text.find("cannot hold"), std::string::npos);
  EXPECT_FLOAT_EQ(model::tools().toolradius[0], 0.125f);
  EXPECT_EQ(s.cuttingmode, 3);
  // Nothing of the refused roughing stays.
  EXPECT_EQ(t.pathcount, model::kMaxRows - 21);
}

}  // namespace
