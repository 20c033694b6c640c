// Rules of the program layout and the movement section, one at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <utility>

#include "cnc/cnc_line.h"
#include "cnc/program_writer.h"
#include "cnc_fixture.h"
#include "support/errors.h"

namespace {

using cnc_test::add_rows;
using cnc_test::write;
using Lines = std::vector<std::string>;

class WriterRules : public ::testing::Test {
 protected:
  void SetUp() override { cnc_test::inch_mill_setup(); }
};

Lines lines(const std::string& text) { return cnc_test::program_lines(text); }

// Writes a program of `kind`: "written", or the text of the error that
// refused it, which must be numbered `number`.
std::string refusal(int32_t number, const std::string& kind) {
  try {
    write(kind, "X.CNC");
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, number);
    return e.Description;
  }
  return "written";
}

// The lines after the first tool block (from the first line after its last
// M06/M03 line up to, not including, the trailer's three lines).
Lines movement(const std::string& text) {
  Lines all = lines(text);
  auto at = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("M06 T", 0) == 0; });
  EXPECT_NE(at, all.end());
  ++at;
  if (at != all.end() && at->rfind("M03 S", 0) == 0) ++at;
  return {at, all.end() - 3};
}

TEST_F(WriterRules, EmptyHeaderAndTrailerGiveEmptyFirstAndLastLines) {
  auto& s = document::settings();
  s.headertext.clear();
  s.trailertext.clear();
  s.commentchr = "(";
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  const Lines all = lines(write("Mill", "X.CNC"));
  EXPECT_EQ(all.front(), "");
  EXPECT_EQ(all.back(), "");
  EXPECT_EQ(all[18], "(*  Tool Setup");  // a parenthesis that is never closed
}

TEST_F(WriterRules, ToolsListedOnceInOrderOfFirstUseAndSpindleOnlyWhenRunning) {
  auto& tools = model::tools();
  tools.toolname[11] = " DRILL";
  tools.toolradius[11] = 0.0625f;
  tools.spindlespeed[11] = 1500.5f;
  tools.spindlespeed[0] = 0;
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10, 111},
            {1, 1, 0, 2, 0, 0, 0, -0.1f, 10, 100},
            {1, 2, 0, 3, 0, 0, 0, -0.1f, 10, 211}});
  const Lines all = lines(write("Mill", "X.CNC"));
  EXPECT_EQ(Lines(all.begin() + 18, all.begin() + 22),
            (Lines{";*  Tool Setup", ";*  {Tool}:  #12, DRILL, Diameter = 0.125",
                   ";*  {Tool}:  #1, 1/4 END MILL, Diameter = 0.25", ";" + std::string(75, '*')}));
  const std::string dashes = ";" + std::string(75, '-');
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G01 Z-0.1 F50", "G01 X1.0 F100",   // tool 12, S1500.5 above
                   "G00 Z1.0", dashes, ";     << Tool #1 code >>", dashes, "M06 T1",  // no M03 for speed 0
                   // already over the start point: the move there is dropped
                   "G01 Z-0.1 F50", "G01 X2.0 F100",
                   "G00 Z1.0", dashes, ";     << Tool #12 code >>", dashes, "M06 T12", "M03 S1500.5",
                   "G01 Z-0.1 F50", "G01 X3.0 F100", "G00 Z1.0"}));  // ends on the first tool: no reset
}

TEST_F(WriterRules, MillNeverMovesToThePositioningDepth) {
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10},
            {1, 1, 0, 2, 2, 0, 0, -99.0f, 10},
            {1, 2, 2, 3, 2, 0, 0, -0.1f, 10}});
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G01 Z-0.1 F50", "G01 X1.0 F100",
                   "G00 Z1.0", "G00 X2.0 Y2.0",  // the positioning row: up, then across
                   "G01 Z-0.1 F50", "G01 X3.0 F100", "G00 Z1.0"}));
}

