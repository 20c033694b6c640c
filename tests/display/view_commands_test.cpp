// The View commands on the core: zoom in and out with their limit, centre,
// full view, pan mode with its saved editing state, the display switches
// and the wheel relay.
#include "display/view_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/test_support.h"
#include "display/state.h"
#include "display/zoom.h"
#include "display_fixture.h"
#include "editing/state.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/shell_hooks.h"

using namespace display_test;

namespace {

class ViewCommandsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A full view of a 10 x 5 world window about (5, 2.5).
    auto& s = document::settings();
    s.viewsize = s.fullviewsize = 5;
    s.aspectx = 1;
    s.aspecty = 0.5f;
    s.viewcenterx = 5;
    s.viewcentery = 2.5f;
    s.zoomfactor = 1;
    s.programdir = testing_support::home() + "/view-commands/";  // no pan icon until a test puts one
    std::filesystem::remove_all(s.programdir);
  }
  // Full redraws since the last call (each clears the picture once).
  int redraws() {
    int n = 0;
    for (const auto& op : take()) n += op == "Cls";
    return n;
  }
  support::ScriptedUi& ui() { return testing_support::ui(); }
};

TEST_F(ViewCommandsTest, ZoomInHalvesTheViewUntilTheRatioReaches64) {
  auto& s = document::settings();
  s.viewsize = 5.0f / 40;  // ratio 40: one more halving, to 80
  frmMain::Zoom_In();
  EXPECT_FLOAT_EQ(s.viewsize, 5.0f / 80);
  EXPECT_FLOAT_EQ(s.zoomfactor, 80);
  EXPECT_EQ(redraws(), 1);
  frmMain::Zoom_In();  // above 64: nothing, not even a redraw
  EXPECT_FLOAT_EQ(s.viewsize, 5.0f / 80);
  EXPECT_EQ(redraws(), 0);

  s.viewsize = 5.0f / 64;  // exactly 64
  frmMain::mnuViewZoomIn_Click();
  EXPECT_FLOAT_EQ(s.viewsize, 5.0f / 64);
  EXPECT_EQ(redraws(), 0);
  EXPECT_FLOAT_EQ(s.viewcenterx, 5);
}

TEST_F(ViewCommandsTest, ZoomOutDoublesWithoutLimitAndAGivenCentreIsTaken) {
  auto& s = document::settings();
  frmMain::mnuViewZoomOut_Click();
  EXPECT_FLOAT_EQ(s.viewsize, 10);
  EXPECT_FLOAT_EQ(s.zoomfactor, 0.5f);
  EXPECT_EQ(redraws(), 1);
  frmMain::Zoom_out(2, 3);
  EXPECT_FLOAT_EQ(s.viewsize, 20);
  EXPECT_FLOAT_EQ(s.viewcenterx, 2);
  EXPECT_FLOAT_EQ(s.viewcentery, 3);
  frmMain::Zoom_In(0, 0);  // (0, 0) is no centre: the centre stays
  EXPECT_FLOAT_EQ(s.viewsize, 10);
  EXPECT_FLOAT_EQ(s.viewcenterx, 2);
  EXPECT_FLOAT_EQ(s.viewcentery, 3);
}

TEST_F(ViewCommandsTest, AViewTooLargeToHoldIsRefusedAndReported) {
  auto& s = document::settings();
  s.viewsize = 3e38f;
  frmMain::Zoom_out();
  EXPECT_FLOAT_EQ(s.viewsize, 3e38f);
  ASSERT_EQ(ui().reports.size(), 1u);
  EXPECT_NE(ui().reports[0].find("frmMain.Zoom_out"), std::string::npos);
  EXPECT_NE(ui().reports[0].find("Overflow"), std::string::npos);
}

TEST_F(ViewCommandsTest, NoZoomWhilePlacingText) {
  auto& s = document::settings();
  editing::AppState().pendingaction(editing::paPlaceText);
  frmMain::mnuViewZoomIn_Click();
  frmMain::mnuViewZoomOut_Click();
  EXPECT_FLOAT_EQ(s.viewsize, 5);
  EXPECT_EQ(redraws(), 0);
}

TEST_F(ViewCommandsTest, CenterTakesTheMarkerPointAndKeepsTheZoom) {
  auto& s = document::settings();
  s.viewsize = 2.5f;
  display::markers().markerx = 7;
  display::markers().markery = -1;
  frmMain::mnuViewCenter_Click();
  EXPECT_FLOAT_EQ(s.viewcenterx, 7);
  EXPECT_FLOAT_EQ(s.viewcentery, -1);
  EXPECT_FLOAT_EQ(s.viewsize, 2.5f);
  EXPECT_EQ(redraws(), 1);
}

