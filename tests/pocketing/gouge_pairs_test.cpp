// The gouge check finds the pairs of elements it intersects through an
// index of their boxes, an arc's box the box of the arc itself.  Before,
// it tried every pair whose boxes met, an arc's box its whole circle's:
// along a chain of arcs of one circle every arc met every other, and the
// check took seconds.  That search is kept here as the reference
// (all_pairs_of_circles), and the check is run with each on the same rows:
// random chains of lines and arcs that cross themselves many times (some
// on a coarse grid, so that elements run along each other, touch and share
// centres), the offsets of random profiles and of round chains as the
// placement leaves them before the check, at three coincidence
// tolerances, in path rows and drawing rows.  Row for row, and message for
// message, the two come out the same.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/screen_scale.h"
#include "display/targets.h"
#include "model/geometry.h"
#include "model/records.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/gouge.h"
#include "random_profiles.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using pocket_test::Elem;

// Every pair (i, j), j two or more past i, whose boxes meet, in order: a
// line's box its own, an arc's its whole circle's, each widened by 0.002.
void all_pairs_of_circles(bool path, int first, int last, const std::function<bool(int, int)>& try_pair) {
  std::vector<std::array<float, 4>> boxes;
  for (int k = first; k <= last; ++k) {
    const Elem e = path ? elem_rows::path_elem(k) : elem_rows::seg_elem(k);
    std::array<float, 4> b{};
    if (e.type == 2 || e.type == 3) {
      const float r = Tesk37_B::dist(e.x0, e.y0, e.xc, e.yc);
      b = {e.xc - r, e.yc - r, e.xc + r, e.yc + r};
    } else {
      b = {std::min(e.x0, e.x1), std::min(e.y0, e.y1), std::max(e.x0, e.x1), std::max(e.y0, e.y1)};
    }
    b[0] -= 0.002f, b[1] -= 0.002f, b[2] += 0.002f, b[3] += 0.002f;
    boxes.push_back(b);
  }
  for (int i = first; i <= last - 1; ++i) {
    const auto& bi = boxes[static_cast<size_t>(i - first)];
    for (int j = i + 2; j <= last; ++j) {
      const auto& bj = boxes[static_cast<size_t>(j - first)];
      if (bi[0] > bj[2] || bj[0] > bi[2] || bi[1] > bj[3] || bj[1] > bi[3]) continue;
      if (try_pair(i, j)) return;
    }
  }
}

// The rows of the table (path or drawing), bit for bit, and the messages.
struct Outcome {
  std::vector<Elem> rows;
  std::vector<std::string> messages;
  bool operator==(const Outcome& o) const {
    if (rows.size() != o.rows.size() || messages != o.messages) return false;
    return std::memcmp(rows.data(), o.rows.data(), rows.size() * sizeof(Elem)) == 0;
  }
};

Outcome outcome(bool path) {
  const auto& t = model::tables();
  Outcome out;
  const int n = path ? t.pathcount : t.segcount;
  for (int k = 1; k <= n; ++k) out.rows.push_back(path ? elem_rows::path_elem(k) : elem_rows::seg_elem(k));
  for (const auto& b : testing_support::ui().boxes) out.messages.push_back(b.title + ": " + b.text);
  return out;
}

