// A setup read in other units than those in force (Options > Load Setup,
// Revert to Saved Defaults, Save As Default, start-up): the values the
// file carries come in its units, and what it does not carry is converted
// into them as a change of units converts it: a setting it leaves out, a
// tool slot it does not name, the stock and grids of a new drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/sample_plate.h"
#include "common/table_state.h"
#include "common/test_support.h"
#include "common/unit_settings.h"
#include "document/commands.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "document/units.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/ui.h"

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
  ASSERT_TRUE(frmMain::load_defaults("Start-up"));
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

namespace {

using testing_support::TableState;

// The sample plate's rows times `factor`, to within single-precision
// rounding (and the 5 decimals an entity keeps in its file, `saved`): every
// entity coordinate; every path element's points, centre, depth and feed,
// a machine cycle's incremental depth for its centre, its dwell as it was.
void expect_rows_scaled(const TableState& inch, float factor, bool saved = false) {
  const TableState now = TableState::now();
  ASSERT_EQ(now.segs.size(), inch.segs.size());
  ASSERT_EQ(now.paths.size(), inch.paths.size());
  const auto near = [](float got, float want, double tol) { EXPECT_NEAR(got, want, tol + 2e-7 * std::fabs(want)); };
  const double entity_tol = saved ? 0.000005 : 0;
  for (size_t i = 0; i < inch.segs.size(); ++i) {
    SCOPED_TRACE("entity " + std::to_string(i + 1));
    const auto& a = inch.segs[i];
    const auto& b = now.segs[i];
    EXPECT_EQ(b.type, a.type);
    for (auto [got, was] : {std::pair{b.x0, a.x0}, {b.y0, a.y0}, {b.x1, a.x1}, {b.y1, a.y1}, {b.xc, a.xc}, {b.yc, a.yc}})
      near(got, was * factor, entity_tol);
  }
  for (size_t i = 0; i < inch.paths.size(); ++i) {
    SCOPED_TRACE("path element " + std::to_string(i + 1));
    const auto& a = inch.paths[i];
    const auto& b = now.paths[i];
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.attr, a.attr);
    const bool cycle = a.type >= model::PATH_FIRST_CYCLE;
    for (auto [got, was] : {std::pair{b.x0, a.x0}, {b.y0, a.y0}, {b.x1, a.x1}, {b.y1, a.y1}, {b.xc, a.xc},
                            {b.z, a.z}, {b.feed, a.feed}})
      near(got, was * factor, 0);
    near(b.yc, cycle ? a.yc : a.yc * factor, 0);
  }
}

// The slip the suite let through: a setup that names its units in lower
// case ("units of measure =m") is a millimetre setup.  Loaded over the
// sample plate in inches (Options > Load Setup), it takes the plate
// whole into millimetres, as the title block's change of units would: the
// plate 4 in across is 101.6 mm across, never 4 mm, its paths with it
// (depths and feeds, not the drill's dwell).  The undo history, which
// holds inch values, is cleared; the drawing counts as changed (its file
// holds inches); saved and opened again, it is the same millimetre part.
TEST(SetupUnits, ASetupInMillimetresTakesTheOpenInchDrawingIntoMillimetres) {
  const std::string dir = testing_support::home() + "/setup_units/plate/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
  auto& s = document::settings();
  auto& t = model::tables();
  ASSERT_EQ(s.unitsofmeasure, "I");
  ASSERT_GT(t.segcount, 0);
  ASSERT_GT(t.pathcount, 0);
  const TableState inch = TableState::now();
  Utilities::RecordPathUndo(1, "A", true);  // something Undo could take back
  write_file(s.programdir + "metric.msu",
             "units of measure =m\r\nfinal depth =-5\r\nroughing feedrate = 250\r\npart dim x = 120\r\n"
             "tool # = 1\r\ntool radius = 3.175\r\n");
  testing_support::ui().file_answers = {s.programdir + "metric.msu"};
  frmMain::mnuOptionLoadSetup_Click();
  ASSERT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes[0].text;
  ASSERT_TRUE(testing_support::ui().reports.empty());
  EXPECT_EQ(s.unitsofmeasure, "M");
  EXPECT_EQ(s.defaultunits, "M");
  EXPECT_EQ(s.numformat, "####0.0000");
  ASSERT_NO_FATAL_FAILURE(expect_rows_scaled(inch, 25.4f));
  EXPECT_EQ(t.drawingsaved, 0);
  EXPECT_EQ(Utilities::undo_history().UndoTop, 0);
  // The setup's values as it holds them, the stock its own.
  EXPECT_EQ(s.finaldepth, -5.0f);
  EXPECT_EQ(s.roughingfeedrate, 250.0f);
  EXPECT_EQ(s.partdimx, 120.0f);
  EXPECT_FLOAT_EQ(document::tool_radius(0), 3.175f);

  s.currentfile = "PLATEMM.CDM";
  ASSERT_TRUE(frmMain::save_Drawing());
  frmMain::new_drawing();
  s.selecteddir = dir;
  s.selectedname = "PLATEMM.CDM";
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(s.unitsofmeasure, "M");
  ASSERT_NO_FATAL_FAILURE(expect_rows_scaled(inch, 25.4f, true));
}

