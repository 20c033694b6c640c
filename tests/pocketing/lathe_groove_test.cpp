// Lathe-style roughing on the drawings found wrong by use: the groove of
// LATHE086, closed under the stock's outside, and the rectangle of the
// shipped PLATE sample are refused with the message and nothing is placed;
// the open groove of LATHE038 is cleared up to the roughing clearance under
// the stock's outside, its cuts worked by hand; its lathe program, and those
// of a round-floor groove in every cutting mode, replayed on the stock
// (pocketing/lathe_program.h): no rapid meets metal, no cut comes nearer
// the part than the clearance, the tool starts and ends clear of the stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "document/drawing_file.h"
#include "model/attributes.h"
#include "platform/program_folder.h"
#include "lathe_program.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "pocketing/lathe.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/module_data.h"
#include "support/vb.h"

namespace {

using namespace pocket_oracle;

class LatheGroove : public pocket_test::PocketTest {
 protected:
  // Reads a drawing, selects the rows given (all when none), accepts them
  // as the pocket and roughs it in lathe style with the drawing's tool 2,
  // a 3/8 end mill.
  void rough(const std::string& dir, const std::string& name, std::vector<int> rows = {}) {
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.selecteddir = dir;
    s.selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
    model::tools().selectedtool = 1;
    model::tools().toolradius[1] = 0.1875f;
    s.pocketingstyle = 1;
    s.lathestylepocketing = -1;
    auto& t = model::tables();
    if (rows.empty())
      for (int i = 1; i <= t.segcount; ++i) rows.push_back(i);
    rows_ = rows;
    segs_ = t.segcount;
    for (int i : rows) t.sgattr[i] = 30008;
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    for (int i : rows) ASSERT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
    paths_ = t.pathcount;
    frmMain::mnuCAMRoughCutPocket_Click();
  }
  // Refused with the message naming the move, nothing placed (the paths
  // the drawing had stay), the drawing as it was.
  void expect_refused(const std::string& move) {
    const auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rough Cut Pocket");
    EXPECT_EQ(boxes[0].text, "Lathe Style Pocketing cannot rough this pocket from outside the stock: " + move +
                                 " the tool would cut into the part.  The pocket must be open to the stock's "
                                 "outside (Y " +
                                 vb::CStr(document::settings().partdimy) + ") above every cut.");
    const auto& t = model::tables();
    EXPECT_EQ(t.pathcount, paths_);
    EXPECT_EQ(t.segcount, segs_);
    for (int i : rows_) EXPECT_EQ(t.sgattr[i], model::kVerifiedSelected) << i;
  }

