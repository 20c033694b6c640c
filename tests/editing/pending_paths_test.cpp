// The pending-action engine on the tool path: the three clicks of a profile
// placement with its depth plan (end to end on the shipped sample, through
// Make CNC File), machine cycles at a click, remove vertex, the spiral pick,
// the gouge check of a picked group and the reversal of one element.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "common/placing.h"
#include "common/sample_plate.h"
#include "common/screen_scale.h"
#include "document/undo.h"
#include "display/state.h"
#include "editing/editing_fixture.h"
#include "editing/placement_commands.h"
#include "model/tools.h"
#include "toolpath/pocketing_services.h"

using editing_test::PickTest;
using editing_test::snapshot;
using editing_test::Tables;
using testing_support::RecordingPocketing;
using table_rows::Path;
using table_rows::Seg;

namespace {

// The depth plan of a placement: start 0, 0.125 per pass, final depth 0.5,
// the last 0.125 left for the finishing level.  Roughing stops at -0.375;
// the levels are -0.125 (finishing feed), -0.25 and -0.375 (roughing feed)
// and -0.5 (finishing feed).
void depth_plan() {
  testing_support::set_depths(0, 0.125f, 0.5f, 0.125f, 8, 10);
  document::settings().finishpasses = 1;
}

class PathPickTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    testing_support::show_pixels_per_unit(96);
    model::tools().toolname[0] = "End mill";
    model::tools().toolradius[0] = 0.125f;
    model::tools().selectedtool = 0;
    toolpath::set_pocketing(&pocketing_);
  }
  void TearDown() override {
    toolpath::set_pocketing(nullptr);
    PickTest::TearDown();
  }

  // Place One Path Segment: start point, direction, side, each a click.
  void place_one(float sx, float sy, float dx, float dy, float side_x, float side_y) {
    testing_support::place_one_by_three_clicks(
        [] { frmMain::mnuCAMPlace1PathSeg_Click(); }, [](float x, float y) { click(x, y); },
        [this] { return shell_.prompt(); }, {sx, sy}, {dx, dy}, {side_x, side_y});
  }

  RecordingPocketing pocketing_;
};

// The four levels of the depth plan for one placed element.
std::vector<Path> four_levels(Path p) {
  std::vector<Path> rows;
  const float z[] = {-0.125f, -0.25f, -0.375f, -0.5f};
  const float feed[] = {8, 10, 10, 8};
  for (int k = 0; k < 4; ++k) {
    p.z = z[k];
    p.feed = feed[k];
    rows.push_back(p);
  }
  return rows;
}

// A feed move of the program: the G word, where it starts and ends, its
// depth, its centre for an arc, and the F word in force.
struct Move {
  int g;
  float x0, y0, x1, y1, xc, yc, z, f;
};

// Reads the moves that cut in the plane (G01, G02, G03 with a change of X
// or Y) from a program whose words are modal and whose centres are
// incremental I and J.
std::vector<Move> cutting_moves(const std::string& program) {
  std::vector<Move> moves;
  std::istringstream in(program);
  std::string line;
  int g = 0;
  float x = 0, y = 0, z = 0, f = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] != 'G') continue;
    std::istringstream words(line);
    std::string w;
    float nx = x, ny = y, i = 0, j = 0;
    bool code = false;
    while (words >> w) {
      const char letter = w[0];
      const float v = std::stof(w.substr(1));
      switch (letter) {
        case 'G':
          if (v <= 3) g = static_cast<int>(v), code = true;
          break;
        case 'X': nx = v; break;
        case 'Y': ny = v; break;
        case 'Z': z = v; break;
        case 'I': i = v; break;
        case 'J': j = v; break;
        case 'F': f = v; break;
        default: break;
      }
    }
    if (code && g >= 1 && (nx != x || ny != y)) moves.push_back({g, x, y, nx, ny, x + i, y + j, z, f});
    x = nx, y = ny;
  }
  return moves;
}

}  // namespace

