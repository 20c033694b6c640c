// The parting of a closed offset contour into its loops, worked by hand:
// a figure eight keeps the lobe that runs the wanted way, a contour that
// never meets itself comes back as it was, a contour that is a line there
// and back (a pocket's middle) is kept whichever way is wanted, and no
// count of folds stops the parting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pocketing/contours.h"
#include "pocketing/gouge.h"

namespace {

using pocketing::Piece;

Piece line(double x0, double y0, double x1, double y1) { return {1, x0, y0, x1, y1, 0, 0}; }

void expect_loop(const std::vector<Piece>& got, const std::vector<Piece>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].type, want[k].type) << k;
    EXPECT_NEAR(got[k].x0, want[k].x0, 1e-12) << k;
    EXPECT_NEAR(got[k].y0, want[k].y0, 1e-12) << k;
    EXPECT_NEAR(got[k].x1, want[k].x1, 1e-12) << k;
    EXPECT_NEAR(got[k].y1, want[k].y1, 1e-12) << k;
    EXPECT_NEAR(got[k].xc, want[k].xc, 1e-12) << k;
    EXPECT_NEAR(got[k].yc, want[k].yc, 1e-12) << k;
  }
}

TEST(ContourLoops, AFigureEightKeepsTheLobeThatRunsTheWantedWay) {
  // (0,0) -> (2,2) -> (2,0) -> (0,2) -> (0,0): the diagonals cross at
  // (1,1); the right lobe runs clockwise, the left one counter-clockwise.
  const std::vector<Piece> eight{line(0, 0, 2, 2), line(2, 2, 2, 0), line(2, 0, 0, 2), line(0, 2, 0, 0)};
  const auto ccw = pocketing::contour_loops(eight, 1);
  ASSERT_EQ(ccw.size(), 1u);
  expect_loop(ccw[0], {line(0, 0, 1, 1), line(1, 1, 0, 2), line(0, 2, 0, 0)});
  const auto cw = pocketing::contour_loops(eight, -1);
  ASSERT_EQ(cw.size(), 1u);
  expect_loop(cw[0], {line(1, 1, 2, 2), line(2, 2, 2, 0), line(2, 0, 1, 1)});
}

TEST(ContourLoops, AContourThatNeverMeetsItselfComesBackAsItWas) {
  // A square with a rounded corner, counter-clockwise.
  const std::vector<Piece> square{line(0, 0, 2, 0), {3, 2, 0, 3, 1, 2, 1}, line(3, 1, 3, 3), line(3, 3, 0, 3),
                                  line(0, 3, 0, 0)};
  const auto kept = pocketing::contour_loops(square, 1);
  ASSERT_EQ(kept.size(), 1u);
  expect_loop(kept[0], square);
  EXPECT_TRUE(pocketing::contour_loops(square, -1).empty());
  // "The way the contour runs as a whole" is counter-clockwise here.
  EXPECT_EQ(pocketing::contour_loops(square, 0).size(), 1u);
}

TEST(ContourLoops, ALineThereAndBackIsKeptEitherWay) {
  // The offset of a 4 x 2 rectangle by 1: its middle line, there and back,
  // with the rectangle's corners reached by arcs of radius 1 about them
  // that fold over it.
  const std::vector<Piece> middle{line(4, 1, 0, 1), {2, 0, 1, 1, 0, 0, 0}, line(1, 0, 1, 2), {2, 1, 2, 0, 1, 0, 2},
                                  line(0, 1, 4, 1), {2, 4, 1, 3, 2, 4, 2}, line(3, 2, 3, 0), {2, 3, 0, 4, 1, 4, 0}};
  for (int turn : {1, -1}) {
    const auto kept = pocketing::contour_loops(middle, turn);
    // The stretch (1,1)-(3,1), there and back, is among what is kept.
    bool there = false, back = false;
    for (const auto& loop : kept)
      for (const Piece& p : loop) {
        there = there || (std::fabs(p.x0 - 3) < 1e-12 && std::fabs(p.x1 - 1) < 1e-12 && p.y0 == 1 && p.y1 == 1);
        back = back || (std::fabs(p.x0 - 1) < 1e-12 && std::fabs(p.x1 - 3) < 1e-12 && p.y0 == 1 && p.y1 == 1);
      }
    EXPECT_TRUE(there && back) << turn;
  }
}

