// The placement click: depth levels, finishing passes, the gouge services,
// the lead gouge question, and undo restoring the path table exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/placing.h"
#include "common/table_state.h"
#include "document/undo.h"
#include "document/units.h"
#include "document/undo_commands.h"
#include "model/tools.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "toolpath/placement.h"
#include "toolpath/pocketing_services.h"
#include "toolpath/profile.h"
#include "toolpath/profile_fixture.h"

using profile_test::Elem;
using testing_support::RecordingPocketing;
using testing_support::set_depths;
using profile_test::ProfileTest;

namespace {

class PlacementTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    document::settings().finishpasses = 1;
    set_depths(0.5f, 0.25f, 0.5f, 0);  // one level
    toolpath::set_pocketing(&pocketing_);
  }
  void TearDown() override { toolpath::set_pocketing(nullptr); }
  // Third click outside the rectangle, started at (0, 0) along the bottom.
  static void place_around_rectangle(int16_t finish = 1) {
    click(2, -1);
    frmMain::place_profile_passes(1, 0, 0, 2, 0, finish, clicked());
  }
  RecordingPocketing pocketing_;
};

}  // namespace

TEST(DepthLevels, DepthsAndFeedsPerLevel) {
  struct Case {
    float start, step, final_depth, min_finish;
    std::vector<toolpath::DepthLevel> levels;
  };
  const float F = 20, R = 30;  // finishing and roughing feeds
  const std::vector<Case> cases = {
      {0, 0.125f, 0.5f, 0.125f, {{-0.125f, F}, {-0.25f, R}, {-0.375f, R}, {-0.5f, F}}},
      {0, 0.1f, 0.35f, 0.01f, {{-0.1f, F}, {-0.2f, R}, {-0.3f, R}, {-0.34f, R}, {-0.35f, F}}},
      {0, -0.1f, -0.35f, 0.01f, {{-0.1f, F}, {-0.2f, R}, {-0.3f, R}, {-0.34f, R}, {-0.35f, F}}},  // signs ignored
      {0, 0.25f, 0.5f, 0, {{-0.25f, F}, {-0.5f, R}}},
      {0.5f, 0.1f, 0.5f, 0.1f, {{-0.5f, F}}},  // start already below the roughing bottom
      {0, 1, 0.5f, 0, {{-0.5f, F}}},           // first level raised to the bottom
      {0, 1, 0.5f, 0.05f, {{-0.45f, F}, {-0.5f, F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.step << " " << c.final_depth << " " << c.min_finish);
    support::reset_all_module_data();
    set_depths(c.start, c.step, c.final_depth, c.min_finish);
    const auto levels = toolpath::depth_levels("Place Path");
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), c.levels.size());
    for (size_t k = 0; k < c.levels.size(); ++k) {
      EXPECT_NEAR((*levels)[k].z, c.levels[k].z, 1e-6) << k;
      EXPECT_EQ((*levels)[k].feed, c.levels[k].feed) << k;
    }
  }
}

TEST_F(PlacementTest, DepthPerPassOfZeroIsRefused) {
  rectangle();
  set_depths(0, 0, 0.5f, 0);
  place_around_rectangle();
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
  EXPECT_EQ(testing_support::ui().boxes[0].text,
            "The depth per pass is 0, so the passes would never reach the final depth. "
            "Set a Depth Per Pass above 0 in the pocketing parameters.");
  // One level needs no step.
  set_depths(0.5f, 0, 0.5f, 0);
  place_around_rectangle();
  EXPECT_EQ(model::tables().pathcount, 8);
}

