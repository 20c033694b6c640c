// Every arc of a program is cut where its path row lies.  A row may start
// within the tolerance of where the row before it ends, yet apart from it
// as the program writes numbers: an arc written from where the tool stands,
// with the centre words of its own start, describes another arc, which a
// control may read as near a whole turn.  A row far shorter than the
// written precision has its ends on one point as written, and would read
// as a whole circle.  Each program here is read back by the tests' own
// reader (gcode_arcs.h), in millimetres and in inches, mill and lathe,
// under every post-processor choice for arcs; the programs of the mill
// with centre offsets are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cnc_fixture.h"
#include "gcode_arcs.h"
#include "model/aperture.h"

namespace {

using cnc_test::Row;
using Lines = std::vector<std::string>;
namespace ga = gcode_arcs;

// A drawing's units as the program writes them: the setup, the written
// precision (one unit of the last place) and the depth and feeds of the
// rows.
struct Units {
  const char* name;
  bool mm;
  double unit;
  float z, feed;
};
const Units kInch{"inch", false, 1e-5, -0.1f, 10};
const Units kMm{"mm", true, 1e-4, -2.54f, 200};

void setup_for(const Units& u) {
  cnc_test::inch_mill_setup();
  model::tables().pathcount = 0;
  auto& s = document::settings();
  if (u.mm) {
    // A millimetre drawing under the shipped setup: its tolerance is the
    // shipped 0.001 in, in millimetres.
    s.unitsofmeasure = "M";
    s.cncformat = "####0.0###";
    s.aperture = 0.0254f;
    s.zstartpos = 25;
    s.zplungerate = 100;
  } else {
    s.aperture = 0.001f;
  }
  model::set_aperture(s.aperture);
}

// The movement lines: from the first after the tool block up to the trailer.
Lines movement(const std::string& text) {
  const Lines all = cnc_test::program_lines(text);
  auto at = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("M03 S", 0) == 0; });
  EXPECT_NE(at, all.end());
  return {at + 1, all.end() - 3};
}

// A case: its rows in each unit, and the mill program worked out by hand
// (centre offsets, no R words).
struct Case {
  const char* name;
  std::vector<Row> inch, mm;
  Lines inch_program, mm_program;
};