void write(const std::vector<Elem>& chain, bool path) {
  for (const Elem& e : chain) {
    if (path)
      geom_test::path(static_cast<int16_t>(e.type), e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
    else
      geom_test::seg(e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
  }
}

// A chain and the rows the check leaves of it.
struct Cut {
  std::vector<Elem> chain, left;
};

class GougePairs : public pocket_test::PocketTest {
 protected:
  void TearDown() override {
    pocketing::gouge_pair_search() = nullptr;
    PocketTest::TearDown();
  }

  // Runs the check from row 1 on the rows `make` writes, with the index and
  // with the reference; both must leave the same rows.  True when the check
  // changed the rows.
  bool same_with_both(const std::function<void()>& make, bool path, float aperture) {
    Outcome got[2];
    for (int search = 0; search < 2; ++search) {
      auto& t = model::tables();
      t.pathcount = 0, t.segcount = 0;
      testing_support::ui().boxes.clear();
      model::set_aperture(aperture);
      document::settings().aperture = aperture;
      make();
      if (search == 1) pocketing::gouge_pair_search() = all_pairs_of_circles;
      const Outcome before = outcome(path);
      Tesk37_A::gouge_check(1, path ? "Path" : "Segs");
      pocketing::gouge_pair_search() = nullptr;
      got[search] = outcome(path);
      if (search == 1) {
        EXPECT_TRUE(got[0] == got[1]) << "rows " << got[0].rows.size() << " against " << got[1].rows.size();
        return !(got[1] == before);
      }
    }
    return false;
  }

  // The chain, in path rows and in drawing rows, cut as by the search of
  // every pair, to the rows expected.
  void expect_cut(const Cut& c, float aperture) {
    for (const bool path : {true, false}) {
      SCOPED_TRACE(path ? "path rows" : "drawing rows");
      EXPECT_TRUE(same_with_both([&] { write(c.chain, path); }, path, aperture));
      const auto& t = model::tables();
      EXPECT_EQ(path ? t.pathcount : t.segcount, static_cast<int>(c.left.size()));
      pocket_test::expect_rows(1, c.left, path);
    }
  }
};

// A random chain of lines and arcs through points in a square 2 across,
// each arc's centre off its chord's middle by up to twice its length either
// way; on `grid`, every point and centre rounded to a quarter.
std::vector<Elem> random_chain(std::mt19937& rng, int n, bool closed, bool grid) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto snap = [grid](double v) { return static_cast<float>(grid ? std::round(v * 4) / 4 : v); };
  std::vector<std::pair<float, float>> p;
  for (int k = 0; k <= n; ++k) p.emplace_back(snap(2 * unit(rng)), snap(2 * unit(rng)));
  if (closed) p.back() = p.front();
  std::vector<Elem> out;
  for (int k = 0; k < n; ++k) {
    const auto [x0, y0] = p[static_cast<size_t>(k)];
    const auto [x1, y1] = p[static_cast<size_t>(k) + 1];
    if (x0 == x1 && y0 == y1) continue;
    Elem e{1, x0, y0, x1, y1};
    if (unit(rng) < 0.5) {
      const double s = 4 * unit(rng) - 2;
      e.type = unit(rng) < 0.5 ? 2 : 3;
      e.xc = snap((x0 + x1) / 2.0 - s * (y1 - y0));
      e.yc = snap((y0 + y1) / 2.0 + s * (x1 - x0));
      // The end on the circle of the start, as an arc is drawn (on the
      // grid it may lie off it: the check must not mind).
      if (!grid) {
        const double r = std::hypot(x0 - e.xc, y0 - e.yc), a = std::atan2(y1 - e.yc, x1 - e.xc);
        e.x1 = static_cast<float>(e.xc + r * std::cos(a)), e.y1 = static_cast<float>(e.yc + r * std::sin(a));
        if (k + 1 < n || !closed) p[static_cast<size_t>(k) + 1] = {e.x1, e.y1};
      }
    }
    out.push_back(e);
  }
  return out;
}

TEST_F(GougePairs, RandomChainsComeOutAsWithEveryPairOfCircles) {
  std::mt19937 rng(59);
  int changed = 0, cases = 0;
  for (int round = 0; round < 240; ++round) {
    const int n = 4 + static_cast<int>(rng() % 60);
    const bool closed = rng() % 2 == 0, grid = rng() % 3 == 0, path = rng() % 2 == 0;
    const float aperture = std::array<float, 3>{0.0001f, 0.001f, 0.01f}[rng() % 3];
    const std::vector<Elem> chain = random_chain(rng, n, closed, grid);
    SCOPED_TRACE("round " + std::to_string(round));
    changed += same_with_both([&] { write(chain, path); }, path, aperture);
    ++cases;
  }
  // The chains cross themselves: the check cut most of them.
  EXPECT_GT(changed, cases / 2);
}

// The offsets the placement leaves before the check (Gouge Avoidance off)
// of random profiles: the first pass placed (the outermost, the one that
// folds the most), its first level.
TEST_F(GougePairs, OffsetsOfRandomProfilesComeOutAsWithEveryPairOfCircles) {
  using namespace random_profiles;
  int changed = 0, placed = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    pocket_oracle::Generator gen(seed);
    Profile p = random_profile(gen);
    p.leads = 0;
    // Wide offsets, so that many fold.
    p.radius = std::max(p.radius, 0.1875), p.passes = 3, p.step = 0.1;
    place(p, false, false);
    const auto& t = model::tables();
    std::vector<Elem> rows;
    for (int k = 1; k <= t.pathcount && t.psattr[k] == t.psattr[1] && t.psz[k] == t.psz[1]; ++k)
      rows.push_back(elem_rows::path_elem(k));
    if (rows.empty()) continue;
    ++placed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const float aperture : {0.0001f, 0.001f})
      changed += same_with_both([&] { write(rows, true); }, true, aperture);
  }
  EXPECT_GT(placed, 300);
  EXPECT_GT(changed, 40);
}

