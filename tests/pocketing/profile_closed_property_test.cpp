// Random closed profiles placed with "Apply Gouge Avoidance" on, as a
// machinist places them (random_profiles.h): outlines of every kind the
// pocket generator draws, whole, the path on either side, one to three
// finishing passes, one to three levels, leads or none; outlines that
// cross themselves are left out.  Where an offset is wider than a slot, a
// neck or a corner of the outline it folds over itself, and the gouge
// check cuts the fold out.  Judged by Boost.Geometry alone
// (pocket_oracle.h), every pass (its first level; the deeper ones are its
// copies; its leads left out):
// - keeps its offset from every entity of the outline, less the drawing's
//   coincidence tolerance, the flattening of the arcs (2e-7) and what the
//   drawing's own rounding leaves in doubt: an arc whose two ends lie at
//   radii a little apart has an offset that much apart at its ends, grown
//   by the ratio of the offset radius to its own;
// - lies on the side of the outline the click showed: inside the outline
//   for a click on the side it turns to, outside for the other.
// The passes left out are the outermost (the largest offsets).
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
using namespace random_profiles;

class ProfileClosedProperty : public pocket_test::PocketTest {};

TEST_F(ProfileClosedProperty, EveryPassKeepsItsOffsetOnTheSideClicked) {
  Generator gen(56001);
  int profiles = 0, placed = 0, passes = 0, left_out = 0, elements = 0, near = 0;
  double worst = 0;  // the deepest an element that does not keep its offset comes within it
  for (int n = 0; n < 1000; ++n) {
    Profile p = random_profile(gen, false);
    p.gouge = true;
    const Poly outline = polygon_of(p.chain);
    if (!bg::is_valid(outline)) continue;
    ++profiles;
    std::ostringstream what;
    what << "profile " << n << " (" << kind_name(p.kind) << ", " << p.chain.size() << " entities, radius "
         << p.radius << ", " << p.passes << " passes, leads " << p.leads << ")";
    SCOPED_TRACE(what.str());
    if (!place(p, false, true)) continue;
    ++placed;
    const std::vector<Row> rows = path_rows();
    std::vector<int32_t> groups;
    for (const Row& r : rows)
      if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
    ASSERT_LE(groups.size(), static_cast<size_t>(p.passes));
    left_out += p.passes - static_cast<int>(groups.size());
    const bool inside = click_inside(p);
    const Nearness entities({p.chain}, pass_offset(p, p.passes));
    for (size_t g = 0; g < groups.size(); ++g) {
      // The groups in the order placed, the innermost pass (1) last.
      const int pass = static_cast<int>(groups.size() - g);
      const double offset = pass_offset(p, pass);
      const double need = offset - kTol - rounding_slack(p.chain, offset);
      std::vector<Row> level;
      for (const Row& r : rows)
        if (r.group == groups[g] && r.z == rows.front().z) level.push_back(r);
      ++passes;
      const size_t leads = p.leads != 0 && level.size() > 2 ? 1 : 0;
      for (size_t k = leads; k + leads < level.size(); ++k) {
        const Edge& e = level[k].e;
        ++elements;
        const bool keeps = entities.keeps(e, need);
        const double d = keeps ? offset : entities.distance(e);
        if (!keeps) ++near, worst = std::max(worst, offset - d);
        EXPECT_TRUE(keeps) << "pass " << pass << ", element " << k + 1 << " comes " << d
                           << " from the outline, offset " << offset;
        if (d > 1e-6) {
          EXPECT_EQ(bg::within(middle_of(e), outline), inside)
              << "pass " << pass << ", element " << k + 1 << " lies on the other side of the outline";
        }
      }
    }
  }
  std::cout << profiles << " closed profiles, " << placed << " placed; " << passes << " passes, " << elements
            << " elements judged, " << left_out << " passes with nothing that keeps clear; " << near
            << " elements nearer than their offset, the deepest " << worst << " within it\n";
  EXPECT_GT(placed, profiles * 9 / 10);
  EXPECT_GT(passes, placed * 3 / 2);
}

}  // namespace
