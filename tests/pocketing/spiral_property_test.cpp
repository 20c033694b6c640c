// The parallel spiral on random pockets as a machinist draws them (rounded
// rectangles, L and U shapes, stars, circles of two arcs, polygons bulged
// into arcs of both directions, entities shuffled and turned), judged by the
// independent oracle: every pocket is roughed or refused with a message; no
// contour or link comes nearer to the wall or an island than the tool
// radius plus the roughing clearance (to a millionth of an inch); without
// islands the tool sweeps at least 99 % of the region its centre may reach;
// where more than 2 % of it is left the user is told the share the oracle
// finds; every row starts where the one before ends or far enough off for
// the program writer to move there.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/screen_scale.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"
#include "toolpath/pocketing_services.h"

namespace {

using namespace pocket_oracle;

class SpiralProperty : public pocket_test::PocketTest {
 protected:
  struct Figures {
    int pockets = 0, roughed = 0, refused = 0, with_islands = 0, told = 0;
    double worst_clearance = 1e9, least_cleared = 1, cleared_sum = 0;
  };

  // `count` pockets of up to `max_islands` islands, from `seed`.
  Figures run(int count, int max_islands, uint32_t seed) {
    Generator gen(seed);
    Figures fig;
    const double radius = 0.125, clearance = 0.01, keep = radius + clearance;
    while (fig.pockets < count) {
      support::reset_all_module_data();
      SetUp();
      auto& s = document::settings();
      s.pocketingstyle = 3;
      s.minimumroughingclearance = static_cast<float>(clearance);
      s.finaldepth = 0.1f;
      s.minimumzfinish = 0;
      s.autoplacefinishpath = 0;
      s.pocketdistancefromcenter = 0;
      s.connectpocketingpaths = gen.below(2) ? -1 : 0;
      s.gougeavoidance = gen.below(2) ? -1 : 0;
      s.cuttingmode = static_cast<int16_t>(1 + gen.below(3));
      testing_support::show_pixels_per_unit(96);
      // Every other pocket at the shop setup's aperture of 0.001 (the
      // generator's draws stay as they were).
      if (fig.pockets % 2 == 1) {
        s.aperture = 0.001f;
        model::set_aperture(0.001f);
      }

      const RandomPocket p = gen.pocket(4.0, max_islands);
      const std::vector<int> wall_rows = gen.write_rows(p.wall);
      frmMain::mnuCAMVerifyAcceptPocket_Click();
      std::vector<std::vector<int>> island_rows;
      for (const Outline& isl : p.islands) {
        island_rows.push_back(gen.write_rows(isl));
        frmMain::mnuCAMVerifyAcceptIsland_Click();
      }
      ++fig.pockets;
      std::ostringstream where;
      where << "pocket " << fig.pockets << " (" << kind_name(p.kind) << ", " << p.islands.size() << " islands)";
      for (int row = 1; row <= model::tables().segcount; ++row)
        EXPECT_EQ(model::tables().sgattr[row], model::kVerifiedSelected) << where.str() << " row " << row;
      if (!p.islands.empty()) ++fig.with_islands;

      const size_t told_before = testing_support::ui().boxes.size();
      frmMain::mnuCAMRoughCutPocket_Click();
      EXPECT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick);
      toolpath::pocketing().rough_cut_pocket(static_cast<int16_t>(wall_rows[gen.below(static_cast<int>(wall_rows.size()))]));

      const auto& t = model::tables();
      const auto& boxes = testing_support::ui().boxes;
      for (size_t b = told_before; b < boxes.size(); ++b)
        EXPECT_NE(boxes[b].title, "Gouge Detection") << where.str() << ": " << boxes[b].text;
      if (t.pathcount == 0) {
        // Refused: the user was told why.
        EXPECT_GT(boxes.size(), told_before) << where.str() << ": nothing roughed and nothing said";
        ++fig.refused;
        continue;
      }
      ++fig.roughed;
      // Every row starts where the one before ends, or far enough off (more
      // than the aperture in some coordinate) for the program writer to
      // reach it with a move of its own.
      const double ap = s.aperture;
      for (int i = 1; i < t.pathcount; ++i) {
        const double dx = std::fabs(static_cast<double>(t.psx0[i + 1]) - t.psx1[i]);
        const double dy = std::fabs(static_cast<double>(t.psy0[i + 1]) - t.psy1[i]);
        EXPECT_FALSE((dx > 0 || dy > 0) && dx <= ap && dy <= ap) << where.str() << " row " << i + 1;
      }
      std::vector<Outline> islands;
      for (const auto& rows : island_rows) islands.push_back(outline_of_rows(rows));
      const Judge judge(outline_of_rows(wall_rows), islands, keep);
      const std::vector<Edge> moves = path_edges(1, t.pathcount);
      for (size_t k = 0; k < moves.size(); ++k) {
        const double c = judge.clearance(moves[k]);
        fig.worst_clearance = std::min(fig.worst_clearance, c);
        EXPECT_GE(c, keep - 1e-6) << where.str() << " row " << k + 1;
      }
      const double cleared = judge.cleared_fraction(moves, radius);
      if (p.islands.empty()) {
        fig.least_cleared = std::min(fig.least_cleared, cleared);
        fig.cleared_sum += cleared;
        EXPECT_GE(cleared, 0.99) << where.str();
      }
      // The share left that the user is told is the share the oracle
      // finds left (to half a per cent); it is told when that is more than
      // 2 %, and not when it is clearly less.
      const std::string opening = "The parallel spiral leaves ";
      std::optional<double> told;
      for (size_t b = told_before; b < boxes.size(); ++b)
        if (boxes[b].text.rfind(opening, 0) == 0) told = std::stod(boxes[b].text.substr(opening.size()));
      const double left = 100 * (1 - cleared);
      if (left > 2.2) {
        ++fig.told;
        if (told) EXPECT_NEAR(*told, left, 0.5) << where.str();
        else ADD_FAILURE() << where.str() << ": " << left << " % left and nothing said";
      } else if (left < 1.8) {
        EXPECT_FALSE(told) << where.str() << ": " << left << " % left and " << *told << " % told";
      }
    }
    return fig;
  }
};

TEST_F(SpiralProperty, PocketsWithoutIslandsAreClearedAsFarAsTheToolReachesAndKeepTheClearance) {
  const Figures f = run(40, 0, 27001);
  EXPECT_GT(f.roughed, 35);
  std::cout << "spiral without islands: " << f.roughed << " roughed, " << f.refused << " refused, cleared at least "
            << f.least_cleared << " (mean " << f.cleared_sum / std::max(1, f.roughed) << "), worst clearance "
            << f.worst_clearance << "\n";
}

TEST_F(SpiralProperty, PocketsWithIslandsKeepTheClearanceAndTellWhatTheyLeave) {
  const Figures f = run(40, 5, 27002);
  EXPECT_GT(f.with_islands, 25);
  EXPECT_GT(f.roughed, 20);
  // Most of them leave much round their islands, and say so.
  EXPECT_GT(f.told, 10);
  std::cout << "spiral with islands: " << f.roughed << " roughed, " << f.refused << " refused, " << f.told
            << " told what they leave, worst clearance " << f.worst_clearance << "\n";
}

}  // namespace