// Two arcs whose circles only touch, 0.00005 apart (within the tolerance
// of 0.0001), at the top of the one and the bottom of the other: the
// crossings meet them at the foot between the two, a little off each arc
// (within its own box the arc itself never gets there).  The check cuts
// there, as it did with the whole circles' boxes: the lines between the
// two arcs go and the arcs meet.
TEST_F(GougePairs, ArcsThatOnlyTouchAreCutWhereTheyTouch) {
  const float g = 0.00005f, s = std::sin(0.3f), c = std::cos(0.3f);
  const std::vector<Elem> chain = {{3, s, c, -s, c, 0, 0},
                                   {1, -s, c, -1, 2.5f},
                                   {1, -1, 2.5f, -s, 2 + g - c},
                                   {3, -s, 2 + g - c, s, 2 + g - c, 0, 2 + g},
                                   {1, s, 2 + g - c, 1, 2.5f}};
  for (const bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    EXPECT_TRUE(same_with_both([&] { write(chain, path); }, path, 0.0001f));
    const auto& t = model::tables();
    ASSERT_EQ(path ? t.pathcount : t.segcount, 3);
    const Elem first = path ? elem_rows::path_elem(1) : elem_rows::seg_elem(1);
    const Elem second = path ? elem_rows::path_elem(2) : elem_rows::seg_elem(2);
    EXPECT_EQ(second.type, 3);
    EXPECT_NEAR(first.x1, 0, 1e-6);
    EXPECT_NEAR(second.x0, 0, 1e-6);
  }
}

// A line that only touches the circle of an arc near the arc's end, 0.0198
// outside its rim: within the tolerance of a millimetre drawing (0.0254)
// the two meet at the foot of the perpendicular from the centre, (0.2, 1),
// at 78.7 degrees of the arc's 80.8.  The line runs wholly above the box
// of the arc itself (whose top is the arc's end, at y 0.987; the line goes
// no lower than 0.994), so only the arc's box grown by the tolerance
// across meets the line's.  The chain turns a lobe out past the arc's end
// (up, left, down) and comes back over the arc along the line: the lobe
// runs counter-clockwise, the rest clockwise, so the lobe goes; the arc
// now ends at the foot brought onto its circle, (0.2, 1) / 1.0198039, and
// the line starts there.
TEST_F(GougePairs, ALineTouchingAnArcNearItsEndIsCutWhereItTouches) {
  const std::vector<Elem> chain = {{3, 1, 0, 0.16f, 0.987117f, 0, 0},
                                   {1, 0.16f, 0.987117f, 0.16f, 1.2f},
                                   {1, 0.16f, 1.2f, 0.1f, 1.2f},
                                   {1, 0.1f, 1.2f, 0.1f, 1.02f},
                                   {1, 0.1f, 1.02f, 0.23f, 0.994f},
                                   {1, 0.23f, 0.994f, 1.3f, 0.994f},
                                   {1, 1.3f, 0.994f, 1.3f, 0},
                                   {1, 1.3f, 0, 1, 0}};
  for (const bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    EXPECT_TRUE(same_with_both([&] { write(chain, path); }, path, 0.0254f));
    const auto& t = model::tables();
    EXPECT_EQ(path ? t.pathcount : t.segcount, 5);
    pocket_test::expect_rows(1,
                             {{3, 1, 0, 0.1961161f, 0.9805807f, 0, 0},
                              {1, 0.1961161f, 0.9805807f, 0.23f, 0.994f},
                              {1, 0.23f, 0.994f, 1.3f, 0.994f},
                              {1, 1.3f, 0.994f, 1.3f, 0},
                              {1, 1.3f, 0, 1, 0}},
                             path);
  }
}

// The rows mirrored in the x axis: every y negated, every arc turning the
// other way.
std::vector<Elem> mirrored(std::vector<Elem> rows) {
  for (Elem& e : rows) {
    e.y0 = -e.y0, e.y1 = -e.y1, e.yc = -e.yc;
    if (e.type != 1) e.type = 5 - e.type;
  }
  return rows;
}