TEST_F(ViewCommandsTest, FullViewToolTakesTheExtentsOrTheStock) {
  auto& s = document::settings();
  s.partdimx = 10;
  s.partdimy = 2;
  s.xorigin = s.yorigin = 1;
  frmMain::FullViewTool();  // nothing drawn: the stock
  EXPECT_FLOAT_EQ(s.viewsize, 6.5f);
  EXPECT_FLOAT_EQ(s.viewcenterx, 5);
  EXPECT_FLOAT_EQ(s.viewcentery, 1);
  EXPECT_EQ(frmMain::TaskQueueState(), 1);

  // One circle of radius 1 about (2, 1): its 2 x 2 box plus 5 % on each
  // side, 2.2 high in the 13 x 6.5 window (Y decides): viewsize 6.5 * 2.2 / 6.5.
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_CIRCLE, t.sgattr[1] = 8;
  t.x0[1] = t.x1[1] = 3, t.y0[1] = t.y1[1] = 1, t.xc[1] = 2, t.yc[1] = 1;
  frmMain::FullViewTool();
  EXPECT_NEAR(s.viewsize, 1.1f * 2, 1e-5);
  EXPECT_FLOAT_EQ(s.viewcenterx, 2);
  EXPECT_FLOAT_EQ(s.viewcentery, 1);
}

TEST_F(ViewCommandsTest, ZoomWindowKeepsTheEditingStateAndGetsItBack) {
  auto& f = display::main_fields();
  auto& st = editing::AppState();
  st.DrawMode(editing::dmSelect);
  st.pendingaction(editing::paSelect);
  frmMain::mnuViewZoomWindow_Click();
  EXPECT_EQ(st.pendingaction(), editing::paZoomWindow);
  EXPECT_EQ(f.SavedPendingAction, editing::paSelect);
  EXPECT_EQ(f.SavedDrawMode, editing::dmSelect);
  EXPECT_EQ(support::shell().prompt(), "Select zoom window with mouse.");

  frmMain::zoomwindow(1, 1, 3, 2);
  frmMain::restore_after_zoom_window();
  EXPECT_EQ(st.pendingaction(), editing::paSelect);
  EXPECT_EQ(st.DrawMode(), editing::dmSelect);

  // Kept from pan mode: the pan comes back, the draw mode is left alone.
  st.DrawMode(editing::dmNone);
  st.pendingaction(editing::paZoomWindow);
  f.SavedPendingAction = editing::paPan;
  f.SavedDrawMode = editing::dmLine;
  frmMain::restore_after_zoom_window();
  EXPECT_EQ(st.pendingaction(), editing::paPan);
  EXPECT_EQ(st.DrawMode(), editing::dmNone);

  // No draw mode kept: the zoom window leaves no action behind.
  st.pendingaction(editing::paNone);
  f.SavedPendingAction = editing::paDelete;
  f.SavedDrawMode = 0;
  frmMain::restore_after_zoom_window();
  EXPECT_EQ(st.pendingaction(), editing::paNone);
}

TEST_F(ViewCommandsTest, PanModeFollowsItsToolAndShowsThePanPointer) {
  auto& f = display::main_fields();
  auto& st = editing::AppState();
  auto& shell = support::shell();
  st.DrawMode(editing::dmSelect);
  st.pendingaction(editing::paUnselect);

  // No icon file: pan mode without a pointer of its own.
  frmMain::mnuViewPan_Click();
  EXPECT_TRUE(shell.tool_checked("miPan"));
  EXPECT_EQ(st.pendingaction(), editing::paPan);
  EXPECT_EQ(f.SavedPendingAction, editing::paUnselect);
  EXPECT_EQ(f.SavedDrawMode, editing::dmSelect);
  EXPECT_EQ(pic.MousePointer(), 0);
  EXPECT_EQ(pic.mouse_icon, "");

  frmMain::mnuViewPan_Click();  // off: the kept state comes back
  EXPECT_FALSE(shell.tool_checked("miPan"));
  EXPECT_EQ(st.pendingaction(), editing::paUnselect);
  EXPECT_EQ(st.DrawMode(), editing::dmSelect);

  // With the icon; Esc clears the action but pan mode stays until the next Pan.
  const std::string icon = document::settings().programdir + "pansmall.ico";
  testing_support::write_file(icon, "icon");
  st.DrawMode(editing::dmNone);
  frmMain::mnuViewPan_Click();
  EXPECT_EQ(pic.mouse_icon, icon);
  EXPECT_EQ(pic.MousePointer(), 99);
  frmMain::redrawscreen();  // the full redraw leaves the pan pointer
  EXPECT_EQ(pic.MousePointer(), 99);
  st.pendingaction(editing::paNone);  // what Esc does
  EXPECT_TRUE(shell.tool_checked("miPan"));
  frmMain::mnuViewPan_Click();
  EXPECT_FALSE(shell.tool_checked("miPan"));
  EXPECT_EQ(pic.MousePointer(), 0);
  EXPECT_EQ(st.pendingaction(), editing::paNone);  // no draw mode was kept
}