TEST(ContourLoops, NoCountOfFoldsStopsTheParting) {
  // A comb of 40 teeth whose tips fold over: each tooth's tip is a small
  // loop running clockwise in a counter-clockwise contour.  All forty go,
  // the body stays, and nothing is said.
  std::vector<Piece> comb;
  const int teeth = 40;
  comb.push_back(line(0, 0, teeth, 0));
  comb.push_back(line(teeth, 0, teeth, 1));
  for (int k = teeth; k > 0; --k) {
    // Up to (k - 0.25, 2), crossing over to (k - 0.75, 2.5) and back down
    // across itself: the bow-tie's top lobe runs clockwise.
    const double x = k;
    comb.push_back(line(x, 1, x - 0.25, 2));
    comb.push_back(line(x - 0.25, 2, x - 0.75, 3));
    comb.push_back(line(x - 0.75, 3, x - 0.25, 3));
    comb.push_back(line(x - 0.25, 3, x - 0.75, 2));
    comb.push_back(line(x - 0.75, 2, x - 1, 1));
  }
  comb.push_back(line(0, 1, 0, 0));
  const auto kept = pocketing::contour_loops(comb, 1);
  ASSERT_EQ(kept.size(), 1u);
  // The body, each tooth cut off at its crossing (k - 0.5, 2.5).
  double top = 0;
  for (const Piece& p : kept[0]) top = std::max({top, p.y0, p.y1});
  EXPECT_NEAR(top, 2.5, 1e-12);
  EXPECT_EQ(kept[0].size(), 3 + 4 * static_cast<size_t>(teeth));
  EXPECT_EQ(pocketing::contour_loops(comb, -1).size(), static_cast<size_t>(teeth));
}

// An offset folding over at a shallow crossing: line A runs up x = 0 to
// X (0, 1); the fold comes back down beside it to Q, 5e-7 left of A (the
// end of a piece nearer to another than a millionth is taken to touch
// it); line B leaves Q a hundredth off A's way to the right, crossing A at
// C (0, 0); then round the top, the right side and the bottom back to A's
// start, clockwise.  A below C and B above it are the offset by 1 (the
// pocket on their right) of an outline that turns toward the pocket at K,
// its lines 1 left of them; the sliver C X Q comes nearer to that outline
// and is the fold.  Parted by the directions alone, the fold is joined to
// the offset where Q touches A and again at C, and one loop takes both;
// the fold's depth parts them.
TEST(ContourLoops, AFoldTouchingTheOffsetNearItsCrossingGoesAndTheOffsetStays) {
  const double s = 0.01, q = 5e-5;  // B's slope off A; Q lies q below C, s q left of A
  const std::vector<Piece> contour{line(0, -1, 0, 1),    line(0, 1, -s * q, -q), line(-s * q, -q, 2 * s, 2),
                                   line(2 * s, 2, 2, 2), line(2, 2, 2, -1),      line(2, -1, 0, -1)};
  // The outline: x = -1 up to its corner K, then B's line moved 1 left.
  const double len = std::hypot(s, 1), nx = -1 / len, ny = s / len;  // left of B's way
  const double kt = (nx + 1) / -s;                                   // K on B moved left, x = -1
  const std::vector<Piece> outline{line(-1, -3, -1, kt + ny), line(-1, kt + ny, 3 * s + nx, 3 + ny)};
  const auto fold_depth = [&](const Piece& p) {
    const double x = (p.x0 + p.x1) / 2, y = (p.y0 + p.y1) / 2;
    double d = 1e9;
    for (const Piece& o : outline) d = std::min(d, pocketing::distance_to_piece(o, x, y));
    return 1 - 1e-9 - d;
  };
  const auto joined = pocketing::contour_loops(contour, -1);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].size(), 9u);  // the offset's six stretches and the fold's three
  EXPECT_TRUE(std::any_of(joined[0].begin(), joined[0].end(), [](const Piece& p) { return p.x1 == 0 && p.y1 == 1; }))
      << "through X, the fold's far end";
  // The offset alone, A parted where Q touched it.
  const auto kept = pocketing::contour_loops(contour, -1, fold_depth, 1e-6);
  ASSERT_EQ(kept.size(), 1u);
  expect_loop(kept[0], {line(0, -1, 0, -q), line(0, -q, 0, 0), line(0, 0, 2 * s, 2), line(2 * s, 2, 2, 2),
                        line(2, 2, 2, -1), line(2, -1, 0, -1)});
}

}  // namespace
