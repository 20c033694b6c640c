// Clean-up and linking of roughing paths: gaps joined where the move keeps
// its clearance, negligible and doubled-back elements removed, passes that
// stray across an outline dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "document/undo.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/linking.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

class Linking : public PocketTest {
 protected:
  // Builds the contours of the 4 x 2 pocket with its 1 x 0.5 island and
  // empties the path table the roughing filled.
  void contours_of_pocket_with_island(pocketing::Preparation& prep) {
    rect(0, 0, 4, 2);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    rect(1.5f, 0.75f, 2.5f, 1.25f);
    frmMain::mnuCAMVerifyAcceptIsland_Click();
    ASSERT_EQ(pocketing::pocket_selected(-0.1f, 10, 0.125f, prep), 0);
    ASSERT_EQ(prep.outlines().contours.size(), 2u);
    model::tables().pathcount = 0;
  }
};

TEST_F(Linking, GapsAreJoinedOnlyWhereTheMoveKeepsItsClearance) {
  pocketing::Preparation prep;
  contours_of_pocket_with_island(prep);
  auto& t = model::tables();
  t.newpathgroup = 1;
  geom_test::path(1, 0.2f, 1, 1.3f, 1, 0, 0, 100);   // 1: up to the island's left
  geom_test::path(1, 2.7f, 1, 3.8f, 1, 0, 0, 100);   // 2: on from its right: the move would cross it
  geom_test::path(1, 3.8f, 0.3f, 0.2f, 0.3f, 0, 0, 100);  // 3: a move below the island joins them
  geom_test::path(1, 0.1f, 1.8f, 3.8f, 1.8f, 0, 0, 100);  // 4: this move would come within 0.135 of the wall
  for (int i = 1; i <= 4; ++i) t.psz[i] = -0.1f, t.psfeed[i] = 10;
  t.psz[3] = -0.2f;
  t.psfeed[3] = 7;
  pocketing::link_path_gaps(1, 4, prep.outlines());
  ASSERT_EQ(t.pathcount, 5);
  pocket_test::expect_rows(1, {{1, 0.2f, 1, 1.3f, 1},
                               {1, 2.7f, 1, 3.8f, 1},
                               {1, 3.8f, 1, 3.8f, 0.3f},
                               {1, 3.8f, 0.3f, 0.2f, 0.3f},
                               {1, 0.1f, 1.8f, 3.8f, 1.8f}},
                           true);
  // The move takes the depth and feed of the element before it.
  EXPECT_EQ(t.psz[3], -0.1f);
  EXPECT_EQ(t.psfeed[3], 10);
  EXPECT_EQ(t.psattr[3], 100);
}

// A roughing's deeper passes repeat the first pass's gaps, so a gap's
// decision may be kept for the next depth: it must be the decision for both
// its ends.  Two gaps here leave the same point, and two reach the same
// point, one of each pair crossing the island and the other clear of it.
TEST_F(Linking, EachGapIsDecidedByBothItsEndsAtEveryDepth) {
  pocketing::Preparation prep;
  contours_of_pocket_with_island(prep);
  auto& t = model::tables();
  t.newpathgroup = 1;
  const std::vector<Elem> pass = {
      {1, 3.8f, 1.2f, 1.3f, 1},     // 1: ends left of the island
      {1, 2.7f, 1, 3.8f, 1},        // 2: starts right of it: the move across it is refused
      {1, 3.8f, 0.3f, 1.3f, 1},     // 3: joined by a move down the right; ends left of the island again
      {1, 1.3f, 0.3f, 0.2f, 0.3f},  // 4: from the same point a move down the left is joined
      {1, 0.2f, 0.3f, 2.7f, 0.3f},  // 5: no gap
      {1, 2.7f, 1, 3.8f, 1.2f},     // 6: a move up to where 2 starts is joined; ends where 1 starts
  };
  int row = 0;
  for (float z : {-0.1f, -0.2f})
    for (const Elem& e : pass) {
      geom_test::path(1, e.x0, e.y0, e.x1, e.y1, 0, 0, 100);
      ++row;
      t.psz[row] = z, t.psfeed[row] = 10;
    }
  pocketing::link_path_gaps(1, t.pathcount, prep.outlines());
  ASSERT_EQ(t.pathcount, 18);
  const std::vector<Elem> linked = {pass[0], pass[1], {1, 3.8f, 1, 3.8f, 0.3f},   pass[2],
                                    {1, 1.3f, 1, 1.3f, 0.3f},        pass[3], pass[4],
                                    {1, 2.7f, 0.3f, 2.7f, 1},        pass[5]};
  for (int first : {1, 10}) {
    pocket_test::expect_rows(first, linked, true);
    for (int i = first; i < first + 9; ++i) EXPECT_EQ(t.psz[i], first == 1 ? -0.1f : -0.2f) << "row " << i;
  }
}

