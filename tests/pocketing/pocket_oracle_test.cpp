// The judge of the roughing property tests checked on figures worked by
// hand, so that a pass of those tests means what it says.
#include "pocket_oracle.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace pocket_oracle;

Outline square(double x0, double y0, double x1, double y1) {
  return {{1, x0, y0, x1, y0}, {1, x1, y0, x1, y1}, {1, x1, y1, x0, y1}, {1, x0, y1, x0, y0}};
}

// A circle of radius r about (cx, cy) drawn as two arcs.
Outline two_arcs(double cx, double cy, double r) {
  return {{3, cx + r, cy, cx - r, cy, cx, cy}, {3, cx - r, cy, cx + r, cy, cx, cy}};
}

TEST(PocketOracle, ClearanceIsTheDistanceToTheTrueArcsNeverMore) {
  // A 4 x 4 pocket with an island of radius 0.5 in its middle.
  const Judge judge(square(-2, -2, 2, 2), {two_arcs(0, 0, 0.5)}, 0.26);
  struct Case {
    const char* what;
    Edge move;
    double want;  // -1: outside the region
  };
  const Case cases[] = {
      {"a cut passing 0.5 below the island", {1, -1, -1, 1, -1}, 0.5},
      // A chord of the island's arc would lie up to its sagitta nearer the
      // centre: the measure keeps to the arc.
      {"a link passing over the island", {1, -1, 0.8, 1, 0.8}, 0.3},
      {"a link slanting past the island", {1, -1, 0, 0, 1}, std::sqrt(0.5) - 0.5},
      {"a link ending 0.01 from the wall", {1, 0, 1.99, 1, 1.99}, 0.01},
      {"an arc about the island, radius 0.76", {3, 0.76, 0, -0.76, 0, 0, 0}, 0.26},
      {"a full circle about the island, radius 1.9", {2, 1.9, 0, 1.9, 0, 0, 0}, 0.1},
      {"a cut inside the island", {1, -0.2, 0, 0.2, 0}, -1},
      {"a cut outside the wall", {1, 2.5, 0, 3, 0}, -1},
  };
  for (const Case& c : cases) {
    const double got = judge.clearance(c.move);
    if (c.want < 0) {
      EXPECT_EQ(got, -1) << c.what;
      continue;
    }
    EXPECT_LE(got, c.want + 1e-12) << c.what;
    EXPECT_GE(got, c.want - 2 * kClearanceChord - 1e-12) << c.what;
  }
}

TEST(PocketOracle, ClearedFractionOfTheCentreRegion) {
  // The centre region of a 4 x 4 pocket kept 0.25 from its wall is the
  // square 3.5 x 3.5; one cut along its middle clears a band 0.5 high.
  const Judge judge(square(0, 0, 4, 4), {}, 0.25);
  EXPECT_NEAR(judge.centre_area(), 12.25, 1e-5);
  EXPECT_NEAR(judge.cleared_fraction({{1, 0.25, 2, 3.75, 2}}, 0.25), 1.75 / 12.25, 1e-4);
  // Eight cuts 0.5 apart from 0.25 up, joined end to end, clear it all.
  std::vector<Edge> zigzag;
  for (int k = 0; k < 8; ++k) {
    const double y = 0.25 + 0.5 * k, from = k % 2 ? 3.75 : 0.25, to = k % 2 ? 0.25 : 3.75;
    zigzag.push_back({1, from, y, to, y});
    if (k < 7) zigzag.push_back({1, to, y, to, y + 0.5});
  }
  EXPECT_NEAR(judge.cleared_fraction(zigzag, 0.25), 1.0, 1e-6);
  EXPECT_EQ(judge.cleared_fraction({}, 0.25), 0);

  // An island of radius 0.5 in the middle takes a disc of radius 0.75 out
  // of the region.
  const Judge with_island(square(0, 0, 4, 4), {two_arcs(2, 2, 0.5)}, 0.25);
  EXPECT_NEAR(with_island.centre_area(), 12.25 - kPi * 0.75 * 0.75, 1e-3);
  // A pocket narrower than twice the keep leaves the tool centre nowhere.
  EXPECT_EQ(Judge(square(0, 0, 0.4, 3), {}, 0.25).centre_area(), 0);
}

// The region measured by sampling: the share of the points of a grid
// (cell centres, `step` apart) whose clearance reaches the keep, times the
// grid's area.  Worked with the distance measure alone, not with the
// buffers that give centre_area.
double sampled_centre_area(const Judge& judge, const Outline& wall, double step) {
  Box box;
  bg::envelope(polygon_of(wall), box);
  int in = 0;
  for (double y = box.min_corner().y() + step / 2; y < box.max_corner().y(); y += step)
    for (double x = box.min_corner().x() + step / 2; x < box.max_corner().x(); x += step)
      if (judge.clearance({1, x, y, x, y}) >= judge.keep()) ++in;
  return in * step * step;
}

