// Profiles found cutting the part, placed as the machinist placed them
// (Place Finish Path and its three clicks, "Connect Pocket Paths" and
// "Apply Gouge Avoidance" on, as shipped) and their mill programs replayed
// on the material by the tests' own reader (mill_program.h): no fed move
// enters the part, no rapid meets metal.  The reader itself is tried first
// on programs worked out by hand.
//
// - CORNER.CDM: two lines (0.5, 0.5)-(3, 0.5)-(3, 2.5), an open chain,
//   the path below and right of it.  Each level or pass used to end with a
//   cutting move straight across the corner to the start of the next.
// - ARM125.CDM: a 2 x 1 outline with an arm 1 long and 0.125 high (the
//   1/4 in tool's radius), the path inside.  The tie where the bottom's
//   offset passes through the arm's root corner was no gouge, so the path
//   went round the arm's tip and along its floor on the outline.
// - SHORTL.CDM: an open L, (0, 0.15)-(0, 0) and (0, 0)-(0.1, 0), the path
//   inside the corner.  The 0.1 arm is shorter than the tool's radius: its
//   offset never met the other's, and the corner's arc took the tool round
//   the outside of the L and along the short arm with its centre on it.
// - UBAY.CDM: a 3 x 2 block with a slot 0.3 wide and 2 deep in its right
//   side, profiled outside in three passes.  The outermost pass's offset
//   (0.235) is wider than half the slot: it folds over itself there, and
//   the gouge check kept the fold, running the tool down the slot with its
//   centre on the slot's sides.
// - LEADSLOT.CDM: a 4 x 0.4 rectangle, and KEYHOLE.CDM: a slot 0.3 wide
//   with a round end, opening into a circle of radius 0.4, both profiled
//   inside with leads 0.25 long at 45 degrees.  The leads ran into the far
//   wall (0.027 into it in the rectangle; in the keyhole the tool went down
//   0.127 into the part), and with gouge avoidance the lead crossing the
//   pass was taken for a loop: most of the pass was cut away with it.
// - HOOK.CDM: UBAY's block with a tab hanging down beside its slot's
//   mouth, profiled outside in two passes with leads: the outer pass,
//   wider than half the slot, is placed again without its folds and
//   starts at the slot's mouth, where its lead-in comes up clear of the
//   block but its lead-out runs into the tab.
// - NOTCH.CDM: a bracket whose outline has a notch 0.25 wide (the 1/4 in
//   tool's width) with parallel walls, tilted 2.16 degrees, and a fillet
//   of 0.03 at one corner of its mouth, profiled outside.  The gouge check
//   took the point where the fillet's offset arc, starting beside the other
//   wall's offset, meets it for a crossing: the run up the notch was cut
//   out, 63 % of the notch left uncut and nothing told.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "common/placing.h"
#include "display/targets.h"
#include "document/drawing_file.h"
#include "editing/pending.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "mill_program.h"
#include "model/tools.h"
#include "pocket_oracle.h"
#include "pocket_fixture.h"
#include "support/module_data.h"