// The gaps of a profile placement round the open corner of two lines
// (0.5, 0.5)-(3, 0.5)-(3, 2.5), its passes in group 1 at 0.125 (the tool's
// radius) and group 2 at 0.175, below and right of the lines: a gap is
// joined only where the straight move keeps the offset of the passes it
// joins from both lines, worked out by hand for each.
TEST_F(Linking, AProfilesGapIsJoinedOnlyWhereTheMoveKeepsThePassesOffset) {
  struct Case {
    const char* what;
    int32_t group_a;  // the element before the gap, ending at A
    float ax, ay;
    int32_t group_b;  // the one after it, starting at B
    float bx, by;
    bool joined;
  };
  const Case cases[] = {
      {"from the end of a level across the corner to the start of the next", 1, 3.125f, 2.5f, 1, 0.5f, 0.375f, false},
      {"back along the path, 0.125 below the first line", 1, 3, 0.375f, 1, 0.5f, 0.375f, true},
      {"from the outer pass's end in to the inner one's, beyond the second line's end", 2, 3.175f, 2.5f, 1, 3.125f,
       2.5f, true},
      // From 0.175 below the first line to 0.15 below it: enough for the
      // inner pass, not between two outer ones.
      {"from the outer pass to the inner one, nearing the line", 2, 0.5f, 0.325f, 1, 2, 0.35f, true},
      {"between two outer passes, nearing the line", 2, 0.5f, 0.325f, 2, 2, 0.35f, false},
      // Ends 0.12499 from the line: the offset less 1e-5, within the
      // coincidence tolerance (1e-4), where rounding leaves a path's ends.
      {"along the path, its ends a hair short of the offset", 1, 0.5f, 0.37501f, 1, 2, 0.37501f, true},
      {"along the path, its ends 0.1 from the line", 1, 0.5f, 0.4f, 1, 2, 0.4f, false},
      {"after an element the placement did not name", 3, 3, 0.375f, 1, 0.5f, 0.375f, false},
      {"ends that meet", 1, 2, 0.375f, 1, 2, 0.375f, false},
  };
  toolpath::ProfileLinks profile;
  profile.offsets = {{1, 0.125f}, {2, 0.175f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    auto& t = model::tables();
    profile.entities = {geom_test::line(0.5f, 0.5f, 3, 0.5f), geom_test::line(3, 0.5f, 3, 2.5f)};
    t.newpathgroup = 2;
    geom_test::path(1, c.ax - 0.01f, c.ay, c.ax, c.ay, 0, 0, 100 * c.group_a);
    geom_test::path(1, c.bx, c.by, c.bx + 0.01f, c.by, 0, 0, 100 * c.group_b);
    t.psz[1] = -0.1f, t.psfeed[1] = 8;
    t.psz[2] = -0.2f, t.psfeed[2] = 12;
    pocketing::link_profile_gaps(1, 2, pocketing::ProfileGapLinks(profile));
    ASSERT_EQ(t.pathcount, c.joined ? 3 : 2);
    if (!c.joined) continue;
    pocket_test::expect_rows(2, {{1, c.ax, c.ay, c.bx, c.by}}, true);
    EXPECT_EQ(t.psz[2], -0.1f);
    EXPECT_EQ(t.psfeed[2], 8);
  }
}

TEST_F(Linking, TheMoveHasTheDepthAndFeedOfTheElementBeforeAndIsRecordedForUndo) {
  auto& t = model::tables();
  t.newpathgroup = 2;
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 200);
  geom_test::path(1, 1, 1, 2, 1, 0, 0, 200);
  t.psz[1] = -0.1f, t.psfeed[1] = 10;
  t.psz[2] = -0.2f, t.psfeed[2] = 8;
  Utilities::LinkPathGaps(1, 2);
  ASSERT_EQ(t.pathcount, 3);
  pocket_test::expect_rows(2, {{1, 1, 0, 1, 1}}, true);
  EXPECT_EQ(t.psz[2], -0.1f);
  EXPECT_EQ(t.psfeed[2], 10);
  EXPECT_EQ(t.psattr[2], 200);
  ASSERT_EQ(Utilities::UndoCount(), 1);
  EXPECT_EQ(std::get<std::string>(Utilities::UndoField(0, "AddOrDelete")), "A");
  EXPECT_FALSE(std::get<bool>(Utilities::UndoField(0, "StartOfSegment")));
}

TEST_F(Linking, OutsideARoughingNothingStopsAMoveNotEvenAUsersPen12Entity) {
  geom_test::line(0.5f, -1, 0.5f, 1, 12);  // a user's entity across the gap
  geom_test::path(1, 0, 0, 0.2f, 0);
  geom_test::path(1, 0.8f, 0, 1, 0);
  geom_test::path(1, 1.00005f, 0, 2, 0);  // meets the one before within the aperture
  Utilities::LinkPathGaps(1, 3);
  EXPECT_EQ(model::tables().pathcount, 4);
}

