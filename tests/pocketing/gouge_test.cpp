// Gouge detection and avoidance on path elements and on auxiliary
// contours, and on a profile path placed with gouge avoidance on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/screen_scale.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "pocket_fixture.h"
#include "pocketing/gouge.h"
#include "toolpath/placement.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

class Gouge : public PocketTest {
 protected:
  // One unit of a zig-zag path from (x, 0): along, up, back down across the
  // first element (a loop), and on to (x + 2, 0).
  static void loop_unit(float x) {
    geom_test::path(1, x, 0, x + 1, 0);
    geom_test::path(1, x + 1, 0, x + 1, 1);
    geom_test::path(1, x + 1, 1, x + 0.5f, -1);
    geom_test::path(1, x + 0.5f, -1, x + 2, 0);
  }
};

TEST_F(Gouge, AFigureEightLosesItsLoopAndTheCrossingElementsMeet) {
  loop_unit(0);
  Tesk37_A::gouge_check(1, "Path");
  ASSERT_EQ(model::tables().pathcount, 3);
  pocket_test::expect_rows(1, {{1, 0, 0, 0.75f, 0}, {1, 0.75f, 0, 0.5f, -1}, {1, 0.5f, -1, 2, 0}}, true);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Gouge, PathsWithoutCrossingsStayAsTheyAre) {
  struct Case {
    const char* what;
    std::vector<Elem> path;
  };
  const Case cases[] = {
      {"closed square", {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}}},
      {"closing a hair past its start",
       {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0.0002f, -0.0004f}}},
      {"neighbours doubling back", {{1, 0, 0, 2, 0}, {1, 2, 0, 1, 0}, {1, 1, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    model::tables().pathcount = 0;
    for (const Elem& e : c.path) geom_test::path(1, e.x0, e.y0, e.x1, e.y1);
    Tesk37_A::gouge_check(1, "Path");
    ASSERT_EQ(model::tables().pathcount, static_cast<int>(c.path.size())) << c.what;
    pocket_test::expect_rows(1, c.path, true);
  }
}

TEST_F(Gouge, TwelveLoopsLoseElevenAndTheCheckSaysSo) {
  for (int k = 0; k < 12; ++k) loop_unit(2.0f * k);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 48 - 11);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "Gouge Detection");
  EXPECT_EQ(box.icon, support::MsgIcon::Critical);
  EXPECT_EQ(box.text,
            "Gouge Avoidance has completed 11 iterations without completing!  Please check the tool path output.");
  // The twelfth unit keeps its loop: its rise is still there.
  const auto& t = model::tables();
  EXPECT_EQ(t.psy1[t.pathcount - 2], 1);
}

TEST_F(Gouge, ElevenLoopsAreAllRemovedWithoutAWord) {
  for (int k = 0; k < 11; ++k) loop_unit(2.0f * k);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 44 - 11);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Gouge, OnlyThePathOfTheFirstElementIsChecked) {
  loop_unit(0);
  for (int i = 1; i <= 4; ++i) model::tables().psattr[i] = 200;  // group 2
  geom_test::path(1, 0, 5, 1, 5, 0, 0, 300);                      // group 3 after it
  geom_test::path(1, 1, 5, 1, 6, 0, 0, 300);
  geom_test::path(1, 1, 6, 0.5f, 4, 0, 0, 300);
  Tesk37_A::gouge_check(1, "Path");
  EXPECT_EQ(model::tables().pathcount, 6);
}

TEST_F(Gouge, DrawingModeWorksOnTheRowsFromN) {
  geom_test::line(0, 0, 1, 0, 10);  // row 1 is not looked at
  geom_test::line(0, 0, 1, 0, 10);
  geom_test::line(1, 0, 1, 1, 10);
  geom_test::line(1, 1, 0.5f, -1, 10);
  geom_test::line(0.5f, -1, 2, 0, 10);
  Tesk37_A::gouge_check(2, "Segs");
  ASSERT_EQ(model::tables().segcount, 4);
  pocket_test::expect_rows(2, {{1, 0, 0, 0.75f, 0}, {1, 0.75f, 0, 0.5f, -1}});
}

