// File > New, Open and Revert in the real main window after Options >
// Drawing Title Block changed the units to millimetres: the drawing they
// leave is in inches, and so is every setting (what Pocketing/Profiling
// Specs shows, the status bar's Z, the program written).  New once kept
// the millimetre depths and feeds in the inch drawing (Final Depth -6.35,
// a program cutting 6.35 in deep into a 0.5 in stock at about 200
// in/min); Open and Revert kept the step-over distance, lead-in length,
// spiral start and plunge rate (a program plunging at 101.6 in/min).
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "cnc/make_cnc.h"
#include "cnc/same_part.h"
#include "common/programs_shown.h"
#include "common/modal.h"
#include "common/sample_plate.h"
#include "document/commands.h"
#include "document/settings.h"
#include "editing/gui/mouse_fixture.h"
#include "pocketing/mill_program.h"
#include "shell/dlg_title_block.h"
#include "support/clock.h"

namespace {

using support::MsgResult;
using testing_support::when_modal;

class UnitsRoadsWindowTest : public testing_support::ProgramsShown<mouse_test::MouseWindowTest> {
 protected:

  // Options > Drawing Title Block, mm, Accept.
  void change_to_millimetres() {
    when_modal<dlgTitleBlock>([](dlgTitleBlock* d) {
      d->optMM->click();
      d->cmdAccept->click();
    });
    tool("miDrawingTitleBlock");
    ASSERT_EQ(document::settings().unitsofmeasure, "M");
  }

  // What CAM > Pocketing/Profiling Specs shows, by field; Cancel.
  std::map<std::string, std::string> pocketing_specs() {
    std::map<std::string, std::string> shown;
    when_modal<QDialog>([&shown](QDialog* d) {
      EXPECT_EQ(d->objectName(), "dlgPocketingPrm");
      for (auto [name, field] : std::vector<std::pair<const char*, const char*>>{
               {"Start Depth", "txtstartdepth"},
               {"Final Depth", "txtfinaldepth"},
               {"Depth Per Pass", "txtzcutperpass"},
               {"Clearance X & Y", "txtminroughclear"},
               {"Clearance Z", "txtminzfinish"},
               {"Rough Cut", "txtroughfeedrate"},
               {"Finishing Cut", "txtfinishfeedrate"},
               {"Z-Axis Plunge", "txtZPlungeRate"},
               {"Step Over Distance", "txtToolSpacingDistance"},
               {"Entry/Exit Length", "txtLeadInLength"},
               {"Spiral Start", "txtDistFrCenter"},
           }) {
        const auto* edit = d->findChild<QLineEdit*>(field);
        shown[name] = edit ? edit->text().toStdString() : "(no field)";
      }
      d->reject();
    });
    tool("miPocketingSpecs");
    return shown;
  }

  // CAM > Make CNC File; the program's text.
  std::string make_program() {
    return program_made([this] { tool("miMakeCNCFile"); });
  }

  // A 3 x 1.5 in plate drawn with the mouse on the 1/16 in grid, and Place
  // One Path Segment round its bottom edge.
  void draw_plate_and_place_its_profile() {
    if (!w().abMain().tool("CGrid")->isChecked()) tool("CGrid");  // 1/16 in
    tool("miLine");
    click(0, 0, Qt::RightButton);
    click(3, 0);
    click(3, 1.5f);
    click(0, 1.5f);
    click(0, 0);
    ASSERT_EQ(model::tables().segcount, 4);
    EXPECT_EQ(model::tables().x1[1], 3.0f) << "drawn in inches on the inch grid";
    place_one({0.05f, 0.05f}, {1.5f, 0.05f}, {3.5f, -0.5f});
    ASSERT_EQ(model::tables().pathcount, 11);
  }

