// The nine most recent drawings on the File menu, through the real main
// window: opened and saved drawings go to the top, the list is kept in
// "CNC/Brolt.MRU" between runs, and an entry opens its drawing after the
// save question.
#include "shell/recent_files.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_size_limit.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/gui/shell_fixture.h"
#include "support/module_data.h"

namespace {

namespace fs = std::filesystem;
using support::MsgResult;

class RecentFilesTest : public shell_test::ShellFixture {
 protected:
  std::string mru() { return prog_ + "CNC/Brolt.MRU"; }
  // The caption of entry n, "" when it is hidden.
  std::string entry(int n) {
    QAction* a = tool(("miRecentFile" + std::to_string(n)).c_str());
    return a->isVisible() ? a->text().toStdString() : "";
  }
  void open_with_menu(const std::string& path) {
    ui().file_answers = {path};
    tool("miOpen")->trigger();
  }
  // Restarts the program: the window closes (writing the list) and a new
  // one starts up.
  void restart() {
    w().close();
    window_ = std::make_unique<shell::MainWindow>();
    support::reset_all_module_data();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
  }
};

TEST_F(RecentFilesTest, NineMostRecentAreListedKeptBetweenRunsAndOpenedFromTheMenu) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_EQ(entry(1), "") << "first start: no list";
  std::vector<std::string> paths;
  for (int i = 1; i <= 10; ++i) paths.push_back(write_sample_drawing("P" + std::to_string(i) + ".CDM"));
  for (const auto& p : paths) open_with_menu(p);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(entry(n), "&" + std::to_string(n) + " - " + paths[10 - n]) << n;

  // Opening one already listed moves it to the top; those above its old
  // place move down one, those below keep their places, and the list
  // keeps all nine.
  open_with_menu(paths[4]);  // P5, in slot 6
  const std::vector<int> order = {5, 10, 9, 8, 7, 6, 4, 3, 2};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(entry(n), "&" + std::to_string(n) + " - " + paths[order[n - 1] - 1]) << n;

  // Saving under a new name adds it too.
  ui().file_answers = {prog_ + "CNC/SAVED.CDM"};
  tool("miSaveAs")->trigger();
  EXPECT_EQ(entry(1), "&1 - " + prog_ + "CNC/SAVED.CDM");

  restart();
  std::string expected_file;
  expected_file += prog_ + "CNC/SAVED.CDM\r\n";
  for (int k = 0; k < 8; ++k) expected_file += paths[order[k] - 1] + "\r\n";
  EXPECT_EQ(testing_support::read_file(mru()), expected_file) << "one path a line, most recent first";
  EXPECT_EQ(entry(1), "&1 - " + prog_ + "CNC/SAVED.CDM") << "read back at start-up";
  EXPECT_EQ(entry(9), "&9 - " + paths[order[7] - 1]);

  // An entry of the menu: the save question of a changed drawing first.
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  ui().boxes.clear();
  ui().answers = {MsgResult::No};
  tool("miRecentFile3")->trigger();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Drawing not saved! Save now?"});
  EXPECT_EQ(t.segcount, 2);
  EXPECT_EQ(panel(1), "Drawing:P10.CDM");
  EXPECT_EQ(entry(1), "&1 - " + paths[9]) << "the opened drawing goes to the top";

  // Cancel keeps the changed drawing.
  t.segcount = 1;
  ui().boxes.clear();
  ui().answers = {MsgResult::Cancel};
  tool("miRecentFile2")->trigger();
  EXPECT_EQ(t.segcount, 1);
}

