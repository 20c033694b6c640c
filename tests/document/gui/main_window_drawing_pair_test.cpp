// File > Open and File > Save through the real main window, where the
// drawing's folder holds what a save keeps beside the drawing and its path
// file: a journal from elsewhere is told and touches nothing, and a save
// that cannot be finished is told and leaves the files as they were.
#include <QAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_calls.h"
#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/tables.h"
#include "platform/replace_together.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {

using MainWindowDrawingPair = testing_support::MainWindowFixture;

// The name of the journal a save of a drawing named PLATE.CDM keeps beside
// it: the last file that save writes.
std::string journal_of_a_plate_save() {
  std::string journal;
  for (const auto& c : testing_support::file_calls_of([] { EXPECT_TRUE(frmMain::save_Drawing()); }))
    if (c.call == platform::FileCall::Write) journal = fs::path(c.path).filename().string();
  return journal;
}

TEST_F(MainWindowDrawingPair, OpenTellsOfAJournalNamingAFileElsewhereAndTouchesNothing) {
  start_on_sample_plate();
  const std::string journal = journal_of_a_plate_save();
  ASSERT_FALSE(journal.empty());
  // A copy of the plate received in a folder of its own, with a journal
  // that names a file of another folder.
  const std::string dir = prog_ + "received/";
  const std::string notes = prog_ + "elsewhere/notes.txt";
  testing_support::copy_sample_plate(dir);
  write_file(notes, "notes");
  const std::string text = "Ferrowen files replaced together 1\ngone 0 " + std::to_string(notes.size()) + " " + notes +
                           "\ngone 0 9 PLATE.TPM\nend\n";
  write_file(dir + journal, text);

  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ui.reports.clear();
  ui.file_answers = {dir + "PLATE.CDM"};
  tool("miOpen")->trigger();

  EXPECT_TRUE(ui.reports.empty());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "The hidden file " + dir + journal + " was not used to finish a save of " + dir +
                                  "PLATE.CDM, because it names a file other than PLATE.CDM and PLATE.TPM. It was "
                                  "renamed " + journal +
                                  ".set-aside in the same folder, and nothing it names was touched; you may delete it.");
  EXPECT_EQ(read_file(notes), "notes");
  EXPECT_EQ(read_file(dir + journal + ".set-aside"), text);
  EXPECT_EQ(read_file(dir + "PLATE.TPM"), read_file(platform::data_dir() + "samples/PLATE.TPM"));
  EXPECT_EQ(document::settings().drawingdir, dir);
  EXPECT_EQ(document::settings().currentfile, "PLATE.CDM");
  EXPECT_GT(model::tables().pathcount, 0);
}

TEST_F(MainWindowDrawingPair, SaveWhosePathFileCannotBeReplacedIsUndoneAndTold) {
  start_on_sample_plate();
  const std::string dir = prog_ + "CNC/";
  const std::string old_cdm = read_file(dir + "PLATE.CDM");
  const std::string old_tpm = read_file(dir + "PLATE.TPM");
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(dir)) before.push_back(e.path().filename().string());
  document_test::add_line(0, 3, 4, 3);
  ASSERT_TRUE(frmMain::drawing_changed());
  // The new path file's rename over the old one fails, once.
  int renames = 0;
  platform::set_file_call_hook([&](const platform::FileCallSeen& c) {
    return c.call == platform::FileCall::Rename && c.to == dir + "PLATE.TPM" && ++renames == 1 ? EPERM : 0;
  });
  auto& ui = testing_support::ui();
  ui.reports.clear();
  tool("miSave")->trigger();
  platform::set_file_call_hook({});

  ASSERT_EQ(ui.reports.size(), 1u);
  EXPECT_NE(ui.reports[0].find("The save of " + dir + "PLATE.CDM could not be finished (" + dir +
                               "PLATE.TPM: Operation not permitted), so it was undone: PLATE.CDM and PLATE.TPM are "
                               "as they were before it, and nothing of the save is left."),
            std::string::npos)
      << ui.reports[0];
  EXPECT_EQ(read_file(dir + "PLATE.CDM"), old_cdm);
  EXPECT_EQ(read_file(dir + "PLATE.TPM"), old_tpm);
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename().string());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  EXPECT_TRUE(frmMain::drawing_changed());
}

}  // namespace
