// A tool that placed paths in the open drawing, through the real main
// window on the sample plate: CAM > Select Tool does not delete it, leave
// it without a name or give it another diameter unasked, Options > Load
// Setup asks before a setup changes it, and Make CNC File lists every tool
// at the size it has while its moves are those the paths were placed with.
//
// The plate's outside profile (group 1, both depths) was placed with tool 1,
// the 1/4 in end mill, 0.125 off the outline; the pocket with tool 2 and
// the drilling with tool 5.  Tools 3, 4, 6 and 7 placed nothing.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "common/sample_plate.h"
#include "common/table_state.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/frm_main.h"
#include "support/clock.h"
#include "toolpath/gui/tool_chest_window.h"

namespace {

using support::MsgResult;
using testing_support::TableState;
using tool_chest_window::expect_same_chest;
using tool_chest_window::expect_same_slot;
using Lines = std::vector<std::string>;

// The plate's program as the shipped setup writes it, worked out from the
// path file: the tool list, and tool 1's block with the profile 0.125 off
// the outline at both depths.
const Lines kToolList = {
    ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.25",
    ";*  {Tool}:  #2, 1/8 end mill 2 flute, Diameter = 0.125",
    ";*  {Tool}:  #5, #7 drill (0.201), Diameter = 0.201",
};
const Lines kTool1Block = {
    "M06 T1",          "M03 S3000",
    ";",               ";-- Begin Machine Movement Here.",
    "G00 Z1.0",        "G00 X0.0 Y-0.125",
    "G01 Z-0.125 F40", "G01 X4.0 F80",
    "G03 X4.125 Y0.0 J0.125", "G01 Y2.5",
    "G03 X3.5 Y3.125 I-0.625", "G01 X0.5",
    "G03 X-0.125 Y2.5 J-0.625", "G01 Y0.0",
    "G03 X0.0 Y-0.125 I0.125", "G01 Z-0.25 F40",
    "G01 X4.0 F100",   "G03 X4.125 Y0.0 J0.125",
    "G01 Y2.5",        "G03 X3.5 Y3.125 I-0.625",
    "G01 X0.5",        "G03 X-0.125 Y2.5 J-0.625",
    "G01 Y0.0",        "G03 X0.0 Y-0.125 I0.125",
    "G00 Z1.0",
};

Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The "{Tool}" lines of a program's tool list.
Lines tool_list(const Lines& program) {
  Lines out;
  for (const auto& line : program)
    if (line.rfind(";*  {Tool}:", 0) == 0) out.push_back(line);
  return out;
}

// A tool's block: from its "M06 T<n>" up to the line before the next
// dashed comment.
Lines tool_block(const Lines& program, int tool) {
  Lines out;
  const std::string start = "M06 T" + std::to_string(tool);
  for (const auto& line : program) {
    if (out.empty() && line != start) continue;
    if (line.rfind(";---", 0) == 0) break;
    out.push_back(line);
  }
  return out;
}

class ToolInUseWindow : public tool_chest_window::ToolChestWindow {
 protected:
  void SetUp() override {
    ToolChestWindow::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  void start() {
    ASSERT_NO_FATAL_FAILURE(start_on_sample_plate());
    support::set_fixed_now({2024, 3, 5, 14, 7, 9});
    ASSERT_EQ(model::tools().toolname[0], "1/4 end mill 2 flute");
  }
  // CAM > Make CNC File: the lines of the program written.
  Lines make_program() {
    shown_.clear();
    tool("miMakeCNCFile")->trigger();
    EXPECT_EQ(shown_, Lines{prog_ + "CNC/PLATE.CNC"});
    return shown_.empty() ? Lines{} : lines_of(testing_support::read_file(shown_[0]));
  }
  // Clicks the row of the tool list.
  static void click_row(dlgToolPrms* d, int row) {
    auto* list = part<QListWidget>(d, "List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QApplication::processEvents();
  }
  // Types a diameter into the field, which has the focus, leaving it there.
  static void type_diameter(dlgToolPrms* d, const QString& text) {
    QLineEdit* edit = part<QLineEdit>(d, "txtdiameter");
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static std::string field(dlgToolPrms* d, const char* name) {
    return part<QLineEdit>(d, name)->text().toStdString();
  }
  static Lines rows(dlgToolPrms* d) {
    auto* list = part<QListWidget>(d, "List1");
    Lines out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }

  Lines shown_;
};

const char* const kDeleteRefused =
    "Tool #1 (1/4 end mill 2 flute) placed 1 path in this drawing and cannot be deleted while the path calls "
    "it.\nDelete the path first.";
const char* const kBlankNameRefused =
    "Tool #1 (1/4 end mill 2 flute) placed 1 path in this drawing and keeps its name: a tool without a name "
    "counts as deleted.";
const char* const kAskedHalfInch =
    "Tool #1 (1/4 end mill 2 flute) placed 1 path in this drawing. A new diameter does not move the path: it "
    "stays where it was placed, and the CNC program will list the tool with the new diameter.\n\nChange the "
    "diameter from 0.25000 to 0.50000 and keep the path as placed?";

// The user's steps of the issue: Delete tool 1, Add, diameter 0.5, Tab,
// Accept, Make CNC File.  Delete is refused, and so is a blank name; the
// tool added takes a slot of its own, and the program calls tool 1, listed
// as the 1/4 in end mill, for the moves placed with it.
TEST_F(ToolInUseWindow, DeleteOfAToolThatPlacedPathsIsRefused) {
  start();
  const Lines before = make_program();
  ASSERT_EQ(tool_list(before), kToolList);
  ASSERT_EQ(tool_block(before, 1), kTool1Block);
  const TableState paths = TableState::now();
  auto& chest = model::tools();
  auto& ui = testing_support::ui();
  ui.boxes.clear();

  select_tool([&](dlgToolPrms* d) {
    click_row(d, 0);
    ASSERT_EQ(d->CurrentTool(), 0);
    const model::ToolTable shown = chest;
    const Lines listed = rows(d);
    click(d, "cmdDelete");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kDeleteRefused);
    EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
    expect_same_chest(chest, shown);
    EXPECT_EQ(rows(d), listed);
    EXPECT_EQ(d->CurrentTool(), 0);
    EXPECT_EQ(field(d, "txttool"), "1/4 end mill 2 flute");
    EXPECT_EQ(field(d, "txtdiameter"), "0.25000");

    // Nor is it left without a name, which would free its slot for Add.
    type_and_tab(d, "txttool", "   ");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, kBlankNameRefused);
    EXPECT_EQ(field(d, "txttool"), "1/4 end mill 2 flute");
    expect_same_chest(chest, shown);

    // Add takes the first free slot, tool 8, which placed nothing.
    click(d, "cmdAdd");
    EXPECT_EQ(d->CurrentTool(), 7);
    EXPECT_EQ(rows(d).back(), " 8: Tool #8");
    type_and_tab(d, "txtdiameter", "0.5");
    EXPECT_EQ(chest.toolradius[7], 0.25f);
    click(d, "cmdAccept");
  });
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(chest.selectedtool, 7);
  EXPECT_EQ(chest.toolname[0], "1/4 end mill 2 flute");
  EXPECT_EQ(chest.toolradius[0], 0.125f);
  EXPECT_EQ(TableState::now(), paths);
  EXPECT_EQ(make_program(), before);
}

// Every way out of the diameter field of a tool that placed paths asks once
// before the new diameter is stored: Tab, Accept straight from the field,
// another tool's row.  Cancel leaves the chest as it was and the program
// as before; OK changes the diameter and leaves the paths as placed, which
// the program then lists at the new size.
TEST_F(ToolInUseWindow, NewDiameterOfAToolThatPlacedPathsAsksFirst) {
  start();
  const Lines before = make_program();
  const TableState paths = TableState::now();
  auto& chest = model::tools();
  auto& ui = testing_support::ui();
  enum class Way { Tab, Accept, OtherRow };
  for (const Way way : {Way::Tab, Way::Accept, Way::OtherRow}) {
    SCOPED_TRACE(static_cast<int>(way));
    ui.boxes.clear();
    ui.answers = {MsgResult::Cancel};
    select_tool([&](dlgToolPrms* d) {
      click_row(d, 0);
      const model::ToolTable shown = chest;
      type_diameter(d, "0.5");
      if (way == Way::Tab) QTest::keyClick(part<QLineEdit>(d, "txtdiameter"), Qt::Key_Tab);
      if (way == Way::Accept) click(d, "cmdAccept");
      if (way == Way::OtherRow) click_row(d, 1);
      QApplication::processEvents();
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, kAskedHalfInch);
      EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
      EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OKCancel);
      EXPECT_TRUE(d->isVisible()) << "a kept diameter keeps the window open";
      if (way == Way::OtherRow) {
        // Tool 1's fields were stored as they stand, its diameter as it was.
        expect_same_slot(chest, shown, 0);
        EXPECT_EQ(d->CurrentTool(), 1);
      } else {
        expect_same_chest(chest, shown);
        EXPECT_EQ(field(d, "txtdiameter"), "0.25000");
        EXPECT_TRUE(part<QLineEdit>(d, "txtdiameter")->hasFocus());
      }
      click(d, "cmdAccept");
    });
    EXPECT_EQ(ui.boxes.size(), 1u) << "asked once";
    EXPECT_EQ(chest.toolradius[0], 0.125f);
    EXPECT_EQ(make_program(), before);
  }

