// A setup read in other units than those in force (Options > Load Setup,
// Revert to Saved Defaults, Save As Default, start-up): the values the
// file carries come in its units, and what it does not carry is converted
// into them as a change of units converts it: a setting it leaves out, a
// tool slot it does not name, the stock and grids of a new drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "common/unit_settings.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "document/units.h"
#include "model/tables.h"

namespace {

using testing_support::change_units_to;
namespace fs = std::filesystem;
using testing_support::write_file;

// A program folder of the test's own holding the shipped defaults and
// setup, read as at start-up, with a new drawing.
void start_with_shipped_setup() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = testing_support::home() + "/setup_units/" + info->name() + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"tesk.def", "standard.msu"})
    fs::copy_file(testing_support::fixture("../data/") + name, dir + name);
  auto& s = document::settings();
  s.programdir = dir;
  ASSERT_TRUE(frmMain::load_defaults());
  frmMain::applydefaults();
  frmMain::set_num_formats();
  frmMain::new_drawing();
  ASSERT_EQ(s.unitsofmeasure, "I");
}

// A millimetre shop setup written by hand: a few depths and feeds, one
// tool.  It leaves out the plunge rate, the lead-in, the spiral start, the
// positions, the clearances, the stock and the grids.
constexpr const char* kMetricSetup =
    "final depth =-5\r\n"
    "z cut per pass = 1\r\n"
    "roughing feedrate = 250\r\n"
    "finishing feedrate = 200\r\n"
    "units of measure =M\r\n"
    "tool # = 1\r\n"
    "tool name =6 mm end mill\r\n"
    "tool radius = 3\r\n";

