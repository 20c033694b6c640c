// A drawing that is a pipe (mkfifo PLATE.CDM, as a folder or an archive
// handed over may hold it), met through the real main window by every road
// that opens a drawing: File > Open, the recent-file list, Revert and the
// command line at start-up.  Each refuses it at once with the message of a
// drawing that cannot be opened, and the drawing open stays; Save of a
// drawing whose file became a pipe replaces the pipe.  A program folder
// whose recent-file list and layout are pipes starts all the same.
#include <QAction>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/main_window_fixture.h"
#include "common/not_plain_files.h"
#include "common/test_support.h"
#include "common/watchdog.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/recent_files.h"

namespace fs = std::filesystem;
using testing_support::Watchdog;

namespace {

using MainWindowRefusedFiles = testing_support::MainWindowFixture;

// Open and the recent-file list name the file and what it is; Revert says
// besides that it could not revert.
std::string refused(const std::string& path, const char* after = "") {
  return path + " is a pipe, not a drawing file: it was not read." + after;
}

TEST_F(MainWindowRefusedFiles, ADrawingThatIsAPipeIsRefusedByEveryRoadAndTheDrawingStays) {
  start_on_sample_plate();
  const std::string cnc = prog_ + "CNC/";
  const int entities = model::tables().segcount, paths = model::tables().pathcount;
  ASSERT_GT(entities, 0);
  const std::string pipe = prog_ + "handed/PIPE.CDM";
  testing_support::put_not_plain(testing_support::not_plain_files()[0], pipe);
  auto& ui = testing_support::ui();
  const auto expect_sample_plate_open = [&] {
    EXPECT_EQ(model::tables().segcount, entities);
    EXPECT_EQ(model::tables().pathcount, paths);
    EXPECT_EQ(document::settings().drawingdir, cnc);
    EXPECT_EQ(document::settings().currentfile, "PLATE.CDM");
    EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  };

  // File > Open.
  ui.boxes.clear();
  ui.file_answers = {pipe};
  {
    Watchdog watchdog("File > Open of a pipe");
    tool("miOpen")->trigger();
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, refused(pipe));
  expect_sample_plate_open();

  // The recent-file list, where it was listed while it was a drawing.
  frmMain::add_MRU_file(pipe);
  ASSERT_EQ(frmMain::RecentFiles()[0], pipe);
  ui.boxes.clear();
  {
    Watchdog watchdog("the recent-file list's open of a pipe");
    tool("miRecentFile1")->trigger();
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, refused(pipe));
  expect_sample_plate_open();

  // The drawing's own file became a pipe: Revert refuses it, Save replaces
  // it with the drawing.
  fs::remove(cnc + "PLATE.CDM");
  ASSERT_EQ(::mkfifo((cnc + "PLATE.CDM").c_str(), 0644), 0);
  ui.boxes.clear();
  {
    Watchdog watchdog("Revert to a pipe");
    tool("miReverttoSaved")->trigger();
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, refused(cnc + "PLATE.CDM", "\n\nCouldn't revert to saved drawing."));
  expect_sample_plate_open();
  document_test::add_line(0, 3, 4, 3);
  ui.boxes.clear();
  {
    Watchdog watchdog("Save over a pipe");
    tool("miSave")->trigger();
  }
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cnc + "PLATE.CDM")));
  EXPECT_FALSE(frmMain::drawing_changed());
  ASSERT_TRUE(frmMain::load_Drawing());
  EXPECT_EQ(model::tables().segcount, entities + 1);
}

// Started on a pipe named on the command line, in a program folder whose
// recent-file list and layout are pipes too: the program starts, says what
// it could not read, and is left with a new drawing.
class MainWindowStartedOnPipes : public testing_support::MainWindowFixture {
 protected:
  void before_window() override {
    for (const char* file : {"CNC/Brolt.MRU", "Layout.tb3", "CNC/PLATE.CDM"})
      testing_support::put_not_plain(testing_support::not_plain_files()[0], prog_ + file);
  }
};

TEST_F(MainWindowStartedOnPipes, TheProgramStartsAndSaysWhatItCouldNotRead) {
  const std::string drawing = prog_ + "CNC/PLATE.CDM";
  {
    Watchdog watchdog("start-up on pipes");
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + drawing + "\""));
  }
  auto& ui = testing_support::ui();
  std::vector<std::string> said;
  for (const auto& box : ui.boxes) said.push_back(box.text);
  EXPECT_EQ(said, (std::vector<std::string>{
                      refused(drawing),
                      "Layout could not be loaded\n\n" + prog_ + "Layout.tb3 is a pipe, not a layout file: it was "
                                                                   "not read.",
                  }));
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  EXPECT_EQ(document::settings().currentfile, "");
  EXPECT_EQ(model::tables().segcount, 0);
}

}  // namespace