  // OK: the diameter changes, the paths stay as they were placed.
  ui.boxes.clear();
  ui.answers = {MsgResult::OK};
  select_tool([&](dlgToolPrms* d) {
    click_row(d, 0);
    type_and_tab(d, "txtdiameter", "0.5");
    EXPECT_EQ(field(d, "txtdiameter"), "0.50000");
    click(d, "cmdAccept");
  });
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, kAskedHalfInch);
  EXPECT_EQ(chest.toolradius[0], 0.25f);
  EXPECT_EQ(TableState::now(), paths);
  const Lines after = make_program();
  EXPECT_EQ(tool_list(after), (Lines{";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.5", kToolList[1],
                                     kToolList[2]}));
  EXPECT_EQ(tool_block(after, 1), kTool1Block);
}

// On a real display the click that takes the user out of the diameter
// field can be handled before the field has lost the focus, or with the
// field never losing it: the user typed a diameter, looked at another
// window (the field loses the focus with the window, which leaves
// nothing), and came back with a click on another tool's row, on Add or on
// Accept, which reaches the chest before its window has the focus again.
// The typed diameter is asked about once, before anything is stored.
// Declined, the tool keeps its diameter and the recommendation for it: at
// 600 feet per minute the 1/4 in end mill turns 12 x 600 / (0.25 x pi) =
// 9167.3, so 9167 rpm, and its 2 flutes at 2 to 6 thousandths a tooth feed
// 0.002 x 2 x 9167 = 36.7 to 0.006 x 2 x 9167 = 110 ipm.  Taken, it has
// the new diameter and the recommendation for that: 4583.7, so 4584 rpm,
// 18.3 to 55 ipm.  The tool added after either answer takes the feed text
// of the diameter the tool kept or took, never of one declined.
TEST_F(ToolInUseWindow, ADiameterNeverLeftIsAskedOnceByTheClickThatComesFirst) {
  start();
  auto& chest = model::tools();
  auto& ui = testing_support::ui();
  const Lines before = make_program();
  const auto label = [](dlgToolPrms* d, const char* name) { return part<QLabel>(d, name)->text().toStdString(); };
  enum class Way { OtherRow, Add, Accept };
  for (const Way way : {Way::OtherRow, Way::Add, Way::Accept}) {
    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
      const bool taken = answer == MsgResult::OK;
      SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << (taken ? ", OK" : ", Cancel"));
      ui.boxes.clear();
      ui.answers = {answer};
      const model::ToolTable at_opening = chest;
      select_tool([&](dlgToolPrms* d) {
        click_row(d, 0);
        const model::ToolTable shown = chest;
        ASSERT_EQ(shown.recspindlespeed[0], 9167.0f);
        ASSERT_EQ(shown.feedratetext[0], "36.7 to 110 ipm");
        type_diameter(d, "0.5");
        // Shown as it is typed, stored only once the user agrees.
        EXPECT_EQ(label(d, "lblSpindleSpeed"), "4584");
        EXPECT_EQ(label(d, "lblFeedRate"), "18.3 to 55 ipm");
        expect_same_slot(chest, shown, 0);
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        ASSERT_FALSE(d->isActiveWindow());
        EXPECT_TRUE(ui.boxes.empty());

        if (way == Way::OtherRow) click_row(d, 1);
        if (way == Way::Add) click(d, "cmdAdd");
        if (way == Way::Accept) click(d, "cmdAccept");
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, kAskedHalfInch);
        if (taken) {
          EXPECT_EQ(chest.toolradius[0], 0.25f);
          EXPECT_EQ(chest.recspindlespeed[0], 4584.0f);
          EXPECT_EQ(chest.feedratetext[0], "18.3 to 55 ipm");
          EXPECT_EQ(chest.spindlespeed[0], shown.spindlespeed[0]) << "the tool's own speed stays";
        } else {
          expect_same_slot(chest, shown, 0);
        }
        if (way == Way::Accept && taken) {
          EXPECT_FALSE(d->isVisible());
          return;
        }
        switch (way) {
          case Way::OtherRow:
            EXPECT_EQ(d->CurrentTool(), 1);
            EXPECT_EQ(field(d, "txtdiameter"), "0.12500");
            break;
          case Way::Add:
            EXPECT_EQ(d->CurrentTool(), 7);
            EXPECT_EQ(chest.feedratetext[7], taken ? "18.3 to 55 ipm" : "36.7 to 110 ipm");
            break;
          case Way::Accept:
            EXPECT_TRUE(d->isVisible()) << "a kept diameter keeps the window open";
            EXPECT_EQ(d->CurrentTool(), 0);
            EXPECT_EQ(field(d, "txtdiameter"), "0.25000");
            EXPECT_EQ(label(d, "lblSpindleSpeed"), "9167");
            EXPECT_EQ(label(d, "lblFeedRate"), "36.7 to 110 ipm");
            break;
        }
        // The window has the focus again: the focus coming back asks nothing.
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        if (way == Way::Accept) {
          EXPECT_TRUE(part<QLineEdit>(d, "txtdiameter")->hasFocus());
        }
        click(d, "cmdExit");
      });
      EXPECT_EQ(ui.boxes.size(), 1u) << "asked once";
      if (way == Way::Accept && taken) {
        EXPECT_EQ(chest.toolradius[0], 0.25f);
        EXPECT_EQ(chest.feedratetext[0], "18.3 to 55 ipm");
        const Lines after = make_program();
        EXPECT_EQ(tool_list(after)[0], ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.5");
        EXPECT_EQ(tool_block(after, 1), kTool1Block);
      } else {
        expect_same_chest(chest, at_opening);
        EXPECT_EQ(make_program(), before);
      }
    }
  }
}

