// A machinist's first part, through the real main window on a freshly
// seeded program folder, with the mouse: File > New, a 4 x 2 plate drawn as
// a line chain, Place One Path Segment with its three clicks (the third
// diagonally beyond the end of the bottom edge), and Make CNC File.  The
// path must come out at the tool radius outside on the first try, with the
// shipped setup as it is (no pass count set beforehand), and the program
// must cut it as worked out by hand below.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/gui/dlg_gcode_gen.h"
#include "cnc/make_cnc.h"
#include "common/modal.h"
#include "common/sample_plate.h"
#include "document/settings.h"
#include "editing/gui/mouse_fixture.h"
#include "model/tools.h"

namespace {

using mouse_test::MouseWindowTest;

// The movement section of a program: its lines from the first "G00 Z" up to
// and including the retract that ends the cutting.
std::vector<std::string> movement(const std::string& program) {
  std::vector<std::string> lines, out;
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside && line.rfind("G00 Z", 0) == 0) inside = true;
    if (!inside) continue;
    out.push_back(line);
    if (out.size() > 1 && line.rfind("G00 Z", 0) == 0) break;
  }
  return out;
}

TEST_F(MouseWindowTest, FirstPartFromFileNewToMakeCncFile) {
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&](const std::string& path) { shown.push_back(path); };
  start_empty();
  tool("miNew");
  // The cursor grid (the shipped 1/16") puts the clicks on the plate's corners.
  if (!w().abMain().tool("CGrid")->isChecked()) tool("CGrid");

  tool("miLine");
  click(0, 0, Qt::RightButton);  // the chain starts at the origin
  click(4, 0);
  click(4, 2);
  click(0, 2);
  click(0, 0);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 4);
  EXPECT_EQ(t.x0[1], 0);
  EXPECT_EQ(t.y0[1], 0);
  EXPECT_EQ(t.x1[1], 4);
  EXPECT_EQ(t.y1[1], 0);

  // Start at the corner, along the bottom edge, and the side: below and
  // beyond the edge's far end, diagonally off it.
  place_one({0.05f, 0.05f}, {2, 0.05f}, {4.5f, -0.5f});
  EXPECT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;

  // The shipped setup: tool 1 of radius 0.125, start depth 0, 0.05 a pass,
  // final depth 0.25 with 0.01 left for the finish: levels -0.05 (finishing
  // feed 8), -0.1, -0.15, -0.2, -0.24 (roughing feed 10), -0.25 (8); each
  // level's cut linked back along itself to the next level's start.
  ASSERT_FLOAT_EQ(model::tools().toolradius[model::tools().selectedtool], 0.125f);
  ASSERT_EQ(t.pathcount, 11);
  const float z[] = {-0.05f, -0.1f, -0.15f, -0.2f, -0.24f, -0.25f};
  for (int level = 0; level < 6; ++level) {
    const int cut = 1 + 2 * level;
    SCOPED_TRACE(cut);
    EXPECT_EQ(t.pstype[cut], 1);
    EXPECT_FLOAT_EQ(t.psx0[cut], 0);
    EXPECT_FLOAT_EQ(t.psy0[cut], -0.125f) << "at the tool radius, outside the plate";
    EXPECT_FLOAT_EQ(t.psx1[cut], 4);
    EXPECT_FLOAT_EQ(t.psy1[cut], -0.125f);
    EXPECT_NEAR(t.psz[cut], z[level], 1e-6);
  }
  keep_window_picture("first_part_pathed");

  // The program is named after the drawing: saved first, under FIRST.CDM.
  ui().answers.push_back(support::MsgResult::Yes);  // "Drawing not saved! Save now?"
  ui().file_answers.push_back(prog_ + "CNC/FIRST.CDM");
  tool("miMakeCNCFile");
  ASSERT_EQ(shown.size(), 1u) << (ui().boxes.empty() ? "" : ui().boxes.back().text);
  EXPECT_EQ(shown[0], prog_ + "CNC/FIRST.CNC");
  // Start height 1, the plunge feed 4 and the cutting feeds written as ten
  // times their value; a deeper level starts where the link back ended, so
  // it plunges there without a retract.
  const std::vector<std::string> expected = {
      "G00 Z1.0",        "G00 X0.0 Y-0.125", "G01 Z-0.05 F40",  "G01 X4.0 F80",     "G01 X0.0",
      "G01 Z-0.1 F40",   "G01 X4.0 F100",    "G01 X0.0",        "G01 Z-0.15 F40",   "G01 X4.0 F100",
      "G01 X0.0",        "G01 Z-0.2 F40",    "G01 X4.0 F100",   "G01 X0.0",         "G01 Z-0.24 F40",
      "G01 X4.0 F100",   "G01 X0.0",         "G01 Z-0.25 F40",  "G01 X4.0 F80",     "G00 Z1.0",
  };
  EXPECT_EQ(movement(testing_support::read_file(shown[0])), expected);
}

