// Lathe programs of profiles and cycles placed as a machinist places them,
// replayed on the stock by the tests' own G-code reader
// (pocketing/lathe_program.h): no rapid meets metal, no cut reaches into
// the part, the tool starts and ends clear of the stock.  The reader itself
// is tried first on programs worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc_fixture.h"
#include "common/screen_scale.h"
#include "document/settings.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/lathe_program.h"
#include "support/module_data.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/placement.h"

namespace {

namespace lp = lathe_program;
using lp::Pt;
using lp::Region;

std::string program(const std::vector<std::string>& lines) {
  std::string out = "%\r\nG70\r\nG90\r\n";
  for (const auto& l : lines) out += l + "\r\n";
  return out + "M05\r\n";
}

// The bar -3..1 out to radius 1, a groove -2..-1 down to 0.5 in it, a tool
// of radius 0.1.  The good program cuts at 0.88 (a skin of 0.02 left under
// the stock's outside), goes out over the stock at the feed, back at rapid,
// in at the feed; cuts at 0.75, goes out half-way (0.815) at the feed and
// back at rapid short of the crescent the two cuts' round ends leave at the
// far wall (it reaches 0.1 - sqrt(0.01 - 0.065^2) = 0.024 in from their
// ends), feeds the rest; cuts at 0.6 and goes out over the stock.
TEST(LatheReplay, TheReaderFindsEachFaultItLooksFor) {
  const Region stock = lp::bar(-3, 1, 1);
  Region part;
  boost::geometry::difference(stock, lp::rect(-2, 0.5, -1, 1), part);

  const std::vector<std::string> good = {
      "G00 X1.15 Z-1.1", "G01 X0.88 F50", "G01 Z-1.9", "G01 X1.15", "G00 Z-1.1", "G01 X0.75", "G01 Z-1.9",
      "G01 X0.815",      "G00 Z-1.13",    "G01 Z-1.1", "G01 X0.6",  "G01 Z-1.9", "G01 X1.15"};
  const auto fine = lp::replay(program(good), stock, part, 0.1, 0);
  EXPECT_TRUE(fine.faults.empty()) << lp::listed(fine.faults);
  EXPECT_EQ(fine.rapids, 2);
  EXPECT_EQ(fine.feeds, 10);

  struct Case {
    const char* name;
    size_t line;             // the line of the good program changed ...
    std::string text;        // ... into this ("" leaves it out)
    std::string fault;       // what the reader says, on the line it names
  };
  const Case cases[] = {
      {"straight to the first cut", 0, "G00 X0.88 Z-1.1", "line 4 (G00 X0.88 Z-1.1): the first move ends in the stock"},
      {"back along the stock's outside", 3, "G00 X1.0",
       "line 7 (G00 X1.0): a rapid move meets metal"},  // the skin over the groove
      // the crescent the cuts at 0.88 and 0.75 leave beyond their ends at
      // X -1.9 (at the other end the way in at the feed took it)
      {"out half-way at rapid", 7, "G00 X0.815", "line 11 (G00 X0.815): a rapid move meets metal"},
      {"a rapid in to a cut", 5, "G00 X0.75", "line 9 (G00 X0.75): a rapid move meets metal"},
      {"a cut into the wall", 2, "G01 Z-1.95", "line 6 (G01 Z-1.95): a cut reaches into the part"},
      {"never out again", 12, "", "line 15 (G01 Z-1.9): the program ends with the tool in the stock"},
      {"an arc by its radius", 2, "G02 Z-1.9 R1.0", "line 6 (G02 Z-1.9 R1.0): R words are not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    if (c.text.empty()) {
      lines.erase(lines.begin() + static_cast<long>(c.line));
    } else {
      lines[c.line] = c.text;
    }
    const auto v = lp::replay(program(lines), stock, part, 0.1, 0);
    ASSERT_FALSE(v.faults.empty());
    EXPECT_EQ(v.faults.front(), c.fault) << lp::listed(v.faults);
  }
}

class LatheReplayOfPlacedPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    support::reset_all_module_data();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.aperture = 0.0001f;
    model::set_aperture(0.0001f);
    testing_support::show_pixels_per_unit(96);
    s.partdimy = 1;
    s.cutwidthtype = 1;
    s.toolspacing = 40;
    s.minimumroughingclearance = 0.02f;
    s.startdepth = 0;
    s.finaldepth = 0.1f;
    s.zcutperpass = 0.1f;
    s.minimumzfinish = 0;
    s.finishingfeedrate = 6;
    s.roughingfeedrate = 8;
    s.zplungerate = 5;
    s.leadinpath = 0;
    s.gougeavoidance = 0;
    auto& tools = model::tools();
    tools.toolname[0] = "TURNING";
    tools.toolradius[0] = 0.03f;
    tools.toolname[1] = "3/16 DRILL";
    tools.toolradius[1] = 0.09375f;
    tools.toolname[2] = "1/4 DRILL";
    tools.toolradius[2] = 0.125f;
  }
};

