// The real main window, offscreen: commands chosen by their tools, the
// clicks on the drawing handed on as the mouse-up handler hands them on,
// the prompts in the status bar, and the result in the tables and the
// written program.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "common/main_window_fixture.h"
#include "common/placing.h"
#include "common/test_support.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/settings.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "model/tools.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "toolpath/pocketing_services.h"

namespace {

namespace fs = std::filesystem;

class PicksWindowTest : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }

  // Starts the program on a copy of the shipped sample plate.
  void open_sample() {
    start_on_sample_plate();
    ASSERT_EQ(model::tables().segcount, 14);
  }
  void tool(const char* name) {
    QAction* t = window_->abMain().tool(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->isEnabled()) << name;
    t->trigger();
  }
  std::string prompt() { return window_->panel(2)->text().toStdString(); }

  std::vector<std::string> shown_;
};

}  // namespace

TEST_F(PicksWindowTest, PlaceOnePathSegmentByThreeClicksThenMakeCncFile) {
  open_sample();
  tool("miClearAllPaths");
  testing_support::set_depths(0, 0.125f, 0.5f, 0.125f, 8, 10);
  document::settings().finishpasses = 1;
  document::settings().connectpocketingpaths = 0;  // each pass on its own, entered from above

  testing_support::place_one_by_three_clicks([this] { tool("miPlaceOnePathSegment"); }, click_drawing,
                                             [this] { return prompt(); }, {0.05f, 0.05f}, {2, 0.1f}, {2, -1});
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  const float radius = model::tools().toolradius[model::tools().selectedtool];  // the drawing's tool
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(t.psy0[r], -radius) << r;
    EXPECT_EQ(t.psx1[r], 4) << r;
  }
  EXPECT_EQ(t.psz[4], -0.5f);
  EXPECT_TRUE(window_->abMain().tool("miShowToolPaths")->isChecked());
  keep_window_picture("place_path");

  testing_support::ui().answers.push_back(support::MsgResult::No);  // not saved first
  tool("miMakeCNCFile");
  ASSERT_EQ(shown_.size(), 1u);
  const std::string program = testing_support::read_file(shown_[0]);
  EXPECT_NE(program.find("G01 Z-0.125 F40\r\nG01 X4.0 F80\r\n"), std::string::npos) << program;
  EXPECT_NE(program.find("G01 Z-0.5 F40\r\nG01 X4.0 F80\r\n"), std::string::npos) << program;
}

TEST_F(PicksWindowTest, DrawModesFromTheirToolsAndUndoFromItsTool) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  QTest::qWait(400);  // the first full view is drawn in stages by the timer
  display::markers().markerx = 1, display::markers().markery = 1;
  tool("miLine");
  click_drawing(3, 1);
  click_drawing(3, 2);
  tool("miRectangle");
  click_drawing(5, 3);  // from the marker (3, 2)
  tool("miCircleC+1P");
  click_drawing(4, 2);
  tool("miArc3P");
  click_drawing(1, 2);
  click_drawing(2, 2.5f);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 8);
  EXPECT_EQ(t.sgtype[7], 2);  // the circle about (3, 2)
  EXPECT_EQ(t.xc[7], 3);
  EXPECT_EQ(t.sgtype[8], 3);  // from (3, 2) through (2, 2.5) to (1, 2): counter-clockwise
  keep_window_picture("draw_modes");

  tool("miUndo");
  tool("miUndo");
  EXPECT_EQ(t.segcount, 6);
  tool("miUndo");  // the rectangle's four sides at once
  EXPECT_EQ(t.segcount, 2);
}

TEST_F(PicksWindowTest, SetOriginByItsToolAndAClick) {
  open_sample();
  tool("miSetOrigin");
  EXPECT_EQ(prompt(), "Click on new origin.");
  click_drawing(4, 3);
  const auto& t = model::tables();
  EXPECT_EQ(t.x0[1], -4);
  EXPECT_EQ(t.y0[1], -3);
  EXPECT_EQ(t.psx0[1], -4);
  EXPECT_TRUE(window_->abMain().tool("miUndo")->isEnabled());
}

TEST_F(PicksWindowTest, GougeAvoidanceToolChecksOneGroupAtOnceOrAsksForThePick) {
  struct Recording : toolpath::PocketingServices {
    std::vector<int> starts;
    void gouge_check(int16_t N, const std::string&) override { starts.push_back(N); }
  } pocketing;
  toolpath::set_pocketing(&pocketing);
  open_sample();  // its paths: groups 1, 2 and 3
  tool("miGougeAvoidance");
  EXPECT_EQ(prompt(), "Click near the desired Path Group.  ");
  click_drawing(1.5f, 1.1f);  // the inner square's group starts at row 17
  EXPECT_EQ(pocketing.starts, std::vector<int>{17});

  tool("miClearAllPaths");
  tool("miGougeAvoidance");  // empty: nothing
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  toolpath::set_pocketing(nullptr);
}

// Each edit tool of the window arms its pick and one or two clicks on the
// drawing complete it: the change reaches the table and Undo is offered.
TEST_F(PicksWindowTest, EditToolsAreCompletedByClicks) {
  struct Case {
    const char* tool;
    const char* prompt;
    std::vector<std::pair<float, float>> clicks;
    int16_t segcount;       // rows after the clicks
    float x0_of_row1;       // start X of row 1 after the clicks
    int16_t type_of_arc;    // the arc's type after the clicks
  };
  // Row 1 the line (0, 0)-(4, 0); row 2 the arc from (4, 0) to (4, 2)
  // about (4, 1), counter-clockwise; row 3 the line (2, -1)-(2, 1) across
  // row 1; row 4 the line (4, 0)-(5, -1).
  const Case cases[] = {
      {"miFlipArc", "Click near arc to flip.", {{5, 1}}, 4, 0, 2},
      {"miRevArcDir", "Click near arc to reverse.", {{5, 1}}, 4, 0, 2},
      {"miBreakSegment", "Click on segment to break", {{1, 0.1f}}, 5, 0, 3},
      {"miTrimEntity", "Click on end point to trim.", {{0.5f, 0.1f}, {2.1f, 0.8f}}, 4, 2, 3},
      {"miJoinEndpoints", "Click on 1st end-point to join.", {{4.1f, 2.1f}, {2.1f, 1.1f}}, 5, 0, 3},
      {"miDeleteVertex", "Click near vertex to remove.", {{4.1f, 0.1f}}, 3, 4, 3},
      {"miMoveProfile", "Click at new position to move.  All drawing and path segments will be moved.",
       {{1, 0}}, 4, 1, 3},
  };
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    auto& t = model::tables();
    t.segcount = 0;
    geom_test::line(0, 0, 4, 0);
    geom_test::seg(3, 4, 0, 4, 2, 4, 1);
    geom_test::line(2, -1, 2, 1);
    geom_test::line(4, 0, 5, -1);
    display::markers().markerx = 0, display::markers().markery = 0;
    tool(c.tool);
    EXPECT_EQ(prompt(), c.prompt);
    for (auto [x, y] : c.clicks) click_drawing(x, y);
    EXPECT_EQ(t.segcount, c.segcount);
    const int arc_row = std::string(c.tool) == "miDeleteVertex" ? 1 : 2;
    EXPECT_EQ(t.x0[1], c.x0_of_row1);
    EXPECT_EQ(t.sgtype[arc_row], c.type_of_arc);
    EXPECT_EQ(editing::AppState().pendingaction(), 0);
    EXPECT_TRUE(window_->abMain().tool("miUndo")->isEnabled());
  }
}