TEST_F(ViewCommandsTest, PanViewMovesTheViewAgainstTheDrag) {
  auto& s = document::settings();
  frmMain::pan_view(1.5, -0.5);
  EXPECT_FLOAT_EQ(s.viewcenterx, 3.5f);
  EXPECT_FLOAT_EQ(s.viewcentery, 3);
  EXPECT_FLOAT_EQ(s.viewsize, 5);
  EXPECT_EQ(redraws(), 1);
}

TEST_F(ViewCommandsTest, SwitchesToggleTheirToolChecksAndRedraw) {
  auto& s = document::settings();
  struct Case {
    void (*command)();
    int16_t* value;
    const char* tool;
  } cases[] = {
      {frmMain::mnuViewShowEndMark_Click, &s.endmarkers, "miShowEndMarkers"},
      {frmMain::mnuViewShowPartTemp_Click, &s.parttemplate, "miShowPartTemplate"},
      {frmMain::mnuViewShowToolPath_Click, &s.showtoolpaths, "miShowToolPaths"},
      {frmMain::mnuViewToolRadOutline_Click, &s.tooloutline, "miToolRadiusOutline"},
  };
  for (const auto& c : cases) {
    *c.value = 1;
    c.command();
    EXPECT_EQ(*c.value, 0) << c.tool;
    EXPECT_FALSE(support::shell().tool_checked(c.tool)) << c.tool;
    c.command();
    EXPECT_EQ(*c.value, 1) << c.tool;
    EXPECT_TRUE(support::shell().tool_checked(c.tool)) << c.tool;
    EXPECT_EQ(redraws(), 2) << c.tool;
  }
  frmMain::mnuViewReDraw_Click();
  EXPECT_EQ(redraws(), 1);
}

TEST_F(ViewCommandsTest, WheelReachesTheTextToolOnlyWhilePlacingAndAtMostEvery50Ms) {
  struct Turn {
    int32_t scroll;
    int16_t button, shift;
    float x, y;
  };
  std::vector<Turn> turns;
  frmMain::set_MouseWheel_listener([&](int32_t scroll, int16_t button, int16_t shift, float x, float y, bool& h) {
    turns.push_back({scroll, button, shift, x, y});
    h = true;
  });
  bool handled = false;
  support::set_fixed_timer(100);
  frmMain::MouseWheel1_MouseWheel(1, 0, 0, 10, 20, handled);  // no text placement: nothing
  EXPECT_TRUE(turns.empty());
  EXPECT_FALSE(handled);

  editing::AppState().pendingaction(editing::paPlaceText);
  frmMain::MouseWheel1_MouseWheel(-2, 4, 3, 10, 20, handled);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].scroll, -2);
  EXPECT_EQ(turns[0].button, 4);
  EXPECT_EQ(turns[0].shift, 3);
  EXPECT_FLOAT_EQ(turns[0].x, 10);
  EXPECT_FLOAT_EQ(turns[0].y, 20);
  EXPECT_TRUE(handled);  // the listener's flag reaches the caller

  support::set_fixed_timer(100.03f);  // too soon
  frmMain::MouseWheel1_MouseWheel(1, 0, 0, 0, 0, handled);
  EXPECT_EQ(turns.size(), 1u);
  support::set_fixed_timer(100.0625f);
  frmMain::MouseWheel1_MouseWheel(1, 0, 0, 0, 0, handled);
  EXPECT_EQ(turns.size(), 2u);
  support::set_fixed_timer(0.01f);  // past midnight
  frmMain::MouseWheel1_MouseWheel(1, 0, 0, 0, 0, handled);
  EXPECT_EQ(turns.size(), 3u);
}

}  // namespace
