// Paths come back only at the size they were placed for, through the real
// main window and the tool chest, on the two roads a machinist found round
// the tool chest's question:
//
// - a rectangle 0.5,0.5 - 3.5,2.5 profiled outside with tool 1 (the 1/4 in
//   end mill), both levels taken back with Edit > Undo, tool 1 made 1/2 in
//   (in the tool chest, or by Options > Load Setup), Edit > Redo;
// - the sample plate's paths taken back with CAM > Undo Last Place, tool 1
//   deleted and added again at 1/2 in, Edit > Undo.
//
// Asked, OK gives tool 1 its 1/4 in back and the program lists it at the
// size its rows were placed for; Cancel brings nothing back and the tool
// keeps its 1/2 in, which paths placed afterwards are offset for.  Every
// program written is replayed on the part with the tool it lists, so a
// program listing 1/2 in for rows 1/8 off the outline fails.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cnc/cnc_fixture.h"
#include "cnc/make_cnc.h"
#include "common/test_support.h"
#include "document/file_state.h"
#include "document/settings.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/mouse_fixture.h"
#include "model/tables.h"
#include "pocketing/mill_program.h"
#include "pocketing/pocket_oracle.h"
#include "support/clock.h"
#include "toolpath/gui/tool_chest_window.h"

namespace {

using support::MsgResult;
using Lines = std::vector<std::string>;

const char* const kRedoAsks =
    "Redo brings back paths placed for other tool sizes than the tool chest has now:\n"
    "Tool #1 (1/4 end mill 2 flute), 1 path: placed at 0.25000, 0.50000 now\n"
    "\nOK gives the tools back the sizes the paths were placed for, and redoes; Cancel redoes nothing.";
const char* const kUndoAsks =
    "Undo brings back paths placed for other tool sizes than the tool chest has now:\n"
    "Tool #1, 1 path: placed at 0.25000, 0.50000 now\n"
    "\nOK gives the tools back the sizes the paths were placed for, and undoes; Cancel undoes nothing.";

// The diameter the program lists for a tool ("{Tool}:  #1, ..., Diameter = 0.25").
double listed_diameter(const Lines& program, int tool) {
  const std::string start = ";*  {Tool}:  #" + std::to_string(tool) + ",";
  for (const std::string& line : program)
    if (line.rfind(start, 0) == 0) return std::stod(line.substr(line.rfind("Diameter = ") + 11));
  ADD_FAILURE() << "tool " << tool << " is not listed";
  return 0;
}

// A tool's block as a program of its own: from its "M06 T<n>" to the
// next tool's dashed comment, the tool standing where the program left it
// (at the last height named before the block).
std::string tool_block(const Lines& program, int tool) {
  std::string out, height = "Z1.0";
  const std::string start = "M06 T" + std::to_string(tool);
  bool inside = false;
  for (const std::string& line : program) {
    if (line == start) {
      inside = true;
      out = "G00 " + height + "\r\n";
    } else if (inside && line.rfind(";---", 0) == 0) {
      break;
    }
    if (inside) {
      out += line + "\r\n";
    } else if (!line.empty() && line[0] == 'G' && line.find(" Z") != std::string::npos) {
      const size_t z = line.find(" Z") + 1;
      height = line.substr(z, line.find(' ', z) - z);
    }
  }
  EXPECT_TRUE(inside) << "no block for tool " << tool;
  return out;
}

// The moves of a program: its lines from the first "G00 Z" on, up to the
// return to the machine's home.
Lines moves(const Lines& program) {
  Lines out;
  bool inside = false;
  for (const std::string& line : program) {
    if (!inside && line.rfind("G00 Z", 0) == 0) inside = true;
    if (line.find("G28") != std::string::npos) break;
    if (inside && !line.empty() && line[0] == 'G') out.push_back(line);
  }
  return out;
}

// The rectangle profiled outside at offset o, worked by hand: from 0.5 on
// the bottom edge counter-clockwise round the corners' arcs, at 0.125
// (plunged at 4, cut at the finishing feed 8) and 0.25 (the roughing feed
// 10) deep.  Texts: the offset, 0.5 less it, 2.5 and 3.5 plus it.
Lines rectangle_moves(const std::string& o, const std::string& near, const std::string& top,
                      const std::string& right) {
  Lines out = {"G00 Z1.0", "G00 X0.5 Y" + near};
  for (const char* level : {"-0.125 F40", "-0.25 F40"}) {
    out.push_back(std::string("G01 Z") + level);
    out.push_back(std::string("G01 X3.5 ") + (out.size() < 5 ? "F80" : "F100"));
    for (const std::string& move : {"G03 X" + right + " Y0.5 J" + o, std::string("G01 Y2.5"),
                                    "G03 X3.5 Y" + top + " I-" + o, std::string("G01 X0.5"),
                                    "G03 X" + near + " Y2.5 J-" + o, std::string("G01 Y0.5"),
                                    "G03 X0.5 Y" + near + " I" + o})
      out.push_back(move);
  }
  out.push_back("G00 Z1.0");
  return out;
}

bool has_line(const Lines& program, const std::string& line) {
  return std::find(program.begin(), program.end(), line) != program.end();
}

std::string text_of(const Lines& program) {
  std::string text;
  for (const std::string& line : program) text += line + "\n";
  return text;
}

class PathsKeepTheirSize : public mouse_test::MouseWindowTest {
 protected:
  void SetUp() override {
    MouseWindowTest::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  void TearDown() override {
    cnc::make_cnc_hooks().show_program = nullptr;
    MouseWindowTest::TearDown();
  }

  void select_tool(std::function<void(dlgToolPrms*)> steps) {
    tool_chest_window::select_tool(w().abMain().tool("miSelectTool"), std::move(steps));
    settle();
  }
  // CAM > Select Tool: tool 1's diameter typed and left with Tab, Accept.
  void give_tool_1(const char* diameter) {
    select_tool([&](dlgToolPrms* d) {
      auto* list = tool_chest_window::chest_part<QListWidget>(d, "List1");
      list->setCurrentRow(0);
      tool_chest_window::type_and_tab(d, "txtdiameter", diameter);
      tool_chest_window::press(d, "cmdAccept");
    });
  }
  // Place Finish Path with its options as shipped (OK), from the
  // rectangle's corner 0.5,0.5 along its bottom edge, outside.
  void profile_rectangle() {
    editing_gui_test::when_dialog_opens(
        [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton); });
    tool("miPlaceFinishPath");
    click(0.5f, 0.5f);
    click(2, 0.5f);
    click(2, 0.2f);
    EXPECT_EQ(prompt(), "");
  }
  // CAM > Make CNC File: the program written, by lines ({} when none).
  Lines make_program() {
    shown_.clear();
    tool("miMakeCNCFile");
    return shown_.empty() ? Lines{} : cnc_test::program_lines(testing_support::read_file(shown_[0]));
  }
  // The block of each tool replayed on the stock with the size the program
  // lists for it: no cut reaches into the part, no rapid meets metal.
  static void expect_cuts_clear(const Lines& program, int tool, const pocket_oracle::Region& part) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    const double r = listed_diameter(program, tool) / 2;
    const auto verdict =
        mill_program::replay(tool_block(program, tool), lathe_program::rect(-1, -1, 5, 4), part, r, 0);
    EXPECT_TRUE(verdict.faults.empty()) << lathe_program::listed(verdict.faults);
    EXPECT_GT(verdict.feeds, 0);
  }
  void edit(const char* command, int times) {
    for (int k = 0; k < times; ++k) tool(command);
  }

