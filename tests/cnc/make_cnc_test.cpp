// Make CNC Mill File, Make CNC Lathe File and View CNC File.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "cnc/program_writer.h"
#include "cnc_fixture.h"
#include "document/setup.h"
#include "support/shell_hooks.h"

namespace {

using support::MsgResult;
namespace fs = std::filesystem;

class MakeCnc : public ::testing::Test {
 protected:
  void SetUp() override {
    cnc_test::inch_mill_setup();
    dir_ = testing_support::home() + "/drawings-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::create_directories(dir_);
    auto& s = document::settings();
    s.drawingdir = dir_;
    s.currentfile = "bracket.cdm";
    saved_hook_ = document::setup_hooks().smart_save;
    document::setup_hooks().smart_save = [this] {
      ++saves_;
      if (!save_names_.empty()) document::settings().currentfile = save_names_;
      auto& t = model::tables();
      t.drawingsaved = -1;
      t.savedsegcount = t.segcount;
      t.savedpathcount = t.pathcount;
    };
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  void TearDown() override { document::setup_hooks().smart_save = saved_hook_; }
  // A drawing with one path row, saved as it is.
  void saved_drawing() {
    cnc_test::add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
    auto& t = model::tables();
    t.drawingsaved = -1;
    t.savedpathcount = t.pathcount;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& box : testing_support::ui().boxes) out.push_back(box.text);
    return out;
  }
  size_t files() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  // Make CNC File (Make CNC Lathe File with `lathe`) on the path table
  // `rows`, the drawing changed: refused, naming path element `element`,
  // titled by the command, before the drawing is even offered for saving;
  // nothing is written or shown.
  void expect_refused_beyond_range(const std::vector<cnc_test::Row>& rows, int element, bool lathe) {
    model::tables().pathcount = 0;
    for (const cnc_test::Row& row : rows) cnc_test::add_rows({row});
    model::tables().drawingsaved = 0;
    testing_support::ui().boxes.clear();
    shown_.clear();
    saves_ = 0;
    fs::remove(dir_ + "bracket.CNC");
    lathe ? frmMain::mnuCAMMakeCNCLatheFile_Click() : frmMain::mnuCAMMakeCNCFile_Click();
    const auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No CNC file written: a value of path element " + std::to_string(element) +
                                 " is outside the range a drawing holds (-1000000 to 1000000), and Save would "
                                 "refuse the drawing for it.");
    EXPECT_EQ(boxes[0].title, lathe ? "Make CNC Lathe File" : "Make CNC File");
    EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(files(), 0u);
    EXPECT_TRUE(shown_.empty());
  }

  std::string dir_;
  std::string save_names_;
  int saves_ = 0;
  std::vector<std::string> shown_;
  std::function<void()> saved_hook_;
};

TEST_F(MakeCnc, NoPathSegments) {
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_EQ(texts(), std::vector<std::string>{"No Path Segments Placed!"});
  EXPECT_EQ(files(), 0u);
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(support::shell().tool_enabled("miUndo"));
}

TEST_F(MakeCnc, SavedDrawingWritesAndShowsTheProgram) {
  saved_drawing();
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(shown_, std::vector<std::string>{dir_ + "bracket.CNC"});
  EXPECT_EQ(testing_support::read_file(dir_ + "bracket.CNC"), cnc_test::write("Mill", "bracket.CNC"));
}

TEST_F(MakeCnc, LatheCommandWritesALatheProgram) {
  saved_drawing();
  frmMain::mnuCAMMakeCNCLatheFile_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(testing_support::read_file(shown_[0]), cnc_test::write("Lathe", "bracket.CNC"));
}

TEST_F(MakeCnc, ChangedDrawingAnswers) {
  struct Case {
    MsgResult answer;
    bool written;
    int saves;
    int16_t saved_after;
  } cases[] = {
      {MsgResult::Cancel, false, 0, 0},
      {MsgResult::No, true, 0, 0},  // written, and the drawing still counts as changed
      {MsgResult::Yes, true, 1, -1},
  };
  cnc_test::add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  for (const auto& c : cases) {
    fs::remove(dir_ + "bracket.CNC");
    shown_.clear();
    saves_ = 0;
    testing_support::ui().boxes.clear();
    model::tables().drawingsaved = 0;
    model::tables().savedpathcount = 0;
    testing_support::ui().answers.push_back(c.answer);
    frmMain::mnuCAMMakeCNCFile_Click();
    EXPECT_EQ(texts(), std::vector<std::string>{"Drawing not saved! Save now?"});
    EXPECT_EQ(fs::exists(dir_ + "bracket.CNC"), c.written);
    EXPECT_EQ(shown_.size(), c.written ? 1u : 0u);
    EXPECT_EQ(saves_, c.saves);
    EXPECT_EQ(model::tables().drawingsaved, c.saved_after);
  }
}