TEST_F(WriterRules, MillPositioningRowFirstAndAfterAToolChange) {
  add_rows({{1, 0, 0, 1, 1, 0, 0, -99.0f, 10},
            {1, 1, 1, 2, 1, 0, 0, -0.1f, 10},
            {1, 2, 1, 3, 3, 0, 0, -99.0f, 10, 101}});
  const std::string dashes = ";" + std::string(75, '-');
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G00 X1.0 Y1.0", "G01 Z-0.1 F50", "G01 X2.0 F100", "G00 Z1.0",
                   dashes, ";     << Tool #2 code >>", dashes, "M06 T2", "G00 X3.0 Y3.0",
                   // already up at the start height: no retract before the reset
                   dashes, ";     << Reset to first tool used.  Tool #1 >>", dashes, "M05", "M06 T1", ";"}));
}

TEST_F(WriterRules, ToolComesUpFromCuttingDepthBeforeTheResetToTheFirstTool) {
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}, {1, 1, 0, 2, 0, 0, 0, -0.2f, 10, 101}});
  const std::string dashes = ";" + std::string(75, '-');
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G01 Z-0.1 F50", "G01 X1.0 F100", "G00 Z1.0",
                   dashes, ";     << Tool #2 code >>", dashes, "M06 T2", "G01 Z-0.2 F50", "G01 X2.0 F100",
                   "G00 Z1.0",  // up from Z-0.2 before the spindle stops
                   dashes, ";     << Reset to first tool used.  Tool #1 >>", dashes, "M05", "M06 T1", ";"}));
}

TEST_F(WriterRules, UnknownSegmentTypeWritesOnlyItsPositioning) {
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}, {5, 2, 2, 3, 3, 0, 0, -0.2f, 10}});
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G01 Z-0.1 F50", "G01 X1.0 F100", "G00 Z1.0", "G00 X2.0 Y2.0",
                   "G01 Z-0.2 F50", "G00 Z1.0"}));
}

TEST_F(WriterRules, ArcEndingOnItsStartAtTheOutputPrecisionIsCutAsAFullCircle) {
  struct Case {
    const char* kind;
    const char* format;
    int rwords;
    float endx;
    Lines expected;
  };
  const Case cases[] = {
      // end 0.000002 past the start: below both the 5 decimals and the tolerance
      {"Mill", "##0.0####", 0, 1.000002f,
       {"G00 Z1.0", "G00 X1.0 Y2.0", "G01 Z-0.1 F50", "G02 I1.0 F100", "G00 Z1.0"}},
      // 0.0003 past it: beyond the tolerance but below 3 decimals; no R word
      {"Mill", "##0.0##", -1, 1.0003f, {"G00 Z1.0", "G00 X1.0 Y2.0", "G01 Z-0.1 F50", "G02 I1.0 F100", "G00 Z1.0"}},
      // lathe: the centre along Z is the K word; the tool comes in from over
      // the stock (3 + 0.125) and goes out there at the feed
      {"Lathe", "##0.0####", 0, 1.000002f, {"G00 X3.125 Z1.0", "G01 X2.0 F100", "G02 K1.0", "G01 X3.125"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.format);
    cnc_test::inch_mill_setup();
    model::tables().pathcount = 0;
    auto& s = document::settings();
    s.cncformat = c.format;
    s.userparamforarcs = c.rwords;
    add_rows({{2, 1, 2, c.endx, 2, 2, 2, -0.1f, 10}});
    EXPECT_EQ(movement(write(c.kind, "X.CNC")), c.expected);
  }
}

TEST_F(WriterRules, FeedTooSmallToWriteRefusesTheProgramNamingTheSegment) {
  auto feed_error = [](const std::string& kind) { return refusal(cnc::kErrFeedTooSmall, kind); };
  const std::string rule = " is too small to write: the CNC program carries feed rates of 0.05 and more.";
  // A rapid row carries no F word: its feed does not matter.
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}, {0, 1, 0, 2, 0, 0, 0, -0.1f, 0.001f}, {1, 2, 0, 3, 0, 0, 0, -0.1f, 0.04f}});
  EXPECT_EQ(feed_error("Mill"), "Path segment 3: The feed rate 0.04" + rule);
  EXPECT_EQ(feed_error("Lathe"), "Path segment 3: The feed rate 0.04" + rule);
  // The plunge rate goes out with the first segment's plunge.
  document::settings().zplungerate = 0.01f;
  EXPECT_EQ(feed_error("Mill"), "Path segment 1: The feed rate 0.01" + rule);
  // 0.05 is the smallest feed written: F1.
  document::settings().zplungerate = 0.05f;
  model::tables().psfeed[3] = 0.05f;
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.0 Y0.0", "G01 Z-0.1 F1", "G01 X1.0 F100", "G00 X2.0", "G01 X3.0 F1",
                   "G00 Z1.0"}));
}