// A crossing a hair past an arc's end, within a millimetre drawing's
// tolerance (0.0254): the arc of radius 1 runs counter-clockwise from 0 to
// 45 degrees, the chain goes up from its end, left, down, and comes back
// along the line y = 0.7115 from x 0.60 on, which crosses the line going
// up 0.0044 above the arc's end.  That crossing lies within the tolerance
// of the start of the line going up, so it is the pair of the arc and the
// line along y = 0.7115 that counts it: the line meets the arc's circle at
// x = sqrt(1 - 0.7115^2) = 0.702686, 45.36 degrees, about 0.006 past the
// arc's end, which the crossing test takes as the end itself.  The lobe
// runs counter-clockwise, the rest of the closed chain clockwise: the lobe
// goes, the arc ends there and the line starts there.  The pair is found
// only through the arc's box grown by the tolerance along, beyond its end
// (the line runs 0.0044 above the arc itself).  Once, the intersection
// leaving out every point past an arc's end left this loop in the path.
Cut crossing_just_past_an_arcs_end() {
  const float h = 0.7071068f;
  return {{{3, 1, 0, h, h, 0, 0},
           {1, h, h, h, 1},
           {1, h, 1, 0.6f, 1},
           {1, 0.6f, 1, 0.6f, 0.7115f},
           {1, 0.6f, 0.7115f, 1.3f, 0.7115f},
           {1, 1.3f, 0.7115f, 1.3f, 0},
           {1, 1.3f, 0, 1, 0}},
          {{3, 1, 0, 0.702686f, 0.7115f, 0, 0},
           {1, 0.702686f, 0.7115f, 1.3f, 0.7115f},
           {1, 1.3f, 0.7115f, 1.3f, 0},
           {1, 1.3f, 0, 1, 0}}};
}

TEST_F(GougePairs, ACrossingJustPastAnArcsEndWithinTheToleranceIsCut) {
  expect_cut(crossing_just_past_an_arcs_end(), 0.0254f);
}

// The same crossing mirrored in the x axis: the arc runs clockwise from 0
// to -45 degrees, the chain goes down from its end, left, up, and comes
// back along y = -0.7115, which meets the arc's circle at x = 0.702686,
// about 0.006 past the arc's end.  The lobe goes as before.
TEST_F(GougePairs, ACrossingJustPastAClockwiseArcsEndWithinTheToleranceIsCut) {
  const Cut c = crossing_just_past_an_arcs_end();
  ASSERT_EQ(mirrored(c.chain)[0].type, 2);
  expect_cut({mirrored(c.chain), mirrored(c.left)}, 0.0254f);
}

// A corner turned by an arc shorter than the tolerance (0.01): the line
// along y = 0 to (0, 0), a clockwise arc of radius 0.125 about (0, -0.125)
// through 0.076 radians (0.0095 long, its ends one point) to (0.0094909,
// -0.0003608), and a line 1 long on from there.  The chain then goes up,
// back, and runs back along a line beside that one, 0.009 above it at the
// arc and 0.005 at its far end (0.004 radians apart), and on above the
// first line to close.  The line beside the arc touches the arc's circle
// 0.009 outside its rim, 0.0005 past its end, at (0.0107085, 0.0085703):
// within the tolerance of the arc's end (0.0012 across and 0.0089 up), not
// of its start (0.0107 across), which the crossing test takes as the end
// itself, and the tangents there read as crossing.  But the chain never
// crosses itself: the way on from the arc runs beside that line within the
// tolerance, and leaves it (going up across its carrier) only beyond the
// line's start, to come back down to it.  Every row stays.
TEST_F(GougePairs, AnArcShorterThanTheToleranceWithALineRunningBesideItIsLeftWhole) {
  const std::vector<Elem> chain = {{1, -1, 0, 0, 0},
                                   {2, 0, 0, 0.0094909f, -0.0003608f, 0, -0.125f},
                                   {1, 0.0094909f, -0.0003608f, 1.0066042f, -0.0762877f},
                                   {1, 1.0066042f, -0.0762877f, 1.0094013f, -0.0413997f},
                                   {1, 1.0094013f, -0.0413997f, 0.9072957f, -0.0633100f},
                                   {1, 0.9072957f, -0.0633100f, -0.4882267f, 0.0485705f},
                                   {1, -0.4882267f, 0.0485705f, -1, 0}};
  for (const bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    EXPECT_FALSE(same_with_both([&] { write(chain, path); }, path, 0.01f));
    pocket_test::expect_rows(1, chain, path);
  }
}

