// The third click of a profile placement lies on the picked line when it is
// less than five pixels of the screen from it, at the zoom the user sees,
// whatever the stock: the full view of the stock and two zooms in, on the
// screen picture of 1000 x 500 pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "common/placing.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "editing/editing_fixture.h"
#include "editing/placement_commands.h"
#include "model/tools.h"
#include "support/module_data.h"

namespace {

using editing_test::PickTest;

class SideClickZone : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    model::tools().toolname[0] = "1/4 End Mill";
    model::tools().toolradius[0] = 0.125f;
    model::tools().selectedtool = 0;
    // One level at -0.1: one path row per placement.
    testing_support::set_depths(0, 0.1f, 0.1f, 0, 8, 10);
    document::settings().finishpasses = 1;
    document::settings().connectpocketingpaths = 0;
    document::settings().gougeavoidance = 0;
  }
};

TEST_F(SideClickZone, ThreePixelsOffIsOnTheLineSevenPixelsOffIsBesideIt) {
  // The full view fits the stock into 80 % of the picture on the axis that
  // limits it and shows 1.3 times the stock there: here the picture's 500
  // pixels up show 1.3 x the stock's Y size (each stock is relatively
  // taller than 1000 x 500).  A zoom in halves what is shown.
  struct Case {
    const char* name;
    float x, y;          // the stock's size
    int16_t x_origin;    // where the stock lies from program zero
    int zooms_in;
    double pixels;       // pixels per drawing unit, worked by hand
  };
  const Case cases[] = {
      {"1 x 1 plate, full view", 1, 1, 1, 0, 500 / 1.3},                      // 384.6
      {"1 x 1 plate, zoomed in twice", 1, 1, 1, 2, 4 * 500 / 1.3},            // 1538.5
      {"4 x 3 plate, full view", 4, 3, 1, 0, 500 / 3.9},                      // 128.2
      {"4 x 3 plate, zoomed in twice", 4, 3, 1, 2, 4 * 500 / 3.9},            // 512.8
      {"lathe bar, full view", 1, 2.80313f, -1, 0, 500 / (1.3 * 2.80313)},  // 137.2
      {"lathe bar, zoomed in twice", 1, 2.80313f, -1, 2, 4 * 500 / (1.3 * 2.80313)},
  };
  for (const Case& c : cases) {
    for (const int pixels_off : {3, -3, 7, -7}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << pixels_off << " pixels off");
      support::reset_all_module_data();
      SetUp();
      auto& s = document::settings();
      s.partdimx = c.x, s.partdimy = c.y, s.partdimz = 0.5f;
      s.xorigin = c.x_origin, s.yorigin = 1;
      frmMain::mnuViewFullView_Click();
      // The full view is drawn in stages, by the timer.
      for (int k = 0; k < 10 && frmMain::TaskQueueState() != display::TQ_IDLE; ++k) frmMain::tmrTaskQueue_Timer();
      for (int k = 0; k < c.zooms_in; ++k) frmMain::mnuViewZoomIn_Click();
      ASSERT_NEAR(std::fabs(frmMain::PixelsPerInchY()), c.pixels, c.pixels * 1e-5) << "the view the user sees";

      // A line through the middle of the view, about 100 pixels long, its
      // ends on round numbers (the command rounds the drawing to 5 places).
      const auto round3 = [](double v) { return static_cast<float>(std::round(v * 1000) / 1000); };
      const float cx = round3(s.viewcenterx), cy = round3(s.viewcentery);
      const float half = round3(50 / c.pixels);
      geom_test::line(cx - half, cy, cx + half, cy);
      const float side_y = static_cast<float>(cy + pixels_off / c.pixels);
      testing_support::place_one_by_three_clicks(
          [] { frmMain::mnuCAMPlace1PathSeg_Click(); }, [](float x, float y) { click(x, y); },
          [this] { return shell_.prompt(); }, {cx - half, cy}, {cx, cy}, {cx, side_y});

      const auto& t = model::tables();
      ASSERT_EQ(t.pathcount, 1);
      // Three pixels: the tool's centre on the line.  Seven: one radius to
      // the side clicked.
      const float line_y = t.y0[1];
      const float y = std::abs(pixels_off) == 3 ? line_y : line_y + (pixels_off > 0 ? 0.125f : -0.125f);
      EXPECT_NEAR(t.psy0[1], y, 1e-6);
      EXPECT_NEAR(t.psy1[1], y, 1e-6);
      EXPECT_EQ(t.psx0[1], t.x0[1]);
      EXPECT_EQ(t.psx1[1], t.x1[1]);
    }
  }
}

}  // namespace