std::vector<Case> cases() {
  const float zi = kInch.z, fi = kInch.feed, zm = kMm.z, fm = kMm.feed;
  return {
      // The line ends 0.0156 mm from the start of an arc 0.0156 mm long
      // (radius 1.7058), next to the arc's end.  Written from the line's
      // end with the centre words of its own start, the arc reads as a
      // turn less 0.0007 degrees (mm) or as a whole circle (inch: the
      // arc's end and the line's are one point at five decimals).
      {"an arc 0.0156 mm long starting 0.0156 mm from the line's end",
       {{1, 2.76378f, 1.452756f, 2.767427f, 1.449544f, 0, 0, zi, fi},
        {3, 2.767559f, 1.450142f, 2.767431f, 1.449543f, 2.833176f, 1.435839f, zi, fi},
        {1, 2.767431f, 1.449543f, 2.76378f, 1.444882f, 0, 0, zi, fi}},
       {{1, 70.2f, 36.9f, 70.29265f, 36.818424f, 0, 0, zm, fm},
        {3, 70.296f, 36.833614f, 70.29275f, 36.818386f, 71.96266f, 36.47031f, zm, fm},
        {1, 70.29275f, 36.818386f, 70.2f, 36.7f, 0, 0, zm, fm}},
       {"G00 Z1.0", "G00 X2.76378 Y1.45276", "G01 Z-0.1 F50", "G01 X2.76743 Y1.44954 F100",
        "G01 X2.76756 Y1.45014", "G03 X2.76743 Y1.44954 I0.06562 J-0.0143", "G01 X2.76378 Y1.44488", "G00 Z1.0"},
       {"G00 Z25.0", "G00 X70.2 Y36.9", "G01 Z-2.54 F1000", "G01 X70.2927 Y36.8184 F2000", "G01 X70.296 Y36.8336",
        "G03 X70.2928 Y36.8184 I1.6667 J-0.3633", "G01 X70.2 Y36.7", "G00 Z25.0"}},
      // The line stops 0.0008 in (0.02 mm) short of a quarter circle's
      // start: from there the arc would read as a quarter turn about a
      // centre 0.0008 off the row's.
      {"a quarter circle starting 0.0008 in past the line's end",
       {{1, 0.5f, -0.5f, 1, -0.0008f, 0, 0, zi, fi}, {3, 1, 0, 0, 1, 0, 0, zi, fi}, {1, 0, 1, -0.5f, 1, 0, 0, zi, fi}},
       {{1, 12.7f, -12.7f, 25.4f, -0.02f, 0, 0, zm, fm},
        {3, 25.4f, 0, 0, 25.4f, 0, 0, zm, fm},
        {1, 0, 25.4f, -12.7f, 25.4f, 0, 0, zm, fm}},
       {"G00 Z1.0", "G00 X0.5 Y-0.5", "G01 Z-0.1 F50", "G01 X1.0 Y-0.0008 F100", "G01 Y0.0", "G03 X0.0 Y1.0 I-1.0",
        "G01 X-0.5", "G00 Z1.0"},
       {"G00 Z25.0", "G00 X12.7 Y-12.7", "G01 Z-2.54 F1000", "G01 X25.4 Y-0.02 F2000", "G01 Y0.0",
        "G03 X0.0 Y25.4 I-25.4", "G01 X-12.7", "G00 Z25.0"}},
      // An arc of 0.00000018 in (0.00004 mm), far below the written
      // precision: both ends are one point as written.  It moves nothing
      // and is left out; it is no whole circle (radius 0.84 in).
      {"an arc shorter than the written precision",
       {{1, 2.5f, 2, 2.949051f, 2.0026798f, 0, 0, zi, fi},
        {3, 2.949051f, 2.0026798f, 2.9490507f, 2.00268f, 3.14172f, 1.18848f, zi, fi},
        {1, 2.9490507f, 2.00268f, 3.2f, 2.1f, 0, 0, zi, fi}},
       {{1, 60, 71.336f, 80, 71.336f, 0, 0, zm, fm},
        {3, 80, 71.336f, 79.99996f, 71.336f, 80, 50, zm, fm},
        {1, 79.99996f, 71.336f, 70, 60, 0, 0, zm, fm}},
       {"G00 Z1.0", "G00 X2.5 Y2.0", "G01 Z-0.1 F50", "G01 X2.94905 Y2.00268 F100", "G01 X3.2 Y2.1", "G00 Z1.0"},
       {"G00 Z25.0", "G00 X60.0 Y71.336", "G01 Z-2.54 F1000", "G01 X80.0 F2000", "G01 X70.0 Y60.0", "G00 Z25.0"}},
      // A lead-in ending 0.0006 in (0.0152 mm) before the start of the
      // path round a circle, and the lead-out: the circle is cut once,
      // whole, from its own start.
      {"the path round a circle after a lead-in ending short of it",
       {{1, 0.5f, 1.5f, 0.9994f, 1, 0, 0, zi, fi},
        {2, 1, 1, 1, 1, 1.5f, 1, zi, fi},
        {1, 1, 1, 0.5f, 0.5f, 0, 0, zi, fi}},
       {{1, 12.7f, 38.1f, 25.3848f, 25.4f, 0, 0, zm, fm},
        {2, 25.4f, 25.4f, 25.4f, 25.4f, 38.1f, 25.4f, zm, fm},
        {1, 25.4f, 25.4f, 12.7f, 12.7f, 0, 0, zm, fm}},
       {"G00 Z1.0", "G00 X0.5 Y1.5", "G01 Z-0.1 F50", "G01 X0.9994 Y1.0 F100", "G01 X1.0", "G02 I0.5",
        "G01 X0.5 Y0.5", "G00 Z1.0"},
       {"G00 Z25.0", "G00 X12.7 Y38.1", "G01 Z-2.54 F1000", "G01 X25.3848 Y25.4 F2000", "G01 X25.4", "G02 I12.7",
        "G01 X12.7 Y12.7", "G00 Z25.0"}},
  };
}

void add(const std::vector<Row>& rows) {
  for (const Row& r : rows) cnc_test::add_rows({r});
}

