// Distances, point tests, nearest points of one geometry, window tests and
// the nearest-item searches.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "geom_rows.h"
#include "model/aperture.h"
#include "model/geometry.h"

using namespace Tesk37_B;
using geom_test::line;
using geom_test::path;
using geom_test::seg;

namespace {
// sqrt(2)/2 in single precision, shown with 7 digits as 0.7071068.
constexpr float kHalfRoot2 = 0.70710677f;
struct Pt {
  float x, y;
};
Pt line_point(float x0, float y0, float x1, float y1, float px, float py) {
  Pt p{};
  dist_point_line(x0, y0, x1, y1, px, py, p.x, p.y);
  return p;
}
}  // namespace

TEST(Dist, PointsAndCoincidence) {
  EXPECT_EQ(dist(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(dist(-1, -1, 2, 3), 5.0f);
  // Differences exactly equal to the aperture coincide; a little more does not.
  EXPECT_TRUE(points_coincide(0, 0, 0.0001f, -0.0001f));
  EXPECT_FALSE(points_coincide(0, 0, 0.00011f, 0));
  EXPECT_FALSE(points_coincide(0, 0, 0, -0.00011f));
  model::set_aperture(0.01f);
  EXPECT_TRUE(points_coincide(0, 0, 0.005f, 0.01f));
}

TEST(PointInBox, WidenedBy0_0015EitherCornerOrder) {
  struct Case {
    float px, py;
    bool expected;
  } cases[] = {{5, 2, true},       {10.001f, 5, true}, {-0.001f, -0.001f, true}, {10.002f, 2, false},
               {5, 5.002f, false}, {-0.002f, 2, false}, {10, 5, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(point_in_box(c.px, c.py, 0, 0, 10, 5), c.expected) << c.px << "," << c.py;
    EXPECT_EQ(point_in_box(c.px, c.py, 10, 5, 0, 0), c.expected) << c.px << "," << c.py;
    EXPECT_EQ(point_in_box(c.px, c.py, 0, 5, 10, 0), c.expected) << c.px << "," << c.py;
  }
}

TEST(DistPointLine, FootClampedToTheSegment) {
  struct Case {
    float x0, y0, x1, y1, px, py, nx, ny;
  } cases[] = {
      {0, 0, 10, 0, 5, 3, 5, 0},        // horizontal: straight below
      {0, 0, 10, 0, -4, 2, 0, 0},       // beyond the start
      {0, 0, 10, 0, 14, 2, 10, 0},      // beyond the end
      {0, 0, 10, 10, 10, 0, 5, 5},      // foot of the perpendicular
      {0, 0, 10, 10, 20, 30, 10, 10},   // beyond the end of a sloped line
      {2, -5, 2, 5, 7, 1, 2, 1},        // vertical
      {2, -5, 2, 5, 7, 9, 2, 5},        // vertical, beyond the end
      {3, 3, 3, 3, 9, -1, 3, 3},        // zero length
  };
  for (const auto& c : cases) {
    Pt p = line_point(c.x0, c.y0, c.x1, c.y1, c.px, c.py);
    EXPECT_EQ(p.x, c.nx) << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.ny) << c.px << "," << c.py;
  }
}

TEST(DistPointArc, NearestOfOnArcCrossingsAndEnds) {
  // Counter-clockwise quarter of radius 1 about (0, 0) from (1, 0) to (0, 1).
  struct Case {
    float px, py, nx, ny;
    const char* what;
  } cases[] = {
      {2, 2, kHalfRoot2, kHalfRoot2, "crossing on the probe's side"},
      {-2, 1, 0, 1, "no crossing on the arc: the nearer end"},
      {3, -1, 1, 0, "no crossing on the arc: the start point when nearer"},
      // The only on-arc crossing lies beyond the centre (distance 3.83); both
      // ends are nearer (sqrt 13 = 3.61) and tie: the end point is kept.
      {-2, -2, 0, 1, "far-side crossing loses to a nearer end"},
  };
  for (const auto& c : cases) {
    float nx = 9, ny = 9;
    EXPECT_EQ(dist_point_arc(3, 0, 0, 1, 0, 0, 1, c.px, c.py, nx, ny), 0) << c.what;
    EXPECT_EQ(nx, c.nx) << c.what;
    EXPECT_EQ(ny, c.ny) << c.what;
  }
  // Clockwise from (0, 1) to (1, 0) is the same quarter.
  float nx, ny;
  dist_point_arc(2, 0, 0, 0, 1, 1, 0, 2, 2, nx, ny);
  EXPECT_EQ(nx, kHalfRoot2);
  // A radius of 0: the negative code, nothing written.
  nx = 9;
  EXPECT_EQ(dist_point_arc(3, 0, 0, 0, 0, 0, 0, 2, 2, nx, ny), -1);
  EXPECT_EQ(nx, 9.0f);
}

TEST(DistPointCircle, NearerCrossing) {
  float nx, ny;
  EXPECT_EQ(dist_point_circle(0, 0, 0, 2, 3, 4, nx, ny), 0);
  EXPECT_FLOAT_EQ(nx, 1.2f);
  EXPECT_FLOAT_EQ(ny, 1.6f);
  EXPECT_EQ(dist_point_circle(0, 0, 0, 2, -3, 0, nx, ny), 0);
  EXPECT_EQ(nx, -2.0f);
  EXPECT_EQ(ny, 0.0f);
  nx = 9;
  EXPECT_EQ(dist_point_circle(1, 1, 1, 1, 3, 4, nx, ny), -1);
  EXPECT_EQ(nx, 9.0f);
}

TEST(DistPointRect, FirstSideKeptOnTies) {
  float nx, ny;
  dist_point_rect(0, 0, 4, 2, 2, 1, nx, ny);  // bottom and top equally near
  EXPECT_EQ(nx, 2.0f);
  EXPECT_EQ(ny, 0.0f);
  dist_point_rect(0, 0, 4, 2, 5, 1.5f, nx, ny);  // right side
  EXPECT_EQ(nx, 4.0f);
  EXPECT_EQ(ny, 1.5f);
  dist_point_rect(4, 2, 0, 0, 1, 3, nx, ny);  // corners in the other order
  EXPECT_EQ(nx, 1.0f);
  EXPECT_EQ(ny, 2.0f);
}

TEST(DistPointSeg, RuleByType) {
  const int ln = line(0, 0, 10, 0);
  const int arc = seg(model::SEG_CCW_ARC, 1, 0, 0, 1, 0, 0);
  const int circle = seg(model::SEG_CIRCLE, 0, 2, 0, 2, 0, 0);
  const int rect = seg(model::SEG_RECT, 0, 0, 4, 2);
  const int bad = seg(4, 0, 0, 1, 1);
  struct Case {
    int row;
    float px, py;
    int16_t result;
    float nx, ny;
  } cases[] = {{ln, 5, 3, 0, 5, 0},
               {arc, 2, 2, 0, kHalfRoot2, kHalfRoot2},
               {circle, -3, 0, 0, -2, 0},
               {rect, 2, 1, 0, 2, 0},
               {bad, 5, 5, 1, 9, 9}};
  for (const auto& c : cases) {
    float nx = 9, ny = 9;
    EXPECT_EQ(dist_point_seg(c.row, c.px, c.py, nx, ny), c.result) << c.row;
    EXPECT_EQ(nx, c.nx) << c.row;
    EXPECT_EQ(ny, c.ny) << c.row;
  }
}

TEST(DistPointPathseg, RuleByType) {
  const int ln = path(model::PATH_LINE, 0, 0, 10, 0);
  const int arc = path(model::PATH_CW_ARC, 0, 1, 1, 0, 0, 0);
  const int drill = path(81, 7, 7, 7, 7);
  const int cycle79 = path(79, 7, 7, 7, 7);
  const int cycle90 = path(90, 7, 7, 7, 7);
  // The drilling cycles below 79 (peck, tap, bore) are found by their hole
  // as G81 is.
  const int peck73 = path(73, 7, 7, 7, 7), bore78 = path(78, 7, 7, 7, 7);
  struct Case {
    int row;
    int16_t result;
    float nx, ny;
  } cases[] = {{ln, 0, 2, 0},       {arc, 0, kHalfRoot2, kHalfRoot2}, {drill, 0, 7, 7}, {cycle79, 1, 9, 9},
               {cycle90, 1, 9, 9}, {peck73, 0, 7, 7},                {bore78, 0, 7, 7}};
  for (const auto& c : cases) {
    float nx = 9, ny = 9;
    EXPECT_EQ(dist_point_pathseg(c.row, 2, 2, nx, ny), c.result) << c.row;
    EXPECT_EQ(nx, c.nx) << c.row;
    EXPECT_EQ(ny, c.ny) << c.row;
  }
}

TEST(WindowTests, InsideByEndsNearByCorners) {
  const int inside = line(1, 1, 3, 3);
  const int half = line(1, 1, 30, 3);
  const int start_out = line(30, 3, 1, 1);
  const int bulging_arc = seg(model::SEG_CCW_ARC, 4, 2, 0, 2, 2, 2);  // top half of radius 2 reaches y = 4
  const int crossing = line(-5, 1, 5, 1);
  const int far = line(20, 20, 30, 20);
  EXPECT_TRUE(seg_inside_box(inside, 0, 0, 4, 3));
  EXPECT_FALSE(seg_inside_box(half, 0, 0, 4, 3));
  EXPECT_FALSE(seg_inside_box(start_out, 0, 0, 4, 3));
  EXPECT_TRUE(seg_inside_box(bulging_arc, 0, 0, 4, 3));  // by its stored end points only
  EXPECT_TRUE(seg_near_box(crossing, 0, 0, 2, 2));
  EXPECT_TRUE(seg_near_box(half, 0, 0, 4, 3));
  EXPECT_FALSE(seg_near_box(far, 0, 0, 2, 2));
  EXPECT_FALSE(seg_near_box(seg(4, 1, 1, 1, 1), 0, 0, 2, 2));  // no rule: not near

  const int p_in = path(model::PATH_LINE, 1, 1, 3, 2);
  const int p_out = path(model::PATH_LINE, 1, 1, 9, 2);
  const int p_cycle = path(79, 1, 1, 1, 1);
  EXPECT_TRUE(path_inside_box(p_in, 0, 0, 4, 3));
  EXPECT_FALSE(path_inside_box(p_out, 0, 0, 4, 3));
  EXPECT_TRUE(path_near_box(p_out, 0, 0, 4, 3));
  EXPECT_FALSE(path_near_box(p_cycle, 0, 0, 4, 3));  // a cycle 79 has no nearest point
}

TEST(Searches, EmptyTables) {
  EXPECT_EQ(nearest_seg(1, 1), 0);
  EXPECT_EQ(nearest_marked_seg(1, 1), 0);
  EXPECT_EQ(nearest_line(1, 1), 0);
  EXPECT_EQ(nearest_arc(1, 1), 0);
  EXPECT_EQ(nearest_arc_or_circle(1, 1), 0);
  EXPECT_EQ(nearest_path_seg(1, 1), 0);
  EXPECT_EQ(nearest_path_seg_grp(1, 1, 0), 0);
  float nx = 9, ny = 9;
  nearest_seg_endpoint(1, 1, nx, ny);
  EXPECT_EQ(nx, 0.0f);
  EXPECT_EQ(ny, 0.0f);
  nx = 9, ny = 9;
  nearest_path_endpoint(1, 1, nx, ny);
  EXPECT_EQ(nx, 0.0f);
  EXPECT_EQ(ny, 0.0f);
}

TEST(Searches, DrawingRowsTiesGoToTheLowestRow) {
  line(0, 0, 10, 0);                                     // 1: distance 2 from (5, 2)
  line(0, 4, 10, 4);                                     // 2: distance 2 as well
  seg(model::SEG_CCW_ARC, 6, 2, 4, 2, 5, 2);             // 3: top half about (5, 2), radius 1
  seg(model::SEG_CIRCLE, 5, 8, 5, 8, 5, 7);              // 4: radius 1 about (5, 7)
  seg(model::SEG_RECT, 20, 20, 30, 30);                  // 5
  seg(0, 5, 2.5f, 0, 0);                                 // 6: type 0, measured by its start
  EXPECT_EQ(nearest_line(5, 2), 1);
  EXPECT_EQ(nearest_line(5, 3.5f), 2);
  EXPECT_EQ(nearest_arc(5, 2.5f), 3);       // the probe inside the arc, 0.5 from it
  EXPECT_EQ(nearest_seg(5, 2.4f), 6);       // the type 0 row's start is 0.1 away
  EXPECT_EQ(nearest_seg(5, 3.1f), 3);       // the arc's top (5, 3)
  // The circle goes through the arc rule with 5 as its direction: with equal
  // ends it is only the point (5, 8), 1.5 from the probe; the arc is 3.5 away.
  EXPECT_EQ(nearest_arc_or_circle(5, 6.5f), 4);
  EXPECT_EQ(nearest_seg(19, 25), 5);
  EXPECT_EQ(nearest_arc(0, 0), 3);          // the only arc, however far
}

TEST(Searches, NothingAtOrBeyondTheSearchStart) {
  line(2e6f, 0, 2e6f, 10);
  EXPECT_EQ(nearest_seg(0, 0), 0);
  EXPECT_EQ(nearest_line(0, 0), 0);
  float nx = 9, ny = 9;
  nearest_seg_endpoint(0, 0, nx, ny);
  EXPECT_EQ(nx, 0.0f);
  EXPECT_EQ(ny, 0.0f);
  EXPECT_EQ(nearest_seg(2e6f, 5), 1);
}

TEST(Searches, MarkedSegTakesOnly30108) {
  line(0, 0, 10, 0, 30112);  // verified and selected, pen 12
  line(0, 1, 10, 1, 30008);  // selected, pen 8
  line(0, 9, 10, 9, 30108);
  EXPECT_EQ(nearest_marked_seg(5, 0), 3);
  EXPECT_EQ(nearest_seg(5, 0), 1);
}

TEST(Searches, PathRowsVisibleOnlyAndCyclesByHole) {
  path(model::PATH_LINE, 0, 0, 10, 0, 0, 0, 100, 0);  // 1: hidden
  path(model::PATH_LINE, 0, 3, 10, 3, 0, 0, 200);     // 2
  path(82, 5, 1, 5, 1);                               // 3: drilling cycle at (5, 1)
  path(model::PATH_CCW_ARC, 1, 0, -1, 0, 0, 0, 300);  // 4: top half about (0, 0); chord on y = 0
  EXPECT_EQ(nearest_path_seg(5, 0.5f), 2);            // never the hidden row or the cycle
  EXPECT_EQ(nearest_path_seg_grp(5, 0.5f, 0), 3);     // the cycle's hole is nearest
  EXPECT_EQ(nearest_path_seg(0, 0.9f), 4);            // the arc by its chord: 0.9 away
  EXPECT_EQ(nearest_path_seg_grp(0, 0.9f, 0), 4);     // the arc itself: 0.1 away
  EXPECT_EQ(nearest_path_seg_grp(5, 0.5f, 2), 2);     // only group 2
  model::tables().psattr[2] = 30200;                  // selected, still group 2
  EXPECT_EQ(nearest_path_seg_grp(5, 0.5f, 2), 2);

  float nx, ny;
  nearest_path_endpoint(10.1f, 0.5f, nx, ny);  // the hidden row's (10, 0) is skipped
  EXPECT_EQ(nx, 10.0f);
  EXPECT_EQ(ny, 3.0f);
  nearest_path_endpoint(5, 1.2f, nx, ny);
  EXPECT_EQ(nx, 5.0f);
  EXPECT_EQ(ny, 1.0f);
}

TEST(Searches, EndPointsStartBeforeEndLowestRowFirst) {
  line(0, 0, 4, 0);
  line(4, 0, 4, 4);
  seg(model::SEG_CIRCLE, 9, 9, 9, 9, 8, 9);
  float nx, ny;
  nearest_seg_endpoint(4.2f, 0.1f, nx, ny);  // (4, 0) of row 1 and row 2: the same point
  EXPECT_EQ(nx, 4.0f);
  EXPECT_EQ(ny, 0.0f);
  nearest_seg_endpoint(8, 8, nx, ny);  // circles by their stored points
  EXPECT_EQ(nx, 9.0f);
  EXPECT_EQ(ny, 9.0f);
}

// The searches pass over rows that cannot win; the answer must be the one a
// plain scan of every row gives (strictly nearer, lowest row on ties).
TEST(Searches, SameAnswerAsMeasuringEveryRow) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<float> coord(-300, 300), len(-30, 30), radius(0.1f, 40), angle(0, 6.2831855f);
  const int32_t types[] = {model::SEG_LINE, model::SEG_CW_ARC, model::SEG_CCW_ARC, model::SEG_CIRCLE,
                           model::SEG_RECT, 0, 4};
  for (int k = 0; k < 3000; ++k) {
    const int32_t type = types[rng() % std::size(types)];
    const float x = coord(rng), y = coord(rng);
    if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE) {
      const float r = radius(rng), a0 = angle(rng), a1 = type == model::SEG_CIRCLE ? a0 : angle(rng);
      seg(type, x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1), y + r * std::sin(a1), x, y,
          rng() % 4 == 0 ? 30108 : 8);
    } else {
      seg(type, x, y, x + len(rng), y + len(rng), coord(rng), coord(rng), rng() % 4 == 0 ? 30108 : 8);
    }
  }
  // Copies of a few rows make exact ties.
  auto& t = model::tables();
  for (int i : {5, 77, 901}) seg(t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i], t.sgattr[i]);

  // The nearest row by measuring every row that take() accepts.
  auto plain_scan = [&](float px, float py, auto take) {
    float best = 1e6f;
    int16_t found = 0;
    for (int32_t i = 1; i <= t.segcount; ++i) {
      if (!take(i)) continue;
      float nx, ny;
      if (t.sgtype[i] <= 0) {
        nx = t.x0[i], ny = t.y0[i];
      } else if (dist_point_seg(i, px, py, nx, ny) != 0) {
        continue;
      }
      const float d = dist(px, py, nx, ny);
      if (d < best) best = d, found = static_cast<int16_t>(i);
    }
    return found;
  };
  auto any = [](int32_t) { return true; };
  auto marked = [&](int32_t i) { return t.sgattr[i] == 30108; };
  auto lines = [&](int32_t i) { return t.sgtype[i] == model::SEG_LINE; };
  auto arcs = [&](int32_t i) { return t.sgtype[i] == model::SEG_CW_ARC || t.sgtype[i] == model::SEG_CCW_ARC; };
  auto round = [&](int32_t i) { return arcs(i) || t.sgtype[i] == model::SEG_CIRCLE; };
  std::vector<std::pair<float, float>> probes;
  for (int k = 0; k < 400; ++k) probes.push_back({coord(rng), coord(rng)});
  for (int i : {5, 77, 901}) probes.push_back({t.x0[i], t.y0[i]});  // on a tied pair of rows
  for (const auto& [px, py] : probes) {
    EXPECT_EQ(nearest_seg(px, py), plain_scan(px, py, any)) << px << "," << py;
    EXPECT_EQ(nearest_marked_seg(px, py), plain_scan(px, py, marked)) << px << "," << py;
    EXPECT_EQ(nearest_line(px, py), plain_scan(px, py, lines)) << px << "," << py;
    EXPECT_EQ(nearest_arc(px, py), plain_scan(px, py, arcs)) << px << "," << py;
  }
  // Circles go through the arc rule (5 as direction) in nearest_arc_or_circle.
  for (const auto& [px, py] : probes) {
    float best = 1e6f;
    int16_t found = 0;
    for (int32_t i = 1; i <= t.segcount; ++i) {
      float nx, ny;
      if (!round(i) || dist_point_arc(t.sgtype[i], t.xc[i], t.yc[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx,
                                      ny) != 0) {
        continue;
      }
      const float d = dist(px, py, nx, ny);
      if (d < best) best = d, found = static_cast<int16_t>(i);
    }
    EXPECT_EQ(nearest_arc_or_circle(px, py), found) << px << "," << py;
  }
}