// Read by whole lines: a folder with a comma and blanks survives.
TEST_F(RecentFilesTest, APathWithACommaSurvivesARestart) {
  const std::string odd = write_sample_drawing(prog_ + "CNC/Shop, Inc/rev 2, final.CDM");
  const std::string plain = write_sample_drawing("PLAIN.CDM");
  testing_support::write_file(mru(), odd + "\r\n" + plain + "\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_EQ(frmMain::RecentFiles()[0], odd);
  EXPECT_EQ(entry(1), "&1 - " + odd);
  EXPECT_EQ(entry(2), "&2 - " + plain);
  tool("miRecentFile1")->trigger();
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(document::settings().drawingdir, prog_ + "CNC/Shop, Inc/");
}

// Mended: the list keeps any path the file system allows.  It is written
// in UTF-8, so a name with a letter outside Windows-1252 ("ł") is no more
// written as "?"; a name ending in blanks keeps them.  Both survive a
// restart and open from the menu.  A list written before in Windows-1252
// ("é" as one byte) is still read.
TEST_F(RecentFilesTest, PathsOutsideWindows1252AndEndingInBlanksSurviveARestart) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string lodz = write_sample_drawing("\xC5\x82odz.CDM");   // "łodz.CDM"
  const std::string blank = write_sample_drawing("part 2.CDM  ");  // two trailing blanks
  frmMain::add_MRU_file(lodz);
  frmMain::add_MRU_file(blank);
  restart();
  EXPECT_EQ(testing_support::read_file(mru()), blank + "\r\n" + lodz + "\r\n");
  EXPECT_EQ(frmMain::RecentFiles()[0], blank);
  EXPECT_EQ(frmMain::RecentFiles()[1], lodz);
  EXPECT_EQ(entry(2), "&2 - " + lodz);
  tool("miRecentFile1")->trigger();
  EXPECT_EQ(model::tables().segcount, 2) << "the file with the trailing blanks opens";
  EXPECT_EQ(document::settings().currentfile, "part 2.CDM  ");
  EXPECT_EQ(frmMain::RecentFiles()[0], blank);
  EXPECT_EQ(frmMain::RecentFiles()[1], lodz) << "moving an entry keeps its blanks";

  // A list of the earlier Windows-1252 kind.
  const std::string cafe = write_sample_drawing("caf\xC3\xA9.CDM");  // "café.CDM"
  window_->close();
  testing_support::write_file(mru(), prog_ + "CNC/caf\xE9.CDM\r\n" + lodz + "\r\n");
  window_ = std::make_unique<shell::MainWindow>();
  support::reset_all_module_data();
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_EQ(frmMain::RecentFiles()[0], cafe);
  EXPECT_EQ(frmMain::RecentFiles()[1], lodz);
}

// Mended: a list that cannot be written at close is reported with the
// reason, and the list saved before stays.
TEST_F(RecentFilesTest, AListThatCannotBeSavedIsReportedAndTheOldOneStays) {
  const std::string part = write_sample_drawing("PART.CDM");
  testing_support::write_file(mru(), part + "\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  frmMain::add_MRU_file(write_sample_drawing("A_MUCH_LONGER_NAME_THAN_THE_LIST_HOLDS_NOW.CDM"));
  ui().boxes.clear();
  {
    testing_support::FileSizeLimit full(part.size() + 2);
    w().close();
  }
  // The layout, saved first, cannot be written either and says so.
  const std::vector<std::string> texts = box_texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "Recent file list could not be saved\r\n\r\n" + mru() + ": File too large");
  EXPECT_EQ(testing_support::read_file(mru()), part + "\r\n");
}

TEST_F(RecentFilesTest, ReadingSkipsMissingFilesAndTakesTheFirstNine) {
  std::string list;
  std::vector<std::string> existing;
  for (int i = 1; i <= 12; ++i) {
    if (i % 4 == 0) {
      list += prog_ + "CNC/GONE" + std::to_string(i) + ".CDM\r\n";
    } else {
      existing.push_back(write_sample_drawing("D" + std::to_string(i) + ".CDM"));
      list += existing.back() + "\r\n";
    }
  }
  list += "\r\n";
  testing_support::write_file(mru(), list);
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(frmMain::RecentFiles()[n - 1], existing[n - 1]) << n;
}

TEST_F(RecentFilesTest, ListChanges) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string upper = write_sample_drawing("B.CDM");
  const std::string lower = write_sample_drawing("b.CDM");
  const std::string gone = write_sample_drawing("GONE.CDM");
  frmMain::add_MRU_file(gone);
  frmMain::add_MRU_file(upper);
  frmMain::add_MRU_file(lower);
  EXPECT_EQ(entry(1), "&1 - " + lower) << "paths differing in case are two entries";
  EXPECT_EQ(entry(2), "&2 - " + upper);
  frmMain::add_MRU_file(prog_ + "CNC/NOWHERE.CDM");
  EXPECT_EQ(entry(1), "&1 - " + lower) << "a missing file changes nothing";
  EXPECT_EQ(entry(4), "");

  // A listed drawing deleted while the program runs: choosing its entry
  // tells that it is gone, naming it; the drawing on the screen stays and
  // the entry leaves the list; at the end it is not written.
  fs::remove(gone);
  ui().boxes.clear();
  tool("miRecentFile3")->trigger();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, gone + " cannot be opened: no such file.");
  EXPECT_EQ(panel(1), "Drawing:<Untitled>");
  EXPECT_EQ(entry(3), "");
  w().close();
  EXPECT_EQ(testing_support::read_file(mru()), lower + "\r\n" + upper + "\r\n");
}