  // File > Open of a drawing in the drawing folder (No to saving a
  // changed one).
  void open(const std::string& name) {
    if (frmMain::drawing_changed()) ui().answers.push_back(MsgResult::No);
    ui().file_answers.push_back(prog_ + "CNC/" + name);
    tool("miOpen");
    ASSERT_EQ(document::settings().currentfile, name);
  }
  // File > Save As in the drawing folder.
  void save_as(const std::string& name) {
    ui().file_answers.push_back(prog_ + "CNC/" + name);
    tool("miSaveAs");
    ASSERT_EQ(document::settings().currentfile, name);
    ASSERT_FALSE(frmMain::drawing_changed());
  }
};

// The shipped setup's plan for the 3 x 1.5 plate's bottom edge, worked by
// hand: from the start height 1, levels 0.05 apart down to 0.25 with 0.01
// left for the last (the finishing feed 8 on the first and last, the
// roughing feed 10 between), plunging at 4; the path 1/8 below the edge.
const std::vector<std::string> kPlateMoves = {
    "G00 Z1.0",       "G00 X0.0 Y-0.125", "G01 Z-0.05 F40", "G01 X3.0 F80",   "G01 X0.0",
    "G01 Z-0.1 F40",  "G01 X3.0 F100",    "G01 X0.0",       "G01 Z-0.15 F40", "G01 X3.0 F100",
    "G01 X0.0",       "G01 Z-0.2 F40",    "G01 X3.0 F100",  "G01 X0.0",       "G01 Z-0.24 F40",
    "G01 X3.0 F100",  "G01 X0.0",         "G01 Z-0.25 F40", "G01 X3.0 F80",   "G00 Z1.0",
};
// The same plan in millimetres, each value 25.4 times (feeds in tenths of
// a millimetre per minute: 4 in/min is 101.6 mm/min, F1016).
const std::vector<std::string> kPlateMovesMM = {
    "G00 Z25.4",         "G00 X0.0 Y-3.175", "G01 Z-1.27 F1016", "G01 X76.2 F2032",  "G01 X0.0",
    "G01 Z-2.54 F1016",  "G01 X76.2 F2540",  "G01 X0.0",         "G01 Z-3.81 F1016", "G01 X76.2 F2540",
    "G01 X0.0",          "G01 Z-5.08 F1016", "G01 X76.2 F2540",  "G01 X0.0",         "G01 Z-6.096 F1016",
    "G01 X76.2 F2540",   "G01 X0.0",         "G01 Z-6.35 F1016", "G01 X76.2 F2032",  "G00 Z25.4",
};

// What Pocketing/Profiling Specs shows for the shipped inch setup.
const std::map<std::string, double> kShippedSpecs = {
    {"Start Depth", 0},        {"Final Depth", -0.25},      {"Depth Per Pass", 0.05},
    {"Clearance X & Y", 0.01}, {"Clearance Z", 0.01},       {"Rough Cut", 10},
    {"Finishing Cut", 8},      {"Z-Axis Plunge", 4},        {"Step Over Distance", 0.1},
    {"Entry/Exit Length", 0.1}, {"Spiral Start", 0.05},
};

// Every field shows its value, to within single-precision rounding (a
// value taken to millimetres and back may show 0.009999999 for 0.01).
void expect_specs(const std::map<std::string, std::string>& shown, const std::map<std::string, double>& want) {
  ASSERT_EQ(shown.size(), want.size());
  for (const auto& [name, value] : want) {
    const std::string& text = shown.at(name);
    EXPECT_NEAR(std::stod(text), value, 1e-6 * std::max(1.0, std::fabs(value))) << name << ": " << text;
  }
}

// The moves of a program: its lines from the first "G00 Z" on, up to the
// end of the cutting (before the return to the machine's home).
std::vector<std::string> moves(const std::string& program) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& line : cnc_test::program_lines(program)) {
    if (!inside && line.rfind("G00 Z", 0) == 0) inside = true;
    if (line.find("G28") != std::string::npos) break;
    if (inside && !line.empty() && line[0] == 'G') out.push_back(line);
  }
  return out;
}