// Line `n` (from 1) of a text file written with CR LF.
std::string line_of(const std::string& path, int n) {
  std::istringstream in(testing_support::read_file(path));
  std::string line;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Where Make CNC File writes, as the manual's first-part chapter says: into
// the CNC output folder the drawing keeps, not always beside the drawing.
// Started on a drawing in another folder (the sample plate, as the run
// script starts it), File > New, a drawing, Make CNC File, Yes and Save As
// into a folder of its own: the drawing lands there, the program in the
// sample's folder, and the drawing keeps that folder (header line 22), so
// it writes there again when opened.  Typed into "Output CNC file to:", or
// picked with CAM > Browse CNC File..., the folder changes, and the saved
// drawing keeps the new one.
TEST_F(MouseWindowTest, MakeCncFileWritesIntoTheCncFolderTheDrawingKeeps) {
  namespace fs = std::filesystem;
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&](const std::string& path) { shown.push_back(path); };
  const std::string samples = prog_ + "samples/", parts = prog_ + "parts/";
  testing_support::copy_sample_plate(samples);
  fs::create_directories(parts);
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + samples + "PLATE.CDM\""));
  settle();

  tool("miNew");
  if (!w().abMain().tool("CGrid")->isChecked()) tool("CGrid");
  tool("miLine");
  click(0, 0, Qt::RightButton);
  click(2, 0);
  click(2, 1);
  place_one({0.05f, 0.05f}, {1, 0.05f}, {1, -0.5f});
  ASSERT_GT(model::tables().pathcount, 0);

  ui().answers.push_back(support::MsgResult::Yes);  // "Drawing not saved! Save now?"
  ui().file_answers.push_back(parts + "BRACKET.CDM");
  tool("miMakeCNCFile");
  ASSERT_TRUE(fs::exists(parts + "BRACKET.CDM"));
  EXPECT_EQ(shown, std::vector<std::string>{samples + "BRACKET.CNC"});
  EXPECT_TRUE(fs::exists(samples + "BRACKET.CNC"));
  EXPECT_FALSE(fs::exists(parts + "BRACKET.CNC")) << "not beside the drawing";
  EXPECT_EQ(line_of(parts + "BRACKET.CDM", 22), samples) << "the drawing keeps the folder";

  // Opened again, it writes there again.
  ui().file_answers.push_back(parts + "BRACKET.CDM");
  tool("miOpen");
  ASSERT_EQ(document::settings().currentfile, "BRACKET.CDM");
  fs::remove(samples + "BRACKET.CNC");
  tool("miMakeCNCFile");
  EXPECT_TRUE(fs::exists(samples + "BRACKET.CNC"));
  EXPECT_FALSE(fs::exists(parts + "BRACKET.CNC"));

  // "Output CNC file to:" in Options > G-code Control Setup...: a folder
  // that holds no program yet.
  testing_support::when_modal<dlgGcodeGen>([&](dlgGcodeGen* setup) {
    EXPECT_EQ(setup->txtcncpath->text().toStdString(), samples);
    setup->txtcncpath->setText(QString::fromStdString(parts));
    QTest::mouseClick(setup->cmdAccept, Qt::LeftButton);
  });
  tool("miG-codeControlSetup");
  ASSERT_EQ(document::settings().cncoutputpath, parts);
  tool("miMakeCNCFile");
  EXPECT_EQ(shown.back(), parts + "BRACKET.CNC");
  EXPECT_TRUE(fs::exists(parts + "BRACKET.CNC"));
  tool("miSave");
  EXPECT_EQ(line_of(parts + "BRACKET.CDM", 22), parts);

  // CAM > Browse CNC File...: the folder of the program opened.
  ui().file_answers.push_back(samples + "BRACKET.CNC");
  tool("miBrowseCNCFile");
  EXPECT_EQ(shown.back(), samples + "BRACKET.CNC");
  fs::remove(samples + "BRACKET.CNC");
  tool("miMakeCNCFile");
  EXPECT_EQ(shown.back(), samples + "BRACKET.CNC");
  EXPECT_TRUE(fs::exists(samples + "BRACKET.CNC"));
  tool("miSave");
  EXPECT_EQ(line_of(parts + "BRACKET.CDM", 22), samples);
  ASSERT_EQ(ui().boxes.size(), 1u) << ui().boxes.back().text;
  EXPECT_EQ(ui().boxes[0].text, "Drawing not saved! Save now?");
  EXPECT_TRUE(ui().answers.empty() && ui().file_answers.empty()) << "every question asked";
}

}  // namespace
