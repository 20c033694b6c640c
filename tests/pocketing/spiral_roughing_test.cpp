// The parallel spiral on drawings found wrong by use: the U of POCKET125
// cleared as far as the tool reaches (no disc left uncut), its contours
// worked by hand; a large wavy pocket round five islands roughed without
// the gouge check's iteration message; plain wavy outlines of many small
// arcs cleared as far as the tool reaches; and a roughing the path table
// cannot hold whole refused before anything is kept, the undo history (its
// redo side included) as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/screen_scale.h"
#include "document/drawing_file.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/records.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/spiral.h"
#include "pocketing/verify.h"
#include "support/module_data.h"

namespace {

using pocket_test::Elem;

class SpiralRoughing : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    auto& s = document::settings();
    s.pocketingstyle = 3;
    s.pocketdistancefromcenter = 0;
    s.autoplacefinishpath = 0;
    testing_support::show_pixels_per_unit(96);
  }

  // Reads one of the drawings of tests/pocketing/fixtures.
  static void open(const std::string& name) {
    auto& s = document::settings();
    s.selecteddir = testing_support::fixture("pocketing/fixtures/");
    s.selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
  }

  // The pick of the spiral on row `seg`, after Rough Cut Pocket armed it.
  static void spiral_on(int16_t seg) {
    frmMain::mnuCAMRoughCutPocket_Click();
    ASSERT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
    frmMain::rough_cut_pocket(seg);
  }

  // The oracle's wavy outline about (cx, cy) of n entities, every third one
  // an arc bulging gently outward, written as drawing rows in walking order,
  // all selected; returns the rows.
  static std::vector<int> wavy(double cx, double cy, double r, double wave, int lobes, int n) {
    std::vector<int> rows;
    for (const pocket_oracle::Edge& e : pocket_oracle::wavy_outline(cx, cy, r, wave, lobes, n))
      rows.push_back(geom_test::seg(e.type, static_cast<float>(e.x0), static_cast<float>(e.y0),
                                    static_cast<float>(e.x1), static_cast<float>(e.y1), static_cast<float>(e.xc),
                                    static_cast<float>(e.yc), 30008));
    return rows;
  }

  // A machinist's large pocket: a wavy outline of 500 entities about 8
  // inches across round five wavy islands of 40, all verified.
  static void large_pocket() {
    wavy(0, 0, 4, 0.3, 7, 500);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    for (const auto& c : {std::pair{-2.0, -1.2}, {2.0, -1.2}, {-2.0, 1.2}, {2.0, 1.2}, {0.0, 0.0}}) {
      wavy(c.first, c.second, 0.5, 0.05, 5, 40);
      frmMain::mnuCAMVerifyAcceptIsland_Click();
    }
    ASSERT_EQ(model::tables().segcount, 700);
    for (int i = 1; i <= 700; ++i) ASSERT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << i;
  }
};