// Outlines of many short entities with small arcs (a drawn arc's end lies
// a rounding off its circle, beside the circle's own point at that angle)
// used to leave the buffers with a corner nearer to the wall than the keep
// and the region with nothing in it, so that every roughing passed.  The
// region the tool centre may reach is what the distance measure finds (to
// what the grid can tell), and none of it lies nearer to the wall than the
// keep, less the thousandth of it that Boost.Geometry's buffer simplifies
// its input by and the sagitta of the flattened arcs.
TEST(PocketOracle, TheCentreRegionOfAnOutlineOfManyShortEntitiesIsFound) {
  const struct {
    const char* what;
    Outline wall;
    double keep;
  } cases[] = {
      {"1,000 entities, 4 in across", wavy_outline(0, 0, 2, 0.2, 7, 1000), 0.135},
      {"1,000 entities, 8 in across", wavy_outline(0, 0, 4, 0.3, 7, 1000), 0.135},
      {"500 entities, 4 in across, off the origin", wavy_outline(3, -1, 2, 0.2, 7, 500), 0.26},
      {"100 entities, 4 in across", wavy_outline(0, 0, 2, 0.2, 7, 100), 0.135},
  };
  for (const auto& c : cases) {
    const Judge judge(c.wall, {}, c.keep);
    const double area = judge.centre_area();
    const double sampled = sampled_centre_area(judge, c.wall, 0.02);
    EXPECT_GT(area, 0) << c.what;
    EXPECT_NEAR(area, sampled, 0.01 * sampled) << c.what;
    const Poly wall = polygon_of(c.wall);
    const Line ring(wall.outer().begin(), wall.outer().end());
    for (const Poly& part : judge.centre_region())
      for (const Pt& p : part.outer()) ASSERT_GE(bg::distance(p, ring), c.keep - c.keep / 1000 - 1e-4) << c.what;
  }
}

TEST(PocketOracle, GeneratorIsSeededAndWritesEveryOutlineAsClosedRows) {
  std::set<int> kinds;
  int islands = 0, reversed = 0, rows = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Generator a(seed), b(seed);
    const RandomPocket p = a.pocket(4.0), q = b.pocket(4.0);
    ASSERT_EQ(p.wall.size(), q.wall.size());
    ASSERT_EQ(p.islands.size(), q.islands.size());
    kinds.insert(static_cast<int>(p.kind));
    islands += static_cast<int>(p.islands.size());
    EXPECT_TRUE(bg::is_valid(polygon_of(p.wall))) << seed;
    for (const Outline& o : p.islands) EXPECT_TRUE(bg::within(polygon_of(o), polygon_of(p.wall))) << seed;
    // Every entity ends where the next begins, exactly.
    for (size_t k = 0; k < p.wall.size(); ++k) {
      const Edge& e = p.wall[k];
      const Edge& n = p.wall[(k + 1) % p.wall.size()];
      EXPECT_TRUE(e.x1 == n.x0 && e.y1 == n.y0) << seed;
    }
    model::tables().segcount = 0;
    const std::vector<int> written = a.write_rows(p.wall);
    ASSERT_EQ(written.size(), p.wall.size());
    // Put back in walking order, the rows enclose what was drawn (an arc
    // written the other way round takes its radius from its other end,
    // which the rounding to 5 decimals may leave up to 1e-5 off).
    const Poly drawn = polygon_of(p.wall);
    EXPECT_NEAR(bg::area(polygon_of(outline_of_rows(written))), bg::area(drawn), 1e-5 * bg::perimeter(drawn)) << seed;
    // The rows hold the same entities, some of them reversed.
    const Outline back = rows_as_edges(written);
    for (const Edge& e : back) {
      ++rows;
      bool found = false;
      for (const Edge& w : p.wall) {
        const bool same = e.type == w.type && e.x0 == static_cast<float>(w.x0) && e.y1 == static_cast<float>(w.y1);
        const bool turned = e.type == (w.type == 1 ? 1 : 5 - w.type) && e.x0 == static_cast<float>(w.x1) &&
                            e.y1 == static_cast<float>(w.y0);
        found = found || same || turned;
        if (turned && !same) ++reversed;
      }
      EXPECT_TRUE(found) << seed;
    }
  }
  EXPECT_GE(kinds.size(), 6u);
  EXPECT_GT(islands, 60);
  EXPECT_GT(reversed, rows / 4);
}

}  // namespace
