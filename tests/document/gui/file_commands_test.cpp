// The File commands that ask about a changed drawing first, through the
// main window's procedures by name (as its tools run them).
#include "document/gui/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "document/commands.h"
#include "document/document_fixture.h"
#include "document/drawing_file.h"
#include "document/dxf_import.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"
#include "shell/frm_main.h"
#include "support/module_data.h"

namespace fs = std::filesystem;
using support::MsgResult;

using namespace document_test;

TEST(SafeExit, EveryAnswerToTheQuestion) {
  struct Case {
    const char* what;
    bool titled;
    std::vector<MsgResult> answers;
    std::vector<std::string> file_answers;
    bool ok;
    bool saved_after;
  } cases[] = {
      {"Yes saves", true, {MsgResult::Yes}, {}, true, true},
      {"Yes on an untitled drawing, name given", false, {MsgResult::Yes}, {cnc_dir() + "new.cdm"}, true, true},
      {"Yes, then Save As cancelled", false, {MsgResult::Yes}, {""}, false, false},
      {"No", true, {MsgResult::No}, {}, true, false},
      {"Cancel", true, {MsgResult::Cancel}, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::reset_all_module_data();
    saved_part();
    if (!c.titled) document::settings().currentfile.clear();
    add_line(7, 7, 8, 8);
    auto& ui = testing_support::ui();
    ui.answers = {c.answers.begin(), c.answers.end()};
    ui.file_answers = {c.file_answers.begin(), c.file_answers.end()};
    EXPECT_EQ(frmMain::safe_EXIT(false), c.ok);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kQuestion);
    EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Information);
    EXPECT_EQ(!frmMain::drawing_changed(), c.saved_after);
  }
  // An unchanged drawing is left without a question.
  support::reset_all_module_data();
  testing_support::ui().boxes.clear();
  saved_part();
  EXPECT_TRUE(frmMain::safe_EXIT(true));
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST(SmartNew, EveryAnswerToTheQuestion) {
  struct Case {
    MsgResult answer;
    bool titled;
    int16_t segs_after;
  } cases[] = {
      {MsgResult::Yes, true, 0},   // saved, then new
      {MsgResult::Yes, false, 3},  // Save As cancelled: the drawing stays
      {MsgResult::No, true, 0},
      {MsgResult::Cancel, true, 3},
  };
  for (const auto& c : cases) {
    support::reset_all_module_data();
    saved_part();
    if (!c.titled) document::settings().currentfile.clear();
    add_line(7, 7, 8, 8);
    testing_support::ui().answers = {c.answer};
    testing_support::ui().file_answers = {""};
    ASSERT_TRUE(frmMain::run_procedure("frmMain.mnuFileNew_Click"));
    EXPECT_EQ(model::tables().segcount, c.segs_after) << static_cast<int>(c.answer) << c.titled;
    EXPECT_EQ(testing_support::ui().boxes.at(0).text, kQuestion);
    if (c.answer == MsgResult::Yes && c.titled) {
      // What was saved is the changed drawing.
      document::settings().selecteddir = cnc_dir();
      document::settings().selectedname = "part.cdm";
      ASSERT_TRUE(frmMain::load_Drawing());
      EXPECT_EQ(model::tables().segcount, 3);
    }
  }
}

TEST(OpenCommand, AsksFirstAndReadsTheChosenDrawing) {
  saved_part();
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  frmMain::new_drawing();
  add_line(7, 7, 8, 8);

  // Cancel keeps the drawing and shows no file dialog.
  ui.answers = {MsgResult::Cancel};
  ASSERT_TRUE(frmMain::run_procedure("frmMain.mnuFileOpen_Click"));
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(model::tables().segcount, 1);

  // No: the chosen drawing replaces it.
  ui.answers = {MsgResult::No};
  ui.file_answers = {cnc_dir() + "part"};  // typed without extension
  ASSERT_TRUE(frmMain::run_procedure("frmMain.mnuFileOpen_Click"));
  EXPECT_EQ(ui.dialogs, std::vector<std::string>{"open:Drawing File Selector"});
  EXPECT_EQ(s.selectedname, "part.CDM");
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(model::tables().pathcount, 1);
  EXPECT_EQ(s.currentfile, "part.CDM");
  EXPECT_FALSE(frmMain::drawing_changed());

  // A cancelled dialog changes nothing.
  ui.file_answers = {""};
  ASSERT_TRUE(frmMain::run_procedure("frmMain.mnuFileOpen_Click"));
  EXPECT_EQ(s.chosenpath, "");
  EXPECT_EQ(s.currentfile, "part.CDM");
}

TEST(DropOnDrawing, OpensDrawingsAndHandsDxfFilesToTheImport) {
  auto& s = document::settings();
  auto& ui = testing_support::ui();
  saved_part();
  fs::rename(cnc_dir() + "part.cdm", cnc_dir() + "part.CDM");
  frmMain::new_drawing();
  int shown = 0;
  document::show_dxf_import_window() = [&] { ++shown; };

  // part.txt opens part.CDM of the same folder.
  frmMain::picDrawing_OLEDragDrop({cnc_dir() + "part.txt"});
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(s.currentfile, "part.CDM");

  // Nothing of that name: nothing happens.
  frmMain::picDrawing_OLEDragDrop({cnc_dir() + "none.txt"});
  EXPECT_EQ(s.currentfile, "part.CDM");

  // A DXF file goes to the import window, read and ready.
  const std::string dxf = testing_support::fixture("platform/dxf/mixed_r12.dxf");
  frmMain::picDrawing_OLEDragDrop({dxf});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(document::dxf_import().full_path(), dxf);
  EXPECT_EQ(document::dxf_import().base_name(), "mixed_r12");

  // A changed drawing asks first; Cancel drops nothing.
  add_line(7, 7, 8, 8);
  ui.answers = {MsgResult::Cancel};
  frmMain::picDrawing_OLEDragDrop({dxf});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ui.boxes.back().text, kQuestion);
  document::show_dxf_import_window() = nullptr;
}
