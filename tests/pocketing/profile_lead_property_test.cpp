// Random profiles placed with leads, as a machinist places them
// (random_profiles.h): outlines of every kind the pocket generator draws,
// closed or cut open to a run of their entities, the path on either side,
// one to three finishing passes, one to three levels, line or arc leads of
// random length and angle, gouge avoidance on or off.  Each is placed
// twice, without leads and with them, and judged by Boost.Geometry alone
// (pocket_oracle.h), every pass at its first level (the deeper ones are
// its copies):
// - the pass with leads is the pass without them, row for row (a pass that
//   runs round and starts with a line has that line split in its middle,
//   where both leads meet): a lead is never taken for a loop, with gouge
//   avoidance on or off;
// - every lead keeps the tool radius from every entity of the outline,
//   less the coincidence tolerance, the flattening and what the drawing's
//   own rounding of its arcs leaves in doubt (as ProfileClosedProperty
//   takes them); a closed outline's lies on the side clicked;
// - a lead of a closed outline shortened below its length ends where the
//   tool touches the outline: nothing of it that keeps clear is lost;
// - the user is told once, in one message titled with the command, when
//   a lead was shortened or left out, and not at all otherwise.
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

class ProfileLeadProperty : public pocket_test::PocketTest {};

double length_of(const std::vector<Row>& rows) {
  double sum = 0;
  for (const Row& r : rows) sum += bg::length(polyline(r.e, kRegionChord));
  return sum;
}

// A lead's length as the setting measures it: along its chord.
double chord_of(const Edge& e) { return std::hypot(e.x1 - e.x0, e.y1 - e.y0); }

TEST_F(ProfileLeadProperty, NoLeadCutsThePartAndNoPassLosesItsLoop) {
  Generator gen(59001);
  int profiles = 0, placed = 0, passes = 0, leads = 0, shortened = 0, left_out = 0, cutting = 0, lost = 0,
      halved = 0, told = 0, cut_placements = 0;
  double deepest = 0;  // the most a lead comes within the tool radius
  for (int n = 0; n < 1500; ++n) {
    Profile p = random_profile(gen);
    if (p.leads == 0) p.leads = 1 + gen.below(2);
    // Outlines that cross themselves are left out (a run of one is kept).
    const Poly outline = polygon_of(p.chain);
    if (!p.open && !bg::is_valid(outline)) continue;
    ++profiles;
    std::ostringstream what;
    what << "profile " << n << " (" << kind_name(p.kind) << (p.open ? ", open, " : ", closed, ") << p.chain.size()
         << " entities, radius " << p.radius << ", " << p.passes << " passes, " << (p.leads == 1 ? "line" : "arc")
         << " leads " << p.lead_length << " at " << p.lead_angle << ", gouge avoidance " << (p.gouge ? "on" : "off")
         << ")";
    SCOPED_TRACE(what.str());
    Profile bare = p;
    bare.leads = 0;
    if (!place(bare, false, p.gouge)) continue;
    const std::vector<std::vector<Row>> without = first_levels(path_rows());
    testing_support::ui().boxes.clear();
    ASSERT_TRUE(place(p, false, p.gouge));
    const std::vector<std::vector<Row>> with = first_levels(path_rows());
    ++placed;
    ASSERT_EQ(with.size(), without.size());
    const double need = p.radius - kTol - rounding_slack(p.chain, p.radius);
    const Nearness entities({p.chain}, p.radius);
    const bool inside = click_inside(p);
    bool changed = false;  // a lead shortened or left out
    const int cutting_before = cutting;
    for (size_t g = 0; g < with.size(); ++g) {
      SCOPED_TRACE("pass " + std::to_string(with.size() - g));
      ++passes;
      const LeadRows read = leads_of(with[g], without[g]);
      if (!read.found) {
        ++lost;
        // What is left of the pass, its first and last rows taken for leads.
        const std::vector<Row> rest =
            with[g].size() > 2 ? std::vector<Row>(with[g].begin() + 1, with[g].end() - 1) : with[g];
        if (length_of(rest) < length_of(without[g]) / 2) ++halved;
      }
      EXPECT_TRUE(read.found) << "the pass with leads is not the pass without them: " << with[g].size() << " rows, "
                              << without[g].size() << " without leads";
      std::vector<Edge> moves;
      if (read.found) {
        if (read.in) moves.push_back(*read.in);
        if (read.out) moves.push_back(*read.out);
        left_out += 2 - static_cast<int>(moves.size());
        changed |= moves.size() < 2;
      } else if (with[g].size() > 2) {
        moves = {with[g].front().e, with[g].back().e};
      }
      for (const Edge& e : moves) {
        ++leads;
        const bool keeps = entities.keeps(e, need);
        if (!keeps) {
          ++cutting;
          deepest = std::max(deepest, p.radius - entities.distance(e));
        }
        EXPECT_TRUE(keeps) << "a lead from (" << e.x0 << ", " << e.y0 << ") to (" << e.x1 << ", " << e.y1 << ") comes "
                           << entities.distance(e) << " from the outline, tool radius " << p.radius;
        if (!p.open && keeps) {
          EXPECT_EQ(bg::within(middle_of(e), outline), inside)
              << "a lead from (" << e.x0 << ", " << e.y0 << ") lies on the other side of the outline";
        }
        if (!read.found || chord_of(e) > p.lead_length - 1e-5) continue;
        ++shortened;
        changed = true;
        if (p.open) continue;
        // Its free end: the lead-in's start, the lead-out's end.
        const bool lead_in = read.in && same_edge(e, *read.in, 0);
        const Pt free_end = lead_in ? Pt(e.x0, e.y0) : Pt(e.x1, e.y1);
        const double d = entities.distance({1, free_end.x(), free_end.y(), free_end.x(), free_end.y(), 0, 0});
        EXPECT_NEAR(d, p.radius, 2e-4) << "a lead shortened to " << chord_of(e) << " of " << p.lead_length
                                       << " ends short of where the tool touches the outline";
      }
    }
    cut_placements += cutting > cutting_before;
    const auto& boxes = testing_support::ui().boxes;
    const auto shown = std::count_if(boxes.begin(), boxes.end(),
                                     [](const support::MessageBoxRequest& b) { return b.title == "Place Finish Path"; });
    told += shown > 0;
    EXPECT_EQ(shown, changed ? 1 : 0) << "the user is told once when a lead was shortened or left out";
  }
  std::cout << profiles << " profiles, " << placed << " placed with leads; " << passes << " passes, " << leads
            << " leads judged, " << shortened << " shortened, " << left_out << " left out, " << told
            << " placements told; " << cutting << " leads nearer than the tool radius in " << cut_placements
            << " placements (the deepest " << deepest << " within it); " << lost << " passes not kept whole with their leads, " << halved
            << " of them under half their length\n";
  EXPECT_GT(placed, profiles * 9 / 10);
  EXPECT_GT(shortened, 0);
  EXPECT_GT(left_out, 0);
}

}  // namespace
