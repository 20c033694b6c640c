// Object snap: which points an entity offers for each snap kind, the
// acceptance distance, the choice among candidates, and the typed position.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "display/targets.h"
#include "document/settings.h"
#include "editing/csegment.h"
#include "editing/input_dialogs.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "support/errors.h"

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;

// An offset of (kRoot2, kRoot2) from a centre lies at 45 degrees on a circle of radius 2, since 2
// + 2 = 2 squared. The arcs through angle 0 get their end points this way.
constexpr float kRoot2 = 1.41421356f;

// The drawing every case snaps on.  The view is 10 units wide, so with the
// factor 0.1 a candidate is taken when it lies strictly within 1 unit.
class ObjectSnap : public ::testing::Test {
 protected:
  void SetUp() override {
    display::ScreenProxy().SetScaleWidth(10);
    using geom_test::line;
    using geom_test::seg;
    // The trailing numbers are the table rows that the cases pass to snap(), so the order of these
    // calls matters. A new entity belongs at the end, or later cases would query the wrong row.
    line(0, 0, 4, 0);                                                               // 1
    seg(model::SEG_CCW_ARC, 2, 0, 0, 2, 0, 0);                                       // 2 quarter, 0 to 90 deg
    // This arc and the next cross angle 0, where averaging the end angles misleads: (315 + 45) / 2
    // = 180 would put the middle at (8, 0), while the swept arc has it at (12, 0).
    seg(model::SEG_CCW_ARC, 10 + kRoot2, -kRoot2, 10 + kRoot2, kRoot2, 10, 0);       // 3 315 to 45 deg CCW
    seg(model::SEG_CW_ARC, 20 + kRoot2, kRoot2, 20 + kRoot2, -kRoot2, 20, 0);        // 4 45 to 315 deg CW
    // A circle is stored with its start equal to its end. Here that is the left quadrant point,
    // with radius 2.
    seg(model::SEG_CIRCLE, 28, 0, 28, 0, 30, 0);                                     // 5 circle
    seg(model::SEG_CW_ARC, 42, 0, 42, 0, 40, 0);                                     // 6 closed arc
    seg(model::SEG_RECT, 50, 0, 52, 2);                                              // 7 rectangle
    line(60, 0, 61, 0);                                                              // 8 short line
    // The radius of 0.5 puts the centre and all four quadrant points within reach of one cursor
    // position, which the tie cases need.
    seg(model::SEG_CIRCLE, 69.5f, 0, 69.5f, 0, 70, 0);                               // 9 small circle
    seg(model::SEG_CCW_ARC, 80.5f, 0, 80, 0.5f, 80, 0);                              // 10 small quarter arc
    // Same ends and centre as row 2 but turning the other way, so it sweeps 270 degrees from 0
    // down to 90, with its middle at 225.
    seg(model::SEG_CW_ARC, 2, 0, 0, 2, 0, 0);                                        // 11 three-quarter arc
  }

  // Object snap on with exactly these kinds in force.
  static void kinds(std::vector<int> on) {
    auto& s = document::settings();
    s.osnapenabled = -1;
    // Clearing first makes the call replace the earlier selection. Tests call this several times
    // and must not inherit kinds from the previous call.
    s.osnapactive.fill(0);
    for (int k : on) s.osnapactive[k] = -1;
  }
};

// The type is the snap kind that won: 1 end point, 2 centre, 3 midpoint, 4 quadrant, 5
// perpendicular foot, 6 typed position. Kinds 1 to 5 are also the indexes passed to kinds().
struct Expect {
  int32_t type;  // 0: nothing
  float x, y;
};

void expect_point(const std::shared_ptr<CFeaturePoint>& p, Expect e, const std::string& what) {
  if (e.type == 0) {
    EXPECT_EQ(p, nullptr) << what;
    return;
  }
  // A fatal assertion leaves only this helper, so a missing point is reported without a null
  // dereference and the caller goes on to its next case.
  ASSERT_NE(p, nullptr) << what;
  EXPECT_EQ(p->PointType(), e.type) << what;
  EXPECT_NEAR(p->X(), e.x, 2e-6) << what;
  EXPECT_NEAR(p->Y(), e.y, 2e-6) << what;
}