// The whole road on the shipped sample plate: two elements placed by three
// clicks each, the second taken back by one Undo Last Place and placed
// again, then the program written by Make CNC File cuts exactly the rows.
TEST_F(PathPickTest, SamplePlateThreeClicksThenMakeCncFile) {
  const std::string dir = testing_support::home() + "/road/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
  frmMain::mnuClearAllPaths_Click();
  depth_plan();
  model::tools().selectedtool = 0;
  ASSERT_EQ(model::tools().toolradius[0], 0.125f);
  const Tables empty = snapshot();

  // The bottom line, from its start towards its end, the tool outside.
  place_one(0.05f, 0.05f, 2, 0.1f, 2, -1);
  const std::vector<Path> bottom = four_levels({1, 100, 0, -0.125f, 4, -0.125f, 0, 0, 0, 0, -1});
  EXPECT_EQ(snapshot().paths, bottom);
  const Tables after_bottom = snapshot();

  // The top right corner arc of radius 0.5 about (3.5, 2.5): the probe a
  // tenth of the way from (4, 2.5) towards the direction click lies nearer
  // to the arc than to the right side, so the arc is the start entity; the
  // tool outside makes the arc of radius 0.625.
  place_one(4.02f, 2.52f, 3.9f, 2.85f, 4.3f, 3.3f);
  std::vector<Path> both = bottom;
  for (const Path& p : four_levels({3, 200, 4.125f, 2.5f, 3.5f, 3.125f, 3.5f, 2.5f, 0, 0, -1})) both.push_back(p);
  EXPECT_EQ(snapshot().paths, both);

  // One Undo Last Place per placement.
  frmMain::mnuCAMUndoLastPlace_Click();
  EXPECT_EQ(snapshot(), after_bottom);
  frmMain::mnuCAMUndoLastPlace_Click();
  EXPECT_EQ(snapshot(), empty);
  place_one(0.05f, 0.05f, 2, 0.1f, 2, -1);
  place_one(4.02f, 2.52f, 3.9f, 2.85f, 4.3f, 3.3f);
  EXPECT_EQ(snapshot().paths, both);

  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&shown](const std::string& path) { shown.push_back(path); };
  testing_support::ui().answers.push_back(support::MsgResult::No);  // not saved first
  frmMain::mnuCAMMakeCNCFile_Click();
  ASSERT_EQ(shown, std::vector<std::string>{dir + "PLATE.CNC"});
  const std::vector<Move> moves = cutting_moves(testing_support::read_file(dir + "PLATE.CNC"));
  ASSERT_EQ(moves.size(), both.size());
  for (size_t k = 0; k < moves.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const Move& m = moves[k];
    const Path& p = both[k];
    EXPECT_EQ(m.g, p.type);
    EXPECT_FLOAT_EQ(m.x0, p.x0);
    EXPECT_FLOAT_EQ(m.y0, p.y0);
    EXPECT_FLOAT_EQ(m.x1, p.x1);
    EXPECT_FLOAT_EQ(m.y1, p.y1);
    EXPECT_FLOAT_EQ(m.z, p.z);
    EXPECT_FLOAT_EQ(m.f, p.feed * 10);  // the F word carries tenths
    if (p.type != 1) {
      EXPECT_FLOAT_EQ(m.xc, p.xc);
      EXPECT_FLOAT_EQ(m.yc, p.yc);
    }
  }
}

TEST_F(PathPickTest, NoEntityNearTheDirectionProbeBeepsAndEnds) {
  frmMain::mnuCAMPlace1PathSeg_Click();
  click(0, 0);
  click(1, 1);
  EXPECT_EQ(testing_support::ui().beeps, 1);
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(PathPickTest, DepthPerPassOfZeroIsRefusedAtTheThirdClick) {
  geom_test::line(0, 0, 4, 0);
  depth_plan();
  document::settings().zcutperpass = 0;
  place_one(0, 0, 2, 0, 2, -1);
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
}

// The third click decides the side.  In line with the segment beyond its
// end it shows none: the user is told, the same prompt asks again, and the
// next click places the path on its side.  A click on the segment puts the
// path on it.
TEST_F(PathPickTest, TheSideClickIsAskedAgainUntilItShowsASide) {
  geom_test::line(0, 0, 4, 0);
  depth_plan();
  document::settings().minimumzfinish = 0, document::settings().finaldepth = 0.125f;  // one level, -0.125
  frmMain::mnuCAMPlace1PathSeg_Click();
  click(0, 0);
  click(2, 0);
  click(5, 0);
  EXPECT_EQ(model::tables().pathcount, 0);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
  EXPECT_EQ(pending(), editing::paPathFinishRef);
  EXPECT_EQ(shell_.prompt(), "Click to indicate finish reference.");
  click(2, 1);  // above the line: left of travel
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& t = model::tables();
  // Row r is the line from (0, y) to (4, y) of group `group` at -0.125.
  const auto expect_line = [&t](int r, float y, int32_t group) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.pstype[r], model::PATH_LINE);
    EXPECT_EQ(t.psattr[r], group * 100);
    EXPECT_EQ(t.psx0[r], 0);
    EXPECT_EQ(t.psy0[r], y);
    EXPECT_EQ(t.psx1[r], 4);
    EXPECT_EQ(t.psy1[r], y);
    EXPECT_EQ(t.psz[r], -0.125f);
  };
  ASSERT_EQ(t.pathcount, 1);
  expect_line(1, 0.125f, 1);

  // Five pixels of this view are 75 / 1440 = 0.052 units: 0.05 off the
  // segment is on it.
  place_one(0, 0, 2, 0, 2, 0.05f);
  ASSERT_EQ(t.pathcount, 2);
  const int on = t.psattr[1] == 200 ? 1 : 2;
  expect_line(on, 0, 2);
}

