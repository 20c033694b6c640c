// Lathe-style roughing: the moves out, along and in between the cuts and
// their clear levels worked by hand on small profiles, the program a lathe
// and a mill get from them, and pockets the tool cannot reach from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "document/undo.h"
#include "document/undo_commands.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocketing/lathe.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"

namespace {

using Lines = std::vector<std::string>;

// A lathe move as worked out by hand: from, to, and 0 for a cut or a move
// in, -99 for a positioning move.
struct LatheMove {
  float x0, y0, x1, y1, z;
};

void expect_moves(const std::vector<LatheMove>& want) {
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, static_cast<int>(want.size()));
  for (size_t k = 0; k < want.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    const LatheMove& w = want[k];
    EXPECT_TRUE(pocket_test::same(pocket_test::path_elem(i), {1, w.x0, w.y0, w.x1, w.y1}))
        << "row " << i << ": " << pocket_test::path_elem(i);
    EXPECT_EQ(t.psz[i], w.z) << "row " << i;
    EXPECT_EQ(t.psfeed[i], 8) << "row " << i;
  }
}

// Lines of a program (CR LF ends every line).
Lines lines(const std::string& text) {
  Lines out;
  size_t from = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  return out;
}

class Lathe : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    auto& s = document::settings();
    s.cutwidthtype = 2;
    s.toolspacingdistance = 0.2f;
    s.partdimy = 1.2f;
    s.cuttingmode = 2;
  }
  // Contours of drawing rows, the first range the pocket's.
  static pocketing::AuxOutlines contours(std::vector<std::pair<int, int>> ranges) {
    pocketing::AuxOutlines aux;
    for (size_t k = 0; k < ranges.size(); ++k) aux.contours.push_back({ranges[k].first, ranges[k].second, k > 0});
    return aux;
  }
  // A closed polygon of pen-10 lines; returns its row range.
  static std::pair<int, int> polygon(const std::vector<std::pair<float, float>>& pts) {
    const int first = model::tables().segcount + 1;
    for (size_t k = 0; k < pts.size(); ++k) {
      const auto& a = pts[k];
      const auto& b = pts[(k + 1) % pts.size()];
      geom_test::line(a.first, a.second, b.first, b.second, 10);
    }
    return {first, model::tables().segcount};
  }
  // The stock to remove above a turned step: 1..3 down to Y 0.5, 0..1
  // down to Y 0.9, up to the stock's radius 1.2.
  static std::pair<int, int> step_profile() {
    return polygon({{1, 0.5f}, {3, 0.5f}, {3, 1.2f}, {0, 1.2f}, {0, 0.9f}, {1, 0.9f}});
  }
};