// Each query uses a new CSegment, so no state carries over between cases. The optional px and py
// are the previous point, needed for a perpendicular foot, and a configured value of -1 asks for
// the configured kinds while snap is off.
std::shared_ptr<CFeaturePoint> snap(int32_t row, float x, float y, std::optional<float> px = std::nullopt,
                                    std::optional<float> py = std::nullopt, int16_t configured = 0) {
  CSegment s;
  s.SegmentNumber(row);
  return s.GetClosetFeaturePoint(x, y, px, py, configured);
}

struct Case {
  const char* what;
  std::vector<int> kinds;
  int32_t row;
  float x, y;
  std::optional<float> px, py;
  Expect expected;
};

TEST_F(ObjectSnap, CandidatesDistancesAndTies) {
  const float c = std::sqrt(2.0f);  // the middle of the quarter arc is (c, c)
  // The ties are built from equal distances. On row 9 the cursor at 69.75 is 0.25 from both the
  // centre at 70 and the quadrant at 69.5, so only the order of the kinds decides. On row 8 the
  // ends are 0.64 away and the midpoint 0.4, so there distance decides.
  const Case cases[] = {
      {"line start", {1, 2, 3, 4, 5}, 1, 0.3f, 0.1f, {}, {}, {1, 0, 0}},
      {"line end", {1}, 1, 3.5f, -0.5f, {}, {}, {1, 4, 0}},
      {"line midpoint", {1, 3}, 1, 2.2f, 0.3f, {}, {}, {3, 2, 0}},
      {"exactly at the acceptance distance is refused", {1}, 1, 1, 0, {}, {}, {0, 0, 0}},
      {"just inside is taken", {1}, 1, 0.999f, 0, {}, {}, {1, 0, 0}},
      {"equidistant ends: the start wins", {1}, 8, 60.5f, 0.4f, {}, {}, {1, 60, 0}},
      {"midpoint strictly nearer beats both ends", {1, 3}, 8, 60.5f, 0.4f, {}, {}, {3, 60.5f, 0}},
      {"no kind in force: nothing", {}, 1, 0, 0, {}, {}, {0, 0, 0}},
      {"arc end points", {1}, 2, 0.1f, 1.8f, {}, {}, {1, 0, 2}},
      {"arc centre", {2}, 2, 0.2f, 0.2f, {}, {}, {2, 0, 0}},
      {"arc midpoint", {3}, 2, 1.3f, 1.5f, {}, {}, {3, c, c}},
      {"CCW arc through angle 0: true middle", {3}, 3, 11.9f, 0.1f, {}, {}, {3, 12, 0}},
      {"CCW arc through angle 0: nothing on the far side", {3}, 3, 8, 0, {}, {}, {0, 0, 0}},
      {"CW arc through angle 0: true middle", {3}, 4, 21.9f, -0.1f, {}, {}, {3, 22, 0}},
      {"CW three-quarter arc: middle at 225 deg", {3}, 11, -c, -c + 0.2f, {}, {}, {3, -c, -c}},
      {"quadrant outside the arc's sweep", {4}, 2, -1.9f, 0.1f, {}, {}, {4, -2, 0}},
      {"circle: centre", {1, 2}, 5, 30.4f, 0, {}, {}, {2, 30, 0}},
      {"circle: quadrant", {4}, 5, 31.6f, 0.1f, {}, {}, {4, 32, 0}},
      {"closed arc: no end points", {1, 3}, 6, 42, 0, {}, {}, {0, 0, 0}},
      {"closed arc: quadrant like a circle", {1, 3, 4}, 6, 42, 0.1f, {}, {}, {4, 42, 0}},
      {"four equal quadrants: the first, (xc - r, yc)", {4}, 9, 70, 0, {}, {}, {4, 69.5f, 0}},
      {"centre before quadrants at equal distance", {2, 4}, 9, 69.75f, 0, {}, {}, {2, 70, 0}},
      {"end point before centre at equal distance", {1, 2}, 10, 80.25f, 0, {}, {}, {1, 80.5f, 0}},
      {"rectangle offers no end point, centre or midpoint", {1, 2, 3, 4}, 7, 50, 0, {}, {}, {0, 0, 0}},
      {"perpendicular foot from the previous point", {5}, 1, 2.3f, 0.2f, 2, 5, {5, 2, 0}},
      {"perpendicular needs both previous coordinates", {5}, 1, 2.3f, 0.2f, 2, {}, {0, 0, 0}},
      {"perpendicular foot on a rectangle", {5}, 7, 51.2f, 1.8f, 51, 3, {5, 51, 2}},
      {"perpendicular foot on an arc", {5}, 2, 1.2f, 1.2f, 3, 3, {5, c, c}},
      {"quadrant before perpendicular at equal distance", {4, 5}, 5, 32.5f, 0, 34, 0, {4, 32, 0}},
  };
  for (const auto& k : cases) {
    kinds(k.kinds);
    expect_point(snap(k.row, k.x, k.y, k.px, k.py), k.expected, k.what);
  }
}

