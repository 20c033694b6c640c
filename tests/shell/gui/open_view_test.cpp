// Opening a drawing through the main window (File > Open, a drop on the
// picture, Revert to Saved) fits the view to the drawing's stock and draws
// the drawing once, in the staged redraw the open queues.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/gui/file_commands.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/module_data.h"

namespace {

// A square of side 2 centred on (36, 16): near the far corner of a 40 x 20
// stock whose lower-left corner is the origin.
constexpr float kCx = 36, kCy = 16;

class OpenViewTest : public testing_support::MainWindowFixture {
 protected:
  void before_window() override {
    write_far_drawing("FAR.CDM");
    support::reset_all_module_data();
  }
  void start_untitled() {
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    wait_until_idle();
    // The start-up view shows the setup's stock about the origin, far from
    // where the drawing lies.
    ASSERT_FALSE(in_view(kCx, kCy));
  }
  void write_far_drawing(const std::string& name) {
    auto& t = model::tables();
    auto& s = document::settings();
    s.partdimx = 40, s.partdimy = 20, s.xorigin = 1, s.yorigin = 1;
    ASSERT_TRUE(Tesk37_A::grow_seg_arrays(4));
    const float x[] = {kCx - 1, kCx + 1, kCx + 1, kCx - 1};
    const float y[] = {kCy - 1, kCy - 1, kCy + 1, kCy + 1};
    for (int i = 0; i < 4; ++i)
      Tesk37_A::set_seg(i + 1, model::SEG_LINE, 8, x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4], 0, 0);
    t.segcount = 4;
    testing_support::write_file(prog_ + "CNC/" + name, document::drawing_file_text());
  }

  static void wait_until_idle() {
    ASSERT_TRUE(QTest::qWaitFor([] { return frmMain::TaskQueueState() == display::TQ_IDLE; }, 5000));
  }

  // True when the point lies inside the world window of the view.
  static bool in_view(float x, float y) {
    const auto& s = document::settings();
    return std::fabs(x - s.viewcenterx) < s.viewsize * s.aspectx &&
           std::fabs(y - s.viewcentery) < s.viewsize * s.aspecty;
  }

  // Pixels of the drawing colour on the screen picture near user point (x, y).
  int drawn_near(float x, float y) {
    auto* pic = window_->picDrawing();
    const QImage& img = pic->image();
    const int32_t c = document::settings().drawcolor;
    const QRgb want = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    const int px = static_cast<int>(std::lround(pic->PixelX(x))), py = static_cast<int>(std::lround(pic->PixelY(y)));
    int n = 0;
    for (int i = px - 3; i <= px + 3; ++i)
      for (int j = py - 3; j <= py + 3; ++j) n += img.valid(i, j) && img.pixel(i, j) == want;
    return n;
  }

  // Runs an open command and checks that it drew nothing itself and queued
  // exactly one redraw of a view that shows the drawing.
  void expect_one_fitted_redraw(const std::function<void()>& open) {
    const int before = display::main_fields().screen_redraws;
    open();
    EXPECT_EQ(display::main_fields().screen_redraws, before) << "drawn before the staged redraw";
    EXPECT_EQ(frmMain::TaskQueueState(), display::TQ_PREPARE);
    wait_until_idle();
    expect_drawn_once_fitted(before);
  }

  void expect_drawn_once_fitted(int redraws_before) {
    EXPECT_EQ(display::main_fields().screen_redraws, redraws_before + 1);
    EXPECT_EQ(model::tables().segcount, 4);
    const auto& s = document::settings();
    EXPECT_EQ(s.viewcenterx, 20.0f);  // the stock's centre
    EXPECT_EQ(s.viewcentery, 10.0f);
    EXPECT_TRUE(in_view(kCx - 1, kCy - 1) && in_view(kCx + 1, kCy + 1));
    EXPECT_GT(drawn_near(kCx, kCy - 1), 0) << "the square's lower side is on the screen";
  }
};

TEST_F(OpenViewTest, StartUpWithADrawingDrawsItOnceFittedToTheView) {
  ASSERT_TRUE(frmMain::Form_Initialize(prog_ + "CNC/FAR.CDM"));
  wait_until_idle();
  expect_drawn_once_fitted(0);
}

TEST_F(OpenViewTest, OpenDrawsTheDrawingOnceFittedToTheView) {
  start_untitled();
  testing_support::ui().file_answers = {prog_ + "CNC/FAR.CDM"};
  expect_one_fitted_redraw([&] { tool("miOpen")->trigger(); });
}

TEST_F(OpenViewTest, DropAndRevertDrawTheDrawingOnceFittedToTheView) {
  start_untitled();
  expect_one_fitted_redraw([&] { frmMain::picDrawing_OLEDragDrop({prog_ + "CNC/FAR.CDM"}); });

  // Panned away and changed, then reverted.
  auto& s = document::settings();
  s.viewcenterx = -500;
  frmMain::redrawscreen();
  ASSERT_EQ(drawn_near(kCx, kCy - 1), 0);
  model::tables().segcount = 3;
  expect_one_fitted_redraw([&] { tool("miReverttoSaved")->trigger(); });
}

}  // namespace