TEST_F(Lathe, AStepIsCutFromTheTopDownWithMovesOutAlongAndInWorkedByHand) {
  // Scan lines at Y 0.6, 0.8 and 1.0 (step 0.2 from the bottom at 0.5); the
  // top one runs 0..3, the others 1..3.  Climb milling: every cut toward
  // -X.  The tool (radius 0.125) moves at rapid over the stock at 1.2 +
  // 0.125 + half the step-over, 1.425.  Between cuts the clear level is half
  // a step above the cut just made (it spans both ends of the move): after
  // the top cut that is 1.1, with no cut over it (metal is left there up to
  // the stock's outside), so the tool goes out over the stock at the feed,
  // back at rapid and in at the feed.  After the cut at 0.8 it is 0.9, under
  // the top cut: the two cuts have swept all the tool passes there but the
  // crescent their round ends leave beyond X 3, 0.125 - sqrt(0.125^2 -
  // 0.1^2) = 0.05 wide; the tool goes out at the feed, back at rapid to
  // 2.95, on at the feed and in.  At the end out over the stock at the feed.
  const auto rows = step_profile();
  ASSERT_EQ(Tesk37_A::rough_pocket_lathe(contours({rows}), 0, 8), 0);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  expect_moves({{3, 1.0f, 0, 1.0f, 0},
                {0, 1.0f, 0, 1.425f, 0},
                {0, 1.425f, 3, 1.425f, -99},
                {3, 1.425f, 3, 0.8f, 0},
                {3, 0.8f, 1, 0.8f, 0},
                {1, 0.8f, 1, 0.9f, 0},
                {1, 0.9f, 2.95f, 0.9f, -99},
                {2.95f, 0.9f, 3, 0.9f, 0},
                {3, 0.9f, 3, 0.6f, 0},
                {3, 0.6f, 1, 0.6f, 0},
                {1, 0.6f, 1, 1.425f, 0}});
  // One new group.
  EXPECT_EQ(model::tables().psattr[1], 100);

  // The lathe program: X is the radius (the drawing's Y), Z the length;
  // positioning moves are rapids, every other move is fed.  The first move
  // comes to the clear level over the first cut, and the tool goes in from
  // there at the feed; at the end it is over the stock already.
  cnc_test::inch_mill_setup();
  document::settings().partdimy = 1.2f;
  const Lines lathe = lines(cnc_test::write("Lathe", "STEP.CNC"));
  const auto from = std::find(lathe.begin(), lathe.end(), "M03 S1200");
  ASSERT_NE(from, lathe.end());
  EXPECT_EQ(Lines(from + 1, lathe.end()),
            (Lines{"G00 X1.425 Z3.0", "G01 X1.0 F80", "G01 Z0.0",            // in, the top cut
                   "G01 X1.425", "G00 Z3.0", "G01 X0.8", "G01 Z1.0",          // out, back, in, cut
                   "G01 X0.9", "G00 Z2.95", "G01 Z3.0", "G01 X0.6", "G01 Z1.0",  //
                   "G01 X1.425",                                               // out at the end
                   "M05", "M30", "%"}));

  // A mill program of the same rows never goes down to the positioning
  // depth: those rows are crossed at the start height, and the tool goes
  // down at the plunge rate where the next cut begins.
  const std::string mill = cnc_test::write("Mill", "STEP.CNC");
  EXPECT_EQ(mill.find("Z-99"), std::string::npos) << mill;
  EXPECT_NE(mill.find("G01 X0.0 F80\r\nG01 Y1.425\r\nG00 Z1.0\r\nG00 X3.0\r\nG01 Z0.0 F50\r\nG01 Y0.8 F80\r\n"),
            std::string::npos)
      << mill;

  // One Undo takes the whole roughing back.
  frmMain::Undo_Last_Change();
  EXPECT_EQ(model::tables().pathcount, 0);
}

