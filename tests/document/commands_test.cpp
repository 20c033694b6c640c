#include "document/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/test_support.h"
#include "document/clipboard.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editing/status_bar.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"

namespace fs = std::filesystem;
using support::MsgResult;

using namespace document_test;

TEST(NewDrawing, IsEmptyUntitledUnchangedWithTheSetupDefaults) {
  auto& s = document::settings();
  auto& t = model::tables();
  saved_part();
  add_line(5, 5, 6, 6);
  Utilities::RecordSegmentUndo(3, "A", true);
  frmMain::clipboard().PasteAvailable = -1;
  s.defaultdrawingtitle = "BRACKET";
  s.defaultpartdimx = 4;
  frmMain::new_drawing();
  EXPECT_EQ(t.segcount, 0);
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_EQ(s.currentfile, "");
  EXPECT_FALSE(frmMain::drawing_changed());
  EXPECT_EQ(Utilities::UndoCount(), 0);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0);
  EXPECT_EQ(s.drawingtitle, "BRACKET");
  EXPECT_FLOAT_EQ(s.partdimx, 4);
}

TEST(ChangedDrawing, SavedFlagOrACountThatMovedSinceTheSave) {
  struct Case {
    int16_t saved, segs, savedsegs, paths, savedpaths;
    bool changed;
  } cases[] = {
      {-1, 3, 3, 1, 1, false}, {0, 3, 3, 1, 1, true},  {-1, 4, 3, 1, 1, true},
      {-1, 3, 3, 2, 1, true},  {-1, 0, 3, 0, 1, false},  // emptied tables do not count
  };
  for (const auto& c : cases) {
    auto& t = model::tables();
    t.drawingsaved = c.saved;
    t.segcount = c.segs;
    t.savedsegcount = c.savedsegs;
    t.pathcount = c.paths;
    t.savedpathcount = c.savedpaths;
    EXPECT_EQ(frmMain::drawing_changed(), c.changed) << c.saved << " " << c.segs << " " << c.paths;
  }
}

TEST(SaveAsCommand, NamesFoldersAndThePathFile) {
  auto& s = document::settings();
  RecordingUi ui;
  support::set_ui(&ui);
  saved_part();
  const std::string other = testing_support::home() + "/commands/other/";
  fs::create_directories(other);

  // A name typed without extension gets the drawing file's ".CDM" (the
  // dialog's ".cdm" becomes it), the path file beside it: one name on disk,
  // in the settings and in the status bar.
  auto names_in = [](const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  };
  ui.file_answers = {other + "BRACKET"};
  frmMain::mnuFileSaveAs_Click();
  EXPECT_EQ(ui.name, "part.cdm");
  EXPECT_EQ(ui.dir, cnc_dir());
  EXPECT_EQ(ui.filter, "Drawing Files (*.cdm)|*.cdm");
  EXPECT_EQ(names_in(other), (std::set<std::string>{"BRACKET.CDM", "BRACKET.TPM"}));
  EXPECT_EQ(s.currentfile, "BRACKET.CDM");
  EXPECT_EQ(s.drawingdir, other);
  EXPECT_EQ(s.selecteddir, other);
  EXPECT_EQ(s.selectedname, "BRACKET.CDM");
  Tesk37_A::update_title();
  EXPECT_EQ(support::shell().status_panel(1), "Drawing:BRACKET.CDM");

  // The extension whatever its letter case; the name itself as typed.
  fs::remove_all(other);
  fs::create_directories(other);
  for (const char* typed : {"flange", "flange.cdm", "flange.Cdm"}) {
    ui.file_answers = {other + typed};
    frmMain::mnuFileSaveAs_Click();
    EXPECT_EQ(names_in(other), (std::set<std::string>{"flange.CDM", "FLANGE.TPM"})) << typed;
    EXPECT_EQ(s.currentfile, "flange.CDM");
  }

  // A name with "*" saves nothing.
  add_line(3, 3, 4, 4);
  ui.file_answers = {other + "*.cdm"};
  frmMain::mnuFileSaveAs_Click();
  EXPECT_EQ(s.currentfile, "flange.CDM");
  EXPECT_TRUE(frmMain::drawing_changed());

  // An untitled drawing that came from a DXF import is offered its name.
  frmMain::new_drawing();
  s.DXFFileName = "flange";
  ui.file_answers = {""};
  frmMain::mnuFileSave_Click();
  EXPECT_EQ(ui.name, "flange");
  EXPECT_EQ(ui.dir, other);
  support::set_ui(&testing_support::ui());
}

TEST(RevertCommand, ReadsTheCurrentDrawingAgain) {
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  // Untitled: nothing to revert to.
  add_line(7, 7, 8, 8);
  s.chosenpath = "whatever.cdm";
  frmMain::mnuFileRevert_Click();
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_TRUE(ui.boxes.empty());

  support::reset_all_module_data();
  saved_part();
  add_line(7, 7, 8, 8);
  // Another file chosen in a dialog since (here one that was then deleted)
  // does not matter: the drawing's own file is read.
  s.chosenpath = cnc_dir() + "gone.cdm";
  s.selecteddir = cnc_dir();
  s.selectedname = "gone.cdm";
  frmMain::mnuFileRevert_Click();
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_FALSE(frmMain::drawing_changed());
  EXPECT_EQ(s.currentfile, "part.cdm");
}

TEST(DeleteCommand, RemovesTheFileAndItsPathFileOnly) {
  auto& s = document::settings();
  saved_part();
  ASSERT_TRUE(fs::is_regular_file(cnc_dir() + "PART.TPM"));
  testing_support::ui().file_answers = {cnc_dir() + "part.cdm"};
  frmMain::mnuFileDelete_Click();
  EXPECT_FALSE(fs::exists(cnc_dir() + "part.cdm"));
  EXPECT_FALSE(fs::exists(cnc_dir() + "PART.TPM"));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  // The drawing in memory stays, under its name; Save writes it again.
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(s.currentfile, "part.cdm");
  frmMain::mnuFileSave_Click();
  EXPECT_TRUE(fs::is_regular_file(cnc_dir() + "part.cdm"));
  EXPECT_TRUE(fs::is_regular_file(cnc_dir() + "PART.TPM"));
}

