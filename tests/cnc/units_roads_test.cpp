// A drawing gets its units other than by the title block's change: a new
// drawing takes the setup's, Open and Revert the drawing file's.  Every
// length and feed setting then is in those units, whatever units were in
// force before: the values the file carries come as it holds them, the
// others converted as a change of units converts them.  Once New, Open and
// Revert kept the old units' step-over distance, lead-in length, spiral
// start and plunge rate (New all of them): after a change to millimetres
// an inch program plunged at 101.6 in/min and New cut 6.35 in deep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "cnc_fixture.h"
#include "common/sample_plate.h"
#include "common/unit_settings.h"
#include "document/commands.h"
#include "document/units.h"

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

}  // namespace