// The way back: the inch setup loaded over a millimetre drawing takes it
// into inches.  A setup written by hand without its units is in the units
// of the setup it replaces (inches here), and so are the values it
// carries: its roughing feed of 12 is 12 in/min.
TEST(SetupUnits, AnInchSetupOrOneWithoutUnitsTakesAMillimetreDrawingIntoInches) {
  const std::string dir = testing_support::home() + "/setup_units/back/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
  auto& s = document::settings();
  const TableState inch = TableState::now();
  for (const char* setup : {"standard.msu", "bare.msu"}) {
    SCOPED_TRACE(setup);
    testing_support::change_units_to("M");
    ASSERT_NO_FATAL_FAILURE(expect_rows_scaled(inch, 25.4f));
    write_file(s.programdir + "bare.msu", "roughing feedrate = 12\r\n");
    testing_support::ui().answers = {support::MsgResult::No};  // "Drawing not saved! Save now?"
    testing_support::ui().file_answers = {s.programdir + setup};
    frmMain::mnuOptionLoadSetup_Click();
    EXPECT_EQ(s.unitsofmeasure, "I");
    ASSERT_NO_FATAL_FAILURE(expect_rows_scaled(inch, 1));
  }
  EXPECT_EQ(s.roughingfeedrate, 12.0f);
  EXPECT_FLOAT_EQ(s.zplungerate, 4.0f);
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

// A drawing that millimetres would take beyond the drawing's range (an
// entity 50,000 in out) refuses the millimetre setup whole: the user is
// told, and the drawing, its settings and the setup in use stay as they
// were.
TEST(SetupUnits, ADrawingThatWouldLeaveTheRangeRefusesTheSetupWhole) {
  const std::string dir = testing_support::home() + "/setup_units/far/";
  ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
  auto& s = document::settings();
  auto& t = model::tables();
  t.x1[1] = 50000;
  const TableState before = TableState::now();
  write_file(s.programdir + "metric.msu", "units of measure =M\r\ndrawing title =Metric\r\n");
  testing_support::ui().file_answers = {s.programdir + "metric.msu"};
  document::Settings settings_before = s;
  settings_before.chosenpath = s.programdir + "metric.msu";  // the file chosen
  frmMain::mnuOptionLoadSetup_Click();
  const auto& ui = testing_support::ui();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Loading the millimetre setup " + s.programdir +
                                  "metric.msu would put a coordinate, depth or distance of the open drawing outside "
                                  "the range a drawing holds (-1000000 to 1000000): nothing was changed.");
  EXPECT_TRUE(ui.reports.empty());
  EXPECT_TRUE(TableState::now() == before);
  EXPECT_TRUE(s == settings_before);
}

// A millimetre setup that leaves out a value the setup in use holds in
// inches converts it (the stock, a tool it does not name); a value the
// conversion would take beyond the drawing's range (50,000 in is 1,270,000
// mm) refuses the setup whole, before anything of it is taken: every
// setting, the tool chest and every row of the open drawing stay as they
// were, and the user is told.  The check was there, and no test held it:
// taken out, such a setup loaded a stock nothing can show or cut.
TEST(SetupUnits, AValueLeftOutThatMillimetresWouldTakeBeyondTheRangeRefusesTheSetupWhole) {
  struct Case {
    const char* what;
    const char* inch_lines;  // the inch setup in use holds these
  };
  const Case cases[] = {
      {"the stock 50,000 in across", "part dim x = 50000\r\n"},
      {"a tool 100,000 in across", "tool # = 7\r\ntool name =huge\r\ntool radius = 50000\r\n"},
  };
  // Each case to its end (an ASSERT leaves only its own case).
  const auto refused_whole = [](const Case& c) {
    support::reset_all_module_data();
    const std::string dir = testing_support::home() + "/setup_units/left_out/";
    ASSERT_NO_FATAL_FAILURE(testing_support::open_sample_plate(dir));
    auto& s = document::settings();
    const std::string shipped = testing_support::read_file(s.programdir + "standard.msu");
    write_file(s.programdir + "large.msu", shipped + c.inch_lines);
    testing_support::ui().file_answers = {s.programdir + "large.msu"};
    frmMain::mnuOptionLoadSetup_Click();
    ASSERT_EQ(s.setupname, "large.msu");
    ASSERT_EQ(s.unitsofmeasure, "I");
    write_file(s.programdir + "metric.msu", "units of measure =M\r\ndrawing title =Metric\r\n");

    const TableState rows = TableState::now();
    const model::ToolTable tools = model::tools();
    document::Settings before = s;
    before.chosenpath = s.programdir + "metric.msu";  // the file chosen
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    ui.file_answers = {s.programdir + "metric.msu"};
    frmMain::mnuOptionLoadSetup_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.back().text, "Loading the millimetre setup " + s.programdir +
                                        "metric.msu would put a coordinate, depth or distance of the open drawing "
                                        "outside the range a drawing holds (-1000000 to 1000000): nothing was "
                                        "changed.");
    EXPECT_EQ(ui.boxes.back().title, "Load Setup");
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(s == before);
    EXPECT_TRUE(TableState::now() == rows);
    EXPECT_TRUE(model::tools().toolradius == tools.toolradius && model::tools().toolname == tools.toolname);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused_whole(c);
  }
}

}  // namespace
