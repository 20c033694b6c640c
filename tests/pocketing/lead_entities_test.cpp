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
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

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

Outcome place_with(const Profile& p, bool reference) {
  testing_support::ui().boxes.clear();
  Outcome out;
  out.placed = place(p, false, p.gouge, [reference] {
    toolpath::lead_entity_search() = reference ? toolpath::LeadEntitySearch(every_entity) : nullptr;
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

class LeadEntities : public pocket_test::PocketTest {
 protected:
  // Places the profile with the index and with every entity: the same
  // rows and messages.  True when a lead was shortened or left out (the
  // user was told).
  static bool fitted_as_by_every_entity(const Profile& p) {
    const Outcome reference = place_with(p, true);
    const Outcome indexed = place_with(p, false);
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
      const double lengths[] = {0.2, 1, 8};  // the longest reaches across the ring
      p.lead_length = lengths[gen.below(3)];
      p.lead_angle = gen.between(10, 85);
      p.gouge = gen.below(4) != 0;
      p.left = gen.below(2) == 0;
      SCOPED_TRACE(std::to_string(n) + "-entity ring, draw " + std::to_string(draw) + " (" + described(p) + ")");
      changed += fitted_as_by_every_entity(p);
      ++compared;
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, compared);
}

}  // namespace