TEST(SetupUnits, LoadSetupInMillimetresConvertsWhatTheFileLeavesOut) {
  ASSERT_NO_FATAL_FAILURE(start_with_shipped_setup());
  auto& s = document::settings();
  const document::Settings inch = s;
  const std::string path = s.programdir + "metric.msu";
  write_file(path, kMetricSetup);
  testing_support::ui().file_answers = {path};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_TRUE(testing_support::ui().reports.empty());
  EXPECT_EQ(s.unitsofmeasure, "M");
  EXPECT_EQ(s.defaultunits, "M");

  // Carried: as the file holds them.
  EXPECT_EQ(s.finaldepth, -5.0f);
  EXPECT_EQ(s.zcutperpass, 1.0f);
  EXPECT_EQ(s.roughingfeedrate, 250.0f);
  EXPECT_EQ(s.finishingfeedrate, 200.0f);
  // Left out: the shipped inch values in millimetres (the plunge rate 4,
  // the lead-in 0.1, the spiral start 0.05, the start height 1, the
  // clearance 0.01), the stock 4 x 3 x 0.5 and the grids 0.5 and 1/16 of
  // the new drawing the command makes.
  EXPECT_FLOAT_EQ(s.zplungerate, 101.6f);
  EXPECT_FLOAT_EQ(s.leadinlength, 2.54f);
  EXPECT_FLOAT_EQ(s.pocketdistancefromcenter, 1.27f);
  EXPECT_FLOAT_EQ(s.zstartpos, 25.4f);
  EXPECT_FLOAT_EQ(s.minimumroughingclearance, 0.254f);
  EXPECT_FLOAT_EQ(s.partdimx, 101.6f);
  EXPECT_FLOAT_EQ(s.partdimz, 12.7f);
  EXPECT_FLOAT_EQ(s.visualgrid, 12.7f);
  EXPECT_FLOAT_EQ(s.cursorgrid, 1.5875f);
  // The step-over follows its 40 % of the file's tool 1, 6 mm across.
  EXPECT_FLOAT_EQ(s.toolspacingdistance, 2.4f);

  // Tool 1 is the file's; tool 2 (the 1/8 end mill the file does not
  // name) keeps its size, 3.175 mm across.
  const auto& t = model::tools();
  EXPECT_EQ(t.toolname[0], "6 mm end mill");
  EXPECT_FLOAT_EQ(document::tool_radius(0), 3.0f);
  EXPECT_EQ(t.toolname[1], "1/8 end mill 2 flute");
  EXPECT_FLOAT_EQ(document::tool_radius(1), 1.5875f);
  EXPECT_EQ(s.numformat, "####0.0000");
  EXPECT_EQ(s.cncformat, "####0.0###");

  // Back to the shipped setup: every value as it was in inches.
  testing_support::ui().file_answers = {s.programdir + "standard.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  EXPECT_EQ(s.unitsofmeasure, "I");
  // The file's own values this time, the tools included.
  testing_support::expect_unit_settings(s, inch);
  EXPECT_FLOAT_EQ(document::tool_radius(1), 0.0625f);
  EXPECT_EQ(s.numformat, "##0.00000");
}

// Revert to Saved Defaults, Save As Default and New after a change to
// millimetres: each leaves the settings, the stock, the grids and the
// tools in the units the drawing then has.
TEST(SetupUnits, SetupCommandsAfterAChangeOfUnitsKeepEveryValueInTheDrawingsUnits) {
  ASSERT_NO_FATAL_FAILURE(start_with_shipped_setup());
  auto& s = document::settings();
  const document::Settings inch = s;
  change_units_to("M");
  const document::Settings mm = s;

  // Revert to Saved Defaults: the shipped inch setup again.
  testing_support::ui().answers = {support::MsgResult::OK};
  frmMain::mnuOptionsRevertSaved_Click();
  EXPECT_EQ(s.unitsofmeasure, "I");
  testing_support::expect_unit_settings(s, inch);
  EXPECT_EQ(s.coordformat, "##0.0000");

  // Save As Default in millimetres: the setup file becomes a millimetre
  // one, and New then makes a millimetre drawing with the same values.
  change_units_to("M");
  frmMain::mnuOptionsSaveAsDefault_Click();
  ASSERT_TRUE(testing_support::ui().reports.empty());
  EXPECT_EQ(s.defaultunits, "M");
  frmMain::new_drawing();
  EXPECT_EQ(s.unitsofmeasure, "M");
  testing_support::expect_unit_settings(s, mm);
  EXPECT_FLOAT_EQ(s.partdimx, 101.6f);
  EXPECT_FLOAT_EQ(document::tool_radius(0), 3.175f);
  EXPECT_EQ(s.numformat, "####0.0000");

  // Changed to inches in the title block, New is millimetres again.
  change_units_to("I");
  frmMain::new_drawing();
  EXPECT_EQ(s.unitsofmeasure, "M");
  testing_support::expect_unit_settings(s, mm);
}

}  // namespace

// A setting the drawing's units cannot hold (a plunge rate of 3E38 in/min
// is beyond any single in millimetres) refuses the way whole: Open of a
// millimetre drawing is reported (an overflow in frmMain.load_Drawing) and
// leaves the drawing, its units and every setting as they were.
TEST(SetupUnits, ASettingTheNewUnitsCannotHoldRefusesTheOpenWhole) {
  auto& s = document::settings();
  const std::string dir = testing_support::home() + "/setup_units/";
  fs::create_directories(dir);
  s.unitsofmeasure = "M";
  write_file(dir + "METRIC.CDM", document::drawing_file_text());
  s.unitsofmeasure = "I";
  s.currentfile = "PLATE.CDM";
  s.finaldepth = 0.25f;
  s.zplungerate = 3e38f;
  const document::Settings before = s;
  s.selecteddir = dir;
  s.selectedname = "METRIC.CDM";
  EXPECT_FALSE(frmMain::load_Drawing());
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  EXPECT_NE(testing_support::ui().reports[0].find("Description: Overflow"), std::string::npos);
  s.selecteddir = before.selecteddir;
  s.selectedname = before.selectedname;
  EXPECT_TRUE(s == before);
}
