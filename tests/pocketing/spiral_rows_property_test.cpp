// The parallel spiral's rows as the program writer follows them, on random
// pockets as a machinist draws them (the oracle's generator, with and
// without islands, at the default aperture of 0.0001 and the shop's 0.001):
// - no row is as short as the aperture (the writer takes the two ends of
//   such a row for one point, and a move of no length reaches the control);
// - the written mill program, read back by the tests' own reader, cuts one
//   move per row, in the rows' order, each at its row's depth and ending
//   where its row ends, so no move goes nowhere; moves across the pocket at
//   rapid are made at the start height, above the stock;
// - every row keeps the tool radius and the roughing clearance from the
//   wall and the islands, judged by the oracle (to a millionth of an inch).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "editing/state.h"
#include "mill_program.h"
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

// The length of path row i along its way (a whole circle's circumference).
double row_length(int i) {
  const auto& t = model::tables();
  const Edge e{t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
  if (e.type == 1) return std::hypot(e.x1 - e.x0, e.y1 - e.y0);
  return std::fabs(sweep_of(e)) * std::hypot(e.x0 - e.xc, e.y0 - e.yc);
}

// True when the program line carries a word of the letter.
bool has_word(const std::string& line, char letter) {
  std::istringstream words(line);
  for (std::string w; words >> w;)
    if (w[0] == letter) return true;
  return false;
}

class SpiralRows : public pocket_test::PocketTest {
 protected:
  struct Figures {
    int pockets = 0, roughed = 0, rows = 0;
    double shortest = 1e9;
  };

  void run(uint32_t seed, int count, int max_islands, Figures& fig) {
    Generator gen(seed);
    const double radius = 0.125, clearance = 0.01, keep = radius + clearance;
    for (int n = 0; n < count; ++n) {
      support::reset_all_module_data();
      SetUp();
      cnc_test::inch_mill_setup();  // the writer's post-processor and tools
      auto& s = document::settings();
      const float aperture = n % 2 == 1 ? 0.001f : 0.0001f;
      s.aperture = aperture;
      model::set_aperture(aperture);
      s.pocketingstyle = 3;
      s.minimumroughingclearance = static_cast<float>(clearance);
      s.startdepth = 0, s.finaldepth = 0.2f, s.zcutperpass = 0.1f, s.minimumzfinish = 0;
      s.autoplacefinishpath = 0;
      s.pocketdistancefromcenter = 0;
      s.connectpocketingpaths = gen.below(2) ? -1 : 0;
      s.cuttingmode = static_cast<int16_t>(1 + gen.below(3));
      s.viewscalex = s.viewscaley = 1440;
      ASSERT_FLOAT_EQ(model::tools().toolradius[0], static_cast<float>(radius));

      const RandomPocket p = gen.pocket(4.0, max_islands);
      const std::vector<int> wall_rows = gen.write_rows(p.wall);
      frmMain::mnuCAMVerifyAcceptPocket_Click();
      std::vector<Outline> islands;
      for (const Outline& isl : p.islands) {
        islands.push_back(outline_of_rows(gen.write_rows(isl)));
        frmMain::mnuCAMVerifyAcceptIsland_Click();
      }
      ++fig.pockets;
      std::ostringstream where;
      where << "seed " << seed << " pocket " << n + 1 << " (" << kind_name(p.kind) << ", " << p.islands.size()
            << " islands, aperture " << aperture << ")";
      frmMain::mnuCAMRoughCutPocket_Click();
      ASSERT_EQ(editing::AppState().pendingaction(), editing::paRoughCutPick) << where.str();
      toolpath::pocketing().rough_cut_pocket(
          static_cast<int16_t>(wall_rows[gen.below(static_cast<int>(wall_rows.size()))]));
      const auto& t = model::tables();
      if (t.pathcount == 0) continue;  // refused, with its reason (the spiral's own tests)
      ++fig.roughed;
      fig.rows += t.pathcount;

      // No row as short as the aperture.
      for (int i = 1; i <= t.pathcount; ++i) {
        const double len = row_length(i);
        fig.shortest = std::min(fig.shortest, len);
        EXPECT_GT(len, aperture) << where.str() << " row " << i;
      }
      // Every row keeps the tool radius and the clearance.
      const Judge judge(outline_of_rows(wall_rows), islands, keep);
      const std::vector<Edge> rows = path_edges(1, t.pathcount);
      for (size_t k = 0; k < rows.size(); ++k)
        ASSERT_GE(judge.clearance(rows[k]), keep - 1e-6) << where.str() << " row " << k + 1;

      // The program: one cutting move per row.
      const std::string program = cnc_test::write("Mill", "SPIRAL.CNC");
      const mill_program::Reading reading = mill_program::read(program);
      ASSERT_TRUE(reading.faults.empty()) << where.str() << ": " << mill_program::listed(reading.faults);
      int row = 0;
      for (const mill_program::Move& m : reading.moves) {
        const bool plane_words = has_word(m.text, 'X') || has_word(m.text, 'Y');
        if (m.rapid) {
          // Across only at the start height, and never down into the stock.
          if (plane_words) {
            EXPECT_GE(m.z, s.zstartpos) << where.str() << ": " << m.text;
          }
          EXPECT_GE(m.z, 0) << where.str() << ": " << m.text;
          continue;
        }
        const bool arc = m.text.rfind("G02", 0) == 0 || m.text.rfind("G03", 0) == 0;
        if (!plane_words && !arc) continue;  // the plunge to a row's depth
        ++row;
        if (row > t.pathcount) continue;
        const auto& end = m.path.back();
        EXPECT_NEAR(end.x(), t.psx1[row], 6e-6) << where.str() << " row " << row << ": " << m.text;
        EXPECT_NEAR(end.y(), t.psy1[row], 6e-6) << where.str() << " row " << row << ": " << m.text;
        EXPECT_NEAR(m.z, t.psz[row], 6e-6) << where.str() << " row " << row << ": " << m.text;
        if (!arc) {
          EXPECT_FALSE(bg::equals(m.path.front(), m.path.back()))
              << where.str() << " row " << row << " goes nowhere: " << m.text;
        }
      }
      EXPECT_EQ(row, t.pathcount) << where.str() << ": moves cut against rows placed";
    }
  }
};

TEST_F(SpiralRows, EveryRowIsLongerThanTheApertureAndTheProgramCutsOneMovePerRow) {
  const struct {
    uint32_t seed;
    int count, max_islands;
  } runs[] = {{46001, 30, 0}, {46002, 30, 4}};
  for (const auto& r : runs) {
    Figures f;
    run(r.seed, r.count, r.max_islands, f);
    EXPECT_GT(f.roughed, r.count / 2) << "seed " << r.seed;
    std::cout << "spiral rows, seed " << r.seed << ": " << f.roughed << " of " << f.pockets << " roughed, " << f.rows
              << " rows, the shortest " << f.shortest << "\n";
  }
}

}  // namespace