TEST_F(WriterRules, CuttingRowOrPlungeWithoutAFeedRefusesTheProgramNamingTheSegment) {
  auto feed_error = [](const std::string& kind) { return refusal(cnc::kErrNoFeed, kind); };
  const std::string rule = " cannot cut: a cutting move needs a feed rate above 0.";
  // A rapid row, and a connecting row of the lathe-style roughing, need no feed.
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10},
            {0, 1, 0, 2, 0, 0, 0, -0.1f, 0},
            {1, 2, 0, 2, 1, 0, 0, -99.0f, 0},
            {1, 2, 1, 3, 1, 0, 0, -0.1f, 0}});
  EXPECT_EQ(feed_error("Lathe"), "Path segment 4: The feed rate 0" + rule);
  model::tables().psfeed[4] = -2;
  EXPECT_EQ(feed_error("Mill"), "Path segment 4: The feed rate -2" + rule);
  model::tables().psfeed[4] = 10;
  for (int16_t type : {2, 3, 81}) {
    add_rows({{type, 3, 1, 3, 1, 3, 2, -0.1f, 0}});
    EXPECT_EQ(feed_error("Mill"), "Path segment 5: The feed rate 0" + rule) << type;
    model::tables().pathcount = 4;
  }
  // A plunge at no plunge rate would go down at the feed the control holds.
  document::settings().zplungerate = 0;
  EXPECT_EQ(feed_error("Mill"), "Path segment 1: The feed rate 0" + rule);
}

// An arc row whose end lies off the circle of its start (a hand-edited path
// file, a path placed on such an entity) would stop the control or cut
// another curve: no program, and the message names the segment and both
// distances.  Within the tolerance, or where single precision cannot place
// the points more finely, the arc is written.
TEST_F(WriterRules, ArcWhoseEndsLieAtDifferentDistancesFromItsCentreRefusesTheProgramNamingTheSegment) {
  auto arc_error = [](const std::string& kind) { return refusal(cnc::kErrArcEndsApart, kind); };
  const std::string rule = ": a control cuts an arc only between two points of one circle.";
  auto& t = model::tables();
  for (const int16_t type : {2, 3}) {
    SCOPED_TRACE(type);
    t.pathcount = 0;
    // The sample plate's corner arc with its start moved out to X 4.5 alone.
    add_rows({{1, 4.5f, 0, 4.5f, 2.5f, 0, 0, -0.1f, 10}, {type, 4.5f, 2.5f, 3.5f, 3.25f, 3.5f, 2.5f, -0.1f, 10}});
    for (const char* kind : {"Mill", "Lathe"})
      EXPECT_EQ(arc_error(kind), "Path segment 2: The arc's start lies 1 from its centre and its end 0.75" + rule)
          << kind;
    // Its end 0.0002 off the circle: beyond the tolerance of 0.0001.
    t.pathcount = 0;
    add_rows({{type, 1, 0, 0, 1.0002f, 0, 0, -0.1f, 10}});
    EXPECT_EQ(arc_error("Mill"), "Path segment 1: The arc's start lies 1 from its centre and its end 1.0002" + rule);
    // At the tolerance: written.
    t.psy1[1] = 1.0001f;
    EXPECT_EQ(arc_error("Mill"), "written");
  }

  // An arc whose ends lie within the tolerance of each other (its end
  // 0.00005 on from its start round the circle) is no full circle, and
  // written.
  t.pathcount = 0;
  add_rows({{3, 1, 0, 1, 0.00005f, 0, 0, -0.1f, 10}});
  EXPECT_EQ(arc_error("Mill"), "written");

  // Far from the origin a single carries a point to about 0.008: an arc of
  // radius 10 made there from angles of 10 and 100 degrees is written (its
  // start lies 10.003 from the centre as stored), one whose end lies 0.25
  // off its circle is not.
  t.pathcount = 0;
  const double pi = 3.14159265358979;
  auto at = [&](double degrees, double r) {
    return std::pair(static_cast<float>(100000 + r * std::cos(degrees * pi / 180)),
                     static_cast<float>(100000 + r * std::sin(degrees * pi / 180)));
  };
  const auto [sx, sy] = at(10, 10);
  const auto [ex, ey] = at(100, 10);
  add_rows({{3, sx, sy, ex, ey, 100000, 100000, -0.1f, 10}});
  EXPECT_EQ(arc_error("Mill"), "written");
  std::tie(t.psx1[1], t.psy1[1]) = at(100, 10.25);
  EXPECT_THAT(arc_error("Mill"), ::testing::StartsWith("Path segment 1: The arc's start lies 10.00"));
}