TEST_F(MakeCnc, UntitledDrawingGetsNoProgram) {
  document::settings().currentfile.clear();
  cnc_test::add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  // Declined, and accepted with the name dialog cancelled (smart_save leaves it untitled).
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    testing_support::ui().boxes.clear();
    testing_support::ui().answers.push_back(answer);
    EXPECT_FALSE(frmMain::make_cnc("Mill"));
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[1], "No CNC file written: the drawing has no name yet. Save the drawing first.");
  }
  EXPECT_EQ(files(), 0u);
  EXPECT_FALSE(fs::exists(dir_ + ".CNC"));
}

TEST_F(MakeCnc, UntitledDrawingSavedUnderANameIsWritten) {
  document::settings().currentfile.clear();
  save_names_ = "newpart.cdm";
  cnc_test::add_rows({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}});
  testing_support::ui().answers.push_back(MsgResult::Yes);
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_EQ(shown_, std::vector<std::string>{dir_ + "newpart.CNC"});
}

TEST_F(MakeCnc, ProgramIsNamedAfterThePartBeforeTheFirstDot) {
  saved_drawing();
  document::settings().currentfile = "shaft.rev2.cdm";
  document::settings().cncoutputpath = dir_ + "out/";
  fs::create_directories(dir_ + "out/");
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_EQ(shown_, std::vector<std::string>{dir_ + "out/shaft.CNC"});
  EXPECT_TRUE(fs::exists(dir_ + "out/shaft.CNC"));
}

// A drawing saved under a name ending in ".cnc" (any letter case) would
// have its program written over itself: refused, the drawing keeps its bytes.
TEST_F(MakeCnc, AProgramIsNeverWrittenOverItsDrawing) {
  saved_drawing();
  for (const char* name : {"PART.cnc", "part.CNC", "Part.Cnc.old"}) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    testing_support::write_file(dir_ + name, "the drawing");
    document::settings().currentfile = name;
    testing_support::ui().boxes.clear();
    const bool own = std::string(name) != "Part.Cnc.old";
    EXPECT_EQ(frmMain::make_cnc("Mill"), !own);
    if (own) {
      EXPECT_EQ(texts(), std::vector<std::string>{"No CNC file written: " + std::string(name).substr(0, 4) +
                                                  ".CNC is the name of the drawing file itself. Save the drawing "
                                                  "under a name ending in \".CDM\" (File > Save As) first."});
      EXPECT_EQ(testing_support::read_file(dir_ + name), "the drawing");
      EXPECT_EQ(files(), 1u);
    } else {
      EXPECT_TRUE(fs::exists(dir_ + "Part.CNC")) << "another file of the folder, written as before";
    }
  }
}

TEST_F(MakeCnc, WriterErrorIsReportedAndNothingShown) {
  saved_drawing();
  document::settings().cncoutputpath = dir_ + "missing/";
  EXPECT_FALSE(frmMain::make_cnc("Mill"));
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_TRUE(shown_.empty());
  ASSERT_EQ(testing_support::ui().reports.size(), 2u);
  EXPECT_NE(testing_support::ui().reports[0].find("frmMain.make_cnc"), std::string::npos);
}

// A table the writer refuses (an arc whose end lies off the circle of its
// start, a cutting move without a feed) is no error of the program: the
// refusal is shown in a box titled with the command that wrote (the
// menu's "Make CNC File" for the mill, "Make CNC Lathe File"), nothing is
// written, nothing shown, no error report.
TEST_F(MakeCnc, ARefusedProgramIsToldUnderItsCommand) {
  const std::string arc = "Path segment 2: The arc's start lies 1 from its centre and its end 1.002: a control cuts an "
                          "arc only between two points of one circle.";
  const std::string feed = "Path segment 2: The feed rate 0 cannot cut: a cutting move needs a feed rate above 0.";
  struct Case {
    const char* what;
    cnc_test::Row row;
    void (*command)();
    const char* title;
    std::string text;
  };
  const Case cases[] = {
      {"arc, mill", {3, 1, 0, 0, 1.002f, 0, 0, -0.1f, 10}, frmMain::mnuCAMMakeCNCFile_Click, "Make CNC File", arc},
      {"arc, lathe", {3, 1, 0, 0, 1.002f, 0, 0, -0.1f, 10}, frmMain::mnuCAMMakeCNCLatheFile_Click,
       "Make CNC Lathe File", arc},
      {"feed, mill", {1, 1, 0, 2, 0, 0, 0, -0.1f, 0}, frmMain::mnuCAMMakeCNCFile_Click, "Make CNC File", feed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& t = model::tables();
    t.pathcount = 0;
    testing_support::ui().boxes.clear();
    cnc_test::add_rows({{1, 0, -1, 1, 0, 0, 0, -0.1f, 10}, c.row});
    t.drawingsaved = -1;
    t.savedpathcount = t.pathcount;
    c.command();
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    const auto& box = testing_support::ui().boxes[0];
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.icon, support::MsgIcon::Exclamation);
    EXPECT_TRUE(testing_support::ui().reports.empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(files(), 0u);
  }
}

TEST_F(MakeCnc, ViewCncFileMakesItsFolderTheOutputFolder) {
  auto& ui = testing_support::ui();
  ui.file_answers.push_back("");
  frmMain::mnuCAMBrowseCNCFile_Click();
  EXPECT_TRUE(shown_.empty());
  ui.file_answers.push_back("/elsewhere/programs/old.CNC");
  frmMain::mnuCAMBrowseCNCFile_Click();
  EXPECT_EQ(ui.dialogs, (std::vector<std::string>{"open:CNC File Selector", "open:CNC File Selector"}));
  EXPECT_EQ(document::settings().cncoutputpath, "/elsewhere/programs/");
  EXPECT_EQ(shown_, std::vector<std::string>{"/elsewhere/programs/old.CNC"});
}

}  // namespace

