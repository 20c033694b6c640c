// Random profiles placed with "Connect Pocket Paths" on, as a machinist
// places them: outlines of every kind the pocket generator draws (rows in
// walking order, each entity drawn either way round), closed or cut open
// to a run of their entities, the path on either side, one to three
// finishing passes, one to three levels, leads or none, gouge avoidance on
// or off.  Judged by Boost.Geometry alone (pocket_oracle.h):
// - every link the placement made (a row the placement without links does
//   not have) keeps, from every profiled entity, the offset of the passes
//   it joins (the smaller where they differ) less the drawing's
//   coincidence tolerance; arcs are flattened inside and outside at a
//   sagitta of 1e-7, so the distance measured is at most 2e-7 short;
// - every gap left is one whose straight move comes nearer than that
//   offset: no link is refused that keeps it;
// - where a pass placed without gouge avoidance never crosses or touches
//   itself (no two pieces of it, flattened, meet but neighbours and a
//   closed contour's ends with its leads), gouge avoidance leaves it as it
//   was (the user keeps leads that reach the path): the joints of
//   consecutive elements are never taken for a gouge.
// A pass's leads are told from its elements by the same pass placed
// without leads (a lead that would cut into the part is left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "random_profiles.h"

namespace {

using namespace pocket_oracle;
using random_profiles::pass_offset;
using random_profiles::path_rows;
using random_profiles::Profile;
using random_profiles::random_profile;
using random_profiles::Row;

class ProfileLinkProperty : public pocket_test::PocketTest {
 protected:
  static bool place(const Profile& p, bool links, bool gouge) { return random_profiles::place(p, links, gouge); }
};

// The profiled entities, flattened inside and outside their arcs.
std::vector<Line> flattened(const Outline& chain) {
  std::vector<Line> out;
  for (const Edge& e : chain)
    for (bool outside : {false, true}) {
      out.push_back(polyline(e, kClearanceChord, outside));
      if (e.type == 1) break;
    }
  return out;
}

double distance_to(const std::vector<Line>& entities, double ax, double ay, double bx, double by) {
  const Seg s(Pt(ax, ay), Pt(bx, by));
  double best = 1e9;
  for (const Line& l : entities) best = std::min(best, bg::distance(s, l));
  return best;
}

// How far a pass may come nearer to the entities than its offset: the
// coincidence tolerance, which also covers the single-precision ends of the
// drawn arcs (each end's own radius) and the flattening (Nearness).
constexpr double kKeepTol = 0.0001 + 2e-7;

// How many rows of a level are its lead-in (0 or 1) and its lead-out,
// read against the pass placed without leads (random_profiles::leads_of):
// a lead that would cut into the part is left out.
struct Leads {
  size_t in = 0, out = 0;
};

Leads leads_in(const std::vector<Row>& level, const std::vector<Row>& bare) {
  const random_profiles::LeadRows read = random_profiles::leads_of(level, bare);
  EXPECT_TRUE(read.found) << "the pass with leads is not the pass without them";
  return {read.in ? size_t{1} : 0, read.out ? size_t{1} : 0};
}

// The pass's elements (its leads left out) keep `need` from the entities.
bool keeps(const Nearness& entities, const std::vector<Row>& pass, Leads leads, double need) {
  for (size_t k = leads.in; k + leads.out < pass.size(); ++k)
    if (!entities.keeps(pass[k].e, need)) return false;
  return true;
}

size_t group_count(const std::vector<Row>& rows) {
  std::vector<int32_t> groups;
  for (const Row& r : rows)
    if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
  return groups.size();
}

// The rows as one line string, consecutive repeated points left out.
Line joined(const std::vector<Row>& rows) {
  Line l;
  for (const Row& r : rows)
    for (const Pt& q : polyline(r.e, kRegionChord))
      if (l.empty() || bg::distance(l.back(), q) > 1e-9) l.push_back(q);
  return l;
}

// The pass neither crosses nor touches itself: no two pieces of its line
// string that do not follow each other meet, but where a closed contour
// starts and ends (its leads, if any, join it there).
bool clean(const std::vector<Row>& pass, Leads leads) {
  const Line l = joined(pass);
  if (l.size() < 2 || pass.size() <= leads.in + leads.out) return false;
  const Row& first = pass[leads.in];
  const Row& last = pass[pass.size() - 1 - leads.out];
  const Pt start(first.e.x0, first.e.y0);
  const bool closed = bg::distance(start, Pt(last.e.x1, last.e.y1)) < 1e-6;
  using Entry = std::pair<Box, size_t>;
  std::vector<Entry> boxes;
  for (size_t k = 0; k + 1 < l.size(); ++k) {
    Box b;
    bg::envelope(Seg(l[k], l[k + 1]), b);
    boxes.emplace_back(b, k);
  }
  const bgi::rtree<Entry, bgi::quadratic<16>> tree(boxes.begin(), boxes.end());
  std::vector<Entry> near;
  std::vector<Pt> met;
  for (const Entry& e : boxes) {
    near.clear();
    tree.query(bgi::intersects(e.first), std::back_inserter(near));
    const Seg a(l[e.second], l[e.second + 1]);
    for (const Entry& o : near) {
      if (o.second <= e.second + 1) continue;  // each pair once; neighbours meet
      met.clear();
      bg::intersection(a, Seg(l[o.second], l[o.second + 1]), met);
      for (const Pt& q : met)
        if (!closed || bg::distance(q, start) > 1e-7) return false;
    }
  }
  return true;
}

TEST_F(ProfileLinkProperty, EveryLinkKeepsTheOffsetAndNoJointIsTakenForAGouge) {
  Generator gen(45001);
  int profiles = 0, placed = 0, links = 0, gaps_left = 0, compared = 0, gouged = 0, open = 0;
  double worst = 1e9;
  int kept_clear = 0;
  const double tol = 0.0001 + 2e-7;  // the coincidence tolerance and the flattening
  for (int n = 0; n < 250; ++n) {
    const Profile p = random_profile(gen);
    ++profiles;
    std::ostringstream what;
    what << "profile " << n << " (" << (p.open ? "open, " : "closed, ") << p.chain.size() << " entities, radius "
         << p.radius << ", " << p.passes << " passes, leads " << p.leads << ", gouge avoidance "
         << (p.gouge ? "on" : "off") << ")";
    SCOPED_TRACE(what.str());

    // Without links and gouge avoidance, then without links with it; and
    // both without leads, to tell the leads from the pass.
    Profile bare = p;
    bare.leads = 0;
    if (!place(bare, false, false)) continue;
    const std::vector<Row> bare_plain = path_rows();
    ASSERT_TRUE(place(bare, false, true));
    const std::vector<Row> bare_avoided = path_rows();
    ASSERT_TRUE(place(p, false, false));
    const std::vector<Row> plain = path_rows();
    ASSERT_TRUE(place(p, false, true));
    const std::vector<Row> avoided = path_rows();
    ASSERT_TRUE(place(p, true, p.gouge));
    const std::vector<Row> linked = path_rows();
    const std::vector<Row>& unlinked = p.gouge ? avoided : plain;
    ++placed;
    open += p.open;

    // The groups in the order placed: the outermost pass first.
    std::vector<int32_t> groups;
    for (const Row& r : unlinked)
      if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
    if (static_cast<int>(groups.size()) != p.passes) continue;  // a pass too small for an offset placed nothing
    const auto offset_of = [&](int32_t group) {
      const auto at = std::find(groups.begin(), groups.end(), group) - groups.begin();
      return pass_offset(p, p.passes - static_cast<int>(at));
    };

    // Every pass (its first level) of an open contour placed with gouge
    // avoidance keeps its offset from the entities, leads aside; every pass
    // is as placed without it where that never meets itself and keeps its
    // offset too.
    const std::vector<Line> entities = flattened(p.chain);
    const Nearness near_entities({p.chain}, pass_offset(p, p.passes));
    const bool same_passes = group_count(plain) == group_count(avoided);
    const auto level_of = [](const std::vector<Row>& rows, int32_t g) {
      std::vector<Row> level;
      for (const Row& r : rows)
        if (r.group == g && r.z == rows.front().z) level.push_back(r);
      return level;
    };
    for (int32_t g : groups) {
      const std::vector<Row> a = level_of(plain, g), b = level_of(avoided, g);
      const Leads a_leads = leads_in(a, level_of(bare_plain, g));
      const Leads b_leads = leads_in(b, level_of(bare_avoided, g));
      const double need = offset_of(g) - kKeepTol;
      if (p.gouge && p.open) {
        ++kept_clear;
        EXPECT_TRUE(keeps(near_entities, b, b_leads, need))
            << "group " << g << ": an open pass cuts into the entities with gouge avoidance on";
      }
      if (!same_passes) continue;
      if (a != b) ++gouged;
      if (!clean(a, a_leads) || !keeps(near_entities, a, a_leads, need)) continue;
      ++compared;
      EXPECT_TRUE(a == b) << "group " << g << ": " << a.size() << " rows without gouge avoidance, " << b.size()
                          << " with it";
    }

    // The links are the rows the placement without them does not have.
    size_t j = 0;
    for (size_t k = 0; k < linked.size(); ++k) {
      if (j < unlinked.size() && linked[k] == unlinked[j]) {
        // A gap after it that got no link.
        const bool last = j + 1 >= unlinked.size();
        if (!last && k + 1 < linked.size() && linked[k + 1] == unlinked[j + 1]) {
          const Row& a = unlinked[j];
          const Row& b = unlinked[j + 1];
          if (std::fabs(a.e.x1 - b.e.x0) > 0.0001 || std::fabs(a.e.y1 - b.e.y0) > 0.0001) {
            ++gaps_left;
            const double need = std::min(offset_of(a.group), offset_of(b.group));
            EXPECT_LT(distance_to(entities, a.e.x1, a.e.y1, b.e.x0, b.e.y0), need)
                << "rows " << k + 1 << " and " << k + 2 << ": a gap left that a link could have joined";
          }
        }
        ++j;
        continue;
      }
      // A link, from the end of the row before to the start of the next.
      ASSERT_GT(k, 0u);
      ASSERT_LT(j, unlinked.size());
      const Row& l = linked[k];
      const Row& a = unlinked[j - 1];
      const Row& b = unlinked[j];
      EXPECT_EQ(l.e.type, 1);
      EXPECT_TRUE(l.e.x0 == a.e.x1 && l.e.y0 == a.e.y1 && l.e.x1 == b.e.x0 && l.e.y1 == b.e.y0) << "row " << k + 1;
      EXPECT_EQ(l.z, a.z) << "row " << k + 1;
      const double need = std::min(offset_of(a.group), offset_of(b.group));
      const double d = distance_to(entities, l.e.x0, l.e.y0, l.e.x1, l.e.y1);
      worst = std::min(worst, d - need);
      EXPECT_GE(d, need - tol) << "row " << k + 1 << ": a link (" << l.e.x0 << ", " << l.e.y0 << ") - (" << l.e.x1
                               << ", " << l.e.y1 << ") " << d << " from the entities, offset " << need;
      ++links;
    }
    EXPECT_EQ(j, unlinked.size()) << "the placement with links lost rows";
  }
  std::cout << profiles << " profiles, " << placed << " placed (" << open << " open); " << links << " links, least "
            << worst << " beyond the offset; " << kept_clear << " open passes with gouge avoidance checked; "
            << gaps_left << " gaps left; " << compared
            << " clean passes compared, " << gouged << " passes changed by gouge avoidance\n";
  EXPECT_GT(placed, profiles * 3 / 4);
  EXPECT_GT(links, 0);
  EXPECT_GT(gaps_left, 0);
  EXPECT_GT(compared, placed / 2);
}

}  // namespace
