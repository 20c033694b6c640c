// Lathe programs of profiles and cycles placed as a machinist places them,
// and of drawings with two tools, replayed on the stock by the tests' own
// G-code reader (pocketing/lathe_program.h) from the start the program's
// header names: no rapid meets metal, no cut reaches into the part, the
// tool starts and ends clear of the stock, every tool change stands both
// tools clear of it.  The reader itself is tried first on programs worked
// out by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cnc_fixture.h"
#include "common/sample_plate.h"
#include "common/screen_scale.h"
#include "document/settings.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/lathe_program.h"
#include "pocketing/services.h"
#include "support/module_data.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/placement.h"
#include "toolpath/pocketing_services.h"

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

// The program's own start (the header's start line), its tool changes and
// its return to the reference point, on the bar -2..0 of radius 1 with
// tool 1 of radius 0.1 and tool 2 of radius 0.25.  The good program starts
// at X1.15 over Z0.5 (tool 1's edge 0.05 off the stock's outside), moves
// along Z at that level, plunges at Z-0.5 to 0.8 and back, goes out to
// tool 2's level 1.3 before the change, plunges tool 2 at Z-1.5 to 0.9 and
// back, changes back to tool 1 at 1.3 and returns home.
TEST(LatheReplay, TheReaderStartsAtTheHeadersStartAndChecksEveryToolChangeAndTheReturnHome) {
  const Region stock = lp::bar(-2, 0, 1);
  Region part = stock;
  for (const auto& [z, bottom, r] : {std::tuple{-0.5, 0.8, 0.1}, std::tuple{-1.5, 0.9, 0.25}}) {
    lp::Line way;
    way.emplace_back(z, bottom);
    way.emplace_back(z, 2);
    Region rest;
    boost::geometry::difference(part, lp::swept(way, r), rest);
    part = rest;
  }
  const std::map<int, double> radii{{1, 0.1}, {2, 0.25}};
  const std::vector<std::string> good = {
      "%",         ";*  Setup==>  {X Start}: 1.15   {Z Start}: 0.5",
      "G70",       "M06 T1",
      "G00 X1.15 Z-0.5", "G01 X0.8 F50",
      "G01 X1.15", "G00 X1.3",
      "M06 T2",    "G00 Z-1.5",
      "G01 X0.9",  "G01 X1.3",
      "M06 T1",    "G91 G28 Z0",
      "G90",       "M30"};
  auto text = [](const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  };
  const auto fine = lp::replay(text(good), stock, part, radii, 0);
  EXPECT_TRUE(fine.faults.empty()) << lp::listed(fine.faults);
  EXPECT_EQ(fine.rapids, 3);  // the first move too: it runs from the header's start
  EXPECT_EQ(fine.feeds, 4);

  struct Case {
    const char* name;
    size_t line;        // the line of the good program changed ...
    std::string text;   // ... into this ("" leaves it out)
    std::string fault;  // one of the faults the reader finds
  };
  const Case cases[] = {
      // The tool set on the stock's outside: its first move, straight out,
      // goes through the metal under it.
      {"a start on the stock's outside", 1, ";*  Setup==>  {X Start}: 1.0   {Z Start}: -0.5",
       "line 5 (G00 X1.15 Z-0.5): a rapid move meets metal"},
      {"a start under the stock's outside", 1, ";*  Setup==>  {X Start}: 1.05   {Z Start}: -1.0",
       "line 4 (M06 T1): tool 1 stands in the stock at the change"},
      {"a change at the smaller tool's level", 7, "", "line 8 (M06 T2): tool 2 stands in the stock at the change"},
      {"a change where the tool came out of its cut", 11, "G01 X1.12",
       "line 13 (M06 T1): tool 2 stands in the stock at the change"},
      // In the hole tool 2 made, tool 1 meets no metal; along the bar it
      // would.
      {"home from under the stock's outside", 12, "M06 T1\r\nG00 X1.05",
       "line 15 (G91 G28 Z0): the return to the reference point runs tool 1 along the stock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    if (c.text.empty()) {
      lines.erase(lines.begin() + static_cast<long>(c.line));
    } else {
      lines[c.line] = c.text;
    }
    const auto v = lp::replay(text(lines), stock, part, radii, 0);
    EXPECT_THAT(v.faults, ::testing::Contains(c.fault)) << lp::listed(v.faults);
  }
}