TEST_F(ObjectSnap, SnapOffOffersOnlyConfiguredKindsWhenAsked) {
  auto& s = document::settings();
  s.osnapenabled = 0;
  s.osnapactive.fill(0);
  s.osnapfeatures.fill(0);
  // Only end points are configured. The active kinds stay empty, so an accepted point can come
  // only from this second list.
  s.osnapfeatures[1] = -1;
  expect_point(snap(1, 0.1f, 0), {0, 0, 0}, "snap off");
  expect_point(snap(1, 0.1f, 0, std::nullopt, std::nullopt, -1), {1, 0, 0}, "configured kinds");
  // The cursor is 0.1 from the midpoint, well within reach, but 2 from either end. Nothing may be
  // offered, because kind 3 is not configured.
  expect_point(snap(1, 2, 0.1f, std::nullopt, std::nullopt, -1), {0, 0, 0}, "midpoint not configured");
}

TEST_F(ObjectSnap, ReferencePointIsTheCursorForTheEntitysOwnPoints) {
  kinds({1});
  auto p = snap(1, 0.25f, 0.5f);
  ASSERT_NE(p, nullptr);
  // The point found is (0, 0), so these checks tell the reference position apart from the snapped
  // one.
  EXPECT_EQ(p->RefX(), 0.25f);
  EXPECT_EQ(p->RefY(), 0.5f);
}

TEST_F(ObjectSnap, ZoomingInShrinksTheAcceptanceDistance) {
  kinds({1});
  expect_point(snap(1, 0.5f, 0), {1, 0, 0}, "10 wide");
  // The reach is width times factor: 4 * 0.1 = 0.4 refuses 0.5 and takes 0.35. With the factor at
  // 0.2 below it becomes 0.8, and 0.5 is taken again.
  display::ScreenProxy().SetScaleWidth(4);  // 0.4 units now
  expect_point(snap(1, 0.5f, 0), {0, 0, 0}, "4 wide");
  expect_point(snap(1, 0.35f, 0), {1, 0, 0}, "4 wide, nearer");
  document::settings().osnapfactor = 0.2f;
  expect_point(snap(1, 0.5f, 0), {1, 0, 0}, "a larger factor");
}

TEST_F(ObjectSnap, TypedPosition) {
  auto& typed = editing::position_cursor();
  kinds({});
  // Row 0 stands for no entity under the cursor, so only a typed position can be offered.
  expect_point(snap(0, 100, 100), {0, 0, 0}, "no entity, nothing typed");

  typed.X = 100;
  typed.Y = 100;
  typed.UseExactPosition = -1;
  expect_point(snap(0, 100.5f, 100), {6, 100, 100}, "no entity, typed within reach");
  expect_point(snap(0, 101, 100), {0, 0, 0}, "typed exactly at the acceptance distance");
  kinds({5});
  // The typed point is far away here. A foot computed from an empty row would lie at (0, 0), only
  // 0.14 from the cursor, and would wrongly be taken.
  expect_point(snap(0, 0.1f, 0.1f, 3, 3), {0, 0, 0}, "no entity: the empty foot is not offered");

  // Offered whatever the kinds, and after every kind of the entity.
  kinds({1});
  typed.X = 0.1f;
  typed.Y = 0;
  // At 0.05 the end point and the typed point are equally far. At 0.09 below, the distances are
  // 0.09 and 0.01, so the typed point wins.
  expect_point(snap(1, 0.05f, 0), {1, 0, 0}, "a tie with an end point goes to the end point");
  expect_point(snap(1, 0.09f, 0), {6, 0.1f, 0}, "the typed point strictly nearer");
  kinds({});
  expect_point(snap(1, 0.3f, 0), {6, 0.1f, 0}, "no kind in force");
  // The typed coordinates remain stored. The flag alone decides whether they are offered.
  typed.UseExactPosition = 0;
  expect_point(snap(1, 0.3f, 0), {0, 0, 0}, "disarmed");
}

