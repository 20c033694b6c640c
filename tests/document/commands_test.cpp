#include "document/commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "document/clipboard.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/settings.h"
#include "document/undo.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"

namespace fs = std::filesystem;
using support::MsgResult;

namespace {

const char* const kQuestion = "Drawing not saved! Save now?";

// A folder of these tests' own, emptied by saved_part.
std::string cnc_dir() { return testing_support::home() + "/commands/CNC/"; }

void add_line(float x0, float y0, float x1, float y1) {
  auto& t = model::tables();
  const int n = t.segcount + 1;
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
  t.sgtype[n] = 1;
  t.sgattr[n] = 8;
  t.x0[n] = x0; t.y0[n] = y0; t.x1[n] = x1; t.y1[n] = y1; t.xc[n] = 0; t.yc[n] = 0;
  t.segcount = static_cast<int16_t>(n);
}

// A drawing of two lines and one path element saved as CNC/part.cdm; the
// drawing stays open and unchanged.
void saved_part() {
  auto& s = document::settings();
  s.programdir = testing_support::home() + "/";
  fs::remove_all(testing_support::home() + "/commands");
  fs::create_directories(cnc_dir());
  s.drawingdir = cnc_dir();
  s.currentfile = "part.cdm";
  add_line(0, 0, 1, 0);
  add_line(1, 0, 1, 1);
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, -0.1f, 1, -0.1f, 0, 0, -0.1f, 10, 101));
  ASSERT_TRUE(frmMain::save_Drawing());
  testing_support::ui().boxes.clear();
}

// A save dialog that also records what it was started with.
struct RecordingUi : support::ScriptedUi {
  std::string dir, name, filter;
  std::string save_file_dialog(const std::string& d, const std::string& n, const std::string& title,
                               const std::string& f) override {
    dir = d;
    name = n;
    filter = f;
    return ScriptedUi::save_file_dialog(d, n, title, f);
  }
};

}  // namespace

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

  // A name typed without extension gets ".cdm", the path file beside it.
  ui.file_answers = {other + "bracket"};
  frmMain::mnuFileSaveAs_Click();
  EXPECT_EQ(ui.name, "part.cdm");
  EXPECT_EQ(ui.dir, cnc_dir());
  EXPECT_EQ(ui.filter, "Drawing Files (*.cdm)|*.cdm");
  EXPECT_TRUE(fs::is_regular_file(other + "bracket.cdm"));
  EXPECT_TRUE(fs::is_regular_file(other + "BRACKET.TPM"));
  EXPECT_EQ(s.currentfile, "bracket.cdm");
  EXPECT_EQ(s.drawingdir, other);
  EXPECT_EQ(s.selecteddir, other);
  EXPECT_EQ(s.selectedname, "bracket.cdm");

  // A name with "*" saves nothing.
  add_line(3, 3, 4, 4);
  ui.file_answers = {other + "*.cdm"};
  frmMain::mnuFileSaveAs_Click();
  EXPECT_EQ(s.currentfile, "bracket.cdm");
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