// A fresh start places one pass; a pass count below 1 (which no dialog
// gives) is refused with a message, not passed over in silence.
TEST_F(PlacementTest, OnePassOnAFreshStartAndNoPassesRefused) {
  support::reset_all_module_data();
  ProfileTest::SetUp();
  set_depths(0.5f, 0.25f, 0.5f, 0);
  EXPECT_EQ(document::settings().finishpasses, 1) << "as the program starts";
  rectangle();
  place_around_rectangle();
  EXPECT_EQ(model::tables().pathcount, 8);
  EXPECT_TRUE(testing_support::ui().boxes.empty());

  for (int16_t passes : {0, -2}) {
    SCOPED_TRACE(passes);
    model::tables().pathcount = 0;
    document::settings().finishpasses = passes;
    testing_support::ui().boxes.clear();
    place_around_rectangle();
    EXPECT_EQ(model::tables().pathcount, 0);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
    EXPECT_EQ(testing_support::ui().boxes[0].text,
              "The number of finishing passes is " + std::to_string(passes) +
                  ", so no path would be placed.  Set the Total Number of Passes to 1 or more in "
                  "Finishing Path Options (CAM > Place Finish Path).");
  }
}

TEST_F(PlacementTest, EveryLevelCopiesThePass) {
  rectangle();
  set_depths(0, 0.125f, 0.5f, 0.125f);
  place_around_rectangle();
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 32);
  const float z[] = {-0.125f, -0.25f, -0.375f, -0.5f};
  const float feed[] = {20, 30, 30, 20};
  for (int level = 0; level < 4; ++level) {
    for (int r = 1 + 8 * level; r <= 8 * (level + 1); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(t.psattr[r], 100);
      EXPECT_NEAR(t.psz[r], z[level], 1e-6);
      EXPECT_EQ(t.psfeed[r], feed[level]);
      EXPECT_EQ(t.psx0[r], t.psx0[r - 8 * level]);
    }
  }
  EXPECT_EQ(document::settings().showtoolpaths, 1);
}

TEST_F(PlacementTest, FinishingPassesOutermostFirst) {
  rectangle();
  auto& s = document::settings();
  s.finishpasses = 3;
  s.minimumroughingclearance = 0.05f;
  s.toolspacingdistance = 0.1f;
  place_around_rectangle();
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 24);
  // Each pass its own group; its first element is the offset bottom line.
  const float y[] = {-0.275f, -0.175f, -0.125f};
  for (int pass = 0; pass < 3; ++pass) {
    const int r = 1 + 8 * pass;
    EXPECT_EQ(t.psattr[r], 100 * (pass + 1));
    EXPECT_NEAR(t.psy0[r], y[pass], 1e-6);
  }
  EXPECT_TRUE(pocketing_.calls.empty());
}

