// Hover placement of engraved text, driven through its procedures the way
// the main window's mouse and wheel events call them: the preview on the
// screen, the wheel steps and their throttle, the commit as one undoable
// action, and every way the placement ends.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "display/view_commands.h"
#include "editing/state.h"
#include "engraving/engraving_fixture.h"
#include "engraving/placement_screen.h"
#include "engraving/text_tool.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/event_queue.h"
#include "support/shell_hooks.h"

namespace {

using editing::AppState;
using engraving::TextTool;

engraving::HeadlessPlacementScreen& screen() {
  return static_cast<engraving::HeadlessPlacementScreen&>(engraving::placement_screen());
}

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engraving_test::picture_at_100_per_unit();
    tool.Form_Load();
    tool.f.txtText = "Hi";
    tool.f.cboFont = static_cast<int>(
        std::find(tool.f.cboFont_list.begin(), tool.f.cboFont_list.end(), "DejaVu Sans") - tool.f.cboFont_list.begin());
  }

  // "&Hover Text", then the rendering runs to its end.
  void hover() {
    tool.cmdPlaceText_Click();
    support::run_posted_events();
  }
  void wheel(int32_t scroll, int16_t shift) {
    bool handled = false;
    tool.Drawing_MouseWheel(scroll, 0, shift, 0, 0, handled);
    support::run_posted_events();
  }
  // Pixels of the screen that are not white (the inverted preview).
  std::vector<std::pair<int, int>> preview_pixels() {
    std::vector<std::pair<int, int>> out;
    platform::MemoryDC* s = screen().screen();
    if (!s) return out;
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x)
        if (s->pixel(x, y) != 0xFFFFFF) out.emplace_back(x, y);
    return out;
  }
  void expect_ended() {
    EXPECT_EQ(tool.PlacementState, 0);
    EXPECT_NE(AppState().pendingaction(), editing::paPlaceText);
    EXPECT_TRUE(screen().AutoRedraw()) << "the screen shows the drawing again";
    EXPECT_TRUE(screen().MainWindowEnabled());
    EXPECT_FALSE(tool.InWheel);
  }

  TextTool tool;
};

TEST_F(PlacementTest, HoverStartsPendingActionThirtyWithTheScreenFrozen) {
  hover();
  EXPECT_EQ(tool.PlacementState, 1);
  EXPECT_EQ(AppState().pendingaction(), editing::paPlaceText);
  EXPECT_FALSE(screen().AutoRedraw());
  ASSERT_NE(tool.SavedDrawing(), nullptr);
  EXPECT_EQ(tool.SavedDrawing()->DC()->width(), 1000);
  EXPECT_EQ(tool.SavedDrawing()->DC()->height(), 500);
  EXPECT_EQ(support::shell().prompt(), "Click spot to place text.");
}

// The preview is drawn where the lines land: every inverted pixel lies on a
// placed line and every placed line is covered by inverted pixels.
TEST_F(PlacementTest, ThePreviewLandsExactlyWhereTheLinesLand) {
  tool.f.cboResolution = "0.002";
  hover();
  const float X = 3.2f, Y = 2.6f;
  tool.Drawing_MouseMove(0, 0, X, Y);
  EXPECT_EQ(tool.PlacementState, 2);
  const auto preview = preview_pixels();
  ASSERT_GT(preview.size(), 100u);

  tool.Drawing_MouseUp(1, 0, X, Y);
  const auto& t = model::tables();
  ASSERT_GT(t.segcount, 10);
  platform::Picture& pic = display::screen_picture();
  struct Seg {
    double x0, y0, x1, y1;
  };
  std::vector<Seg> segs;
  for (int n = 1; n <= t.segcount; ++n)
    segs.push_back({pic.PixelX(t.x0[n]), pic.PixelY(t.y0[n]), pic.PixelX(t.x1[n]), pic.PixelY(t.y1[n])});
  auto distance = [](double px, double py, const Seg& s) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(px - s.x0 - u * dx, py - s.y0 - u * dy);
  };
  // The preview also shows the text's frame: a base line and a box.
  const engraving::frmCanvas& e = tool.TextCanvas();
  const double mx = 320, my = 240;  // the pointer's pixel
  auto frame_point = [&](double x, double y) {
    return std::pair{mx + e.Glyph->PixelScaleX * x, my + e.Glyph->PixelScaleY * y};
  };
  const double W = e.LinearWidth, T = e.text_height(), B = T + e.LinearHeight;
  std::vector<Seg> frame;
  const double corners[][4] = {{0, 0, W, 0}, {0, T, W, T}, {W, T, W, B}, {W, B, 0, B}, {0, B, 0, T}};
  for (const auto& c : corners) {
    const auto a = frame_point(c[0], c[1]), b = frame_point(c[2], c[3]);
    frame.push_back({a.first, a.second, b.first, b.second});
  }
  // Pixel centres against the lines: one pixel of rounding either way.
  size_t on_lines = 0;
  for (const auto& [x, y] : preview) {
    double best = 1e9, best_frame = 1e9;
    for (const Seg& s : segs) best = std::min(best, distance(x, y, s));
    for (const Seg& s : frame) best_frame = std::min(best_frame, distance(x, y, s));
    EXPECT_TRUE(best <= 1.0 || best_frame <= 1.0) << x << "," << y;
    on_lines += best <= 1.0;
  }
  EXPECT_GT(on_lines, preview.size() / 2);
  for (const Seg& s : segs)
    for (double u : {0.0, 0.5, 1.0}) {
      const double px = s.x0 + u * (s.x1 - s.x0), py = s.y0 + u * (s.y1 - s.y0);
      double best = 1e9;
      for (const auto& [x, y] : preview) best = std::min(best, std::hypot(px - x, py - y));
      EXPECT_LE(best, 1.5) << px << "," << py;
    }
}