TEST_F(Linking, NegligibleElementsGo) {
  auto& t = model::tables();
  const float a = 0.0001f;
  geom_test::path(1, 0, 0, 0.67f * a, 0);           // a line of 0.67 x aperture: goes
  geom_test::path(1, 0, 0, 0.68f * a, 0);           // a little longer: stays
  geom_test::path(2, 1, 0, 1, 0, 1.02f, 0);         // full circle of radius 0.02: stays
  geom_test::path(3, 1, 0, 1, 0, 1.005f, 0);        // radius 0.005: goes
  geom_test::path(81, 2, 2, 2, 2);                  // a drilling cycle: stays
  EXPECT_EQ(Utilities::RemoveTinyPathSegments(), 0);
  ASSERT_EQ(t.pathcount, 3);
  EXPECT_EQ(t.pstype[1], 1);
  EXPECT_EQ(t.pstype[2], 2);
  EXPECT_EQ(t.pstype[3], 81);
  EXPECT_EQ(Utilities::UndoCount(), 2) << "each removal is recorded";
}

TEST_F(Linking, AGroupThatStartsByDoublingBackLosesItsFirstElement) {
  auto& t = model::tables();
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);  // group 1
  geom_test::path(1, 5, 5, 6, 5, 0, 0, 200);  // group 2 starts out ...
  geom_test::path(1, 6, 5, 5, 5, 0, 0, 200);  // ... and comes straight back
  geom_test::path(1, 5, 5, 5, 6, 0, 0, 200);
  geom_test::path(1, 5, 6, 5, 5, 0, 0, 200);  // a later pair inside the group stays
  Utilities::RemoveBacktrackPathSegments();
  ASSERT_EQ(t.pathcount, 4);
  pocket_test::expect_rows(2, {{1, 6, 5, 5, 5}, {1, 5, 5, 5, 6}, {1, 5, 6, 5, 5}}, true);
}

TEST_F(Linking, APassMeetingAVerifiedOutlineIsDroppedWhole) {
  auto& t = model::tables();
  rect(0, 0, 4, 2, model::kVerifiedSelected);
  geom_test::path(1, 1, 1, 2, 1);      // 1: an earlier path
  geom_test::path(1, 1, 0.5f, 3, 0.5f);  // 2: from here on, the new pass ...
  geom_test::path(1, 3, 0.5f, 3, 2.5f);  // 3: ... which crosses the top
  Utilities::DiscardCrossingPaths(2, "Path");
  EXPECT_EQ(t.pathcount, 1);
  geom_test::path(1, 1, 0.5f, 3, 0.5f);
  Utilities::DiscardCrossingPaths(2, "Path");
  EXPECT_EQ(t.pathcount, 2) << "a pass inside stays";
}

}  // namespace

namespace {

TEST_F(Linking, CrossingsAreFoundAmongManyVerifiedEntitiesWhateverTheirRowsAndKinds) {
  // A verified outline of 400 short lines round a circle of radius 5, and
  // an unverified line across everything (never a boundary).  Each pass
  // is tested on its own; the table of cases gives whether it is dropped.
  struct Case {
    const char* what;
    pocket_test::Elem pass;
    bool dropped;
  };
  const Case cases[] = {
      {"a line inside", {1, -1, 0, 1, 0}, false},
      {"a line out through the last rows", {1, 4, -0.05f, 6, -0.05f}, true},
      {"a line out through the first rows", {1, 4.5f, 0.1f, 6, 0.1f}, true},
      {"an arc inside", {3, 2, 0, 0, 2, 0, 0}, false},
      {"an arc out through the outline", {2, 5.5f, -1, 5.5f, 1, 5.5f, 0}, true},
      {"an arc whose circle meets the outline but not the arc", {3, 4, 1, 4, -1, 4, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    constexpr int n = 400;
    for (int k = 0; k < n; ++k) {
      const double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
      geom_test::line(static_cast<float>(5 * std::cos(a0)), static_cast<float>(5 * std::sin(a0)),
                      static_cast<float>(5 * std::cos(a1)), static_cast<float>(5 * std::sin(a1)),
                      model::kVerifiedSelected);
    }
    geom_test::line(-9, -9, 9, 9);
    geom_test::path(1, 0, -1, 0, 1);  // an earlier path
    geom_test::path(static_cast<int16_t>(c.pass.type), c.pass.x0, c.pass.y0, c.pass.x1, c.pass.y1, c.pass.xc,
                    c.pass.yc);
    Utilities::DiscardCrossingPaths(2, "Path");
    EXPECT_EQ(model::tables().pathcount, c.dropped ? 1 : 2);
  }
}

}  // namespace