TEST_F(PlacementTest, CoincidingStartAndDirectionBeep) {
  rectangle();
  click(2, -1);
  frmMain::place_profile_passes(1, 0, 0, 0, 0, 1, clicked());
  EXPECT_EQ(testing_support::ui().beeps, 1);
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(PlacementTest, GougeCheckAndGapLinkingOnlyWhenSwitchedOn) {
  geom_test::path(1, 10, 10, 11, 10, 0, 0, 100);  // an earlier path
  rectangle();
  auto& s = document::settings();
  place_around_rectangle();
  EXPECT_TRUE(pocketing_.calls.empty());

  s.gougeavoidance = -1;
  s.connectpocketingpaths = -1;
  s.finishpasses = 2;
  set_depths(0, 0.25f, 0.5f, 0);
  place_around_rectangle();  // two passes, two levels each: rows 10..41
  EXPECT_EQ(pocketing_.calls, (std::vector<std::string>{"gouge 10 Path", "gouge 26 Path", "link 10 41"}));
}

// The links are told what to keep clear of: the entities the passes were
// placed round (the contour's, or the one entity of Place One Path
// Segment; never another entity of the drawing) and each pass's offset by
// its group, 0 for a pass on the entities.
TEST_F(PlacementTest, TheLinksAreToldThePlacedRoundEntitiesAndEachPassesOffset) {
  struct Case {
    const char* what;
    int16_t finish;
    float side_x, side_y;
    std::vector<int> entities;
    std::vector<std::pair<int32_t, float>> offsets;
  };
  const Case cases[] = {
      {"round the rectangle, outside", 1, 2, -1, {1, 2, 3, 4}, {{1, 0.175f}, {2, 0.125f}}},
      {"round the rectangle, on it", 1, 2, 0, {1, 2, 3, 4}, {{1, 0}, {2, 0}}},
      {"one path segment below the bottom", 0, 2, -1, {1}, {{1, 0.175f}, {2, 0.125f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    pocketing_.profiles.clear();
    rectangle();
    geom_test::line(10, 10, 11, 10);  // row 5, apart
    auto& s = document::settings();
    s.connectpocketingpaths = -1;
    s.finishpasses = 2;
    s.minimumroughingclearance = 0.05f;
    click(c.side_x, c.side_y);
    frmMain::place_profile_passes(1, 0, 0, 2, 0, c.finish, clicked());
    ASSERT_EQ(pocketing_.profiles.size(), 1u);
    EXPECT_EQ(pocketing_.profiles[0].entities, c.entities);
    ASSERT_EQ(pocketing_.profiles[0].offsets.size(), c.offsets.size());
    for (size_t k = 0; k < c.offsets.size(); ++k) {
      EXPECT_EQ(pocketing_.profiles[0].offsets[k].first, c.offsets[k].first);
      EXPECT_NEAR(pocketing_.profiles[0].offsets[k].second, c.offsets[k].second, 1e-6);
    }
  }
}

// Leads of length 3 inside the rectangle reach the top side 2.47487 from
// the middle of the bottom side: with gouge avoidance the user is asked.
class LeadGougeTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    auto& s = document::settings();
    s.gougeavoidance = -1;
    s.leadinpath = -1, s.leadinlength = 3, s.leadinangle = 45;
    set_depths(0, 0.25f, 0.5f, 0);  // two levels
    rectangle();
  }
  static void place_inside() {
    click(2, 0.5f);
    frmMain::place_profile_passes(1, 0, 0, 2, 0, 1, clicked());
  }
};

TEST_F(LeadGougeTest, YesShortensBothLeadsBeforeTheDeeperLevels) {
  testing_support::ui().answers.push_back(support::MsgResult::Yes);
  place_inside();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "Gouge Detected");
  EXPECT_EQ(box.buttons, support::MsgButtons::YesNo);
  EXPECT_EQ(box.icon, support::MsgIcon::Question);
  EXPECT_EQ(box.text,
            "A possible Gouge was detected betweeen the Lead In/Lead Out paths and the Finishing Path.  "
            "We recommend a Lead In/Out distance of 2.47487.\r\n\r\n"
            "Do you wish to continue using the recommended Lead In/Out distance ?");
  ASSERT_EQ(model::tables().pathcount, 14);
  // 2.47487 along the 45-degree leads: 1.74999 on each axis.
  const float a = 2.47487f * 0.7071068f;
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    expect_elements({{1, 2 - a, 0.125f + a, 2, 0.125f}}, 1 + 7 * level);
    expect_elements({{1, 2, 0.125f, 2 + a, 0.125f + a}}, 7 + 7 * level);
  }
  EXPECT_EQ(pocketing_.calls, (std::vector<std::string>{"gouge 1 Path"}));
}

