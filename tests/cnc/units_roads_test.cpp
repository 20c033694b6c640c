// A drawing gets its units other than by the title block's change: a new
// drawing takes the setup's, Open and Revert the drawing file's.  Every
// length and feed setting then is in those units, whatever units were in
// force before: the values the file carries come as it holds them, the
// others converted as a change of units converts them.  Once New, Open and
// Revert kept the old units' step-over distance, lead-in length, spiral
// start and plunge rate (New all of them): after a change to millimetres
// an inch program plunged at 101.6 in/min and New cut 6.35 in deep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "cnc_fixture.h"
#include "common/sample_plate.h"
#include "common/screen_scale.h"
#include "common/unit_settings.h"
#include "document/commands.h"
#include "document/setup.h"
#include "document/units.h"
#include "model/geom_rows.h"
#include "toolpath/machine_cycles.h"
#include "toolpath/profile.h"

namespace {

using testing_support::change_units_to;
using support::MsgResult;

// CAM > Make CNC File, answering a question whether to save with No; the
// program's text.
std::string make_program() {
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&shown](const std::string& path) { shown.push_back(path); };
  testing_support::ui().answers.push_back(MsgResult::No);
  frmMain::mnuCAMMakeCNCFile_Click();
  cnc::make_cnc_hooks().show_program = nullptr;
  testing_support::ui().answers.clear();
  EXPECT_EQ(shown.size(), 1u);
  return shown.empty() ? "" : testing_support::read_file(shown[0]);
}

bool has_line(const std::string& program, const std::string& line) {
  for (const std::string& l : cnc_test::program_lines(program))
    if (l == line) return true;
  return false;
}

class UnitsRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::home() + "/roads/";
    ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir_));
    inch_ = document::settings();
  }
  void open(const std::string& name) {
    auto& s = document::settings();
    s.selecteddir = dir_;
    s.selectedname = name;
    ASSERT_TRUE(frmMain::load_Drawing());
  }

  std::string dir_;
  document::Settings inch_;  // the sample plate opened under the shipped setup
};

