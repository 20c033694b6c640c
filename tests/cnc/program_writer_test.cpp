// Whole programs against golden files worked out by hand.
#include <gtest/gtest.h>

#include "cnc/cnc_line.h"
#include "cnc_fixture.h"

namespace {

using cnc_test::add_rows;
using cnc_test::golden;
using cnc_test::program_lines;
using cnc_test::write;

class ProgramWriter : public ::testing::Test {
 protected:
  void SetUp() override { cnc_test::inch_mill_setup(); }
};

// One closed profile with a counter-clockwise arc, cut at two depths.
void profile_pass(float z, int32_t attr = 100) {
  add_rows({{1, 0.5f, 0.5f, 2.5f, 0.5f, 0, 0, z, 10, attr},
            {3, 2.5f, 0.5f, 3.0f, 1.0f, 2.5f, 1.0f, z, 10, attr},
            {1, 3.0f, 1.0f, 3.0f, 2.5f, 0, 0, z, 10, attr},
            {1, 3.0f, 2.5f, 0.5f, 2.5f, 0, 0, z, 10, attr},
            {1, 0.5f, 2.5f, 0.5f, 0.5f, 0, 0, z, 10, attr}});
}

TEST_F(ProgramWriter, MillProfileAtTwoDepths) {
  document::settings().autocomments = 1;
  profile_pass(-0.1f);
  profile_pass(-0.2f);
  EXPECT_EQ(write("Mill", "BRACKET.CNC"), golden("a_mill_profile.cnc"));
}

TEST_F(ProgramWriter, SecondToolGetsToolChangeAndResetBlock) {
  add_rows({{1, 0.5f, 0.5f, 2.5f, 0.5f, 0, 0, -0.1f, 10},
            {3, 2.5f, 0.5f, 3.0f, 1.0f, 2.5f, 1.0f, -0.1f, 10},
            {1, 1.0f, 2.0f, 2.0f, 2.0f, 0, 0, -0.1f, 10},
            {1, 1.0f, 1.0f, 1.5f, 1.0f, 0, 0, -0.05f, 8, 201},
            {1, 1.5f, 1.0f, 1.5f, 1.5f, 0, 0, -0.05f, 8, 201}});
  EXPECT_EQ(write("Mill", "PLATE.CNC"), golden("b_two_tools.cnc"));
}

TEST_F(ProgramWriter, DrillingAndPeckCycles) {
  add_rows({{81, 1, 1, 1, 1, 0, 0, -0.5f, 4},
            {81, 2, 1, 2, 1, 0, 0, -0.5f, 4},
            {83, 2, 2, 2, 2, 0.1f, 0, -0.75f, 3},
            {82, 1, 2, 1, 2, 0, 0.5f, -0.25f, 4}});
  EXPECT_EQ(write("Mill", "HOLES.CNC"), golden("c_cycles.cnc"));
}

TEST_F(ProgramWriter, LatheMapsDrawingXToZAndYToX) {
  auto& s = document::settings();
  s.drawingtitle = "Shaft";
  s.drawingrevision = "A";
  s.partmaterial = "1018 Steel";
  s.roundstock = -1;
  s.usingchuck = -1;
  s.partdimx = 3;
  s.partdimy = 0.75f;
  s.xstartpos = 0.5f;
  // Step-over 0.25: the tool (radius 0.125) moves at rapid over the stock
  // at 0.75 + 0.125 + 0.125 = 1.0, where the program starts (the header's
  // X Start), over Z 0.5.
  s.cutwidthtype = 2;
  s.toolspacingdistance = 0.25f;
  model::tools().spindlespeed[0] = 800;
  add_rows({{1, 0.25f, 0.75f, -1.5f, 0.75f, 0, 0, -0.125f, 5},
            {1, -1.5f, 0.75f, -1.5f, 1.0f, 0, 0, -0.125f, 5},
            {2, 0.25f, 0.5f, -0.25f, 0.0f, -0.25f, 0.5f, -0.125f, 4},
            {1, -0.25f, 0.0f, 0.5f, 1.0f, 0, 0, -99.0f, 5},
            {81, -0.5f, 0.0f, -0.5f, 0.0f, 0, 0, -0.5f, 2}});
  EXPECT_EQ(write("Lathe", "SHAFT.CNC"), golden("d_lathe.cnc"));
}

// A turned step: (0, 0.5) to (-1, 0.5), out to 0.75, on to -2, with a tool
// of radius 0.03 above it and a step-over of 0.05.  The program starts at
// the clear level (1 + 0.03 + 0.025, the header's X Start) over Z 0.5,
// moves along Z at that level over the first cut's start (both axes
// written, Z0 included), goes in at the feed, cuts the shoulder face at feed, and ends
// out at the clear level although the trailer retracts nothing: at the
// feed, for over the step the bar is uncut.
TEST_F(ProgramWriter, LatheStepStartsPositionedCutsItsShoulderAndEndsClear) {
  auto& s = document::settings();
  s.drawingtitle = "Step";
  s.drawingrevision = "A";
  s.roundstock = -1;
  s.usingchuck = -1;
  s.partdimx = 2;
  s.partdimy = 1;
  s.xstartpos = 0.5f;
  s.cutwidthtype = 2;
  s.toolspacingdistance = 0.05f;
  model::tools().toolradius[0] = 0.03f;
  add_rows({{1, 0, 0.53f, -0.97f, 0.53f, 0, 0, -0.1f, 8},
            {1, -0.97f, 0.53f, -0.97f, 0.75f, 0, 0, -0.1f, 8},
            {3, -0.97f, 0.75f, -1, 0.78f, -1, 0.75f, -0.1f, 8},
            {1, -1, 0.78f, -2, 0.78f, 0, 0, -0.1f, 8}});
  EXPECT_EQ(program_lines(write("Lathe", "STEP.CNC")), program_lines(golden("g_lathe_shoulder.cnc")));
}

TEST_F(ProgramWriter, RWordsForArcs) {
  document::settings().userparamforarcs = -1;
  add_rows({{3, 3, 2, 1, 2, 2, 2, -0.1f, 10},    // half circle: R positive
            {3, 1, 2, 2, 3, 2, 2, -0.1f, 10},    // three quarters: R negative
            {2, 2, 3, 2, 3, 2, 2, -0.1f, 10},    // full circle: I and J
            {2, 2, 3, 2, 1, 2, 2, -0.1f, 10},    // half circle clockwise
            {2, 2, 1, 3, 2, 2, 2, -0.1f, 10}});  // three quarters clockwise
  EXPECT_EQ(write("Mill", "ARCS.CNC"), golden("e_r_words.cnc"));
}

TEST_F(ProgramWriter, AbsoluteCentresAndForcedWords) {
  auto& s = document::settings();
  s.abscenter = -1;
  s.forcexyz = -1;
  s.forceijk = -1;
  add_rows({{1, 0.5f, 0.5f, 2.5f, 0.5f, 0, 0, -0.1f, 10},
            {3, 2.5f, 0.5f, 3.0f, 1.0f, 2.5f, 1.0f, -0.1f, 10},
            {1, 3.0f, 1.0f, 3.0f, 2.0f, 0, 0, -0.1f, 10}});
  EXPECT_EQ(write("Mill", "ABSC.CNC"), golden("e_abscenter_forced.cnc"));
}

TEST_F(ProgramWriter, MillimetreProgram) {
  auto& s = document::settings();
  s.unitsofmeasure = "M";
  s.defaultunits = "M";  // a millimetre setup, whose tool chest is in millimetres
  s.cncformat = "####0.0###";
  s.drawingtitle = "Flange";
  s.drawingrevision = "C";
  s.roundstock = -1;
  s.usingchuck = -1;
  s.partdimx = 100;
  s.partdimy = 75;
  s.partdimz = 12.7f;
  s.zstartpos = 25;
  s.zplungerate = 100;
  auto& tools = model::tools();
  tools.toolname[0] = "6MM 2FL";
  tools.toolradius[0] = 3;
  tools.spindlespeed[0] = 3000;
  add_rows({{1, 10, 10, 60, 10, 0, 0, -2.5f, 250},
            {3, 60, 10, 70, 20, 60, 20, -2.5f, 250},
            {1, 70, 20, 70, 45.5f, 0, 0, -2.5f, 250}});
  EXPECT_EQ(write("Mill", "FLANGE.CNC"), golden("f_millimetre.cnc"));
}

}  // namespace