// No keeps the leads as they are; as they would still cut into the top
// side, they are then cut back to where the tool touches it, the top's
// offset y = 1.875 (2.4748737 along them, as Yes would have), and the user
// is told so after the question.
TEST_F(LeadGougeTest, NoKeepsTheLeadsAndStillChecksGouges) {
  frmMain::set_num_formats();  // inches
  testing_support::ui().answers.push_back(support::MsgResult::No);
  place_inside();
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Gouge Detected");
  EXPECT_EQ(boxes[1].title, "Place Finish Path");
  EXPECT_EQ(boxes[1].buttons, support::MsgButtons::OK);
  EXPECT_EQ(boxes[1].icon, support::MsgIcon::Information);
  EXPECT_EQ(boxes[1].text,
            "Leads that would have cut into the part were shortened to where the tool keeps clear of the "
            "profiled segments, or left out where no part of them next to the path does (Entry/Exit Length "
            "3.00000):\r\n\r\nThe pass 0.12500 from the segments: lead-in shortened to 2.47487, lead-out "
            "shortened to 2.47487.");
  expect_elements({{1, 0.25f, 1.875f, 2, 0.125f}}, 1);
  expect_elements({{1, 2, 0.125f, 3.75f, 1.875f}}, 7);
  EXPECT_EQ(pocketing_.calls, (std::vector<std::string>{"gouge 1 Path"}));
}

// Undo takes the placement back action by action (each deeper level, then
// the pass with its leads and their shortening) to the very table it found,
// also when the path went in before another group.
TEST_F(LeadGougeTest, UndoRestoresThePathTableExactly) {
  for (int16_t mode : {3, 1}) {
    SCOPED_TRACE(mode);
    support::reset_all_module_data();
    SetUp();
    geom_test::path(1, 10, 10, 11, 10, 0, 0, 100);
    geom_test::path(2, 20, 20, 21, 21, 20, 21, 200);
    auto& t = model::tables();
    t.psz[2] = -0.3f, t.psfeed[2] = 7;
    t.pathinsertmode = mode, t.currentpathgroup = 2;
    const auto before = path_table();
    testing_support::ui().answers.push_back(support::MsgResult::Yes);
    place_inside();
    ASSERT_EQ(t.pathcount, 2 + 14);
    frmMain::Undo_Last_Change();  // the deeper level
    EXPECT_EQ(t.pathcount, 2 + 7);
    frmMain::Undo_Last_Change();  // the pass, its leads and their shortening
    EXPECT_EQ(path_table(), before);
    EXPECT_EQ(Utilities::UndoCount(), 0);
  }
}

// Mended: a placement the path table cannot hold whole is taken back
// whole, wherever the table refused: at once on a full table (before, the
// row after the last did not fit the insert row's type and the placement
// ended in an error report), in the first pass's contour, at its
// leads, at a deeper level or in the second pass.  The user is told once
// ("Tool Path Full"); the path table, its groups and the undo history with
// its redo side are as they were.  A placement that just fits comes in.
// Two passes around the rectangle, two levels each, leads outside: a pass
// is 8 elements, the split first line's closing part and 2 leads, 11 rows,
// so the placement takes 44.
TEST_F(PlacementTest, APlacementThePathTableCannotHoldWholeIsTakenBack) {
  auto setup = [this] {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.finishpasses = 2;
    s.minimumroughingclearance = 0.05f;
    s.leadinpath = -1, s.leadinlength = 0.25f, s.leadinangle = 45;
    s.connectpocketingpaths = -1;
    set_depths(0, 0.25f, 0.5f, 0);
    rectangle();
  };
  setup();
  place_around_rectangle();
  ASSERT_EQ(model::tables().pathcount, 44);

  struct Case {
    const char* where;
    int room;
  } cases[] = {{"a full table", 0}, {"first contour", 5}, {"its leads", 9}, {"its deeper level", 21},
               {"the second pass", 30}, {"the last level", 43}, {"just fits", 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    setup();
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    testing_support::fill_one_group(model::kMaxRows - c.room);
    testing_support::history_with_redo_side();
    const bool undo_tool = support::shell().tool_enabled("miUndo");
    const auto before = testing_support::TableState::now();

    place_around_rectangle();
    if (c.room == 44) {
      EXPECT_EQ(model::tables().pathcount, model::kMaxRows);
      EXPECT_TRUE(ui.boxes.empty());
      continue;
    }
    testing_support::expect_refused(before, true);
    EXPECT_EQ(support::shell().tool_enabled("miUndo"), undo_tool);
  }
}