TEST_F(SpiralRoughing, TheUOfPocket125IsClearedWithNoDiscLeft) {
  open("POCKET125.CDM");
  auto& s = document::settings();
  // As the drawing's header holds them: clearance 0.005, step-over 40 %
  // of the half-inch tool in slot 2, climb milling, 0.25 deep in 0.1 steps.
  ASSERT_FLOAT_EQ(s.minimumroughingclearance, 0.005f);
  ASSERT_EQ(model::tools().selectedtool, 1);
  model::tools().toolradius[1] = 0.25f;
  const std::vector<int> u{1, 2, 3, 4, 5, 6, 9, 10};
  for (int row : u) model::tables().sgattr[row] = 30008;
  testing_support::ui().answers.push_back(support::MsgResult::No);  // keep the two duplicate arcs
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  for (int row : u) ASSERT_EQ(model::tables().sgattr[row], model::kVerifiedSelected) << row;
  const size_t asked = testing_support::ui().boxes.size();
  spiral_on(1);
  ASSERT_EQ(testing_support::ui().boxes.size(), asked) << testing_support::ui().boxes.back().text;

  // The block under the slot is 3.41654 wide: the first offset, half of
  // that, leaves its middle line up to the slot's bottom; each next contour
  // 0.2 further out.  Climb milling: counter-clockwise, the pocket on the
  // left, from the picked left wall's offset.
  const auto& t = model::tables();
  pocket_test::expect_rows(1,
                           {{1, 2.05388f, 2.55181f, 2.05388f, 2.94349f},
                            {1, 1.85388f, 3.14349f, 1.85388f, 2.35181f},
                            {1, 1.85388f, 2.35181f, 2.25388f, 2.35181f},
                            {1, 2.25388f, 2.35181f, 2.25388f, 3.14349f},
                            {1, 2.25388f, 3.14349f, 1.85388f, 3.14349f}},
                           true);
  // The last contour, 0.255 from the walls, runs round the whole U and
  // round the slot's bottom corners.
  int last = 0;
  for (int i = 1; i <= t.pathcount && t.psz[i] == t.psz[1]; ++i) last = i;
  pocket_test::expect_rows(last - 9,
                           {{1, 0.60061f, 10.16228f, 0.60061f, 1.09854f},
                            {1, 0.60061f, 1.09854f, 3.50715f, 1.09854f},
                            {1, 3.50715f, 1.09854f, 3.50715f, 10.16228f},
                            {1, 3.50715f, 10.16228f, 3.11107f, 10.16228f},
                            {1, 3.11107f, 10.16228f, 3.11107f, 4.65176f},
                            {2, 3.11107f, 4.65176f, 2.85607f, 4.39676f, 2.85607f, 4.65176f},
                            {1, 2.85607f, 4.39676f, 1.2517f, 4.39676f},
                            {2, 1.2517f, 4.39676f, 0.9967f, 4.65176f, 1.2517f, 4.65176f},
                            {1, 0.9967f, 4.65176f, 0.9967f, 10.16228f},
                            {1, 0.9967f, 10.16228f, 0.60061f, 10.16228f}},
                           true);
  // Three levels: -0.1, -0.2 and the final -0.25.
  EXPECT_EQ(t.pathcount, 3 * last);
  EXPECT_FLOAT_EQ(t.psz[t.pathcount], -0.25f);

  // Judged independently: the clearance kept, the U cleared, and the disc
  // of radius 1 about the block's middle that used to stay is cut.
  using namespace pocket_oracle;
  const Judge judge(outline_of_rows(u), {}, 0.255);
  const std::vector<Edge> moves = path_edges(1, last);
  for (size_t k = 0; k < moves.size(); ++k) EXPECT_GE(judge.clearance(moves[k]), 0.255 - 1e-6) << k + 1;
  EXPECT_GE(judge.cleared_fraction(moves, 0.25), 0.99);
  double nearest = 1e9;
  for (const Edge& e : moves) nearest = std::min(nearest, bg::distance(Pt(2.05388, 2.75), polyline(e, 1e-6)));
  EXPECT_LT(nearest, 0.25);
}

TEST_F(SpiralRoughing, ALargeWavyPocketRoundIslandsIsRoughedAndTheShareLeftToldWithoutTheIterationMessage) {
  large_pocket();
  auto& s = document::settings();
  s.finaldepth = 0.1f, s.minimumzfinish = 0;  // one level
  s.cuttingmode = 3, s.connectpocketingpaths = -1;
  spiral_on(0);
  // The one thing said is how much the contours leave round the islands
  // (they cannot pass them), never the gouge check's iteration message.
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u) << boxes.front().title << ": " << boxes.front().text;
  EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
  const std::string& told = boxes[0].text;
  const std::string opening = "The parallel spiral leaves ";
  ASSERT_EQ(told.rfind(opening, 0), 0u) << told;
  const double share = std::stod(told.substr(opening.size()));
  EXPECT_EQ(told.substr(told.find(" % of")),
            " % of the pocket that the tool can reach uncut: a contour that cannot pass an island keeping the tool "
            "radius and the roughing clearance (0.135) from it is left out.  The paths placed stay; the Horizontal "
            "or Vertical style roughs round islands.");
  const auto& t = model::tables();
  ASSERT_GT(t.pathcount, 1000);
  // Every contour keeps the tool radius and the clearance from the wall and
  // the islands (checked with the oracle on the outer wall only where it
  // matters least: the islands' rows follow the wall's), and the share told
  // is what the oracle finds left.
  std::vector<int> wall(500), islands[5];
  for (int i = 0; i < 500; ++i) wall[i] = i + 1;
  std::vector<pocket_oracle::Outline> isl;
  for (int k = 0; k < 5; ++k) {
    std::vector<int> rows(40);
    for (int i = 0; i < 40; ++i) rows[i] = 501 + 40 * k + i;
    isl.push_back(pocket_oracle::outline_of_rows(rows));
  }
  const pocket_oracle::Judge judge(pocket_oracle::outline_of_rows(wall), isl, 0.135);
  for (const auto& e : pocket_oracle::path_edges(1, t.pathcount)) ASSERT_GE(judge.clearance(e), 0.135 - 1e-6);
  EXPECT_NEAR(share, 100 * (1 - judge.cleared_fraction(pocket_oracle::path_edges(1, t.pathcount), 0.125)), 0.5);
}