// Mended: a listed drawing renamed or deleted on disk told "No such file
// or directory / Couldn't revert to saved drawing.": no file named, and a
// Revert the user did not choose.  Now it is named as gone, before any
// question about the changed drawing on the screen (nothing would be
// opened), and its entry leaves the list at once, as a gone file leaves it
// whenever the list is read or written: the entries below move up.  A
// listed drawing that is there but cannot be read keeps its entry and is
// told in words that fit too: no permission, or not a drawing.
TEST_F(RecentFilesTest, AListedDrawingThatIsGoneIsNamedAndLeavesTheList) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string kept = write_sample_drawing("KEPT.CDM");
  const std::string renamed = write_sample_drawing("RENAMED.CDM");
  const std::string locked = write_sample_drawing("LOCKED.CDM");
  const std::string damaged = write_sample_drawing("DAMAGED.CDM");
  for (const auto& p : {kept, renamed, locked, damaged}) open_with_menu(p);
  tool("miNew")->trigger();
  auto& t = model::tables();
  t.segcount = 1;  // a changed drawing on the screen
  t.sgtype[1] = model::SEG_LINE;
  t.drawingsaved = 0;

  fs::rename(renamed, renamed + ".old");
  ui().boxes.clear();
  tool("miRecentFile3")->trigger();
  ASSERT_EQ(ui().boxes.size(), 1u) << "no save question";
  EXPECT_EQ(ui().boxes[0].text, renamed + " cannot be opened: no such file.");
  EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_TRUE(ui().reports.empty());
  EXPECT_EQ(t.segcount, 1) << "the drawing on the screen stays";
  EXPECT_EQ(entry(1), "&1 - " + damaged);
  EXPECT_EQ(entry(2), "&2 - " + locked);
  EXPECT_EQ(entry(3), "&3 - " + kept);
  EXPECT_EQ(entry(4), "");

  // No permission to read (as a user other than the file system's root).
  fs::permissions(locked, fs::perms::none);
  const bool readable = std::ifstream(locked).good();
  testing_support::write_file(damaged, "1.0\r\nPROFILE\r\nnot a number\r\n");
  for (int n : {1, 2}) {
    if (n == 2 && readable) continue;  // root reads every file
    ui().boxes.clear();
    ui().answers = {MsgResult::No};
    tool(("miRecentFile" + std::to_string(n)).c_str())->trigger();
    ASSERT_EQ(ui().boxes.size(), 2u) << n;
    EXPECT_EQ(ui().boxes[0].text, "Drawing not saved! Save now?");
    const std::string& told = ui().boxes[1].text;
    EXPECT_EQ(told.find("Revert"), std::string::npos) << told;
    EXPECT_EQ(told.find("revert"), std::string::npos) << told;
    if (n == 1)
      EXPECT_EQ(told.rfind("The file " + damaged + " is not a drawing: ", 0), 0u) << told;
    else
      EXPECT_EQ(told, locked + " cannot be opened: permission denied.");
    EXPECT_EQ(entry(n), "&" + std::to_string(n) + " - " + (n == 1 ? damaged : locked)) << "a file that is there stays";
    EXPECT_EQ(t.segcount, 1);
  }
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RecentFilesTest, TheDrawingOfTheCommandLineIsAddedAtStartUp) {
  const std::string older = write_sample_drawing("OLDER.CDM");
  const std::string part = write_sample_drawing("PART.CDM");
  testing_support::write_file(mru(), older + "\r\n");
  ASSERT_TRUE(frmMain::Form_Initialize(part));
  EXPECT_EQ(entry(1), "&1 - " + part);
  EXPECT_EQ(entry(2), "&2 - " + older);
  EXPECT_EQ(entry(3), "");
}

}  // namespace
