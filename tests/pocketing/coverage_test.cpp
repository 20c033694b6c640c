// The uncut-share estimate on an outline whose vertices lie exactly on the
// lines it samples the pocket along: such a line meets the wall only at
// ends of its pieces, so it is told a hair off, not left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/aperture.h"
#include "pocketing/clearance.h"
#include "pocketing/coverage.h"

namespace {

using pocketing::ContourPieces;
using pocketing::Piece;

// A pocket 3 wide and 2.1 high whose left wall zigzags down by a ten
// thousandth, a vertex on every sample line.  With the clearance 0.1 and
// the radius 0.5, the estimate samples the 1.9 between y 0.1 and 2.0 along
// 200 lines (fewer than 200 would be a quarter radius apart), each at
// 0.1 + (k + 0.5) * 1.9 / 200, worked as the estimate works it.
pocketing::Clearance zigzag_pocket() {
  const double d = 0.1, top = 2.1, lo = 0 + d, hi = top - d;
  const int lines = 200;
  const double step = (hi - lo) / lines;
  ContourPieces wall;
  wall.pieces.push_back({1, 0, 0, 3, 0, 0, 0});
  wall.pieces.push_back({1, 3, 0, 3, top, 0, 0});
  wall.pieces.push_back({1, 3, top, 0, top, 0, 0});
  double x = 0, y = top;
  for (int k = lines - 1; k >= 0; --k) {
    const double vx = k % 2 == 0 ? 0.0 : 1e-4, vy = lo + (k + 0.5) * step;
    wall.pieces.push_back({1, x, y, vx, vy, 0, 0});
    x = vx, y = vy;
  }
  wall.pieces.push_back({1, x, y, 0, 0, 0, 0});
  return pocketing::Clearance({wall}, d);
}

TEST(UncutShare, LinesThroughTheWallsVerticesAreToldAHairOff) {
  model::set_aperture(0.0001f);
  const pocketing::Clearance walls = zigzag_pocket();
  // The room on each line runs from 0.1 (0.1001 where the wall juts) to
  // 2.9: 2.8 long.  A cut down the middle, x = 1.5, sweeps 1.0 of it; one
  // at x = 0.5 the 0.9 from the room's start to 1.0.
  const struct {
    const char* what;
    std::vector<Piece> moves;
    double share;
  } cases[] = {
      {"nothing cut", {}, 1.0},
      {"a cut down the middle", {{1, 1.5, -1, 1.5, 3, 0, 0}}, 1.8 / 2.8},
      {"a cut along the wall and one down the middle",
       {{1, 0.5, -1, 0.5, 3, 0, 0}, {1, 1.5, -1, 1.5, 3, 0, 0}},
       0.9 / 2.8},
  };
  for (const auto& c : cases) EXPECT_NEAR(pocketing::uncut_share(walls, c.moves, 0.5), c.share, 1e-4) << c.what;
}

}  // namespace
