// A setup holding a value the program cannot apply, in the real main
// window: an origin beyond a whole number ("y origin = 40000") or a length
// beyond the drawing's range.  It is refused where it is read, with a
// plain message naming its line, titled by where that happened, and
// nothing of it is applied: at start-up (the program starts without it and
// does not offer to save settings nobody changed at exit), by Options >
// Load Setup and Revert to Saved Defaults (the setup in use stays, with
// its name), and File > New then makes a drawing from the setup in use.
// Nothing writes over the refused file unless the user says so (below).  Once start-up stopped halfway ("Overflow ...
// frmMain.applydefaults" in Errors.txt), Load Setup applied half the setup
// behind an error report, and New stopped with the entities gone and the
// old drawing's paths kept.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/sample_plate.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/dlg_title_block.h"
#include "shell/gui/shell_fixture.h"
#include "toolpath/gui/tool_chest_window.h"

namespace {

namespace fs = std::filesystem;
using support::MsgResult;

struct BadLine {
  const char* what;
  const char* key;     // the shipped setup's line of this key is replaced
  const char* line;    // by this one
  const char* reason;  // what the message says of it
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << b.what; }

const BadLine kBadLines[] = {
    {"an origin beyond a whole number", "y origin", "y origin = 40000",
     "whole number out of range (-32768 to 32767)"},
    {"a length beyond the drawing's range", "x change", "x change = 2500000",
     "outside the range a drawing holds (-1000000 to 1000000)"},
};

class SetupRefusedWindowTest : public shell_test::ShellFixture, public ::testing::WithParamInterface<BadLine> {
 protected:
  // The shipped setup with the key's line replaced by the bad one, written
  // as `name` in the program folder; its line number, counted from 1.
  int write_bad_setup(const std::string& name) {
    std::string text = testing_support::read_file(prog_ + "standard.msu");
    const std::string key = std::string("\r\n") + GetParam().key + " =";
    size_t at = text.find(key);
    if (text.rfind(std::string(GetParam().key) + " =", 0) == 0) at = 0;
    else if (at != std::string::npos) at += 2;
    EXPECT_NE(at, std::string::npos) << GetParam().key;
    const size_t end = text.find("\r\n", at);
    text.replace(at, end - at, GetParam().line);
    testing_support::write_file(prog_ + name, text);
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
  }
  std::string refusal(const std::string& name, int line) {
    return "Error in setup file " + prog_ + name + ", line " + std::to_string(line) + " (" + GetParam().line +
           "): " + GetParam().reason + ".";
  }
  // The one box shown: the refusal, plain, titled by where it happened
  // (once "Exception", as for a fault of the program), and no error
  // report (none in Errors.txt either).
  void expect_refused(const std::string& message, const std::string& where) {
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, message);
    EXPECT_EQ(ui().boxes[0].title, where);
    EXPECT_TRUE(ui().reports.empty()) << ui().reports.front();
    EXPECT_FALSE(fs::exists(prog_ + "Errors.txt"));
    ui().boxes.clear();
  }
};

TEST_P(SetupRefusedWindowTest, AtStartUpTheProgramStartsWithoutItAndNewMakesADrawing) {
  const int line = write_bad_setup("standard.msu");
  const std::string bad = testing_support::read_file(prog_ + "standard.msu");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("standard.msu", line), "Start-up"));
  const auto& s = document::settings();
  // Nothing of it: no title, no cycles, no tools, the origins and the
  // tool-change position the program starts with.
  EXPECT_EQ(s.defaultdrawingtitle, "");
  EXPECT_EQ(s.cyclecount, 0);
  EXPECT_EQ(model::tools().toolname[0], "");
  EXPECT_EQ(s.defaultyorigin, 0);
  EXPECT_EQ(s.xchange, 0);
  // Exit would not offer to write the program's empty settings over it.
  EXPECT_EQ(s.systemparamschanged, 0);

  use_tool("miNew");
  EXPECT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;
  EXPECT_TRUE(ui().reports.empty());
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(model::tables().pathcount, 0);
  EXPECT_EQ(s.yorigin, 0);
  EXPECT_EQ(testing_support::read_file(prog_ + "standard.msu"), bad);
}

