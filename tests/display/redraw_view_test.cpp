/*
 * Checks redrawing and view fitting against a recording picture: a test sets the document settings
 * and model tables, runs a redraw or a view command, and compares the recorded drawing calls as
 * text. take() hands over the calls made since the previous take(), so one test can compare
 * several redraws. The staged redraw has no running timer here; a test sets the queue state and
 * calls the timer handler once per tick. full_view only queues such a redraw, so the picture's
 * scale changes at the first tick after it, while redrawscreen applies the view and draws at once.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/test_support.h"
#include "display/draw.h"
#include "display/state.h"
#include "display/view.h"
#include "display_fixture.h"
#include "model/tables.h"
#include "support/shell_hooks.h"

using namespace display_test;
using ::testing::ElementsAre;

namespace {

// Lets a test act while the redraw loops let events run.
class PumpingUi : public support::ScriptedUi {
 public:
  // Runs inside the redraw, each time a drawing loop lets events through, so a test can change
  // shared state halfway through a stage. Left empty, events do nothing.
  std::function<void()> on_events;
  void process_events() override {
    if (on_events) on_events();
  }
};

// Gives each test a view with round numbers. Half the visible width is viewsize * aspectx = 2.5 *
// 2 = 5 and half the height is 2.5 * 1, so around the centre (5, 2.5) the picture shows x from 0
// to 10 and y from 0 to 5.
class RedrawTest : public DisplayTest {
 protected:
  PumpingUi ui;

  void SetUp() override {
    DisplayTest::SetUp();
    support::set_ui(&ui);
    auto& s = document::settings();
    s.viewcenterx = 5;
    s.viewcentery = 2.5f;
    s.viewsize = 2.5f;
    s.aspectx = 2;
    s.aspecty = 1;
    s.partdimx = 4;
    s.partdimy = 2;
    s.xorigin = 1;
    s.yorigin = 1;
  }
  void TearDown() override {
    // The scripted UI is a member of this fixture and dies with it, so the shared one must be back
    // in place before then.
    support::set_ui(&testing_support::ui());
    DisplayTest::TearDown();
  }

  // Two entities and two path elements.
  void small_drawing() {
    // Rows are filled from index 1. Entity 1 is a line from (1, 1) to (3, 1). Entity 2 starts and
    // ends at (3, 2) around the centre (2, 2), so it is drawn as a full circle of radius 1.
    auto& t = model::tables();
    t.segcount = 2;
    t.sgtype[1] = 1, t.sgattr[1] = 8, t.x0[1] = 1, t.y0[1] = 1, t.x1[1] = 3, t.y1[1] = 1;
    t.sgtype[2] = 5, t.sgattr[2] = 30008, t.x0[2] = 3, t.y0[2] = 2, t.x1[2] = 3, t.y1[2] = 2, t.xc[2] = 2,
    t.yc[2] = 2;
    t.pathcount = 2;
    for (int n : {1, 2}) {
      // The attribute modulo 100 picks the tool, so 101 uses the colour and radius set for tool 1
      // below.
      t.pstype[n] = 1, t.psattr[n] = 101, t.psvisible[n] = -1;
      t.psx0[n] = 1, t.psy0[n] = n, t.psx1[n] = 5, t.psy1[n] = n;
    }
    model::tools().toolpathcolor[1] = 4;
    model::tools().toolradius[1] = 0.1f;
    document::settings().showtoolpaths = 1;
  }

  static bool contains(const std::vector<std::string>& ops, const std::string& prefix) {
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test.
    for (auto& op : ops)
      if (op.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

}  // namespace

TEST_F(RedrawTest, FullRedrawAppliesTheViewThenDrawsInOrder) {
  auto& s = document::settings();
  s.parttemplate = 1;
  s.visualgridf = 1;
  s.visualgrid = 2;
  s.endmarkers = 1;
  small_drawing();
  frmMain::redrawscreen();
  EXPECT_EQ(screen().ScaleLeft(), 0);
  EXPECT_EQ(screen().ScaleWidth(), 10);
  EXPECT_EQ(screen().ScaleTop(), 5);
  EXPECT_EQ(screen().ScaleHeight(), -5);
  auto ops = take();
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops[0], "Cls");
  // With both origin codes 1 the 4 by 2 stock has its lower left corner on the program zero, and
  // it is drawn before the grid and the entities so that they lie on top of it.
  EXPECT_EQ(ops[1], "BoxF 0 2 4 0 c=65535 m=13 s=0");  // stock on the positive side
  EXPECT_EQ(ops[2], "Line 0 0 10 0 c=8421504 m=13 s=2");  // first grid line
  // Entities carry end markers, path elements none.
  auto at = [&](const std::string& op) { return std::find(ops.begin(), ops.end(), op) - ops.begin(); };
  auto line = at("Line 1 1 3 1 c=8388608 m=13 s=0");
  // The end marker is a square reaching 0.02 to each side of the line's start point (1, 1), and it
  // follows its entity directly.
  EXPECT_EQ(ops[line + 1], "BoxF 0.98 0.98 1.02 1.02 c=16711680 m=13 s=0");
  auto path = at("Line 1 1 5 1 c=128 m=13 s=0");
  EXPECT_LT(line, path);
  EXPECT_EQ(parse(ops[path + 1]).rest, "c=128 m=13 s=0");  // its arrow, no square
  EXPECT_EQ(display::main_fields().DrawingPathsFlag, 0);
  // The marker cross and the origin marker come last.
  EXPECT_EQ(ops[ops.size() - 8], "Line -0.05 0.05 0.05 -0.05 c=0 m=10 s=0");
  // The last eight calls are the two strokes of the cross and the six of the origin marker, whose
  // final one is the Y label.
  EXPECT_EQ(ops.back().substr(0, 6), "Text Y");
  EXPECT_EQ(support::shell().title_updates(), 1);
  EXPECT_EQ(support::shell().status_updates(), 1);
}

TEST_F(RedrawTest, StockTemplatePlacementByOriginCodesAndRoundStock) {
  auto& s = document::settings();
  s.parttemplate = 1;
  // For a 4 by 2 stock, code 1 runs an axis from 0 to its full size, 0 centres it on the program
  // zero, and -1 puts it on the negative side, so x = -1 gives -4 to 0.
  struct Case {
    int16_t xo, yo;
    const char* box;
  } cases[] = {{1, 1, "BoxF 0 2 4 0"}, {0, 0, "BoxF -2 1 2 -1"}, {-1, 1, "BoxF -4 2 0 0"}};
  for (auto c : cases) {
    s.xorigin = c.xo;
    s.yorigin = c.yo;
    frmMain::redrawscreen();
    EXPECT_EQ(take()[1], std::string(c.box) + " c=65535 m=13 s=0");
  }
  // Round stock takes partdimx as its diameter, so 2 gives radius 1. The origin codes are still -1
  // and 1 from the last case, yet the circle stays centred on the zero.
  s.roundstock = -1;
  s.partdimx = 2;
  frmMain::redrawscreen();
  EXPECT_EQ(take()[1], "CircleF 0 0 1 c=65535 m=13 s=0");
  EXPECT_EQ(pic.FillStyle(), 1);  // restored
}

TEST_F(RedrawTest, EmptyDrawingWithoutTemplateOrGridShowsOnlyTheMarkers) {
  frmMain::redrawscreen();
  auto ops = take();
  ASSERT_EQ(ops.size(), 9u);  // Cls, the cross (2), the origin marker (6)
  EXPECT_EQ(ops[0], "Cls");
}

TEST_F(RedrawTest, ToolPathsFollowTheirSwitch) {
  small_drawing();
  document::settings().showtoolpaths = 0;
  frmMain::redrawscreen();
  EXPECT_FALSE(contains(take(), "Line 1 1 5 1"));
}

TEST_F(RedrawTest, InputIsBlockedUntilTheReEnableTimerFires) {
  frmMain::redrawscreen();
  EXPECT_FALSE(pic.Enabled());
  EXPECT_TRUE(display::main_fields().tmrEventEnable_Enabled);
  EXPECT_TRUE(pic.updates_enabled);
  EXPECT_GE(pic.refreshes, 1);
  EXPECT_EQ(pic.MousePointer(), 0);
  frmMain::tmrEventEnable_Timer();
  EXPECT_TRUE(pic.Enabled());
  EXPECT_FALSE(display::main_fields().tmrEventEnable_Enabled);

  // With the last argument false the redraw leaves the picture enabled and does not start the
  // re-enable timer.
  frmMain::redrawscreen(nullptr, true, true, false);
  EXPECT_TRUE(pic.Enabled());
  EXPECT_FALSE(display::main_fields().tmrEventEnable_Enabled);
}

TEST_F(RedrawTest, PanPointerSurvivesAFullRedrawButNotAStagedOne) {
  pic.SetMousePointer(99);
  frmMain::redrawscreen();
  EXPECT_EQ(pic.MousePointer(), 99);
  // Four ticks take the queue through states 1, 2, 3 and 4 back to idle, and finishing that way
  // resets the pointer.
  frmMain::SetTaskQueueState(1);
  for (int i = 0; i < 4; ++i) frmMain::tmrTaskQueue_Timer();
  EXPECT_EQ(pic.MousePointer(), 0);
}

TEST_F(RedrawTest, ClosingTheWindowStopsTheRedrawAtTheNextEntity) {
  small_drawing();
  int events = 0;
  ui.on_events = [&] {
    // The flag is raised from inside the entity loop, so the missing circle, which is entity 2,
    // shows that the loop looks at the flag before going on.
    if (++events == 2) display::main_fields().Unloading = -1;  // after the first entity
  };
  frmMain::redrawscreen();
  auto ops = take();
  EXPECT_TRUE(contains(ops, "Line 1 1 3 1"));
  EXPECT_FALSE(contains(ops, "Circle 2 2 1"));
}

TEST_F(RedrawTest, APageTargetGetsOnlyTheScreenBitmap) {
  class SavingPicture : public platform::RecordingPicture {
   public:
    bool SaveImage(const std::string& path) const override {
      std::ofstream(path) << "image";
      return true;
    }
  } saving;
  display::set_screen_picture(&saving);
  FakePage page;
  display::PrintPreviewProxy target(page);
  frmMain::redrawscreen(&target);
  const auto& file = display::main_fields().ScreenshotFile;
  EXPECT_EQ(std::filesystem::path(file).filename().string().substr(0, 3), "TMP");
  EXPECT_THAT(page.ops, ElementsAre("Picture " + file + " 0 0"));
  // No drawing call reaches the screen picture and it stays enabled: a page target copies what is
  // already shown instead of redrawing it.
  EXPECT_TRUE(saving.ops.empty());
  EXPECT_TRUE(saving.Enabled());
  // No print job runs here to remove the bitmap, so the test does it.
  std::filesystem::remove(file);
}

// ---------------------------------------------------------------------------
// Staged redraw

TEST_F(RedrawTest, StagedRedrawWalksItsStatesAndDrawsWhatTheFullRedrawDraws) {
  auto& s = document::settings();
  s.parttemplate = 1;
  s.visualgridf = 1;
  s.visualgrid = 1;
  s.endmarkers = 1;
  small_drawing();
  frmMain::redrawscreen();
  auto full = take();

  frmMain::SetTaskQueueState(1);
  EXPECT_TRUE(display::main_fields().tmrTaskQueue_Enabled);
  std::vector<int> states;
  for (int tick = 0; tick < 5; ++tick) {
    frmMain::tmrTaskQueue_Timer();
    states.push_back(frmMain::TaskQueueState());
    // After each of the first three ticks the picture must still be disabled with its updates held
    // back, so that a half-drawn picture is not shown. The fourth tick ends the sequence and the
    // fifth finds the queue idle.
    if (tick < 3) {
      EXPECT_FALSE(pic.Enabled());
      EXPECT_FALSE(pic.updates_enabled);
    }
  }
  EXPECT_THAT(states, ElementsAre(2, 3, 4, 0, 0));
  EXPECT_FALSE(display::main_fields().tmrTaskQueue_Enabled);
  EXPECT_TRUE(display::main_fields().tmrEventEnable_Enabled);
  EXPECT_TRUE(pic.updates_enabled);
  // Both ways of redrawing must make the same calls in the same order, so a change to one has to
  // be made in the other.
  EXPECT_EQ(take(), full);
}

TEST_F(RedrawTest, UnknownStateLeavesTheTimerRunningAndDoesNothing) {
  frmMain::SetTaskQueueState(7);
  frmMain::tmrTaskQueue_Timer();
  EXPECT_TRUE(display::main_fields().tmrTaskQueue_Enabled);
  EXPECT_TRUE(take().empty());
}

TEST_F(RedrawTest, AFailingStageEndsTheStagedRedrawAndRestoresThePicture) {
  auto& s = document::settings();
  s.visualgridf = 1;
  s.visualgrid = 1;
  s.gridcolor = 99;  // not a palette number: the grid fails
  frmMain::SetTaskQueueState(1);
  frmMain::tmrTaskQueue_Timer();
  EXPECT_EQ(frmMain::TaskQueueState(), 0);
  EXPECT_TRUE(pic.Enabled());
  EXPECT_TRUE(pic.updates_enabled);
  EXPECT_EQ(pic.MousePointer(), 0);
  ASSERT_EQ(ui.reports.size(), 1u);
  EXPECT_NE(ui.reports[0].find("frmMain.RedrawScreen_Init"), std::string::npos);
  // Further ticks must not run the failed stage again, which would add a second report.
  for (int tick = 0; tick < 3; ++tick) frmMain::tmrTaskQueue_Timer();
  EXPECT_EQ(ui.reports.size(), 1u);
  EXPECT_FALSE(display::main_fields().tmrTaskQueue_Enabled);
}

TEST_F(RedrawTest, AFullViewAskedForDuringAStageRestartsTheSequence) {
  small_drawing();
  // Asked for while the entities (state 2) or the tool paths (state 3) are drawn.
  for (int32_t stage : {2, 3}) {
    frmMain::SetTaskQueueState(1);
    while (frmMain::TaskQueueState() != stage) frmMain::tmrTaskQueue_Timer();
    // The request arrives while the stage is still running. When the stage ends it must leave the
    // state at 1 and not move on to its own successor, or the new view would be drawn only in
    // part.
    ui.on_events = [&] {
      frmMain::SetTaskQueueState(1);
      frmMain::tmrTaskQueue_Timer();  // a tick arriving inside the stage does nothing
      ui.on_events = nullptr;
    };
    frmMain::tmrTaskQueue_Timer();
    EXPECT_EQ(frmMain::TaskQueueState(), 1) << stage;
    EXPECT_TRUE(display::main_fields().tmrTaskQueue_Enabled) << stage;
    for (int tick = 0; tick < 5; ++tick) frmMain::tmrTaskQueue_Timer();  // the whole sequence again
    EXPECT_EQ(frmMain::TaskQueueState(), 0) << stage;
  }
}

// ---------------------------------------------------------------------------
// View

TEST_F(RedrawTest, FullViewOfA10By2StockInA1000By500Picture) {
  auto& s = document::settings();
  s.partdimx = 10;
  s.partdimy = 2;
  Tesk37_A::full_view(0);
  EXPECT_EQ(s.picwidth, 1000);
  EXPECT_EQ(s.picheight, 500);
  EXPECT_EQ(s.aspectx, 1);
  EXPECT_EQ(s.aspecty, 0.5f);
  // The fit is half the stock plus 30 percent, divided by the axis aspect: X needs 5 * 1.3 / 1 =
  // 6.5 and Y needs 1 * 1.3 / 0.5 = 2.6, and the larger one wins.
  EXPECT_EQ(s.viewsize, 6.5f);
  EXPECT_EQ(s.fullviewsize, 6.5f);
  EXPECT_EQ(s.viewcenterx, 5);
  EXPECT_EQ(s.viewcentery, 1);
  EXPECT_EQ(s.viewscalex, 800);  // partdimy * 0.8 * picheight
  EXPECT_EQ(s.viewscaley, 800);
  EXPECT_EQ(frmMain::TaskQueueState(), 1);
  EXPECT_TRUE(display::main_fields().tmrTaskQueue_Enabled);

  frmMain::tmrTaskQueue_Timer();  // the first stage applies the view
  // Half the width is 6.5 * 1 around 5, giving -1.5 to 11.5, and half the height is 6.5 * 0.5 =
  // 3.25 around 1, giving 4.25 down to -2.25.
  EXPECT_FLOAT_EQ(screen().ScaleLeft(), -1.5f);
  EXPECT_FLOAT_EQ(screen().ScaleLeft() + screen().ScaleWidth(), 11.5f);
  EXPECT_FLOAT_EQ(screen().ScaleTop(), 4.25f);
  EXPECT_FLOAT_EQ(screen().ScaleTop() + screen().ScaleHeight(), -2.25f);
  EXPECT_NEAR(frmMain::PixelsPerInchX(), 1000.0 / 13, 1e-3);
  // Negative because world Y grows upwards while pixel rows count downwards.
  EXPECT_NEAR(frmMain::PixelsPerInchY(), -500.0 / 6.5, 1e-3);
  for (float v : {0.001f, 1.0f, 7.25f, 13.0f}) {
    // Unit code 0 is world units and 3 is pixels. ScaleX and ScaleY convert lengths, not
    // positions, which is why the check below adds ScaleLeft.
    EXPECT_FLOAT_EQ(screen().ScaleX(screen().ScaleX(v, 0, 3), 3, 0), v);
    EXPECT_FLOAT_EQ(screen().ScaleY(screen().ScaleY(v, 0, 3), 3, 0), v);
  }
  for (float px : {0.0f, 1.0f, 999.0f}) EXPECT_NEAR(pic.PixelX(screen().ScaleLeft() + screen().ScaleX(px, 3, 0)), px, 1e-3);
}

TEST_F(RedrawTest, FullViewFitCases) {
  auto& s = document::settings();
  // A square stock in a square picture: the tie goes to Y.
  pic.Resize(500, 500);
  s.partdimx = 2;
  s.partdimy = 2;
  Tesk37_A::full_view(0);
  EXPECT_EQ(s.aspectx, 1);
  EXPECT_EQ(s.aspecty, 1);
  EXPECT_EQ(s.viewsize, 1.3f);
  // Twice as wide, keeping the view: Y still limits, the X extent doubles.
  s.viewcenterx = 7;
  s.viewsize = 0.5f;
  pic.Resize(1000, 500);
  // A nonzero argument recomputes the aspects for the new picture size but keeps the centre and
  // viewsize, here 7 and 0.5, where a fresh fit would give 1 and 1.3.
  Tesk37_A::full_view(-1);
  EXPECT_EQ(s.aspectx, 2);
  EXPECT_EQ(s.viewsize, 0.5f);
  EXPECT_EQ(s.viewcenterx, 7);
  // Round stock: centred on the program zero whatever the origin codes.
  s.roundstock = -1;
  Tesk37_A::full_view(0);
  EXPECT_EQ(s.viewcenterx, 0);
  EXPECT_EQ(s.viewcentery, 0);
}

TEST_F(RedrawTest, FullViewOfAWideWindowAndOfNoWindow) {
  auto& s = document::settings();
  s.partdimx = 10;
  s.partdimy = 2;
  pic.Resize(40000, 500);  // wider than 16 bits can count
  Tesk37_A::full_view(0);
  EXPECT_EQ(s.picwidth, 40000);
  EXPECT_EQ(frmMain::TaskQueueState(), 1);

  // The first call left state 1 behind; clearing it lets the check below show that a picture of
  // zero size queues no redraw.
  display::main_fields().TaskQueueState = 0;
  pic.Resize(0, 0);
  Tesk37_A::full_view(0);
  EXPECT_EQ(frmMain::TaskQueueState(), 0);
}

TEST_F(RedrawTest, SetViewCenterKeepsMissingCoordinatesAndRedraws) {
  auto& s = document::settings();
  s.fullviewsize = 6;
  s.viewsize = 1.5f;
  Tesk37_A::set_view_center();
  EXPECT_EQ(s.viewcenterx, 5);
  // The zoom factor is fullviewsize / viewsize = 6 / 1.5 = 4.
  EXPECT_EQ(s.zoomfactor, 4);
  EXPECT_EQ(take()[0], "Cls");
  float cx = 1;
  // Coordinates are passed by pointer, and one left out keeps its present value, so only X moves.
  Tesk37_A::set_view_center(&cx);
  EXPECT_EQ(s.viewcenterx, 1);
  EXPECT_EQ(s.viewcentery, 2.5f);
}

TEST_F(RedrawTest, RecoverStoresTheScaleSize) {
  frmMain::recover();
  // Here the two fields receive the scale's size in world units, its height negative, and not the
  // pixel counts that full_view stores in them.
  EXPECT_EQ(document::settings().picwidth, 10);
  EXPECT_EQ(document::settings().picheight, -5);
  EXPECT_EQ(document::settings().zoomfactor, 1);
}
