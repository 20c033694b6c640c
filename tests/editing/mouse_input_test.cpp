// The drawing's mouse handlers without a window: the cursor grid, the
// measuring text, the click block across midnight, and releases whose
// press was not taken.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/redraw.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/editing_fixture.h"
#include "editing/mouse_input.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "support/clock.h"

namespace {

using editing_test::PickTest;

class MouseInputTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    frmMain::redrawscreen();  // the view's scale on the headless picture
  }
  static void down(int16_t b, int16_t shift, float x, float y) { frmMain::picDrawing_MouseDown(b, shift, x, y); }
  static void move(int16_t b, int16_t shift, float x, float y) { frmMain::picDrawing_MouseMove(b, shift, x, y); }
  static void up(int16_t b, int16_t shift, float x, float y) { frmMain::picDrawing_MouseUp(b, shift, x, y); }
  static int selected() {
    int n = 0;
    const auto& t = model::tables();
    for (int i = 1; i <= t.segcount; ++i) n += t.sgattr[i] >= 30000;
    return n;
  }
};

}  // namespace

TEST_F(MouseInputTest, CursorGridRoundsHalfStepsUpAndLeavesABadStepAlone) {
  struct Case {
    float step, x, y, want_x, want_y;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.5f, 1.2f, 1.3f, 1, 1.5f},
      {0.5f, 0.25f, -0.25f, 0.5f, 0},     // half steps round up, below 0 too
      {0.5f, -0.75f, -0.76f, -0.5f, -1},
      {0.1f, 0.34f, 2.06f, 0.3f, 2.1f},
      {0, 1.2f, 1.3f, 1.2f, 1.3f},        // a step read from a damaged file: the point stays
      {-1, 1.2f, 1.3f, 1.2f, 1.3f},
      {nan, 1.2f, 1.3f, 1.2f, 1.3f},
      {inf, 1.2f, 1.3f, 1.2f, 1.3f},
  };
  auto& s = document::settings();
  s.cursorgridf = 1;
  for (const Case& c : cases) {
    s.cursorgrid = c.step;
    float x = c.x, y = c.y;
    editing::grid_snap(x, y);
    EXPECT_FLOAT_EQ(x, c.want_x) << c.step << " " << c.x;
    EXPECT_FLOAT_EQ(y, c.want_y) << c.step << " " << c.y;
  }
  s.cursorgridf = 0;
  float x = 1.2f, y = 1.3f;
  s.cursorgrid = 0.5f;
  editing::grid_snap(x, y);
  EXPECT_EQ(x, 1.2f);
}

TEST_F(MouseInputTest, MeasuringTextRoundsToFourDecimals) {
  arm(editing::paMeasure);
  EXPECT_EQ(frmMain::measuring_text(1.23456f, -2, 4.5f, 2.1f),
            "Click on start-point and drag to end-point.    Start (X=1.2346, Y=-2),  End (X=4.5, Y=2.1),  "
            "Distance = 5.2415");
  EXPECT_EQ(frmMain::measuring_text(1, 1, 1, 1),
            "Click on start-point and drag to end-point.    Start (X=1, Y=1),  End (X=1, Y=1),  Distance = 0");
}

// The window, zoom and pan of an earlier gesture are not finished by a
// release whose own press was dropped or only took a pan start.
TEST_F(MouseInputTest, AReleaseWhosePressWasNotTakenFinishesNoGesture) {
  geom_test::line(1, 1, 2, 1);
  geom_test::line(1, 2, 2, 2);
  auto& m = editing::mouse_fields();
  auto& s = document::settings();
  arm(editing::paSelect);
  m.BandStartX = 0, m.BandStartY = 0, m.BandEndX = 5, m.BandEndY = 5;  // an old window
  down(1, 2, 3, 3);  // Ctrl: a pan start, nothing more
  up(1, 2, 3, 3);
  EXPECT_EQ(selected(), 0);

  arm(editing::paZoomWindow);
  const float size = s.viewsize;
  up(1, 0, 3, 3);
  EXPECT_EQ(s.viewsize, size);
  EXPECT_EQ(pending(), editing::paZoomWindow);

  // A press dropped by the click block ends a gesture whose release was
  // lost: the release that follows makes nothing.
  arm(0);
  editing::AppState().DrawMode(editing::dmLine);
  display::markers().markerx = 0, display::markers().markery = 0;
  down(1, 0, 3, 3);  // taken; its release is lost
  support::set_fixed_timer(1000);
  editing::band_opened();
  support::set_fixed_timer(1005);
  down(1, 0, 4, 4);  // the first press after the band opened: dropped
  up(1, 0, 4, 4);
  EXPECT_EQ(model::tables().segcount, 2);
}

TEST_F(MouseInputTest, TheClickBlockCountsAcrossMidnight) {
  editing::AppState().DrawMode(editing::dmLine);
  support::set_fixed_timer(86399.9f);
  editing::band_closed();
  support::set_fixed_timer(0.05f);  // 0.15 s later
  down(1, 0, 3, 3);
  EXPECT_EQ(editing::main_fields().MouseIsDown, 0);
  support::set_fixed_timer(0.35f);  // 0.45 s later
  down(1, 0, 3, 3);
  EXPECT_NE(editing::main_fields().MouseIsDown, 0);
  up(1, 0, 3, 3);
  EXPECT_EQ(model::tables().segcount, 1);
}