// Plain wavy outlines of many short entities, every third a small arc: the
// offsets fold over where the outline turns toward the pocket, the folds'
// crossings lying closer together than one point along the small arcs.
// The contours keep the tool radius and the clearance (0.135) from the
// wall, clear what the tool can reach as on any other plain outline, and
// say nothing; they run from the centre out, each round the one before it
// and one step-over (0.1) from it but the last, which lies at the clearance
// (a loop kept from a fold would lie inside a step-over).
TEST_F(SpiralRoughing, APlainWavyOutlineOfManySmallArcsIsClearedAsFarAsTheToolReaches) {
  using namespace pocket_oracle;
  const struct {
    const char* name;
    double r, wave;
    int n;
  } cases[] = {
      {"1,000 entities, 4 in across", 2, 0.2, 1000},
      {"500 entities, 8 in across", 4, 0.3, 500},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    SetUp();
    testing_support::ui().boxes.clear();
    auto& s = document::settings();
    s.finaldepth = 0.1f, s.minimumzfinish = 0;  // one level
    const std::vector<int> wall = wavy(0, 0, c.r, c.wave, 7, c.n);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    spiral_on(1);
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << c.name << ": " << b.title << ": " << b.text;
    const auto& t = model::tables();
    ASSERT_GT(t.pathcount, 0) << c.name;
    const Judge judge(outline_of_rows(wall), {}, 0.135);
    const std::vector<Edge> moves = path_edges(1, t.pathcount);
    for (size_t k = 0; k < moves.size(); ++k)
      ASSERT_GE(judge.clearance(moves[k]), 0.135 - 1e-6) << c.name << " row " << k + 1;
    EXPECT_GE(judge.cleared_fraction(moves, 0.125), 0.995) << c.name;

    // The contours: runs of rows each ending where it started.
    std::vector<Poly> loops;
    std::vector<Line> rings;
    for (int first = 1, i = 1; i <= t.pathcount; ++i) {
      if (t.psx1[i] != t.psx0[first] || t.psy1[i] != t.psy0[first]) {
        ASSERT_TRUE(i < t.pathcount && t.psx0[i + 1] == t.psx1[i] && t.psy0[i + 1] == t.psy1[i])
            << c.name << ": row " << i << " neither closes its contour nor goes on";
        continue;
      }
      loops.push_back(polygon_of(path_edges(first, i), 1e-5));
      rings.emplace_back(loops.back().outer().begin(), loops.back().outer().end());
      first = i + 1;
    }
    ASSERT_GT(loops.size(), 10u) << c.name;
    for (size_t k = 0; k + 1 < loops.size(); ++k) {
      EXPECT_TRUE(bg::within(loops[k], loops[k + 1])) << c.name << ": contour " << k + 1;
      const double apart = bg::distance(rings[k], rings[k + 1]);
      if (k + 2 < loops.size())
        EXPECT_NEAR(apart, 0.1, 1e-4) << c.name << ": contour " << k + 1;
      else
        EXPECT_LT(apart, 0.1) << c.name << ": the last contour";
    }
  }
}

// The rows as the program writer follows them: a row whose start lies
// within the aperture of the previous row's end in both coordinates is cut
// on from that end, so it must start exactly there; a start further off is
// reached by moves of its own (up, across and down, or a link row).
void expect_rows_followed(float aperture, const std::string& what) {
  const auto& t = model::tables();
  int faults = 0;
  for (int i = 1; i < t.pathcount; ++i) {
    const double dx = std::fabs(static_cast<double>(t.psx0[i + 1]) - t.psx1[i]);
    const double dy = std::fabs(static_cast<double>(t.psy0[i + 1]) - t.psy1[i]);
    if ((dx > 0 || dy > 0) && dx <= aperture && dy <= aperture && ++faults <= 3)
      ADD_FAILURE() << what << ": row " << i + 1 << " starts " << std::hypot(dx, dy) << " from where row " << i
                    << " ends";
  }
  EXPECT_EQ(faults, 0) << what;
}

