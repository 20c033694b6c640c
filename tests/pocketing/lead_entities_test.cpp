// A lead is fitted by the entities near each point of it, found through an
// index of their boxes.  Before, every point was judged by every entity of
// the contour, and fitting the leads of a long outline took seconds.  That
// search is kept here as the reference (every_entity), and each placement
// is made with each: random profiles as a machinist places them, with the
// leads they draw and with leads long enough to reach across the outline;
// and wavy rings of 40 and 400 short lines and arcs, the path inside and
// outside, with leads short and long.  Row for row, bit for bit, and
// message for message, the two come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/tables.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "random_profiles.h"
#include "toolpath/profile_clearance.h"

namespace {

using namespace pocket_oracle;
using namespace random_profiles;

void every_entity(int count, double, double, std::vector<int>& out) {
  out.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) out[static_cast<size_t>(k)] = k;
}

// Every field of every path row, and what the user was told.
struct Outcome {
  std::vector<float> rows;
  std::vector<int32_t> codes;
  std::vector<std::string> messages;
  bool placed = false;
  bool operator==(const Outcome& o) const {
    return placed == o.placed && codes == o.codes && messages == o.messages && rows.size() == o.rows.size() &&
           (rows.empty() || std::memcmp(rows.data(), o.rows.data(), rows.size() * sizeof(float)) == 0);
  }
};

// The profile placed with the index, or with every entity (`reference`),
// at the coincidence tolerance `tol`.
Outcome place_with(const Profile& p, bool reference, float tol = 0.0001f) {
  testing_support::ui().boxes.clear();
  Outcome out;
  out.placed = place(p, false, p.gouge, [reference, tol] {
    toolpath::lead_entity_search() = reference ? toolpath::LeadEntitySearch(every_entity) : nullptr;
    model::set_aperture(tol);
    document::settings().aperture = tol;
  });
  const auto& t = model::tables();
  for (int i = 1; i <= t.pathcount; ++i) {
    out.codes.insert(out.codes.end(), {t.pstype[i], t.psattr[i]});
    out.rows.insert(out.rows.end(), {t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i], t.psz[i],
                                     t.psfeed[i]});
  }
  for (const auto& b : testing_support::ui().boxes) out.messages.push_back(b.title + ": " + b.text);
  toolpath::lead_entity_search() = nullptr;
  return out;
}

std::string described(const Profile& p) {
  std::ostringstream what;
  what << (p.open ? "open, " : "closed, ") << p.chain.size() << " entities, radius " << p.radius << ", "
       << p.passes << " passes, " << (p.leads == 1 ? "line" : "arc") << " leads " << p.lead_length << " at "
       << p.lead_angle << ", gouge avoidance " << (p.gouge ? "on" : "off") << ", clicked "
       << (p.left ? "left" : "right");
  return what.str();
}

// A wavy ring of n short lines and arcs (radius 3, waves up to 0.4 deep),
// each drawn either way, cut open to three quarters of it in one draw of
// four; the path inside or outside, one pass or two, line or arc leads
// 0.2, 1 or 8 long (the longest reaches across the ring).
Profile wavy_ring(Generator& gen, int n) {
  Profile p;
  p.kind = Kind::BulgedPolygon;
  p.chain = wavy_outline(gen.between(-1, 1), gen.between(-1, 1), 3, gen.between(0, 0.4), 1 + gen.below(5), n);
  // From a line, so that a click left of it is inside the ring.
  std::rotate(p.chain.begin(), p.chain.begin() + 1, p.chain.end());
  for (size_t k = 0; k < p.chain.size(); ++k) p.reversed.push_back(gen.below(2) == 0);
  p.open = gen.below(4) == 0;
  if (p.open) p.chain.resize(p.chain.size() * 3 / 4), p.reversed.resize(p.chain.size());
  const double radii[] = {0.0625, 0.125, 0.25};
  p.radius = radii[gen.below(3)];
  p.passes = 1 + gen.below(2);
  p.clearance = 0.02, p.step = 0.05;
  p.leads = 1 + gen.below(2);
  const double lengths[] = {0.2, 1, 8};
  p.lead_length = lengths[gen.below(3)];
  p.lead_angle = gen.between(10, 85);
  p.gouge = gen.below(4) != 0;
  p.left = gen.below(2) == 0;
  return p;
}

class LeadEntities : public pocket_test::PocketTest {
 protected:
  // Places the profile with the index and with every entity: the same
  // rows and messages.  True when a lead was shortened or left out (the
  // user was told).
  static bool fitted_as_by_every_entity(const Profile& p, float tol = 0.0001f) {
    const Outcome reference = place_with(p, true, tol);
    const Outcome indexed = place_with(p, false, tol);
    EXPECT_TRUE(indexed == reference) << indexed.rows.size() / 8 << " rows, " << reference.rows.size() / 8
                                      << " with every entity";
    return !reference.messages.empty();
  }
};

TEST_F(LeadEntities, RandomProfilesAreFittedAsByEveryEntity) {
  Generator gen(66001);
  int compared = 0, changed = 0;
  for (int n = 0; n < 1200; ++n) {
    Profile p = random_profile(gen);
    if (p.leads == 0) p.leads = 1 + gen.below(2);
    // One in three reaches across the outline.
    if (gen.below(3) == 0) p.lead_length = gen.between(1, 5);
    SCOPED_TRACE("profile " + std::to_string(n) + " (" + kind_name(p.kind) + ", " + described(p) + ")");
    changed += fitted_as_by_every_entity(p);
    ++compared;
  }
  // Leads shortened or left out were among them, and leads kept whole.
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, compared);
}