// TWOTOOLS, opened under the shipped setup: a 4 x 2 plate profiled round
// its outside with tool 1 (radius 0.125) at two depths, then a G81 with
// tool 2 (radius 0.0625) at (2, 1).  As a lathe program the plate is the
// bar's section, Z 0 to 4 out to radius 2.  The step-over is 40 % of the
// tool's diameter and the tool is retracted half of it off the stock's
// outside: tool 1 moves at rapid at 2 + 0.125 + 0.05 = 2.175, tool 2 at
// 2 + 0.0625 + 0.025 = 2.0875.  Both changes happen at 2.175, where tool
// 1's edge is 0.05 and tool 2's 0.1125 off the stock; the program starts
// there too.
TEST(LatheToolChanges, TwoToolsChangeWhereBothToolsStandClearOfTheStock) {
  const std::string dir = testing_support::home() + "/twotools/";
  ASSERT_NO_FATAL_FAILURE(testing_support::load_shipped_setup());
  ASSERT_NO_FATAL_FAILURE(
      testing_support::open_drawing_copy(testing_support::fixture("cnc/fixtures/"), "TWOTOOLS.CDM", dir));
  const std::string text = cnc_test::write("Lathe", "TWOTOOLS.CNC");
  const auto lines = cnc_test::program_lines(text);

  EXPECT_THAT(lines, ::testing::Contains(";*  Setup==>  {X Start}: 2.175   {Z Start}: 0.0"));
  const std::string dashes = ";" + std::string(75, '-');
  // One pass round the plate, in lathe words: the drawing's Y is X, its X
  // is Z; arcs carry the centre's offset from their start, I along the
  // radius and K along the axis.
  const std::vector<std::string> pass = {
      "G01 Z4.0",  "G03 X0.0 Z4.125 I0.125", "G01 X2.0",  "G03 X2.125 Z4.0 K-0.125",
      "G01 Z0.0",  "G03 X2.0 Z-0.125 I-0.125", "G01 X0.0", "G03 X-0.125 Z0.0 K0.125"};
  const std::vector<std::string> before = {
      "G70", "G90", "G75", ";", dashes, ";     << Tool #1 code >>", dashes, "M06 T1", "M03 S3000", ";",
      ";-- Begin Machine Movement Here.",
      "G00 X2.175 Z0.0",   // along Z from the start (there already), over the profile's start
      "G01 X-0.125 F100",  // in at the feed
  };
  const std::vector<std::string> after = {
      "G01 X2.175",  // out at the feed (tool 1 is clear of the stock from 2.125), to the higher level
      dashes, ";     << Tool #2 code >>", dashes, "M06 T2", "M03 S5000",
      "G00 Z2.0",     // along at 2.175
      "G00 X2.0875",  // down to tool 2's level
      "G81 X1.0 Y0.0 Z2.0 F50",
      "G00 X2.175",  // out the way the drill went in and on to tool 1's level
      dashes, ";     << Reset to first tool used.  Tool #1 >>", dashes, "M05", "M06 T1", ";",
      "G91 G28 Z0", "G90", "M05", "M09", "M30", "%"};
  // The second depth gives the same lathe lines as the first.
  std::vector<std::string> expected;
  for (const auto* part : {&before, &pass, &pass, &after}) expected.insert(expected.end(), part->begin(), part->end());
  const auto from = std::find(lines.begin(), lines.end(), "G70");
  EXPECT_EQ(std::vector<std::string>(from, lines.end()), expected);

  // Replayed on the bar: the part is the plate less the hole (the drill's
  // way from over the stock down to radius 1) and less the band the way in
  // to the profile takes straight down the plate's end at Z 0 (the program
  // goes in at the feed from over the stock wherever a path starts; it does
  // not know the part).
  const Region stock = lp::bar(0, 4, 2);
  Region part = stock;
  for (const auto& [z, bottom, r] : {std::tuple{2.0, 1.0, 0.0625}, std::tuple{0.0, -0.125, 0.125}}) {
    lp::Line way;
    way.emplace_back(z, bottom);
    way.emplace_back(z, 3);
    Region rest;
    boost::geometry::difference(part, lp::swept(way, r), rest);
    part = rest;
  }
  const auto v = lp::replay(text, stock, part, {{1, 0.125}, {2, 0.0625}}, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
  EXPECT_EQ(v.rapids, 4);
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

// A small tool first and a large one after: a turning tool (radius 0.03)
// turns the bar (radius 1) down to 0.8 from its end to Z -1, then a tool
// of radius 0.25 drills a radial hole to radius 0.5 at Z -2, and the
// program goes back to the first tool and home.  Step-over 40 % of the
// diameter: the turning tool moves at rapid at 1 + 0.03 + 0.012 = 1.042,
// the large tool at 1 + 0.25 + 0.1 = 1.35.  Every change happens at 1.35,
// where the large tool's edge is 0.1 off the stock.
TEST_F(LatheReplayOfPlacedPaths, ASmallToolThenALargeOneChangeAtTheLargeOnesLevel) {
  auto& s = document::settings();
  s.xstartpos = 0.5f;
  s.trailertext = "G91 G28 Z0\r\nG90\r\nM30";
  auto& tools = model::tools();
  tools.spindlespeed[0] = 1200;
  tools.toolname[3] = "1/2 DRILL";
  tools.toolradius[3] = 0.25f;
  tools.spindlespeed[3] = 800;
  cnc_test::add_rows({{1, 0.1f, 0.83f, -0.97f, 0.83f, 0, 0, -0.1f, 5, 100},   // group 1, tool 1
                      {81, -2, 0.5f, -2, 0.5f, 0, 0, -0.5f, 2, 203}});       // group 2, tool 4
  const std::string text = cnc_test::write("Lathe", "STEP.CNC");
  const auto lines = cnc_test::program_lines(text);
  EXPECT_THAT(lines, ::testing::Contains(";*  Setup==>  {X Start}: 1.042   {Z Start}: 0.5"));
  const std::string dashes = ";" + std::string(75, '-');
  const std::vector<std::string> expected = {
      "M06 T1", "M03 S1200",
      "G00 X1.042 Z0.1",  // along Z from the start at the turning tool's level
      "G01 X0.83 F50", "G01 Z-0.97",
      "G01 X1.35",  // out at the feed (metal is left above the cut) to the large tool's level
      dashes, ";     << Tool #4 code >>", dashes, "M06 T4", "M03 S800",
      "G00 Z-2.0",  // along at 1.35
      "G81 X0.5 Y0.0 Z-2.0 F20",
      "G00 X1.35",  // out the way the drill went in: the higher of the two levels already
      dashes, ";     << Reset to first tool used.  Tool #1 >>", dashes, "M05", "M06 T1", ";",
      "G91 G28 Z0", "G90", "M30"};
  const auto from = std::find(lines.begin(), lines.end(), "M06 T1");
  EXPECT_EQ(std::vector<std::string>(from, lines.end()), expected);

  // The part: the bar turned down to 0.8 from its end to Z -1, less the
  // hole (the drill's way from over the stock to radius 0.5).
  const Region stock = lp::bar(-3, 0.5, 1);
  Region turned, part;
  boost::geometry::difference(stock, lp::rect(-1, 0.8, 0.5, 1), turned);
  const lp::Line way{Pt(-2, 0.5), Pt(-2, 2)};
  boost::geometry::difference(turned, lp::swept(way, 0.25), part);
  const auto v = lp::replay(text, stock, part, {{1, 0.03}, {4, 0.25}}, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
}

// "G79 Slot Mill" from the marker (0.5, 0.5) to a click at (1, 1), then a
// G81 at (2.5, 1.2), with a tool of radius 0.125 on a bar of radius 2 (it
// moves at rapid at 2 + 0.125 + 0.05 = 2.175).  A lathe cycle goes in from
// where the tool stands over its start, so the slot runs from over the
// stock at Z 0.5 to its end at Z 1, radius 1; the tool leaves back along
// it, never straight out through the metal beside it.
TEST_F(LatheReplayOfPlacedPaths, ASlotCycleLeavesTheWayItWentIn) {
  auto& s = document::settings();
  s.partdimy = 2;
  s.cyclecount = 2;
  s.cycletext = {"G79 Slot Mill", "G81 Drill"};
  s.cyclefinaldepth = {-0.25f, -0.5f};
  s.cycleincrdepth = {0.05f, 0};
  s.cycledwell = {0, 0};
  s.cyclefeedrate = {4, 2};
  model::tools().toolradius[0] = 0.125f;
  model::tools().selectedtool = 0;
  ASSERT_TRUE(MachineCycles::place_cycle_at_click(0, 0.5f, 0.5f, 1, 1));
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(1, 2.5f, 1.2f));

  const std::string text = cnc_test::write("Lathe", "SLOT.CNC");
  const auto lines = cnc_test::program_lines(text);
  const std::vector<std::string> expected = {
      "G00 X2.175 Z0.5",  // along Z from the start (Z 0) over the slot's start
      "G79 X1.0 Y0.0 Z1.0 F40",
      "G00 X2.175 Z0.5",  // back along the slot to where it went in
      "G00 Z2.5",
      "G81 X1.2 Y0.0 Z2.5 F20",
      "G00 X2.175",  // out the way the drill went in
      "M05", "M30", "%"};
  const auto from = std::find(lines.begin(), lines.end(), "M03 S1200");
  ASSERT_NE(from, lines.end());
  EXPECT_EQ(std::vector<std::string>(from + 1, lines.end()), expected);

  const Region stock = lp::bar(-0.5, 3.5, 2);
  Region part = stock;
  for (const auto& [z0, x0, z1, x1] : {std::tuple{0.5, 2.175, 1.0, 1.0}, std::tuple{2.5, 3.0, 2.5, 1.2}}) {
    lp::Line way;
    way.emplace_back(z0, x0);
    way.emplace_back(z1, x1);
    Region rest;
    boost::geometry::difference(part, lp::swept(way, 0.125), rest);
    part = rest;
  }
  const auto v = lp::replay(text, stock, part, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
  EXPECT_EQ(v.rapids, 4);
}

// A G73 chip-break drilling and a G76 fine bore, cycles below 79, on a bar
// of radius 2 with a tool of radius 0.125 (rapid level 2 + 0.125 + 0.05 =
// 2.175): each goes in from over its hole, as a G81 does, with its dwell
// (a lathe cycle line carries no peck depth), and the tool leaves the way
// it went in.
TEST_F(LatheReplayOfPlacedPaths, CyclesBelow79GoInAndLeaveAsADrillDoes) {
  auto& s = document::settings();
  s.partdimy = 2;
  s.cyclecount = 2;
  s.cycletext = {"G73 Chip Break", "G76 Fine Bore"};
  s.cyclefinaldepth = {-0.25f, -0.375f};
  s.cycleincrdepth = {0.05f, 0.125f};
  s.cycledwell = {0.5f, 1.5f};
  s.cyclefeedrate = {4, 2.5f};
  model::tools().toolradius[0] = 0.125f;
  model::tools().selectedtool = 0;
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, 1, 1.2f));
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(1, 2.5f, 0.8f));

  const std::string text = cnc_test::write("Lathe", "PECK.CNC");
  const auto lines = cnc_test::program_lines(text);
  const std::vector<std::string> expected = {
      "G00 X2.175 Z1.0",  // along Z from the start over the first hole
      "G73 X1.2 Y0.0 Z1.0 F40 D0.5",
      "G00 X2.175",  // out the way it went in
      "G00 Z2.5",
      "G76 X0.8 Y0.0 Z2.5 F25 D1.5",
      "G00 X2.175",
      "M05", "M30", "%"};
  const auto from = std::find(lines.begin(), lines.end(), "M03 S1200");
  ASSERT_NE(from, lines.end());
  EXPECT_EQ(std::vector<std::string>(from + 1, lines.end()), expected);

  const Region stock = lp::bar(-0.5, 3.5, 2);
  Region part = stock;
  for (const auto& [z, x] : {std::pair{1.0, 1.2}, std::pair{2.5, 0.8}}) {
    const lp::Line way{Pt(z, 3.0), Pt(z, x)};
    Region rest;
    boost::geometry::difference(part, lp::swept(way, 0.125), rest);
    part = rest;
  }
  const auto v = lp::replay(text, stock, part, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
  EXPECT_EQ(v.feeds, 2);  // the cycles alone
}

// The clear level is the tool's own: a tool of radius 0.125 among
// neighbours of radius 0.0625 on either side in the chest, two radial
// holes apart along the bar (radius 2), the tool moved along between them
// at rapid.  A level worked from a neighbour's slot (2 + 0.0625 + 0.025)
// leaves the tool's edge 0.0375 in the bar, and the replay sees that rapid
// meet the metal.
TEST_F(LatheReplayOfPlacedPaths, EachToolMovesAtRapidAtItsOwnClearLevel) {
  auto& s = document::settings();
  s.partdimy = 2;
  s.cyclecount = 1;
  s.cycletext = {"G81 Drill"};
  s.cyclefinaldepth = {-0.5f};
  s.cycleincrdepth = {0};
  s.cycledwell = {0};
  s.cyclefeedrate = {2};
  const Region stock = lp::bar(-3, 0.5, 2);
  Region part = stock;
  for (const auto& [z, bottom] : {std::pair{-0.5, 1.0}, std::pair{-2.0, 1.5}}) {
    lp::Line way;
    way.emplace_back(z, bottom);
    way.emplace_back(z, 3);
    Region rest;
    boost::geometry::difference(part, lp::swept(way, 0.125), rest);
    part = rest;
  }
  for (const int16_t slot : {0, 1, 2}) {
    SCOPED_TRACE("tool " + std::to_string(slot + 1));
    model::tables().pathcount = 0;
    auto& tools = model::tools();
    for (int k = 0; k < 4; ++k) tools.toolradius[k] = k == slot ? 0.125f : 0.0625f;
    tools.selectedtool = slot;
    ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, -0.5f, 1));
    ASSERT_TRUE(MachineCycles::add_cycle_at_marker(0, -2, 1.5f));
    const std::string text = cnc_test::write("Lathe", "HOLES.CNC");
    const auto v = lp::replay(text, stock, part, 0.125, 0);
    EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
    EXPECT_EQ(v.rapids, 4);  // along to each hole and out of it
  }
}