// The numbers a program's moves give `letter` (Z depths, F feeds), each
// once.
std::vector<std::string> words(const std::string& program, char letter) {
  std::vector<std::string> out;
  for (const std::string& line : moves(program)) {
    std::istringstream in(line);
    for (std::string w; in >> w;)
      if (w[0] == letter && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

// The plate's program on the 4 x 3 x 0.5 in stock (times `factor`): no cut
// reaches into the 3 x 1.5 plate, no rapid meets metal, and nothing goes
// below the stock.
void expect_cuts_the_plate(const std::string& program, double factor) {
  const auto verdict = mill_program::replay(program, lathe_program::rect(-0.5 * factor, -0.5 * factor, 4 * factor, 3 * factor),
                                            lathe_program::rect(0, 0, 3 * factor, 1.5 * factor), 0.125 * factor, 0,
                                            0.001 * factor);
  EXPECT_TRUE(verdict.faults.empty()) << lathe_program::listed(verdict.faults);
  for (const std::string& z : words(program, 'Z')) {
    const double depth = std::stod(z.substr(1));
    EXPECT_TRUE(depth >= -0.5 * factor && depth <= 1 * factor) << z;
  }
}

// mm, File > New (No to saving the converted empty drawing), then a 3 x
// 1.5 plate drawn with the mouse, Place One Path Segment round its bottom
// edge and Make CNC File: an inch program at the shipped depths and
// feeds, replayed on the 0.5 in stock.
TEST_F(UnitsRoadsWindowTest, NewAfterAChangeToMillimetresIsAnInchDrawingWithTheSetupsInchSettings) {
  start_empty();
  ASSERT_NO_FATAL_FAILURE(expect_specs(pocketing_specs(), kShippedSpecs));
  ASSERT_NO_FATAL_FAILURE(change_to_millimetres());
  EXPECT_EQ(pocketing_specs().at("Final Depth"), "-6.35");
  EXPECT_EQ(w().panel(5)->text().toStdString(), "Z: -6.3500");

  ui().answers.push_back(MsgResult::No);  // "Drawing not saved! Save now?"
  tool("miNew");
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "Drawing not saved! Save now?");
  const auto& s = document::settings();
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_EQ(s.partdimx, 4.0f);
  EXPECT_EQ(s.partdimz, 0.5f);
  expect_specs(pocketing_specs(), kShippedSpecs);
  EXPECT_EQ(w().panel(5)->text().toStdString(), "Z: -0.2500");

  ASSERT_NO_FATAL_FAILURE(draw_plate_and_place_its_profile());

  ui().answers.push_back(MsgResult::Yes);  // "Drawing not saved! Save now?"
  ui().file_answers.push_back(prog_ + "CNC/PLATE3.CDM");
  const std::string program = make_program();
  const std::vector<std::string> lines = cnc_test::program_lines(program);
  for (const char* line : {"G70", ";*  {SLENGTH}: 4.0  {SWIDTH}: 3.0  {SHEIGHT}: 0.5",
                           ";*  Setup==>  {X Start}: 0.0   {Y Start}: 0.0   {Z Start}: 1.0"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << program;
  EXPECT_EQ(moves(program), kPlateMoves);
  EXPECT_EQ(words(program, 'F'), (std::vector<std::string>{"F40", "F80", "F100"}));
  expect_cuts_the_plate(program, 1);
}

// An inch drawing opened, and reverted to, after a change to millimetres
// writes the sample plate's golden program, its plunges at 4 (F40).
TEST_F(UnitsRoadsWindowTest, OpenAndRevertOfAnInchDrawingAfterAChangeToMillimetresWriteItsInchProgram) {
  testing_support::copy_sample_plate(prog_ + "CNC/");
  start_empty();
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});  // the golden program's time
  const std::string golden = cnc_test::golden("sample_plate.cnc");
  ASSERT_NO_FATAL_FAILURE(change_to_millimetres());

  ui().answers.push_back(MsgResult::No);  // "Drawing not saved! Save now?"
  ui().file_answers.push_back(prog_ + "CNC/PLATE.CDM");
  tool("miOpen");
  const auto& s = document::settings();
  ASSERT_EQ(s.currentfile, "PLATE.CDM");
  EXPECT_EQ(s.unitsofmeasure, "I");
  // The plate's own depths and clearance; its tool 2 (1/8) takes 40 %.
  auto specs = kShippedSpecs;
  specs["Final Depth"] = 0.25;
  specs["Depth Per Pass"] = 0.125;
  specs["Clearance Z"] = 0;
  specs["Step Over Distance"] = 0.05;
  expect_specs(pocketing_specs(), specs);
  EXPECT_EQ(w().panel(5)->text().toStdString(), "Z: -0.2500");
  EXPECT_EQ(make_program(), golden);

  ASSERT_NO_FATAL_FAILURE(change_to_millimetres());
  EXPECT_EQ(pocketing_specs().at("Z-Axis Plunge"), "101.6");
  tool("miReverttoSaved");
  EXPECT_EQ(s.unitsofmeasure, "I");
  expect_specs(pocketing_specs(), specs);
  EXPECT_EQ(make_program(), golden);
  EXPECT_TRUE(ui().reports.empty());
}

// A millimetre plate, written by hand: 4 x 2.5 in made millimetres, the
// shipped setup's start height, tool change, clearance, finish and
// roughing feeds in millimetres, 1/8 a pass down to 1/4 in.
constexpr const char* kMetricPlate =
    "1.0\r\nPROFILE\r\n1\r\n1\r\n-1\r\nM\r\n12.7,1,1.5875,0\r\n0,0,25.4\r\n0,0,50.8\r\n0.254\r\n40\r\n"
    "-6.35\r\n0\r\n3.175\r\n0\r\n254\r\n203.2\r\n2\r\n0\r\n1\r\n0\r\n\r\n1,1,0\r\nMetric plate\r\n"
    "Ferrowen Mill\r\nA\r\n12-12-2026\r\nWrought Aluminum Alloys 5000 6000 7000 Series\r\n101.6,76.2,6.35\r\n"
    "-6.35\r\n1,8,0,0,101.6,0\r\n1,8,101.6,0,101.6,63.5\r\n";

// The shipped inch setup's specs in millimetres, with a drawing's own
// depths, clearance and feeds.
std::map<std::string, double> metric_specs() {
  std::map<std::string, double> specs;
  for (const auto& [name, value] : kShippedSpecs) specs[name] = value * 25.4;
  specs["Final Depth"] = 6.35;  // as line 30 holds it, without its sign
  specs["Depth Per Pass"] = 3.175;
  specs["Clearance Z"] = 0;
  return specs;
}

// Started on a millimetre drawing named on the command line, under the
// shipped inch setup; File > Open of the inch sample plate; the recent
// file entry of the millimetre drawing: each time the settings the
// drawing file does not carry (plunge, step-over, lead-in, spiral start)
// are in its units with the rest.
TEST_F(UnitsRoadsWindowTest, CommandLineOpenAndRecentFilesBringTheDrawingsUnitsToEverySetting) {
  testing_support::copy_sample_plate(prog_ + "CNC/");
  testing_support::write_file(prog_ + "CNC/METRIC.CDM", kMetricPlate);
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + prog_ + "CNC/METRIC.CDM\""));
  settle();
  const auto& s = document::settings();
  ASSERT_EQ(s.currentfile, "METRIC.CDM");
  EXPECT_EQ(s.unitsofmeasure, "M");
  expect_specs(pocketing_specs(), metric_specs());
  EXPECT_EQ(w().panel(5)->text().toStdString(), "Z: -6.3500");
  EXPECT_EQ(s.numformat, "####0.0000");

  ui().file_answers.push_back(prog_ + "CNC/PLATE.CDM");
  tool("miOpen");
  ASSERT_EQ(s.currentfile, "PLATE.CDM");
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_NEAR(s.zplungerate, 4, 1e-6);
  EXPECT_NEAR(s.leadinlength, 0.1, 1e-7);
  EXPECT_EQ(s.numformat, "##0.00000");

  ASSERT_EQ(w().abMain().tool("miRecentFile2")->text().toStdString(), "&2 - " + prog_ + "CNC/METRIC.CDM");
  tool("miRecentFile2");
  ASSERT_EQ(s.currentfile, "METRIC.CDM");
  expect_specs(pocketing_specs(), metric_specs());
  EXPECT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;
}