TEST_F(LeadEntities, WavyRingsAreFittedAsByEveryEntity) {
  Generator gen(66002);
  int changed = 0, compared = 0;
  for (const int n : {40, 400}) {
    for (int draw = 0; draw < 24; ++draw) {
      const Profile p = wavy_ring(gen, n);
      SCOPED_TRACE(std::to_string(n) + "-entity ring, draw " + std::to_string(draw) + " (" + described(p) + ")");
      changed += fitted_as_by_every_entity(p);
      ++compared;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, compared);
}

// The chain with the end of some of its arcs (and the start of the entity
// after it) moved along the arc's radius by up to `tol` either way: arcs
// drawn with their ends off the circle of their start, as a drawing may
// hold them within its tolerance.
Outline with_arc_ends_off_their_circles(Outline chain, bool closed, double tol, Generator& gen) {
  const size_t n = chain.size();
  for (size_t k = 0; k < n; ++k) {
    Edge& e = chain[k];
    if (e.type == 1 || pocket_oracle::is_full_circle(e) || gen.below(2) == 0) continue;
    if (k + 1 == n && !closed) continue;
    Edge& next = chain[(k + 1) % n];
    if (pocket_oracle::is_full_circle(next)) continue;
    const double dx = e.x1 - e.xc, dy = e.y1 - e.yc, r = std::hypot(dx, dy), grown = (r + gen.between(-tol, tol)) / r;
    e.x1 = next.x0 = static_cast<float>(e.xc + dx * grown);
    e.y1 = next.y0 = static_cast<float>(e.yc + dy * grown);
  }
  return chain;
}

// At a millimetre drawing's tolerances (0.01 to 0.0254), with arcs whose
// ends lie up to the tolerance off their circles: random profiles with
// leads 1 to 5 long that reach across the outline, the side clicked left
// of the first entity's way (inside, where the outline runs round
// counter-clockwise), and wavy rings of 40 and 400 short lines and arcs,
// their leads fitted as by every entity.  A point of a lead far from the
// contour is judged by entities found about a point before it, which
// must be found again about the point itself where they may no longer
// hold every entity as near as the nearest within the tolerance; and an
// arc's spread (how much nearer than the offset its offset may run) counts
// in every judgement of a point.
TEST_F(LeadEntities, AtCoarseTolerancesWithArcEndsOffTheirCirclesLeadsAreFittedAsByEveryEntity) {
  Generator gen(70007);
  const float tolerances[] = {0.01f, 0.015f, 0.02f, 0.0254f};
  int compared = 0, changed = 0;
  for (int n = 0; n < 1500; ++n) {
    Profile p = random_profile(gen);
    if (p.leads == 0) p.leads = 1 + gen.below(2);
    p.lead_length = gen.between(1, 5);
    p.left = true;
    const float tol = tolerances[gen.below(4)];
    p.chain = with_arc_ends_off_their_circles(p.chain, !p.open, tol, gen);
    SCOPED_TRACE("profile " + std::to_string(n) + " (" + kind_name(p.kind) + ", " + described(p) + ", tolerance " +
                 std::to_string(tol) + ")");
    changed += fitted_as_by_every_entity(p, tol);
    ++compared;
  }
  for (const int count : {40, 400}) {
    for (int draw = 0; draw < 16; ++draw) {
      Profile p = wavy_ring(gen, count);
      const float tol = tolerances[gen.below(4)];
      p.chain = with_arc_ends_off_their_circles(p.chain, !p.open, tol, gen);
      SCOPED_TRACE(std::to_string(count) + "-entity ring, draw " + std::to_string(draw) + " (" + described(p) +
                   ", tolerance " + std::to_string(tol) + ")");
      changed += fitted_as_by_every_entity(p, tol);
      ++compared;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, compared);
}

// An open profile of two lines, (0, 0) to (1, 0) and on up to (1, 1),
// placed on the outside of the corner (right of the way, below the first
// line), with line leads 0.25 long at 45 degrees, Gouge Avoidance on.  The
// lead-in comes from below left to the pass's start (0, -0.125), from
// (-0.1767767, -0.3017767); the lead-out leaves the pass's end (1.125, 1)
// up and right, to (1.3017767, 1.1767767).  Every point of either lies
// beyond a free end of the contour (nearest to (0, 0) or to (1, 1)), where
// the radius alone decides, and keeps it: both are kept whole and nothing
// is told.  Were the contour taken as closed, its closing corner (from the
// second line's end back to the first's start) would turn inward for the
// pass's side, and both leads would be cut back.
TEST_F(LeadEntities, LeadsBeyondTheFreeEndsOfAnOpenProfileAreKeptWhole) {
  Profile p;
  p.kind = Kind::LShape;
  p.chain = {{1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 0}};
  p.reversed = {false, false};
  p.open = true;
  p.radius = 0.125, p.passes = 1, p.clearance = 0.01, p.step = 0.05;
  p.leads = 1, p.lead_length = 0.25, p.lead_angle = 45;
  p.gouge = true, p.left = false;
  for (const bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "every entity" : "the index");
    const Outcome placed = place_with(p, reference);
    ASSERT_TRUE(placed.placed);
    EXPECT_TRUE(placed.messages.empty());
    const float h = 0.1767767f;
    pocket_test::expect_rows(1,
                             {{1, -h, -0.125f - h, 0, -0.125f},
                              {1, 0, -0.125f, 1, -0.125f},
                              {3, 1, -0.125f, 1.125f, 0, 1, 0},
                              {1, 1.125f, 0, 1.125f, 1},
                              {1, 1.125f, 1, 1.125f + h, 1 + h}},
                             true);
    EXPECT_EQ(model::tables().pathcount, 5);
  }
}

}  // namespace