// A tool that placed nothing is deleted as ever, unasked, and the program
// is the one before.
TEST_F(ToolInUseWindow, DeleteOfAnUnusedToolWorksAsBefore) {
  start();
  const Lines before = make_program();
  auto& chest = model::tools();
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  select_tool([&](dlgToolPrms* d) {
    click_row(d, 2);
    ASSERT_EQ(d->CurrentTool(), 2);
    click(d, "cmdDelete");
    EXPECT_EQ(chest.toolname[2], std::string(20, ' '));
    EXPECT_EQ(chest.toolradius[2], 0.0f);
    EXPECT_EQ(chest.toolpathcolor[2], 0);
    EXPECT_EQ(rows(d)[2], " 3: " + std::string(20, ' '));
    // The tool in use is shown again.
    EXPECT_EQ(d->CurrentTool(), 1);
    EXPECT_EQ(field(d, "txttool"), "1/8 end mill 2 flute");
    click(d, "cmdAccept");
  });
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(chest.toolname[2], std::string(20, ' '));
  EXPECT_EQ(make_program(), before);
}

// Options > Load Setup on a setup whose tool 1 is a 1/2 in end mill: asked
// first; Cancel loads nothing, OK loads it and the program lists tool 1 at
// the setup's size, its moves as they were placed.
TEST_F(ToolInUseWindow, LoadSetupAsksBeforeItChangesAToolThatPlacedPaths) {
  start();
  const Lines before = make_program();
  const std::string bigger = prog_ + "bigger.msu";
  testing_support::write_file(bigger, testing_support::read_file(prog_ + "standard.msu") +
                                          "tool # = 1\r\ntool radius = 0.25\r\n");
  const std::string asked =
      "The setup bigger.msu changes tools that placed paths in this drawing:\n"
      "Tool #1 (1/4 end mill 2 flute), 1 path: 0.25000 now, 0.50000 in the setup\n"
      "The paths stay where they were placed, and the CNC program will list the tools as the setup has them.\n\n"
      "Load the setup all the same?";
  auto& ui = testing_support::ui();
  const model::ToolTable chest = model::tools();
  const std::string setup = document::settings().setupfilename;
  const auto load_bigger = [&](MsgResult answer) {
    ui.boxes.clear();
    ui.answers = {answer};
    ui.file_answers = {bigger};
    tool("miLoadSetup")->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, asked);
    EXPECT_EQ(ui.boxes[0].title, "Tool Chest");
  };
  load_bigger(MsgResult::Cancel);
  expect_same_chest(model::tools(), chest);
  EXPECT_EQ(document::settings().setupfilename, setup);
  EXPECT_EQ(make_program(), before);

  load_bigger(MsgResult::OK);
  EXPECT_EQ(document::settings().setupfilename, bigger);
  EXPECT_EQ(model::tools().toolradius[0], 0.25f);
  const Lines after = make_program();
  EXPECT_EQ(tool_list(after)[0], ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.5");
  EXPECT_EQ(tool_block(after, 1), kTool1Block);
}

