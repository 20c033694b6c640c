// The machine cycles a setup may name whose numbers lie below 79 (G73 chip
// break, G74 left-hand tap, G76 fine bore, G77 back bore, G78), which the
// writer writes as cycle lines as it does G81: placed from the setup, saved,
// opened again, moved, converted to millimetres and written, each keeps its
// hole, its depth (the Z word), its peck depth (K) and its dwell (D).  A
// drawing saved by the build that wrote such cycles before opens and is
// written as that build wrote it.  Every program line below is worked out by
// hand from the cycles' values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cnc_fixture.h"
#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "document/undo_commands.h"
#include "document/units.h"
#include "editing/move.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "toolpath/machine_cycles.h"

namespace fs = std::filesystem;
using table_rows::Path;
using table_rows::path;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// The movement section of a program: from the first tool's "M06 T1" up to
// the trailer's "M05", comment lines left out.
std::vector<std::string> movement_of(const std::string& program) {
  const std::vector<std::string> lines = cnc_test::program_lines(program);
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& line : lines) {
    if (line == "M05") break;
    if (line == "M06 T1") in = true;
    if (in && line.rfind(";", 0) != 0) out.push_back(line);
  }
  return out;
}

// The shipped setup with its cycles replaced by the five below 79.
std::string setup_with_cycles_below_79() {
  const std::vector<std::string> shipped = cnc_test::program_lines(read_file(platform::data_dir() + "standard.msu"));
  std::string text;
  bool cycles_written = false;
  for (const std::string& line : shipped) {
    if (line.rfind("cycle", 0) == 0) {
      if (cycles_written) continue;
      cycles_written = true;
      struct Cycle {
        const char *text, *final_depth, *incr, *dwell, *feed;
      } cycles[] = {
          {"G73 Chip Break", "-0.25", " 0.05", " 0.5", " 4"},
          {"G74 Left Hand Tap", "-0.5", " 0.1", " 0.25", " 3"},
          {"G76 Fine Bore", "-0.375", " 0.125", " 1.5", " 2.5"},
          {"G77 Back Bore", "-0.125", " 0.0625", " 0.75", " 6"},
          {"G78 Bore Dwell", "-0.75", " 0.02", " 2", " 5"},
      };
      int n = 0;
      for (const Cycle& c : cycles) {
        text += "cycle # = " + std::to_string(++n) + "\r\ncycle text =" + c.text + "\r\ncycle final depth =" +
                c.final_depth + "\r\ncycle incr depth =" + c.incr + "\r\ncycle dwell =" + c.dwell +
                "\r\ncycle feedrate =" + c.feed + "\r\n";
      }
      continue;
    }
    text += line + "\r\n";
  }
  EXPECT_TRUE(cycles_written) << "the shipped setup names no cycle";
  return text;
}

// The written program of the drawing open now, as a mill program.
std::string mill_program() { return cnc_test::write("Mill", "CYCLES.CNC"); }