// A round pocket of radius 1.0355 and the quarter-inch tool: offsets
// 1.0355 (nothing), 0.9355, ... 0.1355, each a full circle, radius 0.1,
// 0.2, ... 0.9; the next, 0.0355, is raised to the clearance.  Where the
// clearance's contour would lie within the aperture of the one before (in
// both coordinates), the two are one contour; so are the clearance's and the
// finishing contour.  Every row is then followed as drawn.
TEST_F(SpiralRoughing, NoContourLiesWithinTheApertureOfTheOneBefore) {
  const struct {
    const char* name;
    float aperture, clearance;
    bool finish;
    std::vector<float> radii;
  } cases[] = {
      {"0.0005 inside the clearance's, aperture 0.001", 0.001f, 0.01f, false,
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9005f}},
      {"0.0005 inside the clearance's, aperture 0.0001", 0.0001f, 0.01f, false,
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.9005f}},
      {"a clearance of 0.0005 and the finishing contour, aperture 0.001", 0.001f, 0.0005f, true,
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.9105f}},
      {"a clearance of 0.01 and the finishing contour, aperture 0.001", 0.001f, 0.01f, true,
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9005f, 0.9105f}},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.aperture = c.aperture;
    model::set_aperture(c.aperture);
    s.minimumroughingclearance = c.clearance;
    s.autoplacefinishpath = c.finish ? -1 : 0;
    s.finaldepth = 0.1f, s.minimumzfinish = 0;
    geom_test::seg(model::SEG_CCW_ARC, 3.0355f, 2, 3.0355f, 2, 2, 2, 30008);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    spiral_on(1);
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << c.name << ": " << b.title << ": " << b.text;
    const auto& t = model::tables();
    std::vector<float> radii;
    for (int i = 1; i <= t.pathcount; ++i) {
      EXPECT_EQ(t.psx0[i], t.psx1[i]) << c.name << " row " << i;
      radii.push_back(std::round(std::hypot(t.psx0[i] - 2.0f, t.psy0[i] - 2.0f) * 1e5f) / 1e5f);
    }
    EXPECT_EQ(radii, c.radii) << c.name;
    expect_rows_followed(c.aperture, c.name);
  }
}

// A wavy outline of 1,000 entities, roughed at two levels, with links and
// without, at the shop's aperture of 0.001: pieces too short to keep are
// taken out only where the rows round them still meet, so every row starts
// where the one before ends or far enough off to be reached by a move,
// and nothing is said.
TEST_F(SpiralRoughing, TheRowsOfALargeOutlineAreFollowedAsDrawn) {
  for (bool linked : {false, true}) {
    support::reset_all_module_data();
    SetUp();
    auto& s = document::settings();
    s.aperture = 0.001f;
    model::set_aperture(0.001f);
    s.finaldepth = 0.2f, s.minimumzfinish = 0;
    s.cutwidthtype = 2, s.toolspacingdistance = 0.13f;
    s.connectpocketingpaths = linked ? -1 : 0;
    wavy(0, 0, 2, 0.2, 7, 1000);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    spiral_on(1);
    for (const auto& b : testing_support::ui().boxes) ADD_FAILURE() << b.title << ": " << b.text;
    ASSERT_GT(model::tables().pathcount, 5000);
    expect_rows_followed(0.001f, linked ? "linked" : "not linked");
  }
}

TEST_F(SpiralRoughing, ARoughingThePathTableCannotHoldIsRefusedAndNothingStays) {
  // An earlier path placed and taken back: Redo could bring it back.
  Utilities::ResetUndo();
  geom_test::path(1, 9, 9, 10, 9);
  Utilities::RecordPathUndo(1, "A", true);
  frmMain::Undo_Last_Change();
  ASSERT_EQ(model::tables().pathcount, 0);
  const auto history = Utilities::undo_history();
  large_pocket();
  // Seven levels of the large pocket's contours pass 32767 rows.
  auto& s = document::settings();
  s.finaldepth = 0.6f, s.zcutperpass = 0.1f, s.minimumzfinish = 0.01f;
  s.connectpocketingpaths = -1;
  spiral_on(0);
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tool Path Full");
  EXPECT_EQ(boxes[0].text, "The tool path cannot hold more than 32767 path elements. Nothing was added.");
  EXPECT_EQ(model::tables().pathcount, 0);
  const auto& h = Utilities::undo_history();
  EXPECT_EQ(h.UndoPos, history.UndoPos);
  EXPECT_EQ(h.UndoTop, history.UndoTop);
  for (int32_t k = 0; k < h.UndoTop; ++k) EXPECT_EQ(h.UndoBuffer[k], history.UndoBuffer[k]) << k;
  // And Redo still brings the earlier path back.
  frmMain::Redo_Last_Change();

  ASSERT_EQ(model::tables().pathcount, 1);
  EXPECT_EQ(model::tables().psx0[1], 9);
}

}  // namespace

namespace {

TEST_F(SpiralRoughing, AScanRoughingThePathTableCannotHoldIsTakenBackToo) {
  // A 4 x 40 pocket scanned every 0.01: some 4000 cuts a level, nine
  // levels.  The first level is placed, counted, and all of it taken back.
  rect(0, 0, 4, 40);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  auto& s = document::settings();
  s.pocketingstyle = 1;
  s.cutwidthtype = 2, s.toolspacingdistance = 0.01f;
  s.finaldepth = 0.85f, s.zcutperpass = 0.1f, s.minimumzfinish = 0;
  const int32_t undo_before = Utilities::UndoCount();
  frmMain::mnuCAMRoughCutPocket_Click();
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Tool Path Full");
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().segcount, 4);
  EXPECT_EQ(Utilities::UndoCount(), undo_before);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(model::tables().sgattr[i], model::kVerifiedSelected) << i;
}

}  // namespace