TEST_F(ObjectSnap, SegmentTypeReportsAClosedArcAsACircle) {
  CSegment s;
  // Pairs of row and reported type. Row 6 is stored as a clockwise arc but ends on its start, so
  // it must report 5 like the real circle in row 5.
  const std::pair<int32_t, int32_t> rows[] = {{1, 1}, {2, 3}, {4, 2}, {5, 5}, {6, 5}, {7, 6}};
  for (auto [row, type] : rows) {
    s.SegmentNumber(row);
    EXPECT_EQ(s.SegmentType(), type) << row;
  }
}

TEST_F(ObjectSnap, RowOutsideTheTableIsASubscriptError) {
  kinds({1});
  try {
    snap(1000000, 0, 0);
    FAIL() << "no error";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, support::vberr::SubscriptOutOfRange);
  }
  EXPECT_THROW(snap(-1, 0, 0), support::VbError);
}

// The midpoint of any arc lies on its circle, as far from one end as from
// the other, and on the swept side of the chord (right of the chord from
// start to end for a counter-clockwise arc, left for a clockwise one), as
// Boost.Geometry's side test sees it.
TEST_F(ObjectSnap, ArcMidpointIsOnTheSweptArcForEveryArc) {
  // Drops the rows made by SetUp, so the table holds just the random arcs.
  model::tables().segcount = 0;
  display::ScreenProxy().SetScaleWidth(1e6f);  // every candidate is in reach
  kinds({3});
  std::mt19937 rng(20131);
  // The fixed seed above makes a failing index reproducible. Sweeps stay 0.1 rad away from zero
  // and from a full turn, where the ends would meet and the chord would have no usable direction.
  std::uniform_real_distribution<double> centre(-50, 50), radius(0.05, 40), angle(0, 2 * M_PI),
      sweep(0.1, 2 * M_PI - 0.1);
  for (int i = 0; i < 2000; ++i) {
    const double xc = centre(rng), yc = centre(rng), r = radius(rng), a0 = angle(rng), sw = sweep(rng);
    const bool ccw = i % 2 == 0;
    const double a1 = ccw ? a0 + sw : a0 - sw;
    const int32_t row = geom_test::seg(ccw ? model::SEG_CCW_ARC : model::SEG_CW_ARC,
                                       static_cast<float>(xc + r * std::cos(a0)), static_cast<float>(yc + r * std::sin(a0)),
                                       static_cast<float>(xc + r * std::cos(a1)), static_cast<float>(yc + r * std::sin(a1)),
                                       static_cast<float>(xc), static_cast<float>(yc));
    const auto& t = model::tables();
    auto p = snap(row, static_cast<float>(xc), static_cast<float>(yc));
    ASSERT_NE(p, nullptr) << i;
    ASSERT_EQ(p->PointType(), 3) << i;
    // The points are read back from the table, so the checks compare with the rounded floats that
    // the snap code worked on, not with the doubles drawn above.
    const Pt m(p->X(), p->Y()), c(t.xc[row], t.yc[row]), s(t.x0[row], t.y0[row]), e(t.x1[row], t.y1[row]);
    // Float rounding grows with the size of the coordinates, so the tolerance does too: radius 40
    // about (30, 40) allows 1e-4 * 90 = 0.009.
    const double tol = 1e-4 * (r + std::hypot(xc, yc));
    EXPECT_NEAR(bg::distance(m, c), bg::distance(s, c), tol) << i;
    EXPECT_NEAR(bg::distance(m, s), bg::distance(m, e), tol) << i;
    // The strategy gives 1 for left and -1 for right. For the counter-clockwise quarter from (1,
    // 0) to (0, 1) the middle (0.707, 0.707) is right of the chord, hence -1. Sweeps over 180
    // degrees keep the same sign.
    const int side = bg::strategy::side::side_by_triangle<>::apply(s, e, m);
    EXPECT_EQ(side, ccw ? -1 : 1) << i << " sweep " << sw;
  }
}

}  // namespace