namespace {

namespace mp = mill_program;
using pocket_oracle::Poly;
using pocket_oracle::Pt;
using pocket_oracle::Region;
using pocket_test::Elem;
namespace bg = boost::geometry;

std::string program(const std::vector<std::string>& lines) {
  std::string out = "%\r\nG70\r\nG90\r\n";
  for (const auto& l : lines) out += l + "\r\n";
  return out + "M05\r\n";
}

// The region inside the closed polygon of the points.
Region polygon(const std::vector<Pt>& points) {
  Poly p;
  for (const Pt& q : points) p.outer().push_back(q);
  p.outer().push_back(points.front());
  bg::correct(p);
  return Region{p};
}

// The corner the two lines of CORNER.CDM bound, and metal all round it.
const Region& corner_stock() {
  static const Region stock = lathe_program::rect(-1, -1, 5, 4);
  return stock;
}
const Region& corner_part() {
  static const Region part = lathe_program::rect(0.5, 0.5, 3, 2.5);
  return part;
}

// The program worked out by hand for CORNER.CDM with the quarter-inch
// tool, two levels (-0.1 at the finishing feed 8, -0.2 at the roughing
// feed 12), plunging at 4 from the start height 0.1: each level lifts,
// crosses above the part and plunges at its start.
const std::vector<std::string> kCornerTwoLevels = {
    "G00 Z0.1",                                                                               //
    "G00 X0.5 Y0.375", "G01 Z-0.1 F40", "G01 X3.0 F80", "G03 X3.125 Y0.5 J0.125", "G01 Y2.5",   // level 1
    "G00 Z0.1",                                                                               //
    "G00 X0.5 Y0.375", "G01 Z-0.2 F40", "G01 X3.0 F120", "G03 X3.125 Y0.5 J0.125", "G01 Y2.5",  // level 2
    "G00 Z0.1"};

TEST(MillReplay, TheReaderFindsEachFaultItLooksFor) {
  const auto fine = mp::replay(program(kCornerTwoLevels), corner_stock(), corner_part(), 0.125, 0);
  EXPECT_TRUE(fine.faults.empty()) << mp::listed(fine.faults);
  EXPECT_EQ(fine.rapids, 3);  // the crossing and the lifts (the first move is from anywhere)
  EXPECT_EQ(fine.feeds, 8);

  struct Case {
    const char* name;
    size_t line;        // the line of the good program changed ...
    std::string text;   // ... into this ("" leaves it out)
    std::string fault;  // what the reader says first ("" nothing)
  };
  const Case cases[] = {
      {"the link across the corner at the feed", 6, "G01 X0.5 Y0.375 F80",
       "line 10 (G01 X0.5 Y0.375 F80): a cut reaches into the part"},
      {"across the corner at rapid, not lifted", 6, "", "line 10 (G00 X0.5 Y0.375): a rapid move meets metal"},
      {"a rapid down deeper than the level above cut", 8, "G00 Z-0.2",
       "line 12 (G00 Z-0.2): a rapid move meets metal"},
      {"back along its own cut at rapid, then up", 6, "G00 Y0.5\r\nG00 Z0.1", ""},
      {"into the part", 5, "G01 Y2.5 X2.9", "line 9 (G01 Y2.5 X2.9): a cut reaches into the part"},
      {"never up again", 12, "", "line 15 (G01 Y2.5): the program ends with the tool in the stock"},
      {"an arc by its radius", 4, "G03 X3.125 Y0.5 R0.125",
       "line 8 (G03 X3.125 Y0.5 R0.125): R words are not read"},
      {"down where it stands", 0, "G00 Z-0.1", "line 4 (G00 Z-0.1): the tool goes into the stock where it stands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = kCornerTwoLevels;
    if (c.text.empty()) {
      lines.erase(lines.begin() + static_cast<long>(c.line));
    } else {
      lines[c.line] = c.text;
    }
    const auto v = mp::replay(program(lines), corner_stock(), corner_part(), 0.125, 0);
    if (c.fault.empty()) {
      EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults);
      continue;
    }
    ASSERT_FALSE(v.faults.empty());
    EXPECT_EQ(v.faults.front(), c.fault) << mp::listed(v.faults);
  }
}

class ProfileReplay : public pocket_test::PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    cnc_test::inch_mill_setup();
    auto& s = document::settings();
    s.zplungerate = 4;
    s.viewscalex = s.viewscaley = 1440;
  }

  // Opens one of the drawings of tests/pocketing/fixtures, with the
  // finishing settings as shipped.
  static void open(const std::string& name) {
    auto& s = document::settings();
    s.selecteddir = testing_support::fixture("pocketing/fixtures/");
    s.selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
    s.connectpocketingpaths = -1;
    s.gougeavoidance = -1;
    s.leadinpath = s.leadinarc = 0;
  }

  static void click(float x, float y) {
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
    frmMain::hand_off_click(display::ScreenProxy());
  }

  // Place Finish Path (its options as they are) and its three clicks.
  static void place_finish_path(Pt start, Pt direction, Pt side) {
    frmMain::mnuCAMPlaceFinishPath_Click([] {});
    for (const Pt& p : {start, direction, side}) click(static_cast<float>(p.x()), static_cast<float>(p.y()));
    ASSERT_EQ(editing::AppState().pendingaction(), 0);
  }

  // The lines of the program's movement section.
  static std::vector<std::string> movement(const std::string& text) {
    const std::string begin = ";-- Begin Machine Movement Here.\r\n";
    size_t at = text.find(begin);
    std::vector<std::string> lines;
    if (at == std::string::npos) return lines;
    at += begin.size();
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = text.substr(at, end - at);
      if (line == "M05") break;
      lines.push_back(line);
    }
    return lines;
  }
};