  std::vector<int> rows_;
  int segs_ = 0, paths_ = 0;
};

TEST_F(LatheGroove, AGrooveClosedUnderTheStocksOutsideIsRefused) {
  // LATHE086: the groove -4.71394..-2.63604 by 1.05358..1.92104 under the
  // stock's outside at 2.37812.  Its first cut, 0.2075 under the groove's
  // top (the 3/16 radius and 0.02 clearance), would be reached from the
  // outside straight down through the part.
  rough(testing_support::fixture("pocketing/fixtures/"), "LATHE086.CDM");
  expect_refused("moving from X -2.84354, Y 2.37812 to X -2.84354, Y 1.63608");
}

TEST_F(LatheGroove, TheSamplePlatesRectangleIsRefused) {
  // The rectangle 1.25..2.75 by 1..2 of the shipped plate, under its stock
  // outside at 3.  The radius 0.1875 and the sample's clearance 0.01 keep
  // the cuts within 1.4475..2.5525; the lines lie 0.15 apart from 1.1975 +
  // 0.075 up to below 2 - 0.1975: the highest at 1.7225.
  rough(platform::data_dir() + "samples/", "PLATE.CDM", {7, 8, 9, 10});
  ASSERT_FLOAT_EQ(document::settings().partdimy, 3);
  ASSERT_FLOAT_EQ(document::settings().minimumroughingclearance, 0.01f);
  expect_refused("moving from X 2.5525, Y 3 to X 2.5525, Y 1.7225");
}

TEST_F(LatheGroove, AnOpenGrooveIsClearedUpToTheClearanceUnderTheStocksOutside) {
  // LATHE038: walls at X -1.93639 and -4.55084 with fillets of radius
  // 0.31048 into the floor at Y 1.87094, open to the stock's outside at
  // 2.80313.  Keep 0.2075; step 0.15 from 1.87094 + 0.2075 + 0.075.
  rough(testing_support::fixture("pocketing/fixtures/"), "LATHE038.CDM");
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  const auto& t = model::tables();
  // Climb milling: every cut toward -X, the highest first, 0.2075 under
  // the stock's outside: a band of the clearance, 0.02, is left there.
  const float x_in = -1.93639f - 0.2075f, x_out = -4.55084f + 0.2075f;
  pocket_test::expect_rows(1, {{1, x_in, 2.59563f, x_out, 2.59563f}}, true);
  EXPECT_EQ(t.psz[1], 0);
  // The lines below: 2.45344, 2.30344, 2.15344; the lowest runs between
  // the fillets' offsets (radius 0.10298 about their centres).  Every other
  // row along the axis at depth 0 is a move back between two cuts, half a
  // step-over (0.075) above the lower one.
  const float want[] = {2.59563f, 2.45344f, 2.30344f, 2.15344f};
  std::vector<float> levels;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (t.psz[i] != 0 || t.psy0[i] != t.psy1[i]) continue;
    bool back = false;
    for (float w : want) back = back || std::fabs(t.psy0[i] - (w + 0.075f)) < 2e-6;
    if (!back) levels.push_back(t.psy0[i]);
  }
  ASSERT_EQ(levels.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(levels[k], want[k], 2e-6) << k;
  const float highest = levels[0];
  EXPECT_NEAR(2.80313f - (highest + 0.1875f), 0.02f, 1e-6);
  const float fillet = 0.31048f - 0.2075f;
  const double dy = 2.15344 - 2.18142;
  pocket_test::expect_rows(t.pathcount - 1,
                           {{1, static_cast<float>(-2.24687 + std::sqrt(fillet * fillet - dy * dy)), 2.15344f,
                             static_cast<float>(-4.24036 - std::sqrt(fillet * fillet - dy * dy)), 2.15344f}},
                           true);

  // The lathe program replayed on the stock, the bar out to the title
  // block's 2.80313 and on past the groove either way (the drawing's part
  // length, 1, does not reach the groove; a longer bar only holds more
  // metal for a rapid to meet): no rapid meets metal, no cut comes nearer
  // the part than the clearance, the tool starts and ends clear of the
  // stock.
  const std::string program = cnc_test::write("Lathe", "LATHE038.CNC");
  const Region stock = lathe_program::bar(-6, 0, 2.80313);
  Region part;
  bg::difference(stock, polygon_of(outline_of_rows(rows_)), part);
  const auto v = lathe_program::replay(program, stock, part, 0.1875, 0.02);
  EXPECT_TRUE(v.faults.empty()) << lathe_program::listed(v.faults) << program;
  // From the program's start along Z over the first cut, back over the
  // stock after the top cut, then twice between two cuts.
  EXPECT_EQ(v.rapids, 4);
}

TEST_F(LatheGroove, ARoundFloorGrooveIsRoughedWithNoRapidThroughMetalInEveryCuttingMode) {
  // Walls at X -3 and -1.5 from the stock's outside at 2.5 down to 1.5, a
  // half-circle floor between them about (-2.25, 1.5) down to 0.75; tool
  // radius 0.1875, clearance 0.02, step-over 40 % (0.15).  The top cut lies
  // 0.2075 under the stock's outside; below it the cuts narrow down the
  // floor, so that each next one starts inside the one above.
  for (const int16_t mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    support::reset_all_module_data();
    SetUp();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.partdimy = 2.5f;
    s.minimumroughingclearance = 0.02f;
    s.cutwidthtype = 1;
    s.toolspacing = 40;
    s.cuttingmode = mode;
    s.pocketingstyle = 1;
    s.lathestylepocketing = -1;
    model::tools().selectedtool = 1;
    model::tools().toolradius[1] = 0.1875f;
    const Outline groove = {{1, -3, 2.5, -3, 1.5, 0, 0},
                            {3, -3, 1.5, -1.5, 1.5, -2.25, 1.5},
                            {1, -1.5, 1.5, -1.5, 2.5, 0, 0},
                            {1, -1.5, 2.5, -3, 2.5, 0, 0}};
    Generator gen(38);
    gen.write_rows(groove);
    frmMain::mnuCAMVerifyAcceptPocket_Click();
    frmMain::mnuCAMRoughCutPocket_Click();
    ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
    const auto& t = model::tables();
    ASSERT_GT(t.pathcount, 10);
    EXPECT_NEAR(t.psy0[1], 2.5 - 0.2075, 1e-6);

    const std::string program = cnc_test::write("Lathe", "ROUND.CNC");
    const Region stock = lathe_program::bar(-5, 0.5, 2.5);
    Region part;
    bg::difference(stock, polygon_of(groove), part);
    const auto v = lathe_program::replay(program, stock, part, 0.1875, 0.02);
    EXPECT_TRUE(v.faults.empty()) << lathe_program::listed(v.faults) << program;
    EXPECT_GT(v.rapids, 3);
  }
}

}  // namespace
