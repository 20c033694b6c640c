// The horizontal scans on auxiliary contours given directly: the step-over,
// scan lines through vertices, and the runs with nothing to rough.
#include <gtest/gtest.h>

#include <cmath>

#include "document/undo.h"
#include "pocket_fixture.h"
#include "pocketing/lathe.h"
#include "pocketing/scan.h"

namespace {

using pocket_test::Elem;
using pocket_test::PocketTest;

class Scan : public PocketTest {
 protected:
  // Contours of rows first..last each, the first the pocket's.
  static pocketing::AuxOutlines contours(std::vector<std::pair<int, int>> ranges) {
    pocketing::AuxOutlines aux;
    for (size_t k = 0; k < ranges.size(); ++k) aux.contours.push_back({ranges[k].first, ranges[k].second, k > 0});
    return aux;
  }
};

TEST_F(Scan, NothingToRoughIsToldAndChangesNothing) {
  EXPECT_EQ(Tesk37_A::rough_pocket_horizontal(contours({}), -0.1f, 10), -1);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.text, "No pocketing segments available!");
  EXPECT_EQ(box.title, "Ferrowen Mill");
  EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

TEST_F(Scan, APocketLowerThanHalfAStepOverGetsNoCut) {
  rect(0, 0, 4, 0.04f, 10);
  EXPECT_EQ(Tesk37_A::rough_pocket_horizontal(contours({{1, 4}}), -0.1f, 10), 0);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(Scan, TheStepOverIsTheDistanceOrThePercentOfTheDiameter) {
  auto& s = document::settings();
  struct Case {
    int16_t type;
    float percent, distance, want;
  };
  for (const Case& c : {Case{1, 40, 0.3f, 0.1f}, Case{2, 40, 0.3f, 0.3f}, Case{2, 60, 0, 0.15f}}) {
    s.cutwidthtype = c.type, s.toolspacing = c.percent, s.toolspacingdistance = c.distance;
    EXPECT_FLOAT_EQ(pocketing::step_over(), c.want);
  }
  // Scan lines half a step-over above the lowest point, a step-over apart.
  // The band above the last one, farther from it than half the step-over
  // (the reach of a cut a step-over wider than the tool), gets a line of its
  // own: the first of the lines a quarter of the band apart (1.0 - 0.75) / 4
  // that finds the region out of reach, at 0.9375.
  s.cutwidthtype = 2, s.toolspacingdistance = 0.3f;
  rect(0, 0, 4, 1, 10);
  Tesk37_A::rough_pocket_horizontal(contours({{1, 4}}), -0.1f, 10);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  pocket_test::expect_rows(
      1, {{1, 0, 0.15f, 4, 0.15f}, {1, 0, 0.45f, 4, 0.45f}, {1, 0, 0.75f, 4, 0.75f}, {1, 0, 0.9375f, 4, 0.9375f}}, true);
  EXPECT_EQ(t.psz[1], -0.1f);
  EXPECT_EQ(t.psfeed[1], 10);
}

TEST_F(Scan, AScanLineThroughVerticesKeepsItsCrossings) {
  // An island diamond whose side corners lie on the scan line at Y 1.05,
  // inside a pocket whose own corners lie on it too.
  geom_test::line(0, 0, 4, 0, 10);
  geom_test::line(4, 0, 4.5f, 1.05f, 10);
  geom_test::line(4.5f, 1.05f, 4, 2, 10);
  geom_test::line(4, 2, 0, 2, 10);
  geom_test::line(0, 2, -0.5f, 1.05f, 10);
  geom_test::line(-0.5f, 1.05f, 0, 0, 10);
  geom_test::line(2, 0.6f, 2.5f, 1.05f, 12);
  geom_test::line(2.5f, 1.05f, 2, 1.5f, 12);
  geom_test::line(2, 1.5f, 1.5f, 1.05f, 12);
  geom_test::line(1.5f, 1.05f, 2, 0.6f, 12);
  Tesk37_A::rough_pocket_horizontal(contours({{1, 6}, {7, 10}}), -0.1f, 10);
  const auto& t = model::tables();
  std::vector<Elem> on_line;
  for (int i = 1; i <= t.pathcount; ++i)
    if (std::fabs(t.psy0[i] - 1.05f) < 1e-6) on_line.push_back(pocket_test::path_elem(i));
  ASSERT_EQ(on_line.size(), 2u);
  EXPECT_TRUE(pocket_test::same(on_line[0], {1, -0.5f, 1.05f, 1.5f, 1.05f}, 2e-4)) << on_line[0];
  EXPECT_TRUE(pocket_test::same(on_line[1], {1, 2.5f, 1.05f, 4.5f, 1.05f}, 2e-4)) << on_line[1];
}

TEST_F(Scan, ALineTouchingAnArcAddsNoCrossing) {
  // A pocket of two half circles on a line: the scan line at Y 0.95 ends
  // at the top of the left circle, radius 0.95, and crosses the right one.
  geom_test::line(0, 0, 4, 0, 10);
  geom_test::seg(model::SEG_CCW_ARC, 4, 0, 2.1f, 0, 3.05f, 0, 10);   // radius 0.95
  geom_test::seg(model::SEG_CCW_ARC, 2.1f, 0, 0, 0, 1.05f, 0, 10);  // radius 1.05
  document::settings().cutwidthtype = 2;
  document::settings().toolspacingdistance = 0.1f;
  Tesk37_A::rough_pocket_horizontal(contours({{1, 3}}), -0.1f, 10);
  const auto& t = model::tables();
  for (int i = 1; i <= t.pathcount; ++i) EXPECT_LT(t.psy0[i], 1.05f) << i;
  EXPECT_NEAR(t.psy0[t.pathcount], 0.95f, 1e-6);
  EXPECT_NEAR(t.psx1[t.pathcount] - t.psx0[t.pathcount], 2 * std::sqrt(1.05 * 1.05 - 0.95 * 0.95), 1e-3);
}

}  // namespace

// Vertical scans: the horizontal ones with X and Y exchanged.

TEST_F(Scan, ALineTouchingAnArcAddsOneCrossingWhenTouchesCount) {
  // A circle of radius 1 about the origin, starting at its right; the line
  // at Y 1.00005 misses it by less than the aperture and touches it.
  pocketing::ContourPieces circle;
  circle.pieces.push_back({model::SEG_CW_ARC, 1, 0, 1, 0, 0, 0});
  std::vector<double> xs, touches;
  pocketing::crossings(circle, 1.00005, 0.0001, xs);
  EXPECT_TRUE(xs.empty());
  pocketing::crossings(circle, 1.00005, 0.0001, xs, &touches);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_NEAR(xs[0], 0, 1e-12);
  EXPECT_EQ(touches, xs);
  // Crossed properly, it gives its two crossings either way.
  pocketing::crossings(circle, 0.6, 0.0001, xs, &touches);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], -0.8, 1e-12);
  EXPECT_NEAR(xs[1], 0.8, 1e-12);
  EXPECT_TRUE(touches.empty());
}