// A drawing whose drilling calls tool 10, which the shipped chest does not
// hold (a drawing made under another setup): Make CNC File writes nothing
// and names the tool.  Added in the tool chest and given its diameter
// (asked, since its paths are placed), it is listed and called.
TEST_F(ToolInUseWindow, MakeCncFileRefusesPathsThatCallAToolTheChestDoesNotHold) {
  testing_support::copy_sample_plate(prog_ + "CNC/");
  std::string path_file = testing_support::read_file(prog_ + "CNC/PLATE.TPM");
  for (size_t at; (at = path_file.find("81,304,")) != std::string::npos;) path_file.replace(at, 7, "81,309,");
  testing_support::write_file(prog_ + "CNC/PLATE.TPM", path_file);
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + prog_ + "CNC/PLATE.CDM\""));
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  shown_.clear();
  tool("miMakeCNCFile")->trigger();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "No CNC file written: the paths call tools that are not in the tool chest: Tool #10 (1 path).\n"
            "Add them in CAM > Select Tool first.");
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(std::filesystem::exists(prog_ + "CNC/PLATE.CNC"));

  ui.boxes.clear();
  select_tool([&](dlgToolPrms* d) {
    // Tools 8 and 9 first, each given a diameter (they placed nothing).
    for (int add = 0; add < 2; ++add) {
      click(d, "cmdAdd");
      type_and_tab(d, "txtdiameter", "0.125");
    }
    click(d, "cmdAdd");
    ASSERT_EQ(d->CurrentTool(), 9);
    type_and_tab(d, "txtdiameter", "0.201");
    click(d, "cmdAccept");
  });
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Tool #10 placed 1 path in this drawing. A new diameter does not move the path: it stays where it was "
            "placed, and the CNC program will list the tool with the new diameter.\n\nChange the diameter from "
            "0.00000 to 0.20100 and keep the path as placed?");
  const Lines program = make_program();
  EXPECT_EQ(tool_list(program), (Lines{kToolList[0], kToolList[1], ";*  {Tool}:  #10, Tool #10, Diameter = 0.201"}));
  EXPECT_EQ(tool_block(program, 10),
            (Lines{"M06 T10", "M03 S5000", "G00 Z1.0", "G81 X0.5 Y0.5 Z0.25 F50", "G00 Z1.0", "G81 X3.5 Y0.5 Z0.25",
                   "G00 Z1.0", "G81 X3.5 Y2.25 Z0.25", "G00 Z1.0", "G81 X0.5 Y2.25 Z0.25", "G00 Z1.0"}));
}

}  // namespace
