// One path file, one drawing, through the real main window: the drawing
// folder holds the sample PLATE.CDM with its PLATE.TPM, and plate.cdm, a
// drawing whose path file by name is PLATE.TPM too.  File > Open of
// plate.cdm says so; File > Save and the save of the question before the
// window closes ask before they change PLATE.TPM, and No leaves it byte
// for byte.  A path file linked to itself is told in plain words, titled
// "Open", never in the error report window.
#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"

namespace fs = std::filesystem;

namespace {

using support::MsgResult;
using MainWindowSharedPaths = testing_support::MainWindowFixture;

TEST_F(MainWindowSharedPaths, OpenSaysThePathFileIsSharedAndSaveAnsweredNoKeepsItByteForByte) {
  start_on_sample_plate();
  const std::string cnc = prog_ + "CNC/";
  testing_support::write_file(cnc + "plate.cdm",
                              testing_support::read_file(testing_support::fixture("document/golden/BRACKET.CDM")));
  const std::string plate_tpm = testing_support::read_file(cnc + "PLATE.TPM");
  const std::string plate_cdm = testing_support::read_file(cnc + "PLATE.CDM");
  const std::string small_cdm = testing_support::read_file(cnc + "plate.cdm");
  auto& ui = testing_support::ui();

  ui.boxes.clear();
  ui.file_answers = {cnc + "plate.cdm"};
  tool("miOpen")->trigger();
  ASSERT_EQ(document::settings().currentfile, "plate.cdm");
  EXPECT_EQ(model::tables().pathcount, 28);  // PLATE's paths, read from PLATE.TPM
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "The path file " + cnc +
                                  "PLATE.TPM is shared: it is also the path file of PLATE.CDM, in the same folder "
                                  "(drawing names that differ only in letter case name one path file). The paths "
                                  "shown were read from it. Save asks before it replaces or removes it.");

  // CAM > Clear All Paths, then File > Save: No saves nothing.
  tool("miClearAllPaths")->trigger();
  ui.boxes.clear();
  ui.answers = {MsgResult::No};
  tool("miSave")->trigger();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Save");
  EXPECT_EQ(ui.boxes[0].text,
            "This drawing's path file, " + cnc +
                "PLATE.TPM, is also the path file of PLATE.CDM, in the same folder (drawing names that differ only "
                "in letter case name one path file). Saving this drawing, which has no paths, removes it, and "
                "PLATE.CDM then opens without paths. No saves nothing (Save As gives this drawing a name of its "
                "own).\nDo you want to remove it?");
  EXPECT_EQ(testing_support::read_file(cnc + "PLATE.TPM"), plate_tpm);
  EXPECT_EQ(testing_support::read_file(cnc + "plate.cdm"), small_cdm);
  EXPECT_EQ(testing_support::read_file(cnc + "PLATE.CDM"), plate_cdm);

  // Closing the window: the question before leaving, Yes to save, No to
  // PLATE.TPM: nothing is saved and the window stays.
  ui.boxes.clear();
  ui.answers = {MsgResult::Yes, MsgResult::No};
  w().close();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Drawing not saved! Save now?");
  EXPECT_EQ(ui.boxes[1].text.rfind("This drawing's path file, " + cnc + "PLATE.TPM, is also", 0), 0u);
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(testing_support::read_file(cnc + "PLATE.TPM"), plate_tpm);
  EXPECT_EQ(testing_support::read_file(cnc + "plate.cdm"), small_cdm);
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  keep_window_picture("shared_paths_kept");
}

// Mended: the error report window ("Device I/O error") and Errors.txt.
TEST_F(MainWindowSharedPaths, APathFileLinkedToItselfIsToldInPlainWordsTitledOpen) {
  start_on_sample_plate();
  const std::string handed = prog_ + "handed/";
  fs::create_directories(handed);
  fs::copy_file(prog_ + "CNC/PLATE.CDM", handed + "LOOP.CDM");
  fs::create_symlink("LOOP.TPM", handed + "LOOP.TPM");
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ui.file_answers = {handed + "LOOP.CDM"};
  tool("miOpen")->trigger();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Open");
  EXPECT_EQ(ui.boxes[0].text, handed + "LOOP.TPM cannot be opened: too many levels of symbolic links.");
  EXPECT_EQ(document::settings().currentfile, "PLATE.CDM");
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
  EXPECT_FALSE(fs::exists(prog_ + "Errors.txt"));
}

// The program started on plate.cdm named on the command line, whose
// extension is forced to ".CDM" (plate.CDM, which is neither file): it
// opens plate.cdm, the drawing named, and says whose the path file is
// besides.  It used to open PLATE.CDM, the first of the two in byte order,
// and name plate.cdm as the other drawing.
TEST_F(MainWindowSharedPaths, TheCommandLinesPlateCdmOpensPlateCdmNotPLATECDM) {
  const std::string cnc = prog_ + "CNC/";
  testing_support::copy_sample_plate(cnc);
  testing_support::write_file(cnc + "plate.cdm",
                              testing_support::read_file(testing_support::fixture("document/golden/BRACKET.CDM")));
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + cnc + "plate.cdm\""));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "The path file " + cnc +
                                  "PLATE.TPM is shared: it is also the path file of PLATE.CDM, in the same folder "
                                  "(drawing names that differ only in letter case name one path file). The paths "
                                  "shown were read from it. Save asks before it replaces or removes it.");
  const auto& s = document::settings();
  EXPECT_EQ(platform::resolve_path(s.drawingdir + s.currentfile), cnc + "plate.cdm");
  // The bracket's entities, not the plate's 14.
  EXPECT_NE(model::tables().segcount, 14);
  // Save writes plate.cdm (its paths are PLATE.TPM's bytes again, so it
  // asks nothing) and leaves PLATE.CDM as it was.
  const std::string plate_cdm = testing_support::read_file(cnc + "PLATE.CDM");
  model::tables().drawingsaved = 0;
  ui.boxes.clear();
  tool("miSave")->trigger();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
  EXPECT_EQ(testing_support::read_file(cnc + "PLATE.CDM"), plate_cdm);
  EXPECT_NE(testing_support::read_file(cnc + "plate.cdm").find("\r\n"), std::string::npos);
  EXPECT_TRUE(ui.reports.empty()) << ui.reports.front();
}

}  // namespace