TEST_F(Lathe, ConventionalAndBidirectionalMillingGiveTheirDirections) {
  struct Case {
    int16_t mode;
    std::vector<LatheMove> moves;
  };
  const Case cases[] = {
      {1,
       {{0, 1.0f, 3, 1.0f, 0},
        {3, 1.0f, 3, 1.425f, 0},
        {3, 1.425f, 1, 1.425f, -99},
        {1, 1.425f, 1, 0.8f, 0},
        {1, 0.8f, 3, 0.8f, 0},
        {3, 0.8f, 3, 0.9f, 0},
        {3, 0.9f, 1.05f, 0.9f, -99},
        {1.05f, 0.9f, 1, 0.9f, 0},
        {1, 0.9f, 1, 0.6f, 0},
        {1, 0.6f, 3, 0.6f, 0},
        {3, 0.6f, 3, 1.425f, 0}}},
      // The top line reverses the starting direction (+X) and so runs -X;
      // the line below reverses again; the lowest line's one cut is the
      // first pair of all, which keeps the direction.
      {3,
       {{3, 1.0f, 0, 1.0f, 0},
        {0, 1.0f, 0, 1.425f, 0},
        {0, 1.425f, 1, 1.425f, -99},
        {1, 1.425f, 1, 0.8f, 0},
        {1, 0.8f, 3, 0.8f, 0},
        {3, 0.8f, 3, 0.9f, 0},
        {3, 0.9f, 1.05f, 0.9f, -99},
        {1.05f, 0.9f, 1, 0.9f, 0},
        {1, 0.9f, 1, 0.6f, 0},
        {1, 0.6f, 3, 0.6f, 0},
        {3, 0.6f, 3, 1.425f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    model::tables().pathcount = 0;
    model::tables().segcount = 0;
    document::settings().cuttingmode = c.mode;
    const auto rows = step_profile();
    ASSERT_EQ(Tesk37_A::rough_pocket_lathe(contours({rows}), 0, 8), 0);
    expect_moves(c.moves);
  }
}

TEST_F(Lathe, AMoveNoEarlierCutSpansGoesOutOverTheStock) {
  // Two grooves either side of a collar, both open to the stock at 0.4:
  // every move from one groove to the other, and back, goes out over the
  // stock (0.4 + 0.125 + 0.1) at the feed, along at rapid and in at the feed.
  document::settings().partdimy = 0.4f;
  document::settings().cuttingmode = 1;
  const auto left = polygon({{0, 0}, {1, 0}, {1, 0.4f}, {0, 0.4f}});
  const auto right = polygon({{2, 0}, {3, 0}, {3, 0.4f}, {2, 0.4f}});
  pocketing::AuxOutlines aux;
  aux.contours = {{left.first, left.second, false}, {right.first, right.second, false}};
  ASSERT_EQ(Tesk37_A::rough_pocket_lathe(aux, 0, 8), 0);
  expect_moves({{0, 0.3f, 1, 0.3f, 0},
                {1, 0.3f, 1, 0.625f, 0},
                {1, 0.625f, 2, 0.625f, -99},
                {2, 0.625f, 2, 0.3f, 0},
                {2, 0.3f, 3, 0.3f, 0},
                {3, 0.3f, 3, 0.625f, 0},
                {3, 0.625f, 0, 0.625f, -99},
                {0, 0.625f, 0, 0.1f, 0},
                {0, 0.1f, 1, 0.1f, 0},
                {1, 0.1f, 1, 0.625f, 0},
                {1, 0.625f, 2, 0.625f, -99},
                {2, 0.625f, 2, 0.1f, 0},
                {2, 0.1f, 3, 0.1f, 0},
                {3, 0.1f, 3, 0.625f, 0}});
}

TEST_F(Lathe, ASingleCutEndsOutOverTheStockNeverAtTheAxis) {
  // One scan line: the tool leaves the cut outward at the feed, over the
  // stock (1 + 0.125 + 0.1).
  document::settings().partdimy = 1;
  document::settings().cuttingmode = 1;
  const auto rows = polygon({{0, 0}, {2, 0}, {2, 0.3f}, {0, 0.3f}});
  ASSERT_EQ(Tesk37_A::rough_pocket_lathe(contours({rows}), 0, 8), 0);
  expect_moves({{0, 0.1f, 2, 0.1f, 0}, {2, 0.1f, 2, 1.225f, 0}});
}

TEST_F(Lathe, ACutStartingRightBelowTheToolIsReachedByAMoveIn) {
  // The upper cut (0..1 at Y 0.3) ends where the lower one (1..2 at Y 0.1)
  // starts, exactly or within the aperture: no move out or along, but the
  // move in, fed, from where the tool stands, so that no gap is left to be
  // closed at rapid into the stock.
  document::settings().partdimy = 1;
  document::settings().cuttingmode = 1;
  for (const float x : {1.0f, 1.00005f}) {
    SCOPED_TRACE(x);
    model::tables().pathcount = 0;
    model::tables().segcount = 0;
    const auto rows =
        polygon({{x, 0}, {2, 0}, {2, 0.25f}, {1, 0.25f}, {1, 0.4f}, {0, 0.4f}, {0, 0.2f}, {x, 0.2f}});
    ASSERT_EQ(Tesk37_A::rough_pocket_lathe(contours({rows}), 0, 8), 0);
    expect_moves({{0, 0.3f, 1, 0.3f, 0}, {1, 0.3f, x, 0.1f, 0}, {x, 0.1f, 2, 0.1f, 0}, {2, 0.1f, 2, 1.225f, 0}});
  }
}

TEST_F(Lathe, RoughCutPocketKeepsTheToolsRadiusAndTheClearanceFromThePart) {
  // The step drawn and verified: every cut and move keeps the tool radius
  // and the roughing clearance from the part's walls (the outline below
  // the stock's radius); every move ends where the next begins.
  auto& s = document::settings();
  s.pocketingstyle = 1;
  s.lathestylepocketing = -1;
  s.toolspacingdistance = 0.1f;
  const std::pair<float, float> pts[] = {{1, 0.5f}, {3, 0.5f}, {3, 1.2f}, {0, 1.2f}, {0, 0.9f}, {1, 0.9f}};
  for (int k = 0; k < 6; ++k)
    geom_test::line(pts[k].first, pts[k].second, pts[(k + 1) % 6].first, pts[(k + 1) % 6].second, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  const auto& t = model::tables();
  ASSERT_GT(t.pathcount, 10);
  EXPECT_EQ(t.segcount, 6);
  const double keep = 0.135 - 1e-4;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (i > 1) {
      EXPECT_NEAR(t.psx0[i], t.psx1[i - 1], 1e-4) << i;
      EXPECT_NEAR(t.psy0[i], t.psy1[i - 1], 1e-4) << i;
    }
    for (double f = 0; f <= 1; f += 0.125) {
      const double x = t.psx0[i] + f * (t.psx1[i] - t.psx0[i]), y = t.psy0[i] + f * (t.psy1[i] - t.psy0[i]);
      if (y >= 1.2 - 0.135) continue;  // the band under the stock's outside
      const bool in_pocket = (x >= 1 && x <= 3 && y >= 0.5) || (x >= 0 && x <= 3 && y >= 0.9);
      EXPECT_TRUE(in_pocket) << i << ": " << x << "," << y;
      // Distance to the part: the floor, the shoulder and the walls.
      double d = std::min({std::fabs(y - 0.5), 3 - x, x});
      if (x < 1) d = std::min(d, y - 0.9);
      if (y < 0.9) d = std::min(d, x - 1);
      d = std::min(d, std::hypot(x - 1, y - 0.9));
      EXPECT_GE(d, keep) << i << ": " << x << "," << y;
    }
  }
  // The last move goes out over the stock (1.2 + 0.125 + 0.05) at the feed.
  EXPECT_EQ(t.psz[1], 0);
  EXPECT_EQ(t.psz[t.pathcount], 0);
  EXPECT_FLOAT_EQ(t.psy1[t.pathcount], 1.375f);
}

TEST_F(Lathe, APocketTheToolCannotReachFromOutsideIsRefused) {
  // A groove under an overhang: below the part between X 1 and 2, which
  // hangs over the pocket's lower half.
  auto& s = document::settings();
  s.pocketingstyle = 1;
  s.lathestylepocketing = -1;
  s.toolspacingdistance = 0.1f;
  const std::pair<float, float> pts[] = {{0, 0},      {3, 0},      {3, 0.4f}, {2, 0.4f},
                                         {2, 0.8f},   {3, 0.8f},   {3, 1.2f}, {0, 1.2f}};
  for (int k = 0; k < 8; ++k)
    geom_test::line(pts[k].first, pts[k].second, pts[(k + 1) % 8].first, pts[(k + 1) % 8].second, 30008);
  frmMain::mnuCAMVerifyAcceptPocket_Click();
  frmMain::mnuCAMRoughCutPocket_Click();
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].title, "Rough Cut Pocket");
  EXPECT_NE(testing_support::ui().boxes[0].text.find("Lathe Style Pocketing cannot rough this pocket"),
            std::string::npos)
      << testing_support::ui().boxes[0].text;
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(model::tables().segcount, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(model::tables().sgattr[i], model::kVerifiedSelected);
}

}  // namespace