  Lines shown_;
};

// How tool 1 got its 1/2 in while the rectangle's paths were out, and the
// answer to Redo's question.
enum class Resize { ToolChest, LoadSetup };
struct RectangleRoad {
  Resize resize;
  MsgResult answer;
};

class RectangleRoadTest : public PathsKeepTheirSize, public ::testing::WithParamInterface<RectangleRoad> {};

TEST_P(RectangleRoadTest, RedoBringsThePathsBackOnlyWithTheSizeTheyWerePlacedFor) {
  const RectangleRoad road = GetParam();
  start_empty();
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  auto& s = document::settings();
  auto& t = model::tables();
  const auto& chest = model::tools();
  ASSERT_EQ(chest.toolname[0], "1/4 end mill 2 flute");
  ASSERT_EQ(chest.toolradius[0], 0.125f);
  // Two levels, 0.125 and 0.25 deep, so that two Undos take the profile out.
  testing_support::set_depths(0, 0.125f, 0.25f, 0, 8, 10);
  s.cursorgrid = 0.5f;
  s.cursorgridf = 1;
  tool("miRectangle");
  click(0.5f, 0.5f, Qt::RightButton);
  click(3.5f, 2.5f);
  ASSERT_EQ(t.segcount, 4);
  s.cursorgridf = 0;
  profile_rectangle();
  ASSERT_EQ(t.pathcount, 16) << "two levels of four lines and four corner arcs, 0.125 off";
  const float first_y = t.psy0[1];
  EXPECT_EQ(first_y, 0.375f);

  edit("miUndo", 2);
  ASSERT_EQ(t.pathcount, 0);
  ui().boxes.clear();
  if (road.resize == Resize::ToolChest) {
    give_tool_1("0.5");
  } else {
    const std::string bigger = prog_ + "bigger.msu";
    testing_support::write_file(bigger, testing_support::read_file(prog_ + "standard.msu") +
                                            "tool # = 1\r\ntool radius = 0.25\r\n");
    ui().answers = {MsgResult::No};  // "Drawing not saved! Save now?"
    ui().file_answers = {bigger};
    tool("miLoadSetup");
    ASSERT_EQ(s.setupfilename, bigger);
  }
  for (const auto& box : ui().boxes) EXPECT_EQ(box.text, "Drawing not saved! Save now?") << "nothing else asked";
  ui().boxes.clear();
  ASSERT_EQ(chest.toolradius[0], 0.25f);
  document::file_state().systemparamschanged = 0;

  ui().answers = {road.answer};
  tool("miRedo");
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, kRedoAsks);
  EXPECT_EQ(ui().boxes[0].title, "Redo");
  ui().boxes.clear();

  const pocket_oracle::Region rectangle = lathe_program::rect(0.5, 0.5, 3.5, 2.5);
  if (road.answer == MsgResult::OK) {
    EXPECT_EQ(chest.toolradius[0], 0.125f) << "the size the paths were placed for";
    EXPECT_EQ(document::file_state().systemparamschanged, -1) << "the setup changed: Exit asks to save it";
    EXPECT_EQ(t.pathcount, 8);
    tool("miRedo");
    EXPECT_TRUE(ui().boxes.empty()) << "the tool has their size now";
    ASSERT_EQ(t.pathcount, 16);

    ui().answers = {MsgResult::Yes};  // "Drawing not saved! Save now?"
    ui().file_answers = {prog_ + "CNC/RECT.CDM"};
    const Lines program = make_program();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(has_line(program, ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.25"));
    EXPECT_EQ(moves(program), rectangle_moves("0.125", "0.375", "2.625", "3.625")) << text_of(program);
    expect_cuts_clear(program, 1, rectangle);
    // The replay tells the fault this mends: these rows cut with the 1/2 in
    // tool reach 0.125 into the part.
    const auto wrong =
        mill_program::replay(tool_block(program, 1), lathe_program::rect(-1, -1, 5, 4), rectangle, 0.25, 0);
    EXPECT_FALSE(wrong.faults.empty());
    return;
  }

  // Cancel: nothing came back, the tool keeps its 1/2 in, and Redo still
  // offers the step (asking again).
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(chest.toolradius[0], 0.25f);
  EXPECT_EQ(document::file_state().systemparamschanged, 0);
  EXPECT_TRUE(w().abMain().tool("miRedo")->isEnabled());
  ui().answers = {MsgResult::Cancel};
  tool("miRedo");
  EXPECT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(t.pathcount, 0);
  ui().boxes.clear();
  EXPECT_TRUE(make_program().empty());
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "No Path Segments Placed!");

  // Placed again, the profile is offset for the 1/2 in tool (at the two
  // levels again: a setup loaded brought its own depths).
  testing_support::set_depths(0, 0.125f, 0.25f, 0, 8, 10);
  profile_rectangle();
  ASSERT_EQ(t.pathcount, 16);
  EXPECT_EQ(t.psy0[1], 0.25f);
  ui().answers = {MsgResult::Yes};
  ui().file_answers = {prog_ + "CNC/RECT.CDM"};
  const Lines program = make_program();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(has_line(program, ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.5"));
  EXPECT_EQ(moves(program), rectangle_moves("0.25", "0.25", "2.75", "3.75")) << text_of(program);
  expect_cuts_clear(program, 1, rectangle);
}

INSTANTIATE_TEST_SUITE_P(Answers, RectangleRoadTest,
                         ::testing::Values(RectangleRoad{Resize::ToolChest, MsgResult::OK},
                                           RectangleRoad{Resize::ToolChest, MsgResult::Cancel},
                                           RectangleRoad{Resize::LoadSetup, MsgResult::OK},
                                           RectangleRoad{Resize::LoadSetup, MsgResult::Cancel}));

class PlateRoadTest : public PathsKeepTheirSize, public ::testing::WithParamInterface<MsgResult> {};

// The sample plate: Undo Last Place three times (the drilling, the pocket,
// the outside profile), tool 1 deleted and added again at 0.5, then
// Edit > Undo three times.  The first Undo brings back the profile, placed
// with tool 1 at 0.25.
TEST_P(PlateRoadTest, UndoBringsThePathsBackOnlyWithTheSizeTheyWerePlacedFor) {
  const MsgResult answer = GetParam();
  start_on_sample();
  support::set_fixed_now({2024, 3, 5, 14, 7, 9});
  auto& t = model::tables();
  const auto& chest = model::tools();
  ASSERT_EQ(t.pathcount, 28);
  edit("miUndoLastPlace", 3);
  ASSERT_EQ(t.pathcount, 0);

  ui().boxes.clear();
  select_tool([&](dlgToolPrms* d) {
    auto* list = tool_chest_window::chest_part<QListWidget>(d, "List1");
    list->setCurrentRow(0);
    ASSERT_EQ(d->CurrentTool(), 0);
    tool_chest_window::press(d, "cmdDelete");
    tool_chest_window::press(d, "cmdAdd");
    ASSERT_EQ(d->CurrentTool(), 0) << "Add takes the slot Delete freed";
    tool_chest_window::type_and_tab(d, "txtdiameter", "0.5");
    tool_chest_window::press(d, "cmdAccept");
  });
  EXPECT_TRUE(ui().boxes.empty()) << "no path calls the tool: nothing to ask";
  ASSERT_EQ(chest.toolname[0], "Tool #1             ") << "the name field's 20 characters";
  ASSERT_EQ(chest.toolradius[0], 0.25f);

  ui().answers = {answer, answer, answer};
  edit("miUndo", 3);
  const pocket_oracle::Outline outline = pocket_oracle::outline_of_rows({1, 2, 3, 4, 5, 6});
  const pocket_oracle::Region plate{pocket_oracle::polygon_of(outline)};
  if (answer == MsgResult::OK) {
    ASSERT_EQ(ui().boxes.size(), 1u) << "the pocket and the drilling kept their tools' sizes";
    EXPECT_EQ(ui().boxes[0].text, kUndoAsks);
    EXPECT_EQ(ui().boxes[0].title, "Undo");
    ASSERT_EQ(t.pathcount, 28);
    EXPECT_EQ(chest.toolradius[0], 0.125f);

    // The shipped plate's program, tool 1 listed by the name it was added
    // under, turning at the speed the chest showed when it was added (the
    // drill's, the tool in use).
    ui().boxes.clear();
    ui().answers = {MsgResult::No};  // "Drawing not saved! Save now?"
    const Lines program = make_program();
    Lines golden = cnc_test::program_lines(cnc_test::golden("sample_plate.cnc"));
    const auto listed =
        std::find(golden.begin(), golden.end(), ";*  {Tool}:  #1, 1/4 end mill 2 flute, Diameter = 0.25");
    ASSERT_NE(listed, golden.end());
    *listed = ";*  {Tool}:  #1, Tool #1, Diameter = 0.25";
    const auto speed = std::find(std::find(golden.begin(), golden.end(), "M06 T1"), golden.end(), "M03 S3000");
    ASSERT_NE(speed, golden.end());
    *speed = "M03 S5000";
    EXPECT_EQ(program, golden);
    expect_cuts_clear(program, 1, plate);
    // The pocket's tool cuts inside the pocket: the part is the plate less it.
    pocket_oracle::Region rest;
    boost::geometry::difference(plate, lathe_program::rect(1.25, 1, 2.75, 2), rest);
    expect_cuts_clear(program, 2, rest);
    return;
  }

  // Cancel, each time: the step stays undone and is asked again.
  ASSERT_EQ(ui().boxes.size(), 3u);
  for (const auto& box : ui().boxes) EXPECT_EQ(box.text, kUndoAsks);
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(chest.toolradius[0], 0.25f);
  EXPECT_TRUE(w().abMain().tool("miUndo")->isEnabled());
  ui().boxes.clear();
  EXPECT_TRUE(make_program().empty());
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "No Path Segments Placed!");
}

INSTANTIATE_TEST_SUITE_P(Answers, PlateRoadTest, ::testing::Values(MsgResult::OK, MsgResult::Cancel));

}  // namespace