namespace {

// Make CNC File writes no program Save would refuse: a path element
// holding a value beyond what a drawing holds (rows placed with a tool of
// any size, 1e9 across, lie at 5e8) is named, titled by the command, and
// nothing is written, before the drawing is even offered for saving.
TEST_F(MakeCnc, PathElementsBeyondTheDrawingsRangeAreRefused) {
  struct Case {
    const char* what;
    cnc_test::Row row;
  };
  const Case cases[] = {
      {"an end 5e8 out", {1, 0, 0, 5e8f, 0, 0, 0, -0.1f, 10}},
      {"a start just past the limit", {1, 1000000.125f, 0, 0, 0, 0, 0, -0.1f, 10}},
      {"an arc's centre", {3, 0, -1, 0, 1, 1e9f, 0, -0.1f, 10}},
      {"a depth", {1, 0, 0, 1, 0, 0, 0, -2e6f, 10}},
      {"a feed", {1, 0, 0, 1, 0, 0, 0, -0.1f, 3e6f}},
  };
  for (const bool lathe : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lathe ? ", lathe" : ", mill"));
      expect_refused_beyond_range({{1, 0, 0, 1, 0, 0, 0, -0.1f, 10}, c.row, {1, 1, 0, 2, 0, 0, 0, -0.1f, 10}}, 2,
                                  lathe);
    }
  }
  // The limit itself is held, and written.
  model::tables().pathcount = 0;
  cnc_test::add_rows({{1, 0, 0, 1000000, 0, 0, 0, -0.1f, 10}});
  model::tables().drawingsaved = -1;
  model::tables().savedpathcount = 1;
  testing_support::ui().boxes.clear();
  frmMain::mnuCAMMakeCNCFile_Click();
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(shown_, std::vector<std::string>{dir_ + "bracket.CNC"});
}

// The first path element is looked at as every other: a table of that one
// element, and a table whose only element beyond the range is its first,
// are refused by both commands, naming path element 1; nothing is offered
// for saving, written or shown.
TEST_F(MakeCnc, AFirstPathElementBeyondTheDrawingsRangeIsRefused) {
  struct Case {
    const char* what;
    std::vector<cnc_test::Row> rows;
  };
  const Case cases[] = {
      {"the only element, its end 5e8 out", {{1, 0, 0, 5e8f, 0, 0, 0, -0.1f, 10}}},
      {"the first of three, its start just past the limit",
       {{1, 1000000.125f, 0, 0, 0, 0, 0, -0.1f, 10},
        {1, 0, 0, 1, 0, 0, 0, -0.1f, 10},
        {1, 1, 0, 2, 0, 0, 0, -0.1f, 10}}},
  };
  for (const bool lathe : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lathe ? ", lathe" : ", mill"));
      expect_refused_beyond_range(c.rows, 1, lathe);
    }
  }
}

// Paths that call a tool slot without a tool get no program, wherever the
// row stands in the table: the only row, the last of several, the first.
TEST_F(MakeCnc, PathsCallingAnEmptyToolSlotAreRefusedWhereverTheyStand) {
  struct Case {
    const char* where;
    std::vector<int32_t> attrs;  // the rows' attributes, in table order
  };
  // Tools 1 and 2 are in the chest; tool 7 (slot 6) is not.
  const Case cases[] = {
      {"the only row", {206}},
      {"the last row", {100, 100, 201, 206}},
      {"the first row", {206, 100, 201}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto& t = model::tables();
    t.pathcount = 0;
    float x = 0;
    for (const int32_t attr : c.attrs) {
      cnc_test::add_rows({{1, x, 0, x + 1, 0, 0, 0, -0.1f, 10, attr}});
      x += 1;
    }
    t.drawingsaved = -1;
    t.savedpathcount = t.pathcount;
    testing_support::ui().boxes.clear();
    shown_.clear();
    frmMain::mnuCAMMakeCNCFile_Click();
    EXPECT_EQ(texts(), std::vector<std::string>{"No CNC file written: the paths call tools that are not in the tool "
                                                "chest: Tool #7 (1 path).\nAdd them in CAM > Select Tool first."});
    EXPECT_EQ(files(), 0u);
    EXPECT_TRUE(shown_.empty());
  }
}

}  // namespace