TEST_F(Scan, AVerticalLineTouchingAnIslandKeepsItsWholeCut) {
  // The 4 x 2 pocket round a circular island of radius 0.45 about (2, 1):
  // the scan line at X 2.45 (step 0.1 from X 0) touches the island's right
  // side.  Its touching crossing is dropped again by the odd count, so the
  // line is one cut from the top of the pocket to its bottom.
  rect(0, 0, 4, 2, 10);
  geom_test::seg(model::SEG_CW_ARC, 2.45f, 1, 2.45f, 1, 2, 1, 12);
  auto& s = document::settings();
  s.cutwidthtype = 2, s.toolspacingdistance = 0.1f;
  ASSERT_EQ(Tesk37_A::rough_pocket_vertical(contours({{1, 4}, {5, 5}}), -0.1f, 10), 0);
  const auto& t = model::tables();
  std::vector<Elem> at_245, at_235;
  for (int i = 1; i <= t.pathcount; ++i) {
    ASSERT_EQ(t.psx0[i], t.psx1[i]) << i;  // every cut runs along Y
    if (std::fabs(t.psx0[i] - 2.45f) < 1e-5) at_245.push_back(pocket_test::path_elem(i));
    if (std::fabs(t.psx0[i] - 2.35f) < 1e-5) at_235.push_back(pocket_test::path_elem(i));
  }
  ASSERT_EQ(at_245.size(), 1u);
  EXPECT_TRUE(pocket_test::same(at_245[0], {1, 2.45f, 2, 2.45f, 0}, 1e-5)) << at_245[0];
  // The line before it passes either side of the island: down to its top,
  // then from its bottom (at 0.35 from its centre) down to the pocket's.
  const float h = std::sqrt(0.45f * 0.45f - 0.350073f * 0.350073f);
  ASSERT_EQ(at_235.size(), 2u);
  EXPECT_TRUE(pocket_test::same(at_235[0], {1, 2.35f, 2, 2.35f, 1 + h}, 1e-5)) << at_235[0];
  EXPECT_TRUE(pocket_test::same(at_235[1], {1, 2.35f, 1 - h, 2.35f, 0}, 1e-5)) << at_235[1];
  EXPECT_EQ(t.pathcount, 40 + 9);  // 40 lines from X 0.05 to 3.95, 9 of them through the island
}

TEST_F(Scan, TwoIslandContoursOnTopOfEachOtherStillEndTheOrdering) {
  // The same island twice gives pairs with equal middles on every line
  // through it; each style still ends, with the cuts of one island.
  rect(0, 0, 4, 2, 10);
  rect(1.5f, 0.5f, 2.5f, 1.5f, 12);
  rect(1.5f, 0.5f, 2.5f, 1.5f, 12);
  auto& s = document::settings();
  s.cutwidthtype = 2, s.toolspacingdistance = 0.25f;
  ASSERT_EQ(Tesk37_A::rough_pocket_horizontal(contours({{1, 4}, {5, 8}, {9, 12}}), -0.1f, 10), 0);
  const auto& t = model::tables();
  // Lines at Y 0.125 + 0.25 k: 0.625 .. 1.375 pass the island.
  EXPECT_EQ(t.pathcount, 8 + 4);
  const int before = t.pathcount;
  ASSERT_EQ(Tesk37_A::rough_pocket_vertical(contours({{1, 4}, {5, 8}, {9, 12}}), -0.1f, 10), 0);
  // Lines at X 0.125 + 0.25 k: 1.625 .. 2.375 pass the island.
  EXPECT_EQ(t.pathcount - before, 16 + 4);
  // Lathe style (the stock at Y 2): the 12 cuts of the horizontal lines
  // (the moves back between them run half a step-over higher, off the
  // lines).
  s.partdimy = 2;
  const int lathe_from = t.pathcount + 1;
  ASSERT_EQ(Tesk37_A::rough_pocket_lathe(contours({{1, 4}, {5, 8}, {9, 12}}), 0, 10), 0);
  int cuts = 0;
  for (int i = lathe_from; i <= t.pathcount; ++i) {
    const double k = (t.psy0[i] - 0.125) / 0.25;
    cuts += t.psy0[i] == t.psy1[i] && t.psz[i] == 0 && std::fabs(k - std::round(k)) < 1e-4;
  }
  EXPECT_EQ(cuts, 12);
}
