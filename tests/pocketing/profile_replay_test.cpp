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
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "display/targets.h"
#include "document/drawing_file.h"
#include "editing/pending.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "mill_program.h"
#include "model/tools.h"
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