// An arc far shorter than the tolerance (0.001) on a large circle, as an
// offset of a flattened curve leaves one: the top of a rectangle 2 by 3
// runs left along y = 2 to (2, 2), where a counter-clockwise arc of radius
// 1.1 about (2, 0.9) ends one single-precision step above its start, at
// (2, 2.0000002): it turns through no angle at all, and its ends are one
// point to the tolerance but not the same point.  The rectangle's sides
// x = 1 and x = 3 cross the arc's circle 1.64 and 0.44 below the top, far
// from the arc.  The chain never crosses itself: every row stays.  Taking
// such an arc for a whole circle cut the chain at those points, and the
// path left ran across the part.
TEST_F(GougePairs, AnArcShorterThanTheToleranceIsNoWholeCircleFarFromItsEnds) {
  const float up = std::nextafter(2.0f, 3.0f);
  const std::vector<Elem> chain = {{1, 3, 2, 2, 2},         {3, 2, 2, 2, up, 2, 0.9f}, {1, 2, up, 1, 2},
                                   {1, 1, 2, 1, -1},        {1, 1, -1, 3, -1},        {1, 3, -1, 3, 2}};
  for (const bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    EXPECT_FALSE(same_with_both([&] { write(chain, path); }, path, 0.001f));
    pocket_test::expect_rows(1, chain, path);
  }
}

// The offset outside a round polygon of 400 sides (radius 5, offset
// 0.125): a line beside each side and, round each corner, an arc of 0.0020
// about it, shorter than the tolerance of 0.01, so that the arc's ends
// coincide.  The offset never crosses itself: the check leaves every row.
// The circles of two corners' arcs meet between the corners, 0.03 from
// either arc, inside the offset: an arc whose ends coincide is no whole
// circle there, and cutting at that point would take the tool 0.003
// nearer to the side between them than its radius.
TEST_F(GougePairs, AnOffsetRoundManyCornersWithArcsShorterThanTheToleranceIsLeftWhole) {
  constexpr int n = 400;
  constexpr double r = 5, d = 0.125;
  const auto vertex = [&](int k, double& x, double& y) {
    const double a = 2 * std::numbers::pi * (k % n) / n;
    x = r * std::cos(a), y = r * std::sin(a);
  };
  std::vector<Elem> chain;
  for (int k = 0; k < n; ++k) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    vertex(k, x0, y0), vertex(k + 1, x1, y1), vertex(k + 2, x2, y2);
    const double l = std::hypot(x1 - x0, y1 - y0), m = std::hypot(x2 - x1, y2 - y1);
    const double nx = (y1 - y0) / l, ny = -(x1 - x0) / l;  // outward, right of the way round
    const double mx = (y2 - y1) / m, my = -(x2 - x1) / m;
    const auto f = [](double v) { return static_cast<float>(v); };
    chain.push_back({1, f(x0 + d * nx), f(y0 + d * ny), f(x1 + d * nx), f(y1 + d * ny)});
    chain.push_back({3, f(x1 + d * nx), f(y1 + d * ny), f(x1 + d * mx), f(y1 + d * my), f(x1), f(y1)});
  }
  for (const bool path : {true, false}) {
    SCOPED_TRACE(path ? "path rows" : "drawing rows");
    EXPECT_FALSE(same_with_both([&] { write(chain, path); }, path, 0.01f));
    const auto& t = model::tables();
    EXPECT_EQ(path ? t.pathcount : t.segcount, 2 * n);
  }
}

// The chain of the placement benchmark: arcs of a circle of radius 80 and
// the chords between them, its offsets outside and inside as placed.
TEST_F(GougePairs, OffsetsOfRoundChainsComeOutAsWithEveryPairOfCircles) {
  for (const int n : {40, 400}) {
    for (const bool inside : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (inside ? " inside" : " outside"));
      auto& t = model::tables();
      t.segcount = t.pathcount = 0;
      const auto point = [n](int k) {
        const double a = 2 * 3.141592653589793 * (k % n) / n;
        return std::pair(static_cast<float>(80 * std::cos(a)), static_cast<float>(80 * std::sin(a)));
      };
      for (int k = 0; k < n; ++k) {
        const auto [x0, y0] = point(k);
        const auto [x1, y1] = point(k + 1);
        geom_test::seg(k % 2 == 0 ? model::SEG_CCW_ARC : model::SEG_LINE, x0, y0, x1, y1, 0, 0);
      }
      testing_support::show_pixels_per_unit(96);
      document::settings().gougeavoidance = 0;
      const float dx = (t.x0[1] + t.x1[1]) / 2, dy = (t.y0[1] + t.y1[1]) / 2;
      ASSERT_TRUE(Tesk37_A::place_profile_path(1, t.x0[1], t.y0[1], dx, dy, -0.1f, 10, 1, 0, 0, 0,
                                               toolpath::click_in_current_view(inside ? 0.0f : 160.0f, 1)));
      const std::vector<Elem> rows = outcome(true).rows;
      ASSERT_GT(rows.size(), static_cast<size_t>(n / 2));
      same_with_both([&] { write(rows, true); }, true, 0.0001f);
      same_with_both([&] { write(rows, false); }, false, 0.0001f);
    }
  }
}

}  // namespace