// Wherever the insert mode puts the new path, the gouge check, the deeper
// level and the gap linking take its own rows, never the table's last ones.
// The table holds group 1 (rows 1, 2) and group 2 (rows 3, 4); group 1 is
// current.  One element is placed at two levels.
TEST_F(PathPickTest, GougeCheckDepthCopiesAndLinksTakeTheRowsThisPlacementInserted) {
  struct Case {
    int16_t mode;
    int first;  // the row the new path starts at
  };
  for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 5}}) {
    SCOPED_TRACE(c.mode);
    auto& t = model::tables();
    t.segcount = 0, t.pathcount = 0;
    pocketing_.calls.clear();
    for (int k = 0; k < 4; ++k) geom_test::path(1, 10, k, 11, k, 0, 0, k < 2 ? 100 : 200);
    const std::vector<Path> old_rows = snapshot().paths;
    t.pathinsertmode = c.mode;
    t.currentpathgroup = 1;
    geom_test::line(0, 0, 4, 0);
    auto& s = document::settings();
    depth_plan();
    s.minimumzfinish = 0, s.finaldepth = 0.25f;  // levels -0.125 and -0.25
    s.gougeavoidance = -1, s.connectpocketingpaths = -1;
    place_one(0, 0, 2, 0, 2, -1);
    ASSERT_EQ(t.pathcount, 6);
    EXPECT_EQ(pocketing_.calls, (std::vector<std::string>{"gouge " + std::to_string(c.first) + " Path",
                                                          "link " + std::to_string(c.first) + " " +
                                                              std::to_string(c.first + 1)}));
    const std::vector<Path> rows = snapshot().paths;
    EXPECT_EQ(rows[c.first - 1].z, -0.125f);
    EXPECT_EQ(rows[c.first].z, -0.25f);
    EXPECT_EQ(rows[c.first].y0, -0.125f);
    std::vector<Path> others = rows;
    others.erase(others.begin() + c.first - 1, others.begin() + c.first + 1);
    EXPECT_EQ(others, old_rows) << "the other groups keep their rows and order";
  }
}