// Two levels, and two finishing passes at two levels each: every level
// and pass starts over from above the part.
TEST_F(ProfileReplay, TheOpenCornerIsLeftAboveThePartBetweenLevelsAndPasses) {
  struct Case {
    const char* what;
    int16_t passes;
    std::vector<std::string> moves;
  };
  // The outer pass 0.01 (the drawing's rough cut clearance) further out.
  const std::vector<std::string> outer = {
      "G00 X0.5 Y0.365", "G01 Z-0.1 F40", "G01 X3.0 F80",  "G03 X3.135 Y0.5 J0.135", "G01 Y2.5", "G00 Z0.1",
      "G00 X0.5 Y0.365", "G01 Z-0.2 F40", "G01 X3.0 F120", "G03 X3.135 Y0.5 J0.135", "G01 Y2.5", "G00 Z0.1"};
  std::vector<std::string> two_passes = {"G00 Z0.1"};
  two_passes.insert(two_passes.end(), outer.begin(), outer.end());
  two_passes.insert(two_passes.end(), kCornerTwoLevels.begin() + 1, kCornerTwoLevels.end());
  const Case cases[] = {{"two levels", 1, kCornerTwoLevels}, {"two passes of two levels", 2, two_passes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    open("CORNER.CDM");
    document::settings().finishpasses = c.passes;
    place_finish_path({0.5, 0.5}, {1.5, 0.5}, {1.5, 0.25});
    const std::string text = cnc_test::write("Mill", "CORNER.CNC");
    EXPECT_EQ(movement(text), c.moves) << text;
    const auto v = mp::replay(text, corner_stock(), corner_part(), 0.125, 0);
    EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
    EXPECT_EQ(v.rapids, 4 * c.passes - 1);
  }
}

// The path on the lines (the side click on them): the tool's edge cuts
// either side of every point of it, so no straight move at depth between
// the end of one level and the start of the next keeps clear of the part,
// whatever the two points: each level starts over from above.
TEST_F(ProfileReplay, APathOnTheOpenCornerIsLeftAboveThePartBetweenLevels) {
  open("CORNER.CDM");
  place_finish_path({0.5, 0.5}, {1.5, 0.5}, {1.5, 0.5});
  const std::string text = cnc_test::write("Mill", "CORNER.CNC");
  const std::vector<std::string> moves = {
      "G00 Z0.1",                                                            //
      "G00 X0.5 Y0.5", "G01 Z-0.1 F40", "G01 X3.0 F80", "G01 Y2.5",   // level 1
      "G00 Z0.1",                                                            //
      "G00 X0.5 Y0.5", "G01 Z-0.2 F40", "G01 X3.0 F120", "G01 Y2.5",  // level 2
      "G00 Z0.1"};
  EXPECT_EQ(movement(text), moves) << text;
  // Replayed with nothing kept as the part: every rapid still above metal.
  const auto v = mp::replay(text, corner_stock(), Region{}, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
}

// ARM125.CDM and the same outline with arms 0.15 and 0.1 high, inside:
// the arm, narrower than the tool, is left out.  Worked by hand: the
// bottom's offset 0.125 up meets the offset round the arm's root corner
// (2, h) (radius 0.125, from (2, h - 0.125) to (1.875, h)) or the left
// side's offset x 1.875, and runs no further.  With h 0.15 the corner's
// arc is crossed at x 2 - sqrt(0.125^2 - 0.025^2) = 1.8775255; with 0.125
// exactly at its end, where the left side's offset goes on up; with 0.1
// the left side's offset is crossed.
TEST_F(ProfileReplay, AnArmNarrowerThanTheToolIsLeftOut) {
  struct Case {
    float h;
    std::vector<Elem> level;
  };
  const Elem left_up{1, 1.875f, 0.125f, 1.875f, 0.875f}, top{1, 1.875f, 0.875f, 0.125f, 0.875f},
      down{1, 0.125f, 0.875f, 0.125f, 0.125f};
  const Case cases[] = {
      {0.15f,
       {{1, 0.125f, 0.125f, 1.8775255f, 0.125f},
        {2, 1.8775255f, 0.125f, 1.875f, 0.15f, 2, 0.15f},
        {1, 1.875f, 0.15f, 1.875f, 0.875f},
        top,
        down}},
      {0.125f, {{1, 0.125f, 0.125f, 1.875f, 0.125f}, left_up, top, down}},
      {0.1f, {{1, 0.125f, 0.125f, 1.875f, 0.125f}, left_up, top, down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    support::reset_all_module_data();
    SetUp();
    open("ARM125.CDM");
    auto& t = model::tables();
    ASSERT_EQ(t.segcount, 6);
    // The arm's height.
    t.y1[2] = t.y0[3] = t.y1[3] = t.y0[4] = c.h;
    place_finish_path({0, 0}, {1, 0}, {1, 0.4});
    const int n = static_cast<int>(c.level.size());
    ASSERT_EQ(t.pathcount, 2 * n);
    pocket_test::expect_rows(1, c.level, true);
    pocket_test::expect_rows(n + 1, c.level, true);
    EXPECT_TRUE(testing_support::ui().boxes.empty());

    const std::string text = cnc_test::write("Mill", "ARM.CNC");
    const Region stock = lathe_program::rect(-1, -1, 4, 2);
    Region part;
    bg::difference(stock, polygon({{0, 0}, {3, 0}, {3, c.h}, {2, c.h}, {2, 1}, {0, 1}}), part);
    const auto v = mp::replay(text, stock, part, 0.125, 0);
    EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
    if (c.h == 0.125f) {
      // The drawing as it came: one closed path at each level.
      EXPECT_EQ(movement(text), (std::vector<std::string>{"G00 Z0.1", "G00 X0.125 Y0.125", "G01 Z-0.1 F40",
                                                           "G01 X1.875 F80", "G01 Y0.875", "G01 X0.125", "G01 Y0.125",
                                                           "G01 Z-0.2 F40", "G01 X1.875 F120", "G01 Y0.875",
                                                           "G01 X0.125", "G01 Y0.125", "G00 Z0.1"}))
          << text;
    }
  }
}

// SHORTL.CDM and the chains made from it, inside their corners with
// Gouge Avoidance on, both tools: an arm whose offset no longer fits beside
// the next is left out, at the start, in the middle and at the end of the
// chain.  Worked by hand: the tool centre runs the other arm's offset until
// it is the tool's radius from the short arm's far end, (0.1, 0): with the
// 1/4 in tool at y = sqrt(0.125^2 - 0.025^2) = 0.1224745 on x = 0.125, with
// the 1/2 in tool at y = sqrt(0.25^2 - 0.15^2) = 0.2 on x = 0.25.  In the
// middle of a chain that turns down again at (0.1, 0) the path goes on
// round that corner.  SHORTL's arms are both shorter than the 1/2 in tool's
// radius: no stretch fits, and the user is told.  Each program is replayed
// on the far side of the chain (the material beyond its entities, ended
// square at its free ends): no fed move comes nearer to it than the radius.
TEST_F(ProfileReplay, AnArmTooShortForTheOffsetIsLeftOutAndThePathKeepsItsSide) {
  using Rows = std::vector<std::array<float, 4>>;
  const Rows shortl = {{0, 0.15f, 0, 0}, {0, 0, 0.1f, 0}};
  const Rows long_l = {{0, 1, 0, 0}, {0, 0, 0.1f, 0}};
  const Rows step = {{0, 1, 0, 0}, {0, 0, 0.1f, 0}, {0.1f, 0, 0.1f, -1}};
  // Across the mouth of a slot narrower than the tool, the chain's middle.
  const Rows slot = {{-1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 0.1f, 0}, {0.1f, 0, 0.1f, 1}, {0.1f, 1, 1, 1}};
  const std::vector<Pt> l_part = {{0, 0.15}, {0, 0}, {0.1, 0}, {0.1, -1}, {-1, -1}, {-1, 0.15}};
  const std::vector<Pt> long_part = {{0, 1}, {0, 0}, {0.1, 0}, {0.1, -1}, {-1, -1}, {-1, 1}};
  const std::vector<Pt> slot_part = {{-1, 1}, {0, 1}, {0, 0}, {0.1, 0}, {0.1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  struct Case {
    const char* what;
    Rows rows;  // none: SHORTL.CDM as it came
    bool mirrored;  // about the Y axis, the drawing, the clicks and the part
    Pt start, direction, side;
    float radius;
    std::vector<Pt> part;
    std::vector<std::string> moves;  // the program's movement, where worked by hand
  };
  const Case cases[] = {
      {"SHORTL, 1/4 in",
       {},
       false,
       {0, 0.15},
       {0, 0.1},
       {0.3, 0.1},
       0.125f,
       l_part,
       {"G00 Z0.1", "G00 X0.125 Y0.15", "G01 Z-0.1 F40", "G01 Y0.12247 F80", "G01 Y0.15", "G01 Z-0.2 F40",
        "G01 Y0.12247 F120", "G00 Z0.1"}},
      {"SHORTL mirrored, 1/4 in",
       shortl,
       true,
       {0, 0.15},
       {0, 0.1},
       {0.3, 0.1},
       0.125f,
       l_part,
       {"G00 Z0.1", "G00 X-0.125 Y0.15", "G01 Z-0.1 F40", "G01 Y0.12247 F80", "G01 Y0.15", "G01 Z-0.2 F40",
        "G01 Y0.12247 F120", "G00 Z0.1"}},
      {"SHORTL from the short arm, 1/4 in",
       {},
       false,
       {0.1, 0},
       {0.05, 0},
       {0.3, 0.1},
       0.125f,
       l_part,
       {"G00 Z0.1", "G00 X0.125 Y0.12247", "G01 Z-0.1 F40", "G01 Y0.15 F80", "G01 Y0.12247", "G01 Z-0.2 F40",
        "G01 Y0.15 F120", "G00 Z0.1"}},
      {"SHORTL, 1/2 in", {}, false, {0, 0.15}, {0, 0.1}, {0.3, 0.1}, 0.25f, l_part, {}},
      {"a long arm, 1/2 in",
       long_l,
       false,
       {0, 1},
       {0, 0.5},
       {0.5, 0.5},
       0.25f,
       long_part,
       {"G00 Z0.1", "G00 X0.25 Y1.0", "G01 Z-0.1 F40", "G01 Y0.2 F80", "G01 Y1.0", "G01 Z-0.2 F40", "G01 Y0.2 F120",
        "G00 Z0.1"}},
      {"a long arm mirrored, from the short arm, 1/2 in", long_l, true, {0.1, 0}, {0.05, 0}, {0.5, 0.5}, 0.25f,
       long_part, {}},
      {"the short arm in the middle, 1/4 in",
       step,
       false,
       {0, 1},
       {0, 0.5},
       {0.5, 0.5},
       0.125f,
       long_part,
       {"G00 Z0.1", "G00 X0.125 Y1.0", "G01 Z-0.1 F40", "G01 Y0.12247 F80", "G02 X0.225 Y0.0 I-0.025 J-0.12247",
        "G01 Y-1.0", "G00 Z0.1", "G00 X0.125 Y1.0", "G01 Z-0.2 F40", "G01 Y0.12247 F120",
        "G02 X0.225 Y0.0 I-0.025 J-0.12247", "G01 Y-1.0", "G00 Z0.1"}},
      {"the short arm in the middle, 1/2 in",
       step,
       false,
       {0, 1},
       {0, 0.5},
       {0.5, 0.5},
       0.25f,
       long_part,
       {"G00 Z0.1", "G00 X0.25 Y1.0", "G01 Z-0.1 F40", "G01 Y0.2 F80", "G02 X0.35 Y0.0 I-0.15 J-0.2", "G01 Y-1.0",
        "G00 Z0.1", "G00 X0.25 Y1.0", "G01 Z-0.2 F40", "G01 Y0.2 F120", "G02 X0.35 Y0.0 I-0.15 J-0.2", "G01 Y-1.0",
        "G00 Z0.1"}},
      {"the short arm in the middle mirrored, from the far end, 1/2 in", step, true, {0.1, -1}, {0.1, -0.5},
       {0.5, 0.5}, 0.25f, long_part, {}},
      {"across a slot in the middle, 1/4 in", slot, false, {-1, 1}, {-0.5, 1}, {-0.5, 1.5}, 0.125f, slot_part, {}},
      {"across a slot in the middle mirrored, 1/2 in", slot, true, {1, 1}, {0.5, 1}, {-0.5, 1.5}, 0.25f, slot_part,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    SetUp();
    open("SHORTL.CDM");
    auto& t = model::tables();
    const float m = c.mirrored ? -1.0f : 1.0f;
    if (!c.rows.empty()) {
      t.segcount = 0;
      for (const auto& r : c.rows) geom_test::line(m * r[0], r[1], m * r[2], r[3], 8);
    }
    model::tools().toolradius[0] = c.radius;
    testing_support::ui().boxes.clear();
    const auto mirror = [m](Pt p) { return Pt(m * p.x(), p.y()); };
    place_finish_path(mirror(c.start), mirror(c.direction), mirror(c.side));
    if (c.radius == 0.25f && c.rows.empty()) {
      EXPECT_EQ(t.pathcount, 0);
      ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
      EXPECT_EQ(testing_support::ui().boxes[0].title, "Place Path");
      EXPECT_NE(testing_support::ui().boxes[0].text.find("The tool does not fit"), std::string::npos);
      continue;
    }
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    ASSERT_GT(t.pathcount, 0);
    const std::string text = cnc_test::write("Mill", "SHORTL.CNC");
    if (!c.moves.empty()) {
      EXPECT_EQ(movement(text), c.moves) << text;
    }
    std::vector<Pt> part;
    for (const Pt& p : c.part) part.push_back(mirror(p));
    const auto v = mp::replay(text, lathe_program::rect(-2, -2, 2, 2), polygon(part), c.radius, 0);
    EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
  }
}

// LEADSLOT.CDM and KEYHOLE.CDM inside, with the 1/4 in tool, leads 0.25
// long at 45 degrees, lines or arcs, one level or three, Gouge Avoidance
// on or off, "Connect Pocket Paths" on as shipped.  Every level is the
// whole loop, its leads cut back from their free ends to where the tool
// touches the far wall; the levels are linked along that wall's offset.
// Worked by hand:
// - the rectangle's pass runs round at 0.125 from its sides, from the
//   middle of its bottom (2, 0.125), where the leads meet.  The line
//   lead-in comes from up and to the left at 45 degrees; the top's offset
//   y = 0.275 stops it at (1.85, 0.275), 0.15 sqrt 2 = 0.2121320 long (it
//   ran to (1.8232233, 0.3017767)).  The arc lead-in's chord runs from
//   (1.8232233, 0.3017767) to (2, 0.125), its centre 0.25 cos 22.5 =
//   0.2309699 off the chord's middle at 45 degrees, (2.0749320,
//   0.3767087), radius 0.2626254, counter-clockwise: it meets y = 0.275 at
//   x = 2.0749320 - sqrt(0.2626254^2 - 0.1017087^2) = 1.8328010, its chord
//   then 0.2246230.  The lead-outs are their mirror images about x = 2.
// - the keyhole's pass runs 0.125 inside its slot (y = -0.025 and 0.025,
//   0.05 apart), round its end (radius 0.025) and round the circle (radius
//   0.275 about (1.8, 0)), with arcs of 0.125 about the two corners where
//   the slot opens into the circle (the circle's offset starts where its
//   radius through the corner (1.42919, -0.15) is 0.275 long: (1.8 -
//   0.37081 x 0.6875, -0.15 x 0.6875) = (1.5450681, -0.103125)).  The
//   leads meet in the middle of the slot's bottom side, (0.714595,
//   -0.025); the slot's top offset y = 0.025 stops them: the lines 0.05
//   sqrt 2 = 0.0707107 long, the arcs (the rectangle's, moved by
//   (-1.285405, -0.15)) where x = 0.7895270 - sqrt(0.2626254^2 - 0.2017087^2)
//   = 0.6213436, their chord 0.1058104.
TEST_F(ProfileReplay, LeadsKeepClearOfThePartAndEveryLevelKeepsItsLoop) {
  using pocket_oracle::Edge;
  struct Drawing {
    const char* name;
    Pt start, direction, side;
    std::vector<Elem> pass;       // a level without its leads
    Elem lines[2], arcs[2];       // its lead-in and lead-out
    const char* lines_length;     // the leads' chords as left, as told
    const char* arcs_length;
    Region part;
  };
  const Region stock = lathe_program::rect(-1, -1, 5, 1.4);
  const auto part_round = [&](const Region& hole) {
    Region part;
    bg::difference(stock, hole, part);
    return part;
  };
  const pocket_oracle::Outline keyhole = {{1, 0, -0.15, 1.42919, -0.15, 0, 0},
                                          {3, 1.42919, -0.15, 1.42919, 0.15, 1.8, 0},
                                          {1, 1.42919, 0.15, 0, 0.15, 0, 0},
                                          {3, 0, 0.15, 0, -0.15, 0, 0}};
  const float r = 0.125f, kx = 0.714595f, cx = 1.5450681f, cy = 0.103125f;
  const Drawing drawings[] = {
      {"LEADSLOT.CDM",
       {0, 0},
       {2, 0},
       {2, 0.2},
       {{1, 2, r, 4 - r, r},
        {1, 4 - r, r, 4 - r, 0.4f - r},
        {1, 4 - r, 0.4f - r, r, 0.4f - r},
        {1, r, 0.4f - r, r, r},
        {1, r, r, 2, r}},
       {{1, 1.85f, 0.275f, 2, r}, {1, 2, r, 2.15f, 0.275f}},
       {{3, 1.8328010f, 0.275f, 2, r, 2.0749320f, 0.3767087f},
        {3, 2, r, 2.1671990f, 0.275f, 1.9250680f, 0.3767087f}},
       "0.21213",
       "0.22462",
       part_round(polygon({{0, 0}, {4, 0}, {4, 0.4}, {0, 0.4}}))},
      {"KEYHOLE.CDM",
       {0, -0.15},
       {0.7, -0.15},
       {0.7, 0},
       {{1, kx, -0.025f, 1.42919f, -0.025f},
        {2, 1.42919f, -0.025f, cx, -cy, 1.42919f, -0.15f},
        {3, cx, -cy, cx, cy, 1.8f, 0},
        {2, cx, cy, 1.42919f, 0.025f, 1.42919f, 0.15f},
        {1, 1.42919f, 0.025f, 0, 0.025f},
        {3, 0, 0.025f, 0, -0.025f, 0, 0},
        {1, 0, -0.025f, kx, -0.025f}},
       {{1, kx - 0.05f, 0.025f, kx, -0.025f}, {1, kx, -0.025f, kx + 0.05f, 0.025f}},
       {{3, 0.6213436f, 0.025f, kx, -0.025f, 0.7895270f, 0.2267087f},
        {3, kx, -0.025f, 0.8078464f, 0.025f, 0.6396630f, 0.2267087f}},
       "0.07071",
       "0.10581",
       part_round(Region{pocket_oracle::polygon_of(keyhole)})},
  };
  for (const Drawing& d : drawings) {
    for (const bool arcs : {false, true}) {
      for (const int levels : {1, 3}) {
        for (const bool gouge : {true, false}) {
          SCOPED_TRACE(std::string(d.name) + (arcs ? ", arcs, " : ", lines, ") + std::to_string(levels) +
                       " levels, gouge avoidance " + (gouge ? "on" : "off"));
          support::reset_all_module_data();
          SetUp();
          open(d.name);
          auto& s = document::settings();
          s.gougeavoidance = gouge ? -1 : 0;
          s.leadinpath = arcs ? 0 : -1;
          s.leadinarc = arcs ? -1 : 0;
          s.leadinlength = 0.25f;
          s.leadinangle = 45;
          s.finishpasses = 1;
          testing_support::set_depths(0, levels == 1 ? 0.2f : 0.1f, levels == 1 ? 0.2f : 0.3f, 0, 8, 12);
          auto& ui = testing_support::ui();
          ui.boxes.clear();
          ui.answers.assign({support::MsgResult::No});  // keep the leads as placed, if asked
          place_finish_path(d.start, d.direction, d.side);

          // The question about leads that reach the path comes first,
          // where it is asked (line leads, several levels, gouge
          // avoidance); then what was shortened, once.
          const bool asked = !arcs && levels > 1 && gouge;
          ASSERT_EQ(ui.boxes.size(), asked ? 2u : 1u);
          if (asked) {
            EXPECT_EQ(ui.boxes[0].title, "Gouge Detected");
          }
          const auto& told = ui.boxes.back();
          EXPECT_EQ(told.title, "Place Finish Path");
          const std::string length = arcs ? d.arcs_length : d.lines_length;
          EXPECT_EQ(told.text,
                    "Leads that would have cut into the part were shortened to where the tool keeps clear of "
                    "the profiled segments, or left out where no part of them next to the path does "
                    "(Entry/Exit Length 0.25000):\r\n\r\nThe pass 0.12500 from the segments: lead-in "
                    "shortened to " + length + ", lead-out shortened to " + length + ".");

          // Each level whole, between its leads, then a link to the next.
          std::vector<Elem> level = {arcs ? d.arcs[0] : d.lines[0]};
          level.insert(level.end(), d.pass.begin(), d.pass.end());
          level.push_back(arcs ? d.arcs[1] : d.lines[1]);
          const int n = static_cast<int>(level.size());
          const auto& t = model::tables();
          ASSERT_EQ(t.pathcount, levels * n + levels - 1);
          for (int k = 0; k < levels; ++k) {
            SCOPED_TRACE("level " + std::to_string(k + 1));
            pocket_test::expect_rows(1 + k * (n + 1), level, true);
            if (k + 1 < levels) {
              const Elem& out = level.back();
              const Elem& in = level.front();
              pocket_test::expect_rows(k * (n + 1) + n + 1, {{1, out.x1, out.y1, in.x0, in.y0}}, true);
            }
          }

          // No fed move, leads and links included, comes nearer to the
          // outline than the radius.
          const std::string text = cnc_test::write("Mill", "LEADS.CNC");
          const auto v = mp::replay(text, stock, d.part, 0.125, 0);
          EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
          if (std::string(d.name) == "LEADSLOT.CDM" && !arcs && levels == 1) {
            EXPECT_EQ(movement(text), (std::vector<std::string>{"G00 Z0.1", "G00 X1.85 Y0.275", "G01 Z-0.2 F40",
                                                                 "G01 X2.0 Y0.125 F80", "G01 X3.875", "G01 Y0.275",
                                                                 "G01 X0.125", "G01 Y0.125", "G01 X2.0",
                                                                 "G01 X2.15 Y0.275", "G00 Z0.1"}))
                << text;
          }
        }
      }
    }
  }
}

// ARM125.CDM inside with the 1/2 in tool (radius 0.25), Gouge Avoidance
// on, leads 0.25 long at 45 degrees: the arm, narrower than the tool, is
// left out, and the loop 0.25 inside the 2 x 1 outline is kept whole; the
// leads meet in the middle of its bottom side, (1, 0.25), and run 0.25 x
// cos 45 = 0.1767767 up and along, clear of the walls (only 0.25 of the
// loop was kept once, and the lead-out ran 0.052 into the wall).
TEST_F(ProfileReplay, TheLoopInsideTheArmedOutlineIsKeptWholeWithItsLeads) {
  const float h = 0.1767767f;
  const std::vector<Elem> loop = {{1, 1, 0.25f, 1.75f, 0.25f},
                                  {1, 1.75f, 0.25f, 1.75f, 0.75f},
                                  {1, 1.75f, 0.75f, 0.25f, 0.75f},
                                  {1, 0.25f, 0.75f, 0.25f, 0.25f},
                                  {1, 0.25f, 0.25f, 1, 0.25f}};
  for (const bool arcs : {false, true}) {
    SCOPED_TRACE(arcs ? "arcs" : "lines");
    support::reset_all_module_data();
    SetUp();
    open("ARM125.CDM");
    model::tools().toolradius[0] = 0.25f;
    auto& s = document::settings();
    s.leadinpath = arcs ? 0 : -1;
    s.leadinarc = arcs ? -1 : 0;
    s.leadinlength = 0.25f;
    s.leadinangle = 45;
    testing_support::ui().boxes.clear();
    place_finish_path({0, 0}, {1, 0}, {1, 0.4});
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    const auto& t = model::tables();
    // Two levels of the loop and its leads, and the link between them.
    ASSERT_EQ(t.pathcount, 2 * 7 + 1);
    for (int k = 0; k < 2; ++k) {
      pocket_test::expect_rows(2 + 8 * k, loop, true);
      if (!arcs) {
        pocket_test::expect_rows(1 + 8 * k, {{1, 1 - h, 0.25f + h, 1, 0.25f}}, true);
        pocket_test::expect_rows(7 + 8 * k, {{1, 1, 0.25f, 1 + h, 0.25f + h}}, true);
      }
    }
    const std::string text = cnc_test::write("Mill", "ARM.CNC");
    const Region stock = lathe_program::rect(-1, -1, 4, 2);
    Region part;
    bg::difference(stock, polygon({{0, 0}, {3, 0}, {3, 0.125}, {2, 0.125}, {2, 1}, {0, 1}}), part);
    const auto v = mp::replay(text, stock, part, 0.25, 0);
    EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
  }
}

// HOOK.CDM outside, with the 1/4 in tool, two passes (the rough cut
// clearance 0.175: offsets 0.3 and 0.125), one level, line leads 0.5 long
// at 45 degrees, Gouge Avoidance on, from the slot's top side towards its
// mouth, the side click in the slot.  The outer pass folds in the slot (0.3
// wide); the gouge check keeps the fold, so the pass is placed again
// without it, and runs round from where the arcs of 0.3 about the mouth's
// corners (3, 1.15) and (3, 0.85) meet: S = (3 + sqrt(0.3^2 - 0.15^2), 1)
// = (3.2598076, 1), where it leaves along the upper arc at 60 degrees.
// Both corners lie on the path's left there, each nearer to the point 0.125
// to its left than to S (0.175 and 0.2610 against 0.3), so the lead-in
// comes in at 60 + 45 degrees, from S - 0.5 (cos 105, sin 105) =
// (3.3892171, 0.5170371), clear of the block, and the lead-out leaves at
// 60 - 45 = 15 degrees, towards the tab hanging from (3.7, 1.5) to (3.7,
// 0.9): the tool touches it at x = 3.575, after (3.575 - 3.2598076) / cos 15
// = 0.3263110, at y = 1 + 0.3263110 sin 15 = 1.0844548.  The inner pass
// runs down the slot, its leads 0.05 sqrt 2 = 0.0707107 long between its
// sides' offsets.  (The outer pass used to be offered shorter leads twice
// with two levels, once before it was placed again.)
TEST_F(ProfileReplay, TheLeadOutOfAPassPlacedAgainWithoutItsFoldsIsFittedToo) {
  const float sx = 3.2598076f, d = 0.3f;
  const std::vector<Elem> outer = {{1, 3.3892171f, 0.5170371f, sx, 1},
                                   {3, sx, 1, 3 + d, 1.15f, 3, 1.15f},
                                   {1, 3 + d, 1.15f, 3 + d, 1.2f},
                                   {1, 3 + d, 1.2f, 3.7f - d, 1.2f},
                                   {1, 3.7f - d, 1.2f, 3.7f - d, 0.9f},
                                   {3, 3.7f - d, 0.9f, 3.7f, 0.9f - d, 3.7f, 0.9f},
                                   {1, 3.7f, 0.9f - d, 3.9f, 0.9f - d},
                                   {3, 3.9f, 0.9f - d, 3.9f + d, 0.9f, 3.9f, 0.9f},
                                   {1, 3.9f + d, 0.9f, 3.9f + d, 2},
                                   {3, 3.9f + d, 2, 3.9f, 2 + d, 3.9f, 2},
                                   {1, 3.9f, 2 + d, 0, 2 + d},
                                   {3, 0, 2 + d, -d, 2, 0, 2},
                                   {1, -d, 2, -d, 0},
                                   {3, -d, 0, 0, -d, 0, 0},
                                   {1, 0, -d, 3, -d},
                                   {3, 3, -d, 3 + d, 0, 3, 0},
                                   {1, 3 + d, 0, 3 + d, 0.85f},
                                   {3, 3 + d, 0.85f, sx, 1, 3, 0.85f},
                                   {1, sx, 1, 3.575f, 1.0844548f}};
  // One level; and two, where each pass's leads, crossing the pass, are
  // first offered shorter ("Gouge Detected", answered No) once a pass,
  // the outer one too although it was placed twice.
  for (const int levels : {1, 2}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    support::reset_all_module_data();
    SetUp();
    open("HOOK.CDM");
    auto& s = document::settings();
    s.finishpasses = 2;
    s.minimumroughingclearance = 0.175f;
    s.connectpocketingpaths = 0;
    s.leadinpath = -1;
    s.leadinlength = 0.5f;
    s.leadinangle = 45;
    testing_support::set_depths(0, levels == 1 ? 0.2f : 0.1f, 0.2f, 0, 8, 12);
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.answers.assign({support::MsgResult::No, support::MsgResult::No});
    place_finish_path({1, 1.15}, {2, 1.15}, {2, 1});
    const size_t asked = levels == 1 ? 0 : 2;
    ASSERT_EQ(ui.boxes.size(), asked + 1);
    for (size_t k = 0; k < asked; ++k) EXPECT_EQ(ui.boxes[k].title, "Gouge Detected");
    EXPECT_EQ(ui.boxes[asked].title, "Place Finish Path");
    EXPECT_EQ(ui.boxes[asked].text,
              "Leads that would have cut into the part were shortened to where the tool keeps clear of the "
              "profiled segments, or left out where no part of them next to the path does (Entry/Exit Length "
              "0.50000):\r\n\r\nThe pass 0.30000 from the segments: lead-out shortened to 0.32631."
              "\r\n\r\nThe pass 0.12500 from the segments: lead-in shortened to 0.07071, lead-out shortened to "
              "0.07071.");

    // Every level of the outer pass, then every level of the inner one.
    const auto& t = model::tables();
    ASSERT_EQ(t.pathcount, levels * (19 + 23));
    for (int k = 0; k < levels; ++k) {
      pocket_test::expect_rows(1 + 19 * k, outer, true);
      const int inner = 19 * levels + 23 * k;
      pocket_test::expect_rows(inner + 1, {{1, 2.0125f, 0.975f, 2.0625f, 1.025f}}, true);
      pocket_test::expect_rows(inner + 23, {{1, 2.0625f, 1.025f, 2.1125f, 0.975f}}, true);
    }

    const std::string text = cnc_test::write("Mill", "HOOK.CNC");
    const Region stock = lathe_program::rect(-1, -1, 5, 3);
    const Region part = polygon({{0, 0}, {3, 0}, {3, 0.85}, {1, 0.85}, {1, 1.15}, {3, 1.15}, {3, 1.5}, {3.7, 1.5},
                                 {3.7, 0.9}, {3.9, 0.9}, {3.9, 2}, {0, 2}});
    const auto v = mp::replay(text, stock, part, 0.125, 0);
    EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
  }
}

// NOTCH.CDM outside, as the machinist placed it: the 1/4 in tool, one pass,
// no leads, Gouge Avoidance on, the shipped tolerance 0.001; from the start
// of entity 1 along it, the side click above it, outside.  Its notch (the
// walls, entities 7 and 9, 0.25 apart within 1e-5; the bottom, entity 8,
// from (-0.15527, -0.56614) to (0.09455, -0.57558)) is entered to its
// bottom, as the build before the near-end crossing entered it.  Worked by
// hand: the bottom's middle is (-0.03036, -0.57086) and its unit normal
// into the notch (0.03776, 0.99929) read off its ends, so the tool centre
// touching the bottom on the notch's middle is (-0.03036, -0.57086) - 0.125
// x (0.03776, 0.99929) = (-0.03508, -0.69577): the path goes up one wall's
// offset to that point and comes down the other's, the radius from both
// walls and the bottom (within the tolerance) and nowhere nearer to the
// outline than the radius less the tolerance (the path and the outline
// flattened finely).  Both levels are the same rows; the program replayed
// on the stock cuts nothing of the part.
TEST_F(ProfileReplay, ANotchAsWideAsTheToolIsEnteredToItsBottom) {
  open("NOTCH.CDM");
  auto& s = document::settings();
  s.finishpasses = 1;
  s.aperture = 0.001f;
  model::set_aperture(0.001f);
  testing_support::ui().boxes.clear();
  place_finish_path({0.64299, 0.32395}, {-0.1435, 0.25641}, {-0.152056, 0.356043});
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 14);
  ASSERT_EQ(t.pathcount, 2 * 18);
  for (int k = 1; k <= 18; ++k)
    EXPECT_TRUE(pocket_test::same(pocket_test::path_elem(k), pocket_test::path_elem(18 + k))) << "row " << k;
  const std::vector<pocket_oracle::Edge> level = pocket_oracle::path_edges(1, 18);
  std::vector<int> rows(14);
  std::iota(rows.begin(), rows.end(), 1);
  const pocket_oracle::Outline drawn = pocket_oracle::rows_as_edges(rows);
  pocket_oracle::Lines path, outline;
  for (const auto& e : level) path.push_back(pocket_oracle::polyline(e, 1e-6));
  for (const auto& e : drawn) outline.push_back(pocket_oracle::polyline(e, 1e-6));
  double deepest = 1;
  for (const auto& l : path)
    for (const Pt& p : l) deepest = std::min(deepest, bg::distance(p, Pt(-0.03508, -0.69577)));
  EXPECT_LE(deepest, 0.001);
  EXPECT_GE(bg::distance(path, outline), 0.125 - 0.001);
  for (const size_t side : {6, 7, 8}) EXPECT_NEAR(bg::distance(path, outline[side]), 0.125, 0.001) << side + 1;

  const std::string text = cnc_test::write("Mill", "NOTCH.CNC");
  const Region part{pocket_oracle::polygon_of(drawn)};
  const auto v = mp::replay(text, lathe_program::rect(-2, -2, 2, 1), part, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;
}

// UBAY.CDM placed outside in three passes with the 1/4 in tool, from the
// slot's top side towards its mouth, the side click in the slot: offsets
// 0.125, 0.135 (the rough cut clearance 0.01 further) and 0.235 (one step
// over of 0.1 beyond that).  The two inner passes fit in the slot (half of
// it is 0.15) and go down it and back; the outer one folds there and goes
// round the slot's mouth instead.  Worked by hand: the arcs of 0.235 about
// the mouth's corners (3, 1.15) and (3, 0.85) meet on the slot's middle
// at x = 3 + sqrt(0.235^2 - 0.15^2) = 3.1809040, and the pass runs from
// there round the block, counter-clockwise, back to it.
TEST_F(ProfileReplay, AClosedPassWiderThanASlotGoesRoundItsMouth) {
  open("UBAY.CDM");
  auto& s = document::settings();
  s.finishpasses = 3;
  s.minimumroughingclearance = 0.01f;
  s.toolspacingdistance = 0.1f;
  auto& t = model::tables();
  ASSERT_EQ(t.segcount, 8);
  place_finish_path({1, 1.15}, {2, 1.15}, {2, 1});
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  // No fed move comes nearer to the block than the tool's radius.
  const std::string text = cnc_test::write("Mill", "UBAY.CNC");
  const Region stock = lathe_program::rect(-1, -1, 4, 3);
  const Region part = polygon({{0, 0}, {3, 0}, {3, 0.85}, {1, 0.85}, {1, 1.15}, {3, 1.15}, {3, 2}, {0, 2}});
  const auto v = mp::replay(text, stock, part, 0.125, 0);
  EXPECT_TRUE(v.faults.empty()) << mp::listed(v.faults) << text;

  const float x = 3.1809040f, d = 0.235f;
  const std::vector<Elem> outer = {
      {3, x, 1, 3 + d, 1.15f, 3, 1.15f},     {1, 3 + d, 1.15f, 3 + d, 2},  {3, 3 + d, 2, 3, 2 + d, 3, 2},
      {1, 3, 2 + d, 0, 2 + d},               {3, 0, 2 + d, -d, 2, 0, 2},   {1, -d, 2, -d, 0},
      {3, -d, 0, 0, -d, 0, 0},               {1, 0, -d, 3, -d},            {3, 3, -d, 3 + d, 0, 3, 0},
      {1, 3 + d, 0, 3 + d, 0.85f},           {3, 3 + d, 0.85f, x, 1, 3, 0.85f}};
  // Both levels of the outer pass first, then the two inner passes of 14
  // rows a level each (the slot's three sides among them), a link at the
  // slot's mouth down into it before each inner pass.
  ASSERT_EQ(t.pathcount, 2 * 11 + 2 * 2 * 14 + 2);
  pocket_test::expect_rows(1, outer, true);
  pocket_test::expect_rows(12, outer, true);
  const float r = 0.125f;
  const std::vector<Elem> slot = {{1, 3, 0.85f + r, 1 + r, 0.85f + r}, {1, 1 + r, 0.85f + r, 1 + r, 1.15f - r}};
  pocket_test::expect_rows(t.pathcount - 1, slot, true);
}

}  // namespace