// An inch drawing with a placed profile stays the part it is when a setup
// in millimetres reaches it, by Options > Load Setup or by Options >
// Revert to Saved Defaults with a millimetre default: it goes into
// millimetres whole, as the title block's change of units takes it, and
// the program written is the inch program's moves 25.4 times, under G71,
// replayed clean on the stock.  Saved, and opened again after New, it
// writes the same program.  Once the setup relabelled the drawing: its
// 3 in edge became 3 mm ("G71", "G01 X3.0"), 0.05 mm a level.
TEST_F(UnitsRoadsWindowTest, AnInchDrawingStaysThePartItIsWhenASetupInMillimetresReachesIt) {
  start_empty();
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  // The shipped setup in millimetres, saved as metric.msu and made the
  // default; then the shipped inch setup loaded again.
  ASSERT_NO_FATAL_FAILURE(change_to_millimetres());
  ui().file_answers.push_back(prog_ + "metric.msu");
  tool("miSaveSetupAs");
  tool("miSaveAsDefault");
  ASSERT_EQ(testing_support::read_file(prog_ + "tesk.def"), "1.0\r\nmetric.msu\r\n");
  const std::string metric = testing_support::read_file(prog_ + "metric.msu");
  for (const char* line : {"units of measure =M", "z start pos = 25.4", "z plunge rate = 101.6", "tool radius = 3.175"})
    EXPECT_NE(metric.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
  ui().answers.push_back(MsgResult::No);  // "Drawing not saved! Save now?" (the empty drawing converted)
  ui().file_answers.push_back(prog_ + "standard.msu");
  tool("miLoadSetup");
  const auto& s = document::settings();
  ASSERT_EQ(s.unitsofmeasure, "I");

  ASSERT_NO_FATAL_FAILURE(draw_plate_and_place_its_profile());
  ASSERT_NO_FATAL_FAILURE(save_as("INCH.CDM"));
  const std::string inch = make_program();
  ASSERT_EQ(moves(inch), kPlateMoves);

  struct Road {
    const char* command;
    std::function<void()> run;
    const char* saved_as;
  };
  const Road roads[] = {
      {"Options > Load Setup",
       [this] {
         ui().file_answers.push_back(prog_ + "metric.msu");
         tool("miLoadSetup");
       },
       "LOADED.CDM"},
      {"Options > Revert to Saved Defaults",
       [this] {
         ui().answers.push_back(MsgResult::OK);  // "Changes will be lost! Load defaults from disk now?"
         tool("miReverttoSavedDefaults");
       },
       "REVERTED.CDM"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.command);
    ASSERT_NO_FATAL_FAILURE(open("INCH.CDM"));
    ASSERT_EQ(s.unitsofmeasure, "I");
    ASSERT_EQ(model::tables().x1[1], 3.0f);
    ui().boxes.clear();
    road.run();
    ASSERT_TRUE(ui().reports.empty());
    // Tool 1, which placed the profile, is 1/4 in in both setups (6.35 mm
    // in metric.msu): nothing asks whether it may take another size.
    for (const auto& box : ui().boxes)
      EXPECT_EQ(box.text.rfind("Changes will be lost!", 0), 0u) << box.title << ": " << box.text;
    EXPECT_EQ(s.unitsofmeasure, "M");
    EXPECT_EQ(s.setupname, "metric.msu");
    EXPECT_FLOAT_EQ(model::tables().x1[1], 76.2f) << "the 3 in edge";
    EXPECT_TRUE(frmMain::drawing_changed()) << "the file holds inches";

    ASSERT_NO_FATAL_FAILURE(save_as(road.saved_as));
    const std::string mm = make_program();
    EXPECT_TRUE(cnc_test::program_lines(mm).size() > 20) << mm;
    EXPECT_EQ(moves(mm), kPlateMovesMM);
    ASSERT_NO_FATAL_FAILURE(cnc_test::expect_same_part(inch, mm));
    expect_cuts_the_plate(mm, 25.4);

    tool("miNew");
    ASSERT_NO_FATAL_FAILURE(open(road.saved_as));
    EXPECT_EQ(s.unitsofmeasure, "M");
    EXPECT_EQ(make_program(), mm);
  }
  EXPECT_TRUE(ui().reports.empty());
}

}  // namespace
