// The index of contour pieces answers as a walk over every piece would.
#include "pocketing/piece_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace {

using pocketing::ContourPieces;
using pocketing::Piece;
using pocketing::PieceIndex;
using pocketing::PieceRef;

// Three contours of random lines and arcs (arcs of both directions, some
// full circles).
std::vector<ContourPieces> random_contours(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-5, 5), r(0.05, 1);
  std::vector<ContourPieces> out(3);
  for (ContourPieces& c : out)
    for (int k = 0; k < 200; ++k) {
      // The centre of an arc, or the start of a line, lies within 5 of the origin on both axes;
      // the shape may reach up to 1 further, since r gives at most 1.
      const double x = u(rng), y = u(rng);
      const int kind = static_cast<int>(rng() % 4);
      if (kind == 0) {
        c.pieces.push_back({1, x, y, x + r(rng), y - r(rng), 0, 0});
      } else {
        // Kinds 1 and 2 end up to 2.5 radians either side of the start, so an arc turning the
        // other way takes the long way round: counter-clockwise from a to a - 1 sweeps 2 pi - 1,
        // about 5.28. Kind 3 ends exactly where it starts, which makes it the full circle.
        const double rad = r(rng), a = u(rng), b = a + (kind == 3 ? 0 : u(rng) / 2);
        const Piece p{kind == 1 ? 2 : 3, x + rad * std::cos(a), y + rad * std::sin(a), x + rad * std::cos(b),
                      y + rad * std::sin(b), x, y};
        c.pieces.push_back(p);
      }
    }
  return out;
}

TEST(PieceIndex, FindsWhatAWalkOverEveryPieceFinds) {
  const auto contours = random_contours(7);
  const PieceIndex index(contours);
  ASSERT_FALSE(index.empty());
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-6, 6);
  for (int q = 0; q < 200; ++q) {
    const double x0 = u(rng), y0 = u(rng), x1 = x0 + std::fabs(u(rng)) / 4, y1 = y0 + std::fabs(u(rng)) / 4;
    const double margin = 0.1;
    std::vector<PieceRef> found;
    // The larger corner goes in first, so the index has to put the corners in order itself; the
    // walk below relies on x0 <= x1 and y0 <= y1.
    index.near_box(x1, y1, x0, y0, margin, found);  // corners either way round
    std::set<std::pair<int, int>> got, want;
    // Sets compare which pieces were found, whatever order the index reports them in.
    for (const PieceRef& r : found) got.insert({r.contour, r.piece});
    for (size_t c = 0; c < contours.size(); ++c)
      for (size_t k = 0; k < contours[c].pieces.size(); ++k) {
        double bx0, by0, bx1, by1;
        pocketing::piece_box(contours[c].pieces[k], bx0, by0, bx1, by1);
        // Boxes that only touch at the margin count as near, so the index must include them too.
        if (bx0 <= x1 + margin && bx1 >= x0 - margin && by0 <= y1 + margin && by1 >= y0 - margin)
          want.insert({static_cast<int>(c), static_cast<int>(k)});
      }
    EXPECT_EQ(got, want) << q;
  }
}

TEST(PieceIndex, VisitsPiecesNearestFirstAndStopsWhenTold) {
  const auto contours = random_contours(8);
  const PieceIndex index(contours);
  const double x = 0.3, y = -0.2;
  // The nearest piece found by walking the index until the box distance
  // passes the best found, as the clearance uses it.
  double best = 1e9, last_box = 0;
  int visited = 0;
  index.by_distance(x, y, [&](PieceRef r, double box) {
    EXPECT_GE(box, last_box);
    last_box = box;
    // A piece is never nearer than its box, and the boxes come in rising distance, so once one is
    // as far as the best piece no later piece can beat it.
    if (box >= best) return false;
    ++visited;
    best = std::min(best, pocketing::distance_to_piece(contours[r.contour].pieces[r.piece], x, y));
    return true;
  });
  double want = 1e9;
  for (const auto& c : contours)
    for (const Piece& p : c.pieces) want = std::min(want, pocketing::distance_to_piece(p, x, y));
  EXPECT_DOUBLE_EQ(best, want);
  // Counts only the pieces whose true distance was worked out; the one that ends the walk is left
  // out.
  EXPECT_LT(visited, 60);  // far fewer than the 600 pieces
  double xmin, ymin, xmax, ymax;
  index.extent(xmin, ymin, xmax, ymax);
  EXPECT_LE(xmin, -4.9);
  EXPECT_GE(xmax, 4.9);
  EXPECT_TRUE(PieceIndex().empty());
}

}  // namespace
