// The machine cycles below 79 through the real main window: Options > Load
// Setup of a setup naming G73, G74, G76, G77 and G78, CAM > Add Machine
// Cycle chosen in the cycle window and placed by a click on the drawing,
// File > Save, File > Open of the drawing again, and CAM > Make CNC File:
// each cycle is written at its hole with its depth, peck depth and dwell.
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "cnc/make_cnc.h"
#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "common/test_support.h"
#include "display/targets.h"
#include "document/settings.h"
#include "document/view_settings.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/clock.h"

namespace {

using support::MsgResult;
using Lines = std::vector<std::string>;

class CyclesWindow : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  // CAM > Add Machine Cycle's tool: cycle `row` chosen in the cycle window
  // and OK pressed; then the click that places it.
  void place(int row, float x, float y) {
    testing_support::when_modal<QDialog>([row](QDialog* w) {
      auto* list = w->findChild<QListWidget*>("List1");
      ASSERT_NE(list, nullptr);
      list->setCurrentRow(row);
      w->findChild<QPushButton*>("cmdAccept")->click();
    });
    use_tool("miAddMachineCycle");
    ASSERT_EQ(editing::AppState().pendingaction(), editing::paPlaceCycle);
    click_drawing(x, y);
  }
  std::vector<std::string> shown_;
};

TEST_F(CyclesWindow, ASetupsCyclesBelow79ArePlacedByClickSavedOpenedAndWritten) {
  start_on_sample_plate();
  // The shipped setup with its four cycles replaced by the five below 79.
  const Lines shipped = cnc_test::program_lines(testing_support::read_file(prog_ + "standard.msu"));
  std::string setup;
  bool cycles = false;
  for (const std::string& line : shipped) {
    if (line.rfind("cycle", 0) == 0) {
      if (!cycles) {
        setup +=
            "cycle # = 1\r\ncycle text =G73 Chip Break\r\ncycle final depth =-0.25\r\ncycle incr depth = 0.05\r\n"
            "cycle dwell = 0.5\r\ncycle feedrate = 4\r\n"
            "cycle # = 2\r\ncycle text =G74 Left Hand Tap\r\ncycle final depth =-0.5\r\ncycle incr depth = 0.1\r\n"
            "cycle dwell = 0.25\r\ncycle feedrate = 3\r\n"
            "cycle # = 3\r\ncycle text =G76 Fine Bore\r\ncycle final depth =-0.375\r\ncycle incr depth = 0.125\r\n"
            "cycle dwell = 1.5\r\ncycle feedrate = 2.5\r\n"
            "cycle # = 4\r\ncycle text =G77 Back Bore\r\ncycle final depth =-0.125\r\ncycle incr depth = 0.0625\r\n"
            "cycle dwell = 0.75\r\ncycle feedrate = 6\r\n"
            "cycle # = 5\r\ncycle text =G78 Bore Dwell\r\ncycle final depth =-0.75\r\ncycle incr depth = 0.02\r\n"
            "cycle dwell = 2\r\ncycle feedrate = 5\r\n";
      }
      cycles = true;
      continue;
    }
    setup += line + "\r\n";
  }
  ASSERT_TRUE(cycles);
  testing_support::write_file(prog_ + "holes.msu", setup);
  auto& ui = testing_support::ui();
  ui.file_answers = {prog_ + "holes.msu"};
  use_tool("miLoadSetup");
  ASSERT_EQ(document::settings().cyclecount, 5);

  use_tool("miClearAllPaths");
  ASSERT_EQ(model::tables().pathcount, 0);
  model::tools().selectedtool = 4;  // the #7 drill, tool 5, as chosen in the tool chest
  document::view_settings().tooloutline = 0;
  const float at[5][2] = {{0.5f, 0.5f}, {1.5f, 0.5f}, {2.5f, 0.5f}, {1, 1.5f}, {2, 1.5f}};
  for (int k = 0; k < 5; ++k) place(k, at[k][0], at[k][1]);
  ASSERT_EQ(model::tables().pathcount, 5);
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  keep_window_picture("cycles_below_79");

  // Saved (each in a group of its own, with tool 5: slot 4), opened again.
  use_tool("miSave");
  const std::string cnc = prog_ + "CNC/";
  EXPECT_EQ(testing_support::read_file(cnc + "PLATE.TPM"),
            "73,104,0.5,0.5,0.5,0.5,0.05,0.5,-0.25,4\r\n"
            "74,204,1.5,0.5,1.5,0.5,0.1,0.25,-0.5,3\r\n"
            "76,304,2.5,0.5,2.5,0.5,0.125,1.5,-0.375,2.5\r\n"
            "77,404,1,1.5,1,1.5,0.0625,0.75,-0.125,6\r\n"
            "78,504,2,1.5,2,1.5,0.02,2,-0.75,5\r\n");
  ui.file_answers = {cnc + "PLATE.CDM"};
  use_tool("miOpen");
  ASSERT_EQ(model::tables().pathcount, 5);
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;

  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  use_tool("miMakeCNCFile");
  ASSERT_EQ(shown_.size(), 1u);
  const Lines program = cnc_test::program_lines(testing_support::read_file(shown_[0]));
  Lines movement;
  bool in = false;
  for (const std::string& line : program) {
    if (line == "M05") break;
    if (line.rfind("M06", 0) == 0) in = true;
    if (in && line.rfind(";", 0) != 0) movement.push_back(line);
  }
  // Tool 5 (its spindle line as the chest has it); before each cycle
  // the start height 1.0, then the cycle at its hole with its depth as a
  // positive Z, its peck depth K, its feed in tenths when it changed and
  // its dwell D.
  ASSERT_FALSE(movement.empty());
  EXPECT_EQ(movement[0], "M06 T5");
  EXPECT_EQ(Lines(movement.begin() + 2, movement.end()), (Lines{
                                                              "G00 Z1.0",
                                                              "G73 X0.5 Y0.5 Z0.25 K0.05 F40 D0.5",
                                                              "G00 Z1.0",
                                                              "G74 X1.5 Y0.5 Z0.5 K0.1 F30 D0.25",
                                                              "G00 Z1.0",
                                                              "G76 X2.5 Y0.5 Z0.375 K0.125 F25 D1.5",
                                                              "G00 Z1.0",
                                                              "G77 X1.0 Y1.5 Z0.125 K0.0625 F60 D0.75",
                                                              "G00 Z1.0",
                                                              "G78 X2.0 Y1.5 Z0.75 K0.02 F50 D2.0",
                                                              "G00 Z1.0",
                                                              "G91 G28 Z0",  // the shipped trailer
                                                              "G90",
                                                          }));
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
}

}  // namespace