TEST_F(WriterRules, CentreWordsUnderAbsoluteCentresAreAbsoluteEvenWithRWordsOn) {
  auto& s = document::settings();
  s.abscenter = -1;
  s.userparamforarcs = -1;
  add_rows({{3, 3, 2, 1, 2, 2, 2, -0.1f, 10},    // half circle: R from the offset to the centre
            {2, 1, 2, 1, 2, 2, 2, -0.1f, 10}});  // full circle: no R, so the absolute centre (2, 2)
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X3.0 Y2.0", "G01 Z-0.1 F50", "G03 X1.0 R1.0 F100",
                   "G02 I2.0",  // J2.0 left out: the centre is on the start's Y
                   "G00 Z1.0"}));
}

TEST_F(WriterRules, Cycle79GoesToItsStartBeforeTheCycleLine) {
  add_rows({{79, 0.5f, 0.5f, 1.5f, 0.5f, 0.2f, 0.3f, -0.4f, 6}});  // peck 0.2 kept, dwell dropped
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X0.5 Y0.5", "G79 X1.5 Y0.5 Z0.4 K0.2 F60", "G00 Z1.0"}));
}

TEST_F(WriterRules, EveryCycleLineCarriesItsDepthWhateverWasWrittenBefore) {
  // Start height 0.1; the G79 and the G81 go to a depth of -0.1, written
  // Z0.1 as the start height is: a control that keeps the rapid height and
  // the cycle's depth apart must read it on the cycle's line.  So must the
  // G81 after the G83 at another depth.
  document::settings().zstartpos = 0.1f;
  add_rows({{79, 0.5f, 0.5f, 3.5f, 1.5f, 0.05f, 0, -0.1f, 6},
            {83, 2, 2, 2, 2, 0.1f, 0, -0.75f, 3},
            {81, 1, 1, 1, 1, 0, 0, -0.1f, 4}});
  EXPECT_EQ(movement(write("Mill", "X.CNC")),
            (Lines{"G00 Z0.1", "G00 X0.5 Y0.5", "G79 X3.5 Y1.5 Z0.1 K0.05 F60",  //
                   "G00 Z0.1", "G83 X2.0 Y2.0 Z0.75 K0.1 F30",                  //
                   "G00 Z0.1", "G81 X1.0 Y1.0 Z0.1 F40"}));
}

TEST_F(WriterRules, LatheToolChangesHappenOverTheStockAndLatheCyclesGoInFromThereWithNoK) {
  // No step-over set: the retract is the roughing clearance, 0.05.  Tool 1
  // (radius 0.125) moves at rapid at 3 + 0.125 + 0.05, tool 2 (0.09375) at
  // 3.14375.
  document::settings().minimumroughingclearance = 0.05f;
  add_rows({{1, 0, 0.5f, -1, 0.5f, 0, 0, -0.1f, 5},
            {84, -0.5f, 0, -0.5f, 0, 0.1f, 0.2f, -0.75f, 2, 101}});
  const std::string dashes = ";" + std::string(75, '-');
  EXPECT_EQ(movement(write("Lathe", "X.CNC")),
            (Lines{"G00 X3.175 Z0.0", "G01 X0.5 F50", "G01 Z-1.0",
                   "G01 X3.175",  // out over the stock before the change, at the feed: metal is left above the cut
                   dashes, ";     << Tool #2 code >>", dashes, "M06 T2",
                   "G00 Z-0.5", "G00 X3.14375",           // along, down to tool 2's level
                   "G84 X0.0 Y0.0 Z-0.5 F20 D0.2",        // the cycle goes in from there, its Z written
                   // out the way the cycle went in, and on out to tool 1's
                   // level before the reset: tool 1 goes in where it is clear
                   "G00 X3.175",
                   dashes, ";     << Reset to first tool used.  Tool #1 >>", dashes, "M05", "M06 T1", ";"}));
}