TEST_F(Gouge, AContourLoopRoundItsStartIsCutOutNotTheContour) {
  // A 2 x 2 square walked from (0.5, 0) whose last two elements make a
  // small loop across its first one, round the start: the loop goes, the
  // square stays.
  geom_test::line(0.5f, 0, 2, 0, 10);
  geom_test::line(2, 0, 2, 2, 10);
  geom_test::line(2, 2, 0, 2, 10);
  geom_test::line(0, 2, 0, 0.3f, 10);
  geom_test::line(0, 0.3f, 1.2f, -0.3f, 10);  // crosses the first at (0.6, 0)
  geom_test::line(1.2f, -0.3f, 0.5f, 0, 10);
  const auto ranges = pocketing::gouge_check_contour(1, 6);
  ASSERT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 5}}));
  EXPECT_EQ(model::tables().segcount, 5);
  pocket_test::expect_rows(1, {{1, 0.6f, 0, 2, 0}, {1, 2, 0, 2, 2}, {1, 2, 2, 0, 2}, {1, 0, 2, 0, 0.3f},
                               {1, 0, 0.3f, 0.6f, 0}});
}

TEST_F(Gouge, TwoLobesJoinedByANarrowNeckBothStay) {
  // Two 1 x 1 squares joined by a neck that the offset closed: its two
  // sides cross.  Both squares are contours afterwards.
  const float pts[][2] = {{0, 0}, {1, 0}, {1, 0.45f}, {3, 0.55f}, {3, 0}, {4, 0}, {4, 1},
                          {3, 1},  {3, 0.45f}, {1, 0.55f}, {1, 1}, {0, 1}};
  for (int k = 0; k < 12; ++k) geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 12][0], pts[(k + 1) % 12][1], 10);
  const auto ranges = pocketing::gouge_check_contour(1, 12);
  ASSERT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 7}, {8, 14}}));
  EXPECT_EQ(model::tables().segcount, 14);
  // The left square closes through the crossing (2, 0.5) ...
  pocket_test::expect_rows(3, {{1, 1, 0.45f, 2, 0.5f}, {1, 2, 0.5f, 1, 0.55f}});
  // ... and so does the right one.
  pocket_test::expect_rows(8, {{1, 2, 0.5f, 3, 0.55f}});
  pocket_test::expect_rows(14, {{1, 3, 0.45f, 2, 0.5f}});
}

TEST_F(Gouge, AProfileInsideANarrowSlotLosesTheLoopAndUndoTakesItAllBack) {
  auto& s = document::settings();
  testing_support::show_pixels_per_unit(96);
  s.finishpasses = 1;
  s.finaldepth = 0.1f;
  s.minimumzfinish = 0;
  s.leadinpath = s.leadinarc = 0;
  // A 4 x 2 outline with a slot 0.2 wide and 0.5 deep going up from its
  // top: too narrow for the quarter-inch tool.
  const float pts[][2] = {{0, 0}, {4, 0}, {4, 2}, {2.1f, 2}, {2.1f, 2.5f}, {1.9f, 2.5f}, {1.9f, 2}, {0, 2}};
  for (int k = 0; k < 8; ++k) geom_test::line(pts[k][0], pts[k][1], pts[(k + 1) % 8][0], pts[(k + 1) % 8][1], 8);
  const auto& t = model::tables();
  const auto highest = [&t] {
    float y = -1e6f;
    for (int i = 1; i <= t.pathcount; ++i) y = std::max({y, t.psy0[i], t.psy1[i]});
    return y;
  };
  for (int16_t avoid : {0, -1}) {
    s.gougeavoidance = avoid;
    frmMain::place_profile_passes(1, 0, 0, 4, 0, 1, toolpath::click_in_current_view(1, 1));
    ASSERT_GT(t.pathcount, 0);
    // The tool fits into the slot's mouth only until it touches both of
    // its corners: 0.075 below the top edge, 0.1 beside the corners.
    if (avoid == 0) {
      EXPECT_GE(highest(), 2.5f - 0.125f) << "without the check the path runs up the slot";
    } else {
      EXPECT_NEAR(highest(), 2 - 0.075f, 1e-5) << "the loop up the slot is gone";
    }
    frmMain::Undo_Last_Change();
    EXPECT_EQ(t.pathcount, 0);
  }
}

}  // namespace