TEST_F(PlacementTest, AClickAddsTheTextAsOneUndoableAction) {
  hover();
  tool.Drawing_MouseMove(0, 0, 1, 1);
  tool.Drawing_MouseUp(1, 0, 1.5f, 2);
  const auto& t = model::tables();
  const auto expected = engraving_test::lines_of(tool.TextCanvas(), 1.5, 2);
  ASSERT_EQ(t.segcount, static_cast<int>(expected.size()));
  for (int n = 1; n <= t.segcount; ++n) {
    EXPECT_EQ(t.sgtype[n], 1);
    EXPECT_EQ(t.sgattr[n], 8);
    EXPECT_EQ(t.x0[n], expected[n - 1].x0);
    EXPECT_EQ(t.y1[n], expected[n - 1].y1);
  }
  expect_ended();
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_TRUE(support::shell().tool_enabled("miUndo"));
  frmMain::Undo_Last_Change();
  EXPECT_EQ(t.segcount, 0);
  // The next click is an ordinary one.
  tool.Drawing_MouseUp(1, 0, 4, 4);
  EXPECT_EQ(t.segcount, 0);
  EXPECT_EQ(tool.LastX, 4);
}

TEST_F(PlacementTest, HoverWithABlankTextShowsNothingAndAClickAddsNothing) {
  tool.f.txtText = "  ";
  hover();
  EXPECT_EQ(AppState().pendingaction(), editing::paPlaceText);
  tool.Drawing_MouseMove(0, 0, 2, 2);
  EXPECT_TRUE(preview_pixels().empty());
  tool.Drawing_MouseUp(1, 0, 2, 2);
  EXPECT_EQ(model::tables().segcount, 0);
  expect_ended();
}

TEST_F(PlacementTest, AClickDuringTheRenderingWaitsForItWithTheMainWindowDisabled) {
  tool.cmdPlaceText_Click();  // the rendering is still on its way
  ASSERT_NE(tool.TextCanvas().state(), 0);
  struct WatchingUi : support::ScriptedUi {
    bool disabled_seen = false;
    void process_events() override { disabled_seen |= !engraving::placement_screen().MainWindowEnabled(); }
  } ui;
  support::set_ui(&ui);
  tool.Drawing_MouseUp(1, 0, 2, 2);
  support::set_ui(&testing_support::ui());
  EXPECT_TRUE(ui.disabled_seen);
  EXPECT_GT(model::tables().segcount, 0);
  expect_ended();
}

TEST_F(PlacementTest, WheelStepsChangeTheSettingsAsTheTableSays) {
  hover();
  struct Step {
    int16_t shift;
    int32_t scroll;
    std::string engraving::TextToolFields::*field;
    const char* before;
    const char* after;
  };
  using F = engraving::TextToolFields;
  const Step steps[] = {
      {2, 120, &F::cboOrientation, "355", "0"},     {2, -120, &F::cboOrientation, "0", "355"},
      {2, 120, &F::cboOrientation, "90", "95"},     {1, 120, &F::cboCurvature, "Straight", "Straight"},
      {1, -120, &F::cboCurvature, "Straight", "10"}, {1, 120, &F::cboCurvature, "10", "Straight"},
      {1, -120, &F::cboCurvature, "0.1", "0.1"},    {1, 120, &F::cboCurvature, "2", "2.1"},
      {0, 120, &F::txtTrackingDelta, "32000", "0"}, {0, -120, &F::txtTrackingDelta, "0", "0"},
      {0, 120, &F::txtTrackingDelta, "7", "8"},     {3, 120, &F::cboFontSize, "36", "37"},
      {3, -120, &F::cboFontSize, "2", "1"},
  };
  for (const Step& s : steps) {
    tool.f.*s.field = s.before;
    wheel(s.scroll, s.shift);
    EXPECT_EQ(tool.f.*s.field, s.after) << s.before << " shift " << s.shift;
    // Each step renders again and keeps the placement going.
    EXPECT_EQ(AppState().pendingaction(), editing::paPlaceText);
    EXPECT_GE(tool.PlacementState, 1);
    EXPECT_GT(tool.TextCanvas().line_count(), 0);
  }
  // With Alt no setting changes and the preview is drawn again in place.
  tool.f.cboOrientation = "30";
  tool.Drawing_MouseMove(0, 0, 2, 2);
  const auto before = preview_pixels();
  wheel(120, 4);
  EXPECT_EQ(tool.f.cboOrientation, "30");
  EXPECT_EQ(preview_pixels(), before);
}

