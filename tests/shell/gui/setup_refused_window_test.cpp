// A setup holding a value the program cannot apply, in the real main
// window: an origin beyond a whole number ("y origin = 40000") or a length
// beyond the drawing's range.  It is refused where it is read, with a
// plain message naming its line, and nothing of it is applied: at start-up
// (the program starts without it and does not offer to save over it at
// exit), by Options > Load Setup and Revert to Saved Defaults (the setup in
// use stays, with its name), and File > New then makes a drawing from the
// setup in use.  Once start-up stopped halfway ("Overflow ...
// frmMain.applydefaults" in Errors.txt), Load Setup applied half the setup
// behind an error report, and New stopped with the entities gone and the
// old drawing's paths kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/sample_plate.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/gui/shell_fixture.h"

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
  // The one box shown: the refusal, plain, and no error report (none in
  // Errors.txt either).
  void expect_refused(const std::string& message) {
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, message);
    EXPECT_EQ(ui().boxes[0].title, "Exception");
    EXPECT_TRUE(ui().reports.empty()) << ui().reports.front();
    EXPECT_FALSE(fs::exists(prog_ + "Errors.txt"));
    ui().boxes.clear();
  }
};

TEST_P(SetupRefusedWindowTest, AtStartUpTheProgramStartsWithoutItAndNewMakesADrawing) {
  const int line = write_bad_setup("standard.msu");
  const std::string bad = testing_support::read_file(prog_ + "standard.msu");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("standard.msu", line)));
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
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("bad.msu", line)));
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
  ASSERT_NO_FATAL_FAILURE(expect_refused(refusal("bad.msu", line)));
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