TEST_F(PathPickTest, MachineCycleAtTheClickOrFromTheMarker) {
  auto& s = document::settings();
  s.cyclecount = 2;
  s.cycletext = {"G81 Drill", "G79 Slot"};
  s.cyclefinaldepth = {-0.5f, -0.25f};
  s.cycleincrdepth = {0.1f, 0.05f};
  s.cycledwell = {0.5f, 0};
  s.cyclefeedrate = {5, 6};
  display::markers().markerx = 1, display::markers().markery = 2;
  const Tables before = snapshot();
  for (int16_t cycle : {0, 1}) {
    editing::main_fields().CycleIndex = cycle;
    arm(editing::paPlaceCycle);
    click(3, 4);
  }
  const Tables after = snapshot();
  EXPECT_EQ(after.paths, (std::vector<Path>{{81, 100, 3, 4, 3, 4, 0.1f, 0.5f, -0.5f, 5, -1},
                                           {79, 200, 1, 2, 3, 4, 0.05f, 0, -0.25f, 6, -1}}));
  EXPECT_EQ(s.showtoolpaths, 1);
  frmMain::Undo_Last_Change();
  frmMain::Undo_Last_Change();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PathPickTest, RemoveVertexMergesTheTwoLinesEndingThere) {
  geom_test::seg(3, 2, 1, 1, 0, 2, 0);  // an arc ending at the vertex too: left alone
  geom_test::line(0, 0, 1, 0);
  geom_test::line(1, 0, 2, 1);
  const Tables before = snapshot();
  arm(editing::paRemoveVertex);
  click(1.05f, 0.02f);
  const Tables after = snapshot();
  EXPECT_EQ(after.segs, (std::vector<Seg>{{1, 8, 0, 0, 2, 1, 0, 0}, {3, 8, 2, 1, 1, 0, 2, 0}}));
  EXPECT_EQ(model::tables().drawingsaved, 0);
  EXPECT_TRUE(shell_.tool_enabled("miUndo"));
  expect_undo_redo(before, after);
}

TEST_F(PathPickTest, RemoveVertexWithoutTwoLinesEndingThereChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Seg> segs;
  };
  const Case cases[] = {
      {"one line", {{1, 8, 0, 0, 1, 0, 0, 0}}},
      {"a line and an arc", {{1, 8, 0, 0, 1, 0, 0, 0}, {3, 8, 1, 0, 2, 1, 2, 0}}},
      {"a line ending where another passes through", {{1, 8, 1, 0, 1, 1, 0, 0}, {1, 8, 0, 0, 2, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::tables().segcount = 0;
    testing_support::ui().boxes.clear();
    for (const Seg& r : c.segs) geom_test::seg(r.type, r.x0, r.y0, r.x1, r.y1, r.xc, r.yc);
    const Tables before = snapshot();
    arm(editing::paRemoveVertex);
    click(1, 0.01f);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Remove Vertex");
    EXPECT_EQ(testing_support::ui().boxes[0].text, "There must be at least 2 line segments joined at the selected point.");
    EXPECT_EQ(testing_support::ui().boxes[0].icon, support::MsgIcon::Exclamation);
  }
}

TEST_F(PathPickTest, SpiralPickHandsOnTheNearestMarkedBoundary) {
  geom_test::line(0, 0, 1, 0, 30108);
  geom_test::line(0, 5, 1, 5, 30108);
  geom_test::line(0, 4, 1, 4);  // nearer, but not a verified selected boundary
  arm(editing::paRoughCutPick);
  click(0.5f, 4.1f);
  arm(editing::paRoughCutPick);
  model::tables().sgattr[1] = model::tables().sgattr[2] = 8;
  click(0.5f, 4.1f);
  EXPECT_EQ(pocketing_.calls, (std::vector<std::string>{"rough 2", "rough 0"}));
}

TEST_F(PathPickTest, GougeGroupChecksThePickedGroupFromItsFirstRow) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
  geom_test::path(1, 0, 5, 1, 5, 0, 0, 200);
  geom_test::path(1, 1, 5, 2, 5, 0, 0, 200);
  arm(editing::paGougeGroup);
  click(1.8f, 5.1f);
  EXPECT_EQ(pocketing_.calls, std::vector<std::string>{"gouge 2 Path"});
}

TEST_F(PathPickTest, ReversePathTurnsThePickedElement) {
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 100);
  geom_test::path(3, 1, 0, 0, 1, 0, 0, 100);
  const Tables before = snapshot();
  arm(editing::paReversePath);
  click(0.7f, 0.7f);
  const Tables after = snapshot();
  EXPECT_EQ(after.paths[1], (Path{2, 100, 0, 1, 1, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(after.paths[0], before.paths[0]);
  expect_undo_redo(before, after);
}

// A failure inside a step is reported under the engine's name and ends the
// click; the mouse-up hand-off still clears the command.
TEST_F(PathPickTest, AFailingStepIsReported) {
  struct Failing : toolpath::PocketingServices {
    void rough_cut_pocket(int16_t) override { throw std::out_of_range("row"); }
  } failing;
  toolpath::set_pocketing(&failing);
  arm(editing::paRoughCutPick);
  click(0, 0);
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.do_pending"), std::string::npos);
  EXPECT_EQ(pending(), 0);
}