// The sample plate's own program, golden, every time: the plunge rate (4,
// F40) and the step-over, lead-in and spiral values its file does not
// carry come back in inches, the depths and feeds it carries as it holds
// them.
TEST_F(UnitsRoads, OpenAndRevertOfAnInchDrawingAfterAChangeToMillimetresWriteTheInchProgram) {
  const std::string golden = cnc_test::golden("sample_plate.cnc");
  ASSERT_EQ(make_program(), golden);
  const auto& s = document::settings();

  change_units_to("M");
  ASSERT_FLOAT_EQ(s.zplungerate, 101.6f);
  ASSERT_EQ(s.cncformat, "####0.0###");
  frmMain::mnuFileRevert_Click();
  EXPECT_EQ(s.unitsofmeasure, "I");
  testing_support::expect_unit_settings(s, inch_);
  EXPECT_EQ(s.numformat, "##0.00000");
  EXPECT_EQ(s.cncformat, "##0.0####");
  EXPECT_EQ(make_program(), golden);

  change_units_to("M");
  ASSERT_NO_FATAL_FAILURE(open("PLATE.CDM"));
  EXPECT_EQ(s.unitsofmeasure, "I");
  testing_support::expect_unit_settings(s, inch_);
  EXPECT_EQ(make_program(), golden);
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

// The sample plate made millimetres and saved; New goes back to the
// setup's inches, and Open of the millimetre drawing then brings the
// millimetre program back as it was written before the save: the plunge
// at 101.6 mm/min (F1016), not 4.
TEST_F(UnitsRoads, OpenOfAMillimetreDrawingWhileInInchesWritesTheMillimetreProgram) {
  auto& s = document::settings();
  change_units_to("M");
  const document::Settings mm = s;
  s.currentfile = "PLATEMM.CDM";
  ASSERT_TRUE(frmMain::save_Drawing());
  const std::string written = make_program();
  for (const char* line : {"G71", "G00 X0.0 Y-3.175", "G01 Z-3.175 F1016", "G01 X101.6 F2032"})
    EXPECT_TRUE(has_line(written, line)) << line;

  frmMain::new_drawing();
  EXPECT_EQ(s.unitsofmeasure, "I");
  testing_support::expect_unit_settings(s, inch_, 1);

  ASSERT_NO_FATAL_FAILURE(open("PLATEMM.CDM"));
  EXPECT_EQ(s.unitsofmeasure, "M");
  testing_support::expect_unit_settings(s, mm);
  EXPECT_EQ(s.numformat, "####0.0000");
  EXPECT_EQ(make_program(), written);
}

// New takes the setup's units and converts every setting into them, as a
// change of units back would: what the user set in millimetres stays set,
// in inches.  The setup layer's grids and stock come as the setup holds
// them.
TEST_F(UnitsRoads, NewAfterAChangeToMillimetresIsInInchesWithWhatTheUserSet) {
  auto& s = document::settings();
  frmMain::new_drawing();
  const document::Settings fresh = s;  // the shipped setup's new drawing
  change_units_to("M");
  s.leadinlength = 3.81f;  // typed in millimetres: 0.15 in
  ASSERT_FLOAT_EQ(s.finaldepth, 6.35f);  // the plate's 0.25
  frmMain::new_drawing();
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_EQ(s.partdimz, 0.5f);
  EXPECT_FLOAT_EQ(s.leadinlength, 0.15f);
  s.leadinlength = fresh.leadinlength;
  testing_support::expect_unit_settings(s, fresh);
  EXPECT_EQ(s.visualgrid, 0.5f);
  EXPECT_EQ(s.cursorgrid, 0.0625f);
  EXPECT_EQ(s.coordformat, "##0.0000");
  EXPECT_EQ(s.cncformat, "##0.0####");
  EXPECT_FLOAT_EQ(document::tool_radius(0), 0.125f);
}

// The shipped setup's machine cycles (G81, G82, G83, G79): each one's final
// depth, incremental (peck) depth and feed, and its dwell.
struct Cycles {
  std::vector<float> final_depth, incr_depth, feed, dwell;
};
Cycles cycles_now() {
  const auto& s = document::settings();
  return {s.cyclefinaldepth, s.cycleincrdepth, s.cyclefeedrate, s.cycledwell};
}

// Every cycle's depths and feed `factor` times those of `inch` (to within
// single-precision rounding), its dwell (seconds) the same.
void expect_cycles(const Cycles& inch, float factor) {
  const Cycles now = cycles_now();
  ASSERT_EQ(now.final_depth.size(), inch.final_depth.size());
  for (size_t i = 0; i < inch.final_depth.size(); ++i) {
    SCOPED_TRACE(document::settings().cycletext[i]);
    EXPECT_FLOAT_EQ(now.final_depth[i], inch.final_depth[i] * factor);
    EXPECT_FLOAT_EQ(now.incr_depth[i], inch.incr_depth[i] * factor);
    EXPECT_FLOAT_EQ(now.feed[i], inch.feed[i] * factor);
    EXPECT_EQ(now.dwell[i], inch.dwell[i]);
  }
}

// The machine cycles follow the units on every road that converts the
// other settings: to millimetres by the title block, by Open of a
// millimetre drawing and by a setup saved in millimetres, and back to
// inches by the title block, New, Revert, Open of an inch drawing and the
// inch setup.  Once they kept their inch numbers through every road: a G81
// 0.25 deep became 0.25 mm, a G83 of 12.7 mm a drill 12.7 in deep.
TEST_F(UnitsRoads, TheMachineCyclesDepthsAndFeedsFollowTheUnitsOnEveryRoad) {
  const Cycles inch = cycles_now();
  ASSERT_EQ(inch.final_depth, (std::vector<float>{-0.25f, -0.25f, -0.5f, -0.1f}));
  ASSERT_EQ(inch.incr_depth, (std::vector<float>{0, 0, 0.1f, 0.05f}));
  ASSERT_EQ(inch.feed, (std::vector<float>{5, 5, 5, 6}));
  ASSERT_EQ(inch.dwell, (std::vector<float>{0, 0.5f, 0, 0}));
  auto& s = document::settings();

  // A millimetre drawing (the plate saved after a change of units) and a
  // millimetre setup (the shipped one saved after it).
  change_units_to("M");
  s.currentfile = "PLATEMM.CDM";
  ASSERT_TRUE(frmMain::save_Drawing());
  testing_support::ui().file_answers = {s.programdir + "metric.msu"};
  frmMain::mnuOptionsSaveSetupAs_Click();
  ASSERT_NE(testing_support::read_file(s.programdir + "metric.msu").find("\r\ncycle final depth =-6.35\r\n"),
            std::string::npos);
  change_units_to("I");
  ASSERT_NO_FATAL_FAILURE(open("PLATE.CDM"));
  testing_support::ui().file_answers = {s.programdir + "standard.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_NO_FATAL_FAILURE(expect_cycles(inch, 1));

  const auto title_block = [] { change_units_to("M"); };
  const auto open_mm = [this] { open("PLATEMM.CDM"); };
  const auto load_mm = [&s] {
    testing_support::ui().file_answers = {s.programdir + "metric.msu"};
    frmMain::mnuOptionLoadSetup_Click();
  };
  struct Road {
    const char* there;
    std::function<void()> to_mm;
    const char* back;
    std::function<void()> to_inch;
  };
  const Road roads[] = {
      {"Drawing Title Block", title_block, "Drawing Title Block", [] { change_units_to("I"); }},
      {"Drawing Title Block", title_block, "File > New", [] { frmMain::new_drawing(); }},
      {"Drawing Title Block", title_block, "File > Revert", [] { frmMain::mnuFileRevert_Click(); }},
      {"File > Open of a millimetre drawing", open_mm, "File > Open of an inch drawing", [this] { open("PLATE.CDM"); }},
      {"Load Setup in millimetres", load_mm, "Load Setup in inches", [&s] {
         testing_support::ui().answers = {MsgResult::No};  // "Drawing not saved! Save now?"
         testing_support::ui().file_answers = {s.programdir + "standard.msu"};
         frmMain::mnuOptionLoadSetup_Click();
       }},
      {"Load Setup in millimetres", load_mm, "Revert to Saved Defaults", [] {
         testing_support::ui().answers = {MsgResult::OK};
         frmMain::mnuOptionsRevertSaved_Click();
       }},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(std::string(r.there) + ", then " + r.back);
    ASSERT_NO_FATAL_FAILURE(open("PLATE.CDM"));
    r.to_mm();
    ASSERT_EQ(s.unitsofmeasure, "M");
    ASSERT_NO_FATAL_FAILURE(expect_cycles(inch, 25.4f));
    r.to_inch();
    ASSERT_EQ(s.unitsofmeasure, "I");
    ASSERT_NO_FATAL_FAILURE(expect_cycles(inch, 1));
  }
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

// A G83 placed after a change to millimetres is written in millimetres:
// 0.5 in deep is Z12.7, its 0.1 in pecks K2.54, at the point placed,
// (25.4, 50.8); its feed of 5 in/min is 127 mm/min, the feed the drill
// cycles before it run at (F1270, so not written again).  Once it was
// written "Z0.5 K0.1 F50" under G71: a hole 0.5 mm deep, drilled at 5
// mm/min.
TEST_F(UnitsRoads, AG83PlacedAfterAChangeToMillimetresWritesItsDepthInMillimetres) {
  change_units_to("M");
  const auto& s = document::settings();
  ASSERT_EQ(s.cycletext[2], "G83 Peck Drill");
  const int before = model::tables().pathcount;
  ASSERT_TRUE(MachineCycles::add_cycle_at_marker(2, 25.4f, 50.8f));
  ASSERT_EQ(model::tables().pathcount, before + 1);
  const std::string program = make_program();
  EXPECT_TRUE(has_line(program, "G71"));
  EXPECT_TRUE(has_line(program, "G81 X12.7 Y12.7 Z6.35 F1270")) << program;
  EXPECT_TRUE(has_line(program, "G83 X25.4 Y50.8 Z12.7 K2.54")) << program;
  const auto& t = model::tables();
  const int row = t.pathcount;
  EXPECT_FLOAT_EQ(t.psz[row], -12.7f);
  EXPECT_FLOAT_EQ(t.psxc[row], 2.54f);
  EXPECT_FLOAT_EQ(t.psfeed[row], 127.0f);
}

// The coincidence tolerance is a length like the others: a drawing changed
// to millimetres judges its points and arcs as it did in inches (the
// shipped 0.001 in becomes 0.0254 mm).  A rectangle 2 x 1 whose last
// corner is 0.0005 in open is profiled round as one closed path, outside,
// in inches and in millimetres alike (0.0127 mm open, it would be an open
// chain at a tolerance of 0.001 mm); a path arc whose end lies 0.0005 in
// off the circle of its start is written in both (at 0.001 mm the writer
// would refuse it, 0.0127 mm off).
TEST_F(UnitsRoads, TheToleranceHoldsInMillimetresAsInInches) {
  auto& s = document::settings();
  auto& t = model::tables();
  ASSERT_FLOAT_EQ(s.aperture, 0.001f);
  testing_support::show_pixels_per_unit(96);
  t.segcount = t.pathcount = 0;
  geom_test::line(0, 0, 2, 0);
  geom_test::line(2, 0, 2, 1);
  geom_test::line(2, 1, 0, 1);
  geom_test::line(0, 1, 0.0005f, 0.0004f);
  std::vector<int> rows;
  for (const float k : {1.0f, 25.4f}) {
    SCOPED_TRACE(k == 1 ? "inches" : "millimetres");
    if (k != 1) {
      change_units_to("M");
      EXPECT_FLOAT_EQ(s.aperture, 0.0254f);
    }
    t.pathcount = 0;
    ASSERT_TRUE(Tesk37_A::place_profile_path(1, 0, 0, k, 0, -0.1f * k, 10 * k, 1, 0, 0, 0,
                                             toolpath::click_in_current_view(k, -k)));
    rows.push_back(t.pathcount);
    // Round the rectangle, back to where it started.
    EXPECT_NEAR(t.psx1[t.pathcount], t.psx0[1], 0.001 * k);
    EXPECT_NEAR(t.psy1[t.pathcount], t.psy0[1], 0.001 * k);
    EXPECT_NEAR(t.psx0[1], 0, 1e-6);
    EXPECT_NEAR(t.psy0[1], -document::tool_radius(model::tools().selectedtool), 1e-5 * k);
    t.pathcount = 0;
    cnc_test::add_rows({{1, 0, -k, k, -k, 0, 0, -0.1f * k, 10 * k},
                        {3, k, -k, 2.0005f * k, 0, k, 0, -0.1f * k, 10 * k}});
    bool written = true;
    try {
      (void)cnc_test::write("Mill", "ROADS.CNC");
    } catch (const support::VbError& e) {
      written = false;
      ADD_FAILURE() << e.Description;
    }
    EXPECT_TRUE(written);
  }
  EXPECT_EQ(rows[0], rows[1]);
}

}  // namespace
