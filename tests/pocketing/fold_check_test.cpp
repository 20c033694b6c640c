// Parting an offset contour into the loops the spiral may cut, with the
// depth of its stretches given by hand (how much nearer than the offset a
// stretch comes to its outline at its middle; 0 or less: it keeps its
// distance):
// - a contour that never meets itself is kept only when none of its
//   stretches lies deeper than the slack;
// - where the contour passes a point twice and more of the stretches that
//   keep their distance arrive there than leave (or the other way round),
//   the one with the least distance to spare is taken for the fold's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pocketing/contours.h"
#include "pocketing/gouge.h"

namespace {

using pocketing::Piece;

Piece line(double x0, double y0, double x1, double y1) { return {1, x0, y0, x1, y1, 0, 0}; }

// The depths by the middle of the stretch they are asked for.
struct Depths {
  struct At {
    double x, y, depth;
  };
  std::vector<At> at;
  double operator()(const Piece& p) const {
    const double x = (p.x0 + p.x1) / 2, y = (p.y0 + p.y1) / 2;
    for (const At& a : at)
      if (std::hypot(a.x - x, a.y - y) < 1e-9) return a.depth;
    ADD_FAILURE() << "a depth asked of a stretch not given: middle " << x << ", " << y;
    return 0;
  }
};

std::string text_of(const std::vector<std::vector<Piece>>& loops) {
  std::string out;
  for (const auto& loop : loops) {
    out += "[";
    for (const Piece& p : loop)
      out += "(" + std::to_string(p.x0) + "," + std::to_string(p.y0) + ")->(" + std::to_string(p.x1) + "," +
             std::to_string(p.y1) + ") ";
    out += "]";
  }
  return out;
}

// The unit square from (0, 0) counter-clockwise, its stretches' middles.
const std::vector<Piece> kSquare{line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)};

TEST(FoldCheck, AContourThatNeverMeetsItselfIsKeptOnlyWhenNoStretchLiesTooDeep) {
  const struct {
    const char* what;
    std::vector<double> depths;  // bottom, right, top, left
    bool kept;
  } cases[] = {
      {"every stretch keeps its distance", {-0.5, -0.5, -0.5, -0.5}, true},
      {"every stretch within the slack", {0.001, 0.002, 0.0, 0.002}, true},
      {"every stretch too deep", {0.5, 0.5, 0.5, 0.5}, false},
      {"one stretch too deep", {-0.5, 0.0025, -0.5, -0.5}, false},
  };
  for (const auto& c : cases) {
    const Depths depths{{{0.5, 0, c.depths[0]}, {1, 0.5, c.depths[1]}, {0.5, 1, c.depths[2]}, {0, 0.5, c.depths[3]}}};
    const auto loops = pocketing::contour_loops(kSquare, 1, std::cref(depths), 0.002);
    if (!c.kept) {
      EXPECT_TRUE(loops.empty()) << c.what << ": " << text_of(loops);
      continue;
    }
    if (loops.size() != 1 || loops[0].size() != 4) {
      ADD_FAILURE() << c.what << ": the square wanted, got " << text_of(loops);
      continue;
    }
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(loops[0][k].x0, kSquare[k].x0) << c.what << " " << k;
      EXPECT_EQ(loops[0][k].y0, kSquare[k].y0) << c.what << " " << k;
      EXPECT_EQ(loops[0][k].x1, kSquare[k].x1) << c.what << " " << k;
      EXPECT_EQ(loops[0][k].y1, kSquare[k].y1) << c.what << " " << k;
    }
  }
}

// Two unit squares touching at the corner O = (0, 0), the contour running
// round the first (P, to the upper right) and then the second (Q, to the
// lower left), both counter-clockwise: at O it arrives twice (from P's
// left side, from Q's right side) and leaves twice (along P's bottom,
// along Q's top).  By their directions alone the ways in and out at O pair
// as the contour runs, into one loop round both squares; a stretch of Q
// too deep makes that loop a fold's, and the depths pair them again.
//
// One way in or out at O lies too deep, so of the three that keep their
// distance one way is left over: the one with the least distance to spare
// goes with the fold.  The other two join P's way in to P's way out: P
// alone is a loop to keep, Q (holding the deep stretch) is not.  Had the
// one with the most distance to spare gone, P's way in would have joined
// Q's way out, and nothing would be kept.
TEST(FoldCheck, OfMoreWaysInThanOutThatKeepTheirDistanceTheOneWithLeastToSpareGoesWithTheFold) {
  const std::vector<Piece> p{line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)};
  const std::vector<Piece> q{line(0, 0, -1, 0), line(-1, 0, -1, -1), line(-1, -1, 0, -1), line(0, -1, 0, 0)};
  std::vector<Piece> contour = p;
  contour.insert(contour.end(), q.begin(), q.end());
  // The middles of P's and Q's sides, in contour order.
  const double mid[8][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {-0.5, 0}, {-1, -0.5}, {-0.5, -1}, {0, -0.5}};
  const struct {
    const char* what;
    double depths[8];
  } cases[] = {
      // Q's way in too deep: P's way out (-0.5) and Q's way out (-0.1)
      // left to pair with P's way in; Q's way out has the least to spare.
      {"more ways out than in", {-0.5, -0.5, -0.5, -0.5, -0.1, -0.5, 0.3, 0.3}},
      // Q's way out too deep: P's way in (-0.5) and Q's way in (-0.1)
      // left to pair with P's way out; Q's way in has the least to spare.
      {"more ways in than out", {-0.5, -0.5, -0.5, -0.5, 0.3, 0.3, -0.5, -0.1}},
  };
  for (const auto& c : cases) {
    Depths depths;
    for (int k = 0; k < 8; ++k) depths.at.push_back({mid[k][0], mid[k][1], c.depths[k]});
    const auto loops = pocketing::contour_loops(contour, 1, std::cref(depths), 0);
    if (loops.size() != 1 || loops[0].size() != 4) {
      ADD_FAILURE() << c.what << ": P alone wanted, got " << text_of(loops);
      continue;
    }
    // P, from its way out at O round to its way in.
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_DOUBLE_EQ(loops[0][k].x0, p[k].x0) << c.what << " " << k;
      EXPECT_DOUBLE_EQ(loops[0][k].y0, p[k].y0) << c.what << " " << k;
      EXPECT_DOUBLE_EQ(loops[0][k].x1, p[k].x1) << c.what << " " << k;
      EXPECT_DOUBLE_EQ(loops[0][k].y1, p[k].y1) << c.what << " " << k;
    }
  }
}

}  // namespace