TEST_P(SetupRefusedWindowTest, LoadSetupAndRevertKeepTheSetupInUseAndNewTakesIt) {
  ASSERT_NO_FATAL_FAILURE(start_on_sample_plate());
  ui().boxes.clear();
  const int line = write_bad_setup("bad.msu");
  auto& s = document::settings();
  auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 28);
  ASSERT_EQ(s.setupname, "standard.msu");
  document::Settings before = s;
  const model::ToolTable tools = model::tools();

  ui().file_answers.push_back(prog_ + "bad.msu");
  use_tool("miLoadSetup");
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("bad.msu", line), "Load Setup"));
  before.chosenpath = prog_ + "bad.msu";  // the file chosen
  EXPECT_TRUE(s == before);
  EXPECT_TRUE(model::tools().toolradius == tools.toolradius && model::tools().toolname == tools.toolname);
  EXPECT_EQ(t.pathcount, 28);
  EXPECT_FALSE(frmMain::drawing_changed());

  testing_support::write_file(prog_ + "tesk.def", "1.0\r\nbad.msu\r\n");
  ui().answers.push_back(MsgResult::OK);  // "Changes will be lost! Load defaults from disk now?"
  use_tool("miReverttoSavedDefaults");
  ASSERT_EQ(ui().boxes.size(), 2u);
  ui().boxes.erase(ui().boxes.begin());
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("bad.msu", line), "Revert to Saved Defaults"));
  EXPECT_TRUE(s == before);
  EXPECT_EQ(s.setupname, "standard.msu");

  // New: the shipped setup's new drawing, its origins and its tool change.
  use_tool("miNew");
  EXPECT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;
  EXPECT_TRUE(ui().reports.empty());
  EXPECT_EQ(t.segcount, 0);
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(s.drawingtitle, "New Part");
  EXPECT_EQ(s.yorigin, 1);
  EXPECT_EQ(s.zchange, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(BadValues, SetupRefusedWindowTest, ::testing::ValuesIn(kBadLines));

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The settings in use saved after a start-up whose setup was refused (the
// shipped setup, a full tool chest and its cycles, with line 2 "y origin =
// 40000"): by Options > Save Setup, by Options > Save As Default, or,
// after a tool was added in the tool chest, by Yes to the exit's "System
// parameters have changed!".  Each asks before it replaces the refused
// file, naming it and why it was refused: No offers another name (its
// dialog cancelled, nothing is written), Cancel writes nothing, and only
// Yes replaces it with the settings in use.  Once any of them replaced the
// file without a word (8 tools and 6 cycles became none), and Save As
// Default left the defaults file naming it.

enum class Road { SaveSetup, SaveAsDefault, Exit };
enum class Answer { NoThenCancel, NoThenAnotherName, Cancel, Yes };
struct SaveCase {
  Road road;
  Answer answer;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  const char* roads[] = {"Save Setup", "Save As Default", "Exit"};
  const char* answers[] = {"No, another name cancelled", "No, another name", "Cancel", "Yes"};
  *os << roads[static_cast<int>(c.road)] << ": " << answers[static_cast<int>(c.answer)];
}

class RefusedSetupSaveTest : public shell_test::ShellFixture, public ::testing::WithParamInterface<SaveCase> {};

// The settings the program runs with after the refusal, as the setup
// writer writes them: nothing of the refused file; the standard material
// a new drawing fills in; the stock height and the tolerance at their
// floors (0.25, 0.0001); the visual grid switched on by the shipped
// layout; no cycle and no tool.
constexpr const char* kSettingsInUse =
    "x origin = 0\r\ny origin = 0\r\nz origin =-1\r\ndrawing title =\r\ndesigner name =\r\n"
    "drawing revision =\r\npart material =Wrought Aluminum Alloys 5000 6000 7000 Series\r\npart hardness =\r\n"
    "material condition =Cold Drawn\r\nmaterial category =Alluminum Alloys\r\nround stock =False\r\n"
    "part dim x = 0\r\npart dim y = 0\r\npart dim z = 0.25\r\nfinal depth = 0\r\nx start pos = 0\r\n"
    "y start pos = 0\r\nz start pos = 0\r\nx change = 0\r\ny change = 0\r\nz change = 0\r\n"
    "minimum roughing clearance = 0\r\ntool spacing = 0\r\ntool spacing distance = 0\r\nfinal depth = 0\r\n"
    "start depth = 0\r\nz cut per pass = 0\r\nminimum z finish = 0\r\nroughing feedrate = 0\r\n"
    "finishing feedrate = 0\r\nz plunge rate = 0\r\ncutting mode = 0\r\npocketing style = 0\r\n"
    "lathe style pocketing =False\r\ncut width type = 0\r\ngouge avoidance =False\r\n"
    "connect pocketing paths =False\r\npocket distance from center = 0\r\nauto place finish path =False\r\n"
    "tolerence =0.0001\r\nuse r-param for arcs =False\r\nlead in path =False\r\nlead in arc =False\r\n"
    "lead in length =0\r\nlead in angle =0\r\nselected tool = 0\r\nauto comments = 0\r\nusing chuck = 0\r\n"
    "cnc output path =\r\nend markers = 0\r\npart template = 0\r\ntool outline = 0\r\nvisual grid = 0\r\n"
    "visual grid f = 1\r\ncursor grid = 0\r\ncursor grid f = 0\r\nunits of measure =\r\n"
    "background color = 0\r\nstock color = 0\r\ndraw color = 0\r\nselect color = 0\r\n"
    "verified color = 0\r\ngrid color = 0\r\nmarker color = 0\r\n";
// The tool added in the chest: 1/4 across, HSS with two flutes in the
// standard aluminium at the chest's 600 ft/min, so 600 x 12 / (pi x 0.25)
// = 9167 rpm, fed at 0.002 to 0.006 in a tooth: 36.7 to 110 in/min.
constexpr const char* kToolAdded =
    "tool # = 1\r\ntool name =Tool #1             \r\ntool radius = 0.125\r\ntool path color = 0\r\n"
    "tool material =HSS\r\ntool milltype = 0\r\ntool number of flutes = 2\r\nfeed rate =36.7 to 110 ipm\r\n"
    "spindle speed = 9167\r\nrecommended spindle speed = 9167\r\ncutting speed = 600\r\n";

TEST_P(RefusedSetupSaveTest, ReplacesTheRefusedFileOnlyOnYes) {
  const SaveCase c = GetParam();
  std::string bad = testing_support::read_file(prog_ + "standard.msu");
  ASSERT_EQ(bad.rfind("x origin = 1\r\ny origin = 1\r\n", 0), 0u);
  bad.replace(bad.find("y origin = 1"), 12, "y origin = 40000");
  testing_support::write_file(prog_ + "standard.msu", bad);
  const std::string defaults = testing_support::read_file(prog_ + "tesk.def");
  ASSERT_EQ(defaults, "1.0\r\nstandard.msu\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string refusal = "Error in setup file " + prog_ +
                              "standard.msu, line 2 (y origin = 40000): whole number out of range (-32768 to 32767).";
  ASSERT_EQ(box_texts(), std::vector<std::string>{refusal});
  ui().boxes.clear();

  const MsgResult answer = c.answer == Answer::Yes      ? MsgResult::Yes
                           : c.answer == Answer::Cancel ? MsgResult::Cancel
                                                        : MsgResult::No;
  if (c.answer == Answer::NoThenCancel) ui().file_answers = {""};
  if (c.answer == Answer::NoThenAnotherName) ui().file_answers = {prog_ + "other.msu"};
  std::string title;
  switch (c.road) {
    case Road::SaveSetup:
      title = "Save Setup";
      ui().answers = {answer};
      use_tool("miSaveSetup");
      break;
    case Road::SaveAsDefault:
      title = "Save As Default";
      ui().answers = {answer};
      use_tool("miSaveAsDefault");
      break;
    case Road::Exit:
      title = "Exit";
      tool_chest_window::select_tool(tool("miSelectTool"), [](dlgToolPrms* d) {
        tool_chest_window::press(d, "cmdAdd");
        tool_chest_window::type_and_tab(d, "txtdiameter", "0.25");
        tool_chest_window::press(d, "cmdAccept");
      });
      ASSERT_EQ(document::settings().systemparamschanged, -1);
      ui().answers = {MsgResult::Yes, answer};  // "System parameters have changed!", then the refused file
      w().close();
      ASSERT_FALSE(ui().boxes.empty());
      EXPECT_EQ(ui().boxes[0].text, "  System parameters have changed!  Save now ? ");
      ui().boxes.erase(ui().boxes.begin());
      break;
  }
  ASSERT_EQ(ui().boxes.size(), 1u) << ::testing::PrintToString(box_texts());
  const auto& question = ui().boxes[0];
  EXPECT_EQ(question.title, title);
  EXPECT_EQ(question.text, "The setup file " + prog_ + "standard.msu was refused at start-up:\n" + refusal +
                               "\n\nReplace it with the settings in use?\n"
                               "No saves them under another name; Cancel saves nothing.");
  EXPECT_EQ(question.buttons, support::MsgButtons::YesNoCancel);
  EXPECT_EQ(question.default_answer, MsgResult::No) << "Enter alone does not replace it";
  const bool asked_name = c.answer == Answer::NoThenCancel || c.answer == Answer::NoThenAnotherName;
  EXPECT_EQ(ui().dialogs, asked_name ? std::vector<std::string>{"save:Save Setup As"} : std::vector<std::string>{});
  EXPECT_TRUE(ui().reports.empty());

  // What Yes and another name write: the settings in use, in the
  // setup's form.
  std::string in_use = kSettingsInUse;
  if (c.road == Road::Exit) {
    // The tool chosen in the chest sets the step-over by its percentage:
    // the cut width type 0 becomes 1.
    in_use.replace(in_use.find("cut width type = 0"), 18, "cut width type = 1");
    in_use += kToolAdded;
  }
  const std::string now = testing_support::read_file(prog_ + "standard.msu");
  EXPECT_EQ(now, c.answer == Answer::Yes ? in_use : bad) << "the refused file, byte for byte";
  const std::string defaults_now = testing_support::read_file(prog_ + "tesk.def");
  if (c.road == Road::SaveAsDefault && c.answer == Answer::NoThenAnotherName) {
    EXPECT_EQ(defaults_now, "1.0\r\nother.msu\r\n") << "the setup saved is the default";
  } else {
    EXPECT_EQ(defaults_now, defaults);
  }
  if (c.answer == Answer::NoThenAnotherName) {
    EXPECT_EQ(testing_support::read_file(prog_ + "other.msu"), in_use);
  } else {
    EXPECT_FALSE(fs::exists(prog_ + "other.msu"));
  }

  // Replaced on the user's word, the file is the setup in use: saved
  // again without a question.
  if (c.answer == Answer::Yes && c.road != Road::Exit) {
    ui().boxes.clear();
    use_tool("miSaveSetup");
    EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  }
}

std::vector<SaveCase> save_cases() {
  std::vector<SaveCase> v;
  for (Road r : {Road::SaveSetup, Road::SaveAsDefault, Road::Exit})
    for (Answer a : {Answer::NoThenCancel, Answer::NoThenAnotherName, Answer::Cancel, Answer::Yes}) v.push_back({r, a});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedSetupSaveTest, ::testing::ValuesIn(save_cases()));

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Which file a refusal is about is the file, not the text of its path: the
// defaults file may name the default setup by another path to the same
// file (through a link to the program folder, or with "/./"), and Save
// Setup, which writes to the program folder's path, asks all the same.
// Compared as text, the two paths differ and the refused file would be
// written over unasked.

enum class OtherName { DotFolder, Link };

void PrintTo(OtherName n, std::ostream* os) { *os << (n == OtherName::DotFolder ? "with /./" : "through a link"); }

class RefusedUnderAnotherName : public shell_test::ShellFixture, public ::testing::WithParamInterface<OtherName> {};

TEST_P(RefusedUnderAnotherName, SaveSetupAsksBeforeItReplacesIt) {
  std::string bad = testing_support::read_file(prog_ + "standard.msu");
  bad.replace(bad.find("y origin = 1"), 12, "y origin = 40000");
  testing_support::write_file(prog_ + "standard.msu", bad);
  std::string named;
  if (GetParam() == OtherName::DotFolder) {
    named = prog_ + "./standard.msu";
  } else {
    const std::string link = home_ + "/to_program";
    fs::create_directory_symlink(prog_, link);
    named = link + "/standard.msu";
  }
  testing_support::write_file(prog_ + "tesk.def", "1.0\r\n" + named + "\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string refusal =
      "Error in setup file " + named + ", line 2 (y origin = 40000): whole number out of range (-32768 to 32767).";
  ASSERT_EQ(box_texts(), std::vector<std::string>{refusal});
  ui().boxes.clear();

  ui().answers = {MsgResult::Cancel};
  use_tool("miSaveSetup");
  ASSERT_EQ(box_texts(), std::vector<std::string>{"The setup file " + prog_ + "standard.msu was refused at start-up:\n" +
                                                  refusal +
                                                  "\n\nReplace it with the settings in use?\n"
                                                  "No saves them under another name; Cancel saves nothing."});
  EXPECT_EQ(testing_support::read_file(prog_ + "standard.msu"), bad);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedUnderAnotherName, ::testing::Values(OtherName::DotFolder, OtherName::Link));

// ---------------------------------------------------------------------------
// Two refused files: a.msu at start-up, b.msu by Load Setup.  Save Setup
// asks about a.msu; No offers another name, and b.msu chosen there is asked
// about too (after the save dialog's own question about a file that
// exists), naming why it was refused; Cancel writes neither.

class TwoRefusedSetups : public shell_test::ShellFixture {};

TEST_F(TwoRefusedSetups, TheOtherNameChosenIsAskedAboutBeforeItIsWritten) {
  const std::string shipped = testing_support::read_file(prog_ + "standard.msu");
  std::string a = shipped, b = shipped;
  a.replace(a.find("y origin = 1"), 12, "y origin = 40000");
  b.replace(b.find("x change = 0"), 12, "x change = 2500000");
  testing_support::write_file(prog_ + "a.msu", a);
  testing_support::write_file(prog_ + "b.msu", b);
  testing_support::write_file(prog_ + "tesk.def", "1.0\r\na.msu\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string a_refusal = "Error in setup file " + prog_ +
                                "a.msu, line 2 (y origin = 40000): whole number out of range (-32768 to 32767).";
  ASSERT_EQ(box_texts(), std::vector<std::string>{a_refusal});
  ui().boxes.clear();

  ui().file_answers = {prog_ + "b.msu"};
  use_tool("miLoadSetup");
  const std::string b_refusal = "Error in setup file " + prog_ +
                                "b.msu, line 19 (x change = 2500000): outside the range a drawing holds "
                                "(-1000000 to 1000000).";
  ASSERT_EQ(box_texts(), std::vector<std::string>{b_refusal});
  ASSERT_EQ(document::settings().setupname, "a.msu") << "the setup in use keeps its name";
  ui().boxes.clear();

  // No to a.msu; b.msu in Save Setup As; Yes, replace the file that
  // exists; then b.msu's own question, answered Cancel.
  ui().answers = {MsgResult::No, MsgResult::Yes, MsgResult::Cancel};
  ui().file_answers = {prog_ + "b.msu"};
  use_tool("miSaveSetup");
  const auto question = [](const std::string& path, const std::string& where, const std::string& refusal) {
    return "The setup file " + path + " was refused " + where + ":\n" + refusal +
           "\n\nReplace it with the settings in use?\nNo saves them under another name; Cancel saves nothing.";
  };
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             question(prog_ + "a.msu", "at start-up", a_refusal),
                             "b.msu already exists in " + prog_.substr(0, prog_.size() - 1) +
                                 ".\nDo you want to replace it?",
                             question(prog_ + "b.msu", "by Load Setup", b_refusal),
                         }));
  EXPECT_EQ(testing_support::read_file(prog_ + "a.msu"), a);
  EXPECT_EQ(testing_support::read_file(prog_ + "b.msu"), b);
}

// ---------------------------------------------------------------------------
// A Load Setup declined because of what is drawn is no refusal of its
// file: an inch drawing whose stock X is 50000 cannot take a millimetre
// setup (1270000 mm), which is said; the file holds nothing wrong, and Save
// Setup As onto it asks only what any save over a file asks.  Once the
// file was remembered as refused, and the save asked "The setup file ...
// was refused by Load Setup ... Replace it?" about a sound file.

class DeclinedForItsConversion : public shell_test::ShellFixture {};

TEST_F(DeclinedForItsConversion, SaveSetupAsOntoItAsksOnlyAboutReplacingAFile) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ui().boxes.clear();
  std::string metric = testing_support::read_file(prog_ + "standard.msu");
  metric.replace(metric.find("units of measure =I"), 19, "units of measure =M");
  testing_support::write_file(prog_ + "metric.msu", metric);
  testing_support::when_modal<dlgTitleBlock>([](dlgTitleBlock* d) {
    d->txtPartLength->setText("50000");
    d->cmdAccept->click();
  });
  use_tool("miDrawingTitleBlock");
  ASSERT_EQ(document::settings().partdimx, 50000.0f);
  ASSERT_TRUE(ui().boxes.empty()) << box_texts().front();

  ui().file_answers = {prog_ + "metric.msu"};
  use_tool("miLoadSetup");
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].title, "Load Setup");
  EXPECT_EQ(ui().boxes[0].text, "Loading the millimetre setup " + prog_ +
                                    "metric.msu would put a coordinate, depth or distance of the open drawing "
                                    "outside the range a drawing holds (-1000000 to 1000000): nothing was changed.");
  EXPECT_EQ(document::settings().unitsofmeasure, "I");
  EXPECT_EQ(document::settings().partdimx, 50000.0f);
  ui().boxes.clear();

  ui().answers = {MsgResult::Yes};
  ui().file_answers = {prog_ + "metric.msu"};
  use_tool("miSaveSetupAs");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"metric.msu already exists in " + prog_.substr(0, prog_.size() - 1) +
                                                  ".\nDo you want to replace it?"});
  const std::string now = testing_support::read_file(prog_ + "metric.msu");
  EXPECT_NE(now.find("\r\npart dim x = 50000\r\n"), std::string::npos);
  EXPECT_NE(now.find("\r\nunits of measure =I\r\n"), std::string::npos);
}

}  // namespace