TEST_F(PlacementTest, TheWheelReachesTheToolOnlyDuringPlacementAndAtMostEveryFiftyMilliseconds) {
  tool.f.txtTrackingDelta = "0";
  bool flag = false;
  support::set_fixed_timer(100);
  frmMain::MouseWheel1_MouseWheel(120, 0, 0, 10, 10, flag);
  EXPECT_FALSE(flag) << "outside text placement the wheel does nothing";
  hover();
  struct Event {
    double time;
    const char* tracking;
  };
  for (const Event e : {Event{100.00, "1"}, Event{100.03, "1"}, Event{100.049, "1"}, Event{100.06, "2"},
                        Event{100.2, "3"}}) {
    support::set_fixed_timer(static_cast<float>(e.time));
    flag = false;
    frmMain::MouseWheel1_MouseWheel(120, 0, 0, 10, 10, flag);
    support::run_posted_events();
    EXPECT_EQ(tool.f.txtTrackingDelta, e.tracking) << e.time;
  }
  EXPECT_TRUE(flag) << "the tool tells the relay it used the wheel";
  // A second step while one is handled is ignored.
  tool.InWheel = true;
  flag = false;
  tool.Drawing_MouseWheel(120, 0, 0, 0, 0, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(tool.f.txtTrackingDelta, "3");
}

TEST_F(PlacementTest, ClearAndKeysAndDropDownsEndThePlacement) {
  for (auto end : {+[](TextTool& t) { t.cmdCancel_Click(); },
                   +[](TextTool& t) { t.event(engraving::TextControl::Text, engraving::TextEvent::KeyPress, 'a'); },
                   +[](TextTool& t) { t.event(engraving::TextControl::Font, engraving::TextEvent::DropDown); },
                   +[](TextTool& t) { t.Form_Unload(); }}) {
    if (!tool.IsLoaded()) tool.Form_Load();
    hover();
    tool.Drawing_MouseMove(0, 0, 2, 2);
    end(tool);
    expect_ended();
    EXPECT_EQ(AppState().pendingaction(), 0);
  }
}

// Mended: the tool is not told when the main window ends pending action 30
// (a right click, another command); it ends the placement then, so the
// screen does not stay frozen on the preview.
TEST_F(PlacementTest, APendingActionLeavingThirtyEndsThePlacement) {
  hover();
  tool.Drawing_MouseMove(0, 0, 2, 2);
  AppState().pendingaction(0);  // a right click on the drawing
  expect_ended();
  tool.Drawing_MouseMove(0, 0, 3, 3);
  EXPECT_TRUE(preview_pixels().empty());

  hover();
  AppState().pendingaction(editing::paBreakSegment);  // another command
  expect_ended();
  EXPECT_EQ(AppState().pendingaction(), editing::paBreakSegment);
  // Changing a text setting leaves that command waiting.
  tool.event(engraving::TextControl::Style, engraving::TextEvent::Click);
  EXPECT_EQ(AppState().pendingaction(), editing::paBreakSegment);
}

// Mended: a failing wheel step puts everything back (the wheel guard
// included, which would otherwise block the wheel for good).
TEST_F(PlacementTest, AFailingWheelStepIsReportedAndRestoresEverything) {
  hover();
  tool.Drawing_MouseMove(0, 0, 2, 2);
  tool.f.cboFontSize = "big";
  wheel(120, 3);
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("Call Stack: frmText.Drawing_MouseWheel(Scroll=120, Button=0, Shift=3"),
            std::string::npos);
  expect_ended();
  // A size stepped down to 0 is refused with a message, and the placement ends.
  tool.f.cboFontSize = "1";
  hover();
  wheel(-120, 3);
  EXPECT_EQ(tool.f.cboFontSize, "0");
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "The font size must be greater than 0.");
  expect_ended();
}

// Mended: a commit that fails on its way gives the main window its input
// back and leaves nothing half done.
TEST_F(PlacementTest, AFailingCommitIsReportedAndRestoresTheMainWindow) {
  tool.cmdPlaceText_Click();  // the rendering is still on its way
  struct FailingUi : support::ScriptedUi {
    void process_events() override { throw std::runtime_error("event loop gone"); }
  } ui;
  support::set_ui(&ui);
  tool.Drawing_MouseUp(1, 0, 2, 2);
  support::set_ui(&testing_support::ui());
  ASSERT_EQ(ui.reports.size(), 1u);
  EXPECT_NE(ui.reports[0].find("Call Stack: frmText.Drawing_MouseUp(Button=1, Shift=0, X=2, Y=2)"), std::string::npos);
  EXPECT_EQ(ui.busy_modes.back(), 0);
  EXPECT_EQ(model::tables().segcount, 0);
  expect_ended();
}

}  // namespace