// A lathe cycle line carries the point where the cycle was placed and no
// depth: a drill placed at the face centre stops there whatever Final Depth
// it was given, so a stored drawing's program stays the same (the cycle
// window and the manual tell the user).  Tool 1 (radius 0.125) moves at
// rapid at 3 + 0.125 + 0.05.
TEST_F(WriterRules, LatheCycleEndsAtItsPlacedPointWhateverItsDepth) {
  document::settings().minimumroughingclearance = 0.05f;
  for (const float depth : {-0.1f, -0.3f, -0.5f}) {
    SCOPED_TRACE(depth);
    model::tables().pathcount = 0;
    add_rows({{81, 0.00053f, -0.00012f, 0.00053f, -0.00012f, 0, 0, depth, 2}});
    EXPECT_EQ(movement(write("Lathe", "X.CNC")),
              (Lines{"G00 X3.175 Z0.00053", "G81 X-0.00012 Y0.0 Z0.00053 F20", "G00 X3.175"}));
  }
}

TEST_F(WriterRules, LatheRapidBetweenPathsThatDoNotJoinGoesOutAlongAndIn) {
  // Step-over 0.25: the tool (radius 0.125) moves at rapid at 1 + 0.125 +
  // 0.125 = 1.25; its disc is clear of the stock from 1.125 out.
  document::settings().partdimy = 1;
  document::settings().cutwidthtype = 2;
  document::settings().toolspacingdistance = 0.25f;
  add_rows({{1, 0, 0.5f, -1, 0.5f, 0, 0, -0.1f, 5},         // ends at X0.5 Z-1
            {1, 0.5f, 0.25f, -0.5f, 0.25f, 0, 0, -0.1f, 5},   // starts at X0.25 Z0.5
            {1, -0.5f, 1.5f, -2, 1.5f, 0, 0, -0.1f, 5},       // beyond the clear level
            {1, -1, 1.2f, -1.5f, 1.2f, 0, 0, -0.1f, 5}});     // between the stock and the clear level
  EXPECT_EQ(movement(write("Lathe", "X.CNC")),
            (Lines{"G00 X1.25 Z0.0", "G01 X0.5 F50", "G01 Z-1.0",
                   "G01 X1.25", "G00 Z0.5", "G01 X0.25", "G01 Z-0.5",  // out and in at the feed
                   "G01 X1.5",  // straight out past the clear level: nothing along, nothing in
                   "G01 Z-2.0",
                   "G00 Z-1.0", "G00 X1.25", "G01 X1.2",  // along at X1.5, down at rapid to the clear level only
                   "G01 Z-1.5",
                   "G00 X1.25"}));  // out at the end: the tool's disc is clear of the stock already
}

TEST_F(WriterRules, EveryProgramIsTheSameWhateverWasWrittenBefore) {
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  const std::string first = write("Mill", "X.CNC");
  EXPECT_EQ(write("Mill", "X.CNC"), first);
  write("Lathe", "X.CNC");
  EXPECT_EQ(write("Mill", "X.CNC"), first);
}

TEST_F(WriterRules, FileIsReplacedOnlyByACompleteProgram) {
  namespace fs = std::filesystem;
  const std::string dir = testing_support::home() + "/out/";
  fs::create_directories(dir);
  document::settings().cncoutputpath = dir;
  cnc::cncfilename() = "PART.CNC";
  add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  frmMain::WriteCncFinish("Mill");
  const std::string good = testing_support::read_file(dir + "PART.CNC");
  EXPECT_EQ(good, write("Mill", "PART.CNC"));

  // A row whose tool is outside the chest fails half way through.
  add_rows({{1, 1, 0, 2, 0, 0, 0, -0.1f, 10, -5}});
  EXPECT_THROW(frmMain::WriteCncFinish("Mill"), std::exception);
  EXPECT_EQ(testing_support::read_file(dir + "PART.CNC"), good);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(WriterRules, OutputFolderIsTheDrawingFolderUnlessSet) {
  auto& s = document::settings();
  s.drawingdir = "/drawings/";
  EXPECT_EQ(cnc::output_dir(), "/drawings/");
  s.cncoutputpath = "/programs/";
  EXPECT_EQ(cnc::output_dir(), "/programs/");
}

}  // namespace