// The lines of a lathe program after the spindle starts, up to its stop.
std::vector<std::string> moves_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = text.find("M03 S1200\r\n");
  if (at == std::string::npos) return lines;
  at += 11;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = text.substr(at, end - at);
    if (line == "M05") break;
    lines.push_back(line);
  }
  return lines;
}

// Profiles placed with "Connect Pocket Paths" and "Apply Gouge Avoidance"
// on, as shipped, pocketing's own links and gouge check at work.
class LatheReplayOfLinkedPaths : public LatheReplayOfPlacedPaths {
 protected:
  void SetUp() override {
    LatheReplayOfPlacedPaths::SetUp();
    auto& s = document::settings();
    s.finishpasses = 1;
    s.connectpocketingpaths = -1;
    s.gougeavoidance = -1;
    model::tools().selectedtool = 0;
    pocketing::install_services();
  }
  void TearDown() override { toolpath::set_pocketing(nullptr); }
};

// An open chain at two depths: the shaft of the test above (radius 0.5
// from the face to X -1, 0.8 on to X -2) with a tool of radius 1/16, one
// pass, levels -0.1 (finishing feed 6) and -0.2 (roughing feed 8).  The
// first level ends over the shoulder at X -2; the move from there to the
// second level's start at the face would cut across the shoulder (it did:
// G01 X0.5625 Z0.0).  Worked by hand: the clear level is the bar's radius
// 1, the tool's 0.0625 and half the step-over (40 % of its diameter) 0.025
// above the axis; the path runs 0.0625 over the outline, round the
// shoulder's corner (-1, 0.8) and in at the corner (-1, 0.5) where the
// offsets cross; between the levels the tool goes out at the feed (its
// disc may still touch metal below 1.0625), along at rapid and in again.
TEST_F(LatheReplayOfLinkedPaths, AnOpenChainAtTwoDepthsGoesOutOverTheStockBetweenThem) {
  const int first = geom_test::line(0, 0.5f, -1, 0.5f);
  geom_test::line(-1, 0.5f, -1, 0.8f);
  geom_test::line(-1, 0.8f, -2, 0.8f);
  document::settings().finaldepth = 0.2f;
  model::tools().toolradius[0] = 0.0625f;
  const auto end = frmMain::place_profile_passes(static_cast<int16_t>(first), 0, 0.5f, -0.5f, 0.5f, 1,
                                                 toolpath::click_in_current_view(-0.5f, 0.7f));
  ASSERT_EQ(end, toolpath::PlacementEnd::Done);

  const std::string text = cnc_test::write("Lathe", "SHAFT.CNC");
  EXPECT_EQ(moves_of(text), (std::vector<std::string>{"G00 X1.0875 Z0.0", "G01 X0.5625 F60", "G01 Z-0.9375",
                                                       "G01 X0.8", "G03 X0.8625 Z-1.0 K-0.0625", "G01 Z-2.0",
                                                       "G01 X1.0875", "G00 Z0.0", "G01 X0.5625 F80", "G01 Z-0.9375",
                                                       "G01 X0.8", "G03 X0.8625 Z-1.0 K-0.0625", "G01 Z-2.0",
                                                       "G01 X1.0875"}))
      << text;
  const Region stock = lp::bar(-2.5, 0.5, 1);
  Region part;
  lp::Poly shaft;
  for (const Pt& q : {Pt(0, 0), Pt(0, 0.5), Pt(-1, 0.5), Pt(-1, 0.8), Pt(-2, 0.8), Pt(-2, 0), Pt(0, 0)})
    shaft.outer().push_back(q);
  boost::geometry::correct(shaft);
  part.push_back(shaft);
  const auto v = lp::replay(text, stock, part, 0.0625, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
}

// A turned part with a shoulder 1/8 below the bar's outside: radius 0.5
// from the face to X -2, then 0.875 to X -3, the bar's full radius 1
// beyond.  The outline of what is to come off (the step, and the strip
// 0.125 deep over the shoulder) is profiled inside with a tool of radius
// 0.125: the strip is exactly as deep as the tool's radius, so the offset
// along the bar's outside passes through the shoulder's corner (-2, 0.875)
// and the tool cannot reach into the strip.  It used to go round the
// strip's end, 0.125 into the bar beyond X -3.  Worked by hand: in at X
// -0.125 from the clear level (1 + 0.125 + 0.05), along 0.125 under the
// outside to the corner, down, back along 0.125 over the step, up the
// face's offset and out.
TEST_F(LatheReplayOfLinkedPaths, AStripAsDeepAsTheToolsRadiusOverAShoulderIsLeftAlone) {
  const std::vector<Pt> outline = {{0, 1}, {-3, 1}, {-3, 0.875}, {-2, 0.875}, {-2, 0.5}, {0, 0.5}};
  for (size_t k = 0; k < outline.size(); ++k) {
    const Pt& a = outline[k];
    const Pt& b = outline[(k + 1) % outline.size()];
    geom_test::line(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(b.x()),
                    static_cast<float>(b.y()));
  }
  model::tools().toolradius[0] = 0.125f;
  const auto end =
      frmMain::place_profile_passes(1, 0, 1, -1, 1, 1, toolpath::click_in_current_view(-1, 0.75f));
  ASSERT_EQ(end, toolpath::PlacementEnd::Done);

  const std::string text = cnc_test::write("Lathe", "SHOULDER.CNC");
  EXPECT_EQ(moves_of(text), (std::vector<std::string>{"G00 X1.175 Z-0.125", "G01 X0.875 F60", "G01 Z-1.875",
                                                       "G01 X0.625", "G01 Z-0.125", "G01 X0.875", "G01 X1.175"}))
      << text;
  const Region stock = lp::bar(-4, 0, 1);
  Region off, part;
  boost::geometry::union_(lp::rect(-2, 0.5, 0, 1), lp::rect(-3, 0.875, -2, 1), off);
  boost::geometry::difference(stock, off, part);
  const auto v = lp::replay(text, stock, part, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << lp::listed(v.faults) << text;
}

}  // namespace