TEST(CyclesEverywhere, CyclesBelow79ArePlacedSavedMovedConvertedAndWrittenWithTheirDepthPeckAndDwell) {
  auto& s = document::settings();
  const std::string dir = testing_support::home() + "/cycles/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The setup, read as Load Setup reads it, and the 4 x 2 plate to drill.
  s.programdir = dir;
  write_file(dir + "CYCLES.msu", setup_with_cycles_below_79());
  s.setupfilename = dir + "CYCLES.msu";
  ASSERT_TRUE(frmMain::load_setup("Load Setup"));
  ASSERT_EQ(s.cyclecount, 5);
  cnc_test::inch_mill_setup();  // the post-processor's words, the tool
  write_file(dir + "PLATE.CDM", read_file(testing_support::fixture("cnc/fixtures/cycles/CYCLES7X.CDM")));
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  ASSERT_EQ(model::tables().pathcount, 0);
  model::tools().selectedtool = 0;
  s.zstartpos = 1;

  // Placed at the marker, each in a group of its own.
  const float at[5][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}};
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(MachineCycles::add_cycle_at_marker(k, at[k][0], at[k][1])) << k;
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  const std::vector<Path> placed = {
      {73, 100, 1, 1, 1, 1, 0.05f, 0.5f, -0.25f, 4, -1},       {74, 200, 2, 1, 2, 1, 0.1f, 0.25f, -0.5f, 3, -1},
      {76, 300, 3, 1, 3, 1, 0.125f, 1.5f, -0.375f, 2.5f, -1},  {77, 400, 1, 2, 1, 2, 0.0625f, 0.75f, -0.125f, 6, -1},
      {78, 500, 2, 2, 2, 2, 0.02f, 2, -0.75f, 5, -1},
  };
  ASSERT_EQ(model::tables().pathcount, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(path(k + 1), placed[k]) << k;

  // Saved: one row each, type, group and tool, hole twice, peck depth,
  // dwell, final depth, feed.
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_EQ(read_file(dir + "PLATE.TPM"),
            "73,100,1,1,1,1,0.05,0.5,-0.25,4\r\n"
            "74,200,2,1,2,1,0.1,0.25,-0.5,3\r\n"
            "76,300,3,1,3,1,0.125,1.5,-0.375,2.5\r\n"
            "77,400,1,2,1,2,0.0625,0.75,-0.125,6\r\n"
            "78,500,2,2,2,2,0.02,2,-0.75,5\r\n");

  // Opened again: the same rows.
  model::tables().pathcount = 0;
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  ASSERT_EQ(model::tables().pathcount, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(path(k + 1), placed[k]) << k;

  // Moved half an inch right and a quarter down (Move of everything, as
  // Set Origin moves too): the holes move, peck depth and dwell stay.
  float dx = 0.5f, dy = -0.25f;
  EXPECT_EQ(editing::moved_outside(dx, dy, false), "");
  Tesk37_B::move_all(dx, dy, 1);
  const auto expect_moved = [&] {
    for (int k = 0; k < 5; ++k) {
      Path moved = placed[k];
      moved.x0 += 0.5f, moved.x1 += 0.5f, moved.y0 -= 0.25f, moved.y1 -= 0.25f;
      EXPECT_EQ(path(k + 1), moved) << k;
    }
  };
  expect_moved();
  // Undo gives the rows back as placed, Redo moves them again.
  frmMain::Undo_Last_Change();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(path(k + 1), placed[k]) << k;
  frmMain::Redo_Last_Change();
  expect_moved();
  // Written in inches: before each cycle the start height, then the cycle
  // with its hole, its depth as a positive Z, K the peck depth, F the feed
  // in tenths (when it changed) and D the dwell.
  EXPECT_EQ(movement_of(mill_program()), (std::vector<std::string>{
                                              "M06 T1",
                                              "M03 S1200",
                                              "G00 Z1.0",
                                              "G73 X1.5 Y0.75 Z0.25 K0.05 F40 D0.5",
                                              "G00 Z1.0",
                                              "G74 X2.5 Y0.75 Z0.5 K0.1 F30 D0.25",
                                              "G00 Z1.0",
                                              "G76 X3.5 Y0.75 Z0.375 K0.125 F25 D1.5",
                                              "G00 Z1.0",
                                              "G77 X1.5 Y1.75 Z0.125 K0.0625 F60 D0.75",
                                              "G00 Z1.0",
                                              "G78 X2.5 Y1.75 Z0.75 K0.02 F50 D2.0",
                                              "G00 Z1.0",
                                          }));

  // Converted to millimetres as the title block converts the drawing: the
  // holes, depths, peck depths and feeds 25.4 times, the dwells (seconds)
  // as they were.
  s.unitsofmeasure = "M";
  s.unitfactor = document::units_factor("I", "M");
  ASSERT_TRUE(frmMain::convert());
  frmMain::set_num_formats();
  const std::vector<std::string> mm = {
      "M06 T1",
      "M03 S1200",
      "G00 Z25.4",
      "G73 X38.1 Y19.05 Z6.35 K1.27 F1016 D0.5",
      "G00 Z25.4",
      "G74 X63.5 Y19.05 Z12.7 K2.54 F762 D0.25",
      "G00 Z25.4",
      "G76 X88.9 Y19.05 Z9.525 K3.175 F635 D1.5",
      "G00 Z25.4",
      "G77 X38.1 Y44.45 Z3.175 K1.5875 F1524 D0.75",
      "G00 Z25.4",
      "G78 X63.5 Y44.45 Z19.05 K0.508 F1270 D2.0",
      "G00 Z25.4",
  };
  EXPECT_EQ(movement_of(mill_program()), mm);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(model::tables().psyc[k], placed[k - 1].yc) << "the dwell of row " << k;

  // Saved and opened in millimetres: the same program again.
  ASSERT_TRUE(frmMain::save_Drawing());
  model::tables().pathcount = 0;
  ASSERT_TRUE(document_test::open_drawing(dir, "PLATE.CDM"));
  ASSERT_EQ(s.unitsofmeasure, "M");
  EXPECT_EQ(movement_of(mill_program()), mm);
  EXPECT_TRUE(testing_support::ui().reports.empty()) << testing_support::ui().reports.front();
}

// The drawing the build before wrote (its README: one cycle each of G73,
// G74, G76, G77, G78 and G81 along y = 1, x 0.5 to 3.0, depth -0.1, peck
// 0.05, dwell 0.5, feed 4) opens whole, and its program holds the six cycle
// lines that build wrote: the feed once, K and D but on G81, which takes
// neither.
TEST(CyclesEverywhere, ADrawingWithCyclesBelow79SavedByTheBuildBeforeOpensAndWritesItsSixCycles) {
  const std::string dir = testing_support::home() + "/cycles7x/";
  fs::remove_all(dir);
  for (const char* name : {"CYCLES7X.CDM", "CYCLES7X.TPM"})
    write_file(dir + name, read_file(testing_support::fixture(std::string("cnc/fixtures/cycles/") + name)));
  cnc_test::inch_mill_setup();
  ASSERT_TRUE(document_test::open_drawing(dir, "CYCLES7X.CDM"));
  EXPECT_TRUE(testing_support::ui().boxes.empty()) << testing_support::ui().boxes.front().text;
  ASSERT_EQ(model::tables().pathcount, 6);
  const int16_t types[] = {73, 74, 76, 77, 78, 81};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(path(k + 1), (Path{types[k], 100 * (k + 1), 0.5f * (k + 1), 1, 0.5f * (k + 1), 1, 0.05f, 0.5f, -0.1f, 4,
                                 -1}))
        << k;
  }
  // The drawing's start height is 0.1, the depth's too: each cycle line
  // still carries its Z, and after the last the tool is at the start
  // height already.
  EXPECT_EQ(movement_of(mill_program()), (std::vector<std::string>{
                                              "M06 T1",
                                              "M03 S1200",
                                              "G00 Z0.1",
                                              "G73 X0.5 Y1.0 Z0.1 K0.05 F40 D0.5",
                                              "G00 Z0.1",
                                              "G74 X1.0 Y1.0 Z0.1 K0.05 D0.5",
                                              "G00 Z0.1",
                                              "G76 X1.5 Y1.0 Z0.1 K0.05 D0.5",
                                              "G00 Z0.1",
                                              "G77 X2.0 Y1.0 Z0.1 K0.05 D0.5",
                                              "G00 Z0.1",
                                              "G78 X2.5 Y1.0 Z0.1 K0.05 D0.5",
                                              "G00 Z0.1",
                                              "G81 X3.0 Y1.0 Z0.1",
                                          }));
  // Saved again, the same rows (whole numbers now written without ".0").
  model::tables().drawingsaved = 0;
  ASSERT_TRUE(frmMain::save_Drawing());
  EXPECT_EQ(read_file(dir + "CYCLES7X.TPM"),
            "73,100,0.5,1,0.5,1,0.05,0.5,-0.1,4\r\n"
            "74,200,1,1,1,1,0.05,0.5,-0.1,4\r\n"
            "76,300,1.5,1,1.5,1,0.05,0.5,-0.1,4\r\n"
            "77,400,2,1,2,1,0.05,0.5,-0.1,4\r\n"
            "78,500,2.5,1,2.5,1,0.05,0.5,-0.1,4\r\n"
            "81,600,3,1,3,1,0.05,0.5,-0.1,4\r\n");
}

}  // namespace