std::vector<ga::RowArc> arc_rows(const std::vector<Row>& rows) {
  std::vector<ga::RowArc> out;
  for (const Row& r : rows)
    if (r.type == 2 || r.type == 3) out.push_back({r.type, r.x0, r.y0, r.x1, r.y1, r.xc, r.yc});
  return out;
}

std::string listed(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

TEST(ArcRows, EachArcIsWrittenFromItsOwnStartAndReadsAsItsRow) {
  for (const Case& c : cases()) {
    for (const Units* u : {&kInch, &kMm}) {
      SCOPED_TRACE(std::string(c.name) + ", " + u->name);
      setup_for(*u);
      add(u->mm ? c.mm : c.inch);
      const std::string text = cnc_test::write("Mill", "X.CNC");
      EXPECT_EQ(movement(text), u->mm ? c.mm_program : c.inch_program);
      const auto moves = ga::read(text);
      EXPECT_EQ(listed(ga::arcs_off_their_rows(moves, arc_rows(u->mm ? c.mm : c.inch), 3 * u->unit)), "");
    }
  }
}

// Mill and lathe, centre offsets or absolute centres, R words, every centre
// word or axis forced: the arcs a control reads are the rows' arcs.
TEST(ArcRows, EveryPostProcessorChoiceForArcsReadsAsTheRows) {
  struct Choice {
    const char* name;
    bool abscenter, rwords, forceijk, forcexyz;
  };
  const Choice choices[] = {
      {"centre offsets", false, false, false, false},     {"absolute centres", true, false, false, false},
      {"R words", false, true, false, false},             {"R words, absolute centres", true, true, false, false},
      {"every centre word forced", false, false, true, false}, {"every axis forced", false, false, false, true},
  };
  for (const Case& c : cases()) {
    for (const Units* u : {&kInch, &kMm}) {
      for (const Choice& ch : choices) {
        for (const bool lathe : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + ", " + u->name + ", " + ch.name + (lathe ? ", lathe" : ", mill"));
          setup_for(*u);
          auto& s = document::settings();
          s.abscenter = ch.abscenter ? -1 : 0;
          s.userparamforarcs = ch.rwords ? -1 : 0;
          s.forceijk = ch.forceijk ? -1 : 0;
          s.forcexyz = ch.forcexyz ? -1 : 0;
          const std::vector<Row>& rows = u->mm ? c.mm : c.inch;
          add(rows);
          const std::string text = cnc_test::write(lathe ? "Lathe" : "Mill", "X.CNC");
          const auto moves = ga::read(text, {.lathe = lathe, .abscenter = ch.abscenter});
          EXPECT_EQ(listed(ga::arcs_off_their_rows(moves, arc_rows(rows), 3 * u->unit)), "");
          // No arc turns more than half a turn unless its row is the whole circle.
          const bool circle = rows[1].x0 == rows[1].x1 && rows[1].y0 == rows[1].y1;
          const auto arcs = std::count_if(moves.begin(), moves.end(), [](const ga::Move& m) { return m.arc(); });
          const auto big = std::count_if(moves.begin(), moves.end(),
                                         [](const ga::Move& m) { return m.arc() && m.turn > ga::kTurn / 2; });
          EXPECT_EQ(big, circle ? 1 : 0);
          EXPECT_EQ(arcs, std::string(c.name) == "an arc shorter than the written precision" ? 0 : 1);
        }
      }
    }
  }
}

// A post-processor writing three decimals, and an arc of radius 0.0006
// turning 103 degrees: its written centre (the written start plus the
// offsets, each rounded) is its written start, about which a control reads
// no arc of the row.  It goes out as the straight move it nearly is, 0.001
// long.
TEST(ArcRows, AnArcThatReadsAsAnotherOnceWrittenIsAStraightMove) {
  setup_for(kInch);
  auto& s = document::settings();
  s.cncformat = "##0.0##";
  s.aperture = 0.0001f;
  model::set_aperture(s.aperture);
  cnc_test::add_rows({{3, 1.01746f, 1.09148f, 1.01753f, 1.09046f, 1.0179f, 1.091f, -0.1f, 10}});
  EXPECT_EQ(movement(cnc_test::write("Mill", "X.CNC")),
            (Lines{"G00 Z1.0", "G00 X1.017 Y1.091", "G01 Z-0.1 F50", "G01 X1.018 Y1.09 F100", "G00 Z1.0"}));
}

}  // namespace