TEST_F(LatheReplayOfPlacedPaths, ProfilesRoundATurnedStepAreReachedAndLeftOverTheStock) {
  // A shaft turned from a bar of radius 1: radius 0.5 from the face (X 0)
  // to X -1, 0.8 on to X -2.  Its outline is picked from the face and the
  // profile placed above it, two passes (the outer 0.02 further out), with
  // a tool of radius 0.03.
  const int first = geom_test::line(0, 0.5f, -1, 0.5f);
  geom_test::line(-1, 0.5f, -1, 0.8f);
  geom_test::line(-1, 0.8f, -2, 0.8f);
  auto& s = document::settings();
  s.finishpasses = 2;
  model::tools().selectedtool = 0;
  const auto end = frmMain::place_profile_passes(static_cast<int16_t>(first), 0, 0.5f, -0.5f, 0.5f, 1,
                                                 toolpath::click_in_current_view(-0.5f, 0.7f));
  ASSERT_EQ(end, toolpath::PlacementEnd::Done);
  const auto& t = model::tables();
  ASSERT_GE(t.pathcount, 8);

  const std::string text = cnc_test::write("Lathe", "SHAFT.CNC");
  const Region stock = lp::bar(-2.5, 0.5, 1);
  Region part;
  lp::Poly shaft;
  for (const Pt& q : {Pt(0, 0), Pt(0, 0.5), Pt(-1, 0.5), Pt(-1, 0.8), Pt(-2, 0.8), Pt(-2, 0), Pt(0, 0)})
    shaft.outer().push_back(q);
  boost::geometry::correct(shaft);
  part.push_back(shaft);
  const auto v = lp::replay(text, stock, part, 0.03, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
  EXPECT_GE(v.rapids, 1);  // from the first pass's end to the second's start, over the stock
}

TEST_F(LatheReplayOfPlacedPaths, CyclesGoInFromOverTheStockAndComeOutTheWayTheyWentIn) {
  // Radial holes in a bar of radius 1: with the 3/16 drill through to the
  // axis at X -1.5 and down to radius 0.3 at X -0.5, then with the 1/4
  // drill down to radius 0.6 at X -2.5.
  auto& s = document::settings();
  s.cyclecount = 2;
  s.cycletext = {"G81 Drill", "G83 Peck Drill"};
  s.cyclefinaldepth = {-0.5f, -0.75f};
  s.cycleincrdepth = {0, 0.1f};
  s.cycledwell = {0, 0};
  s.cyclefeedrate = {2, 1.5f};
  model::tools().selectedtool = 1;
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, -1.5f, 0));
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(1, -0.5f, 0.3f));
  model::tools().selectedtool = 2;
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, -2.5f, 0.6f));

  const std::string text = cnc_test::write("Lathe", "HOLES.CNC");
  const Region stock = lp::bar(-3.5, 0.5, 1);
  // The part: the bar less the holes (each the drill's way from over the
  // stock down to its bottom).
  Region part = stock;
  const struct {
    double x, bottom, r;
  } holes[] = {{-1.5, 0, 0.09375}, {-0.5, 0.3, 0.09375}, {-2.5, 0.6, 0.125}};
  for (const auto& h : holes) {
    lp::Line way;
    way.emplace_back(h.x, h.bottom);
    way.emplace_back(h.x, 2);
    Region rest;
    boost::geometry::difference(part, lp::swept(way, h.r), rest);
    part = rest;
  }
  // Each drill replayed with its own radius.
  const auto v = lp::replay(text, stock, part, {{2, 0.09375}, {3, 0.125}}, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
  EXPECT_EQ(v.feeds, 3);  // the cycles alone: every other move is a rapid
  EXPECT_GE(v.rapids, 4);
}

}  // namespace
