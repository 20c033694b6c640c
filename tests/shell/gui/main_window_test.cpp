// The main window, offscreen: start-up, the dispatch of every tool, the
// status bar and caption, closing with its questions, and the main window's
// keys.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLockFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "cnc/post_processor.h"
#include "common/main_window_fixture.h"
#include "common/test_support.h"
#include "display/gui/picture_widget.h"
#include "display/state.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "document/setup.h"
#include "editing/state.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/application.h"
#include "shell/frm_main.h"
#include "shell/gui/shell_fixture.h"
#include "shell/main_window.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "support/vb.h"

namespace {

using support::MsgButtons;
using support::MsgIcon;
using support::MsgResult;

const char* kSaveQuestion = "Drawing not saved! Save now?";
// The leading, doubled and trailing spaces belong to the expected text, because the tests compare
// the whole string exactly.
const char* kParamsQuestion = "  System parameters have changed!  Save now ? ";

using shell_test::ProcedureOverride;

// Adds nothing to the shared fixture. The tests choose their own start: those that need the
// started program call Form_Initialize or Main themselves, after putting the files they want read
// into prog_.
class MainWindowTest : public shell_test::ShellFixture {};

// Drawing and layout must be on disk before Form_Initialize, because that one call reads the
// settings, the layout and the command-line drawing.
TEST_F(MainWindowTest, StartUpReadsSettingsOpensTheCommandLineDrawingAndTakesTheSwitchesFromTheLayout) {
  write_sample_drawing("BRACKET.CDM");
  // The setup turns the visual grid on and the cursor grid off; the layout
  // says the opposite and has the last word.
  write_layout("tool VGrid checked=0 visible=1\ntool CGrid checked=1 visible=1\ntool OSnap checked=1 visible=1\n"
               "tool miEditSegsOrPaths checked=1 visible=1\n");
  document::settings().osnapfeatures = {0, -1, 0, -1, 0, 0, 0};

  // The path arrives in quotes and in lower case although the file on disk is BRACKET.CDM, so this
  // also covers quote removal and a lookup that ignores letter case.
  ASSERT_TRUE(frmMain::Form_Initialize("\"" + prog_ + "CNC/bracket.cdm\""));

  const auto& s = document::settings();
  const auto& t = model::tables();
  EXPECT_EQ(s.programdir, prog_);
  EXPECT_EQ(s.drawingdir, prog_ + "CNC/");
  EXPECT_EQ(s.setupname, "standard.msu") << "defaults file and its setup read";
  EXPECT_EQ(s.oemname, "Ferrowen Mill") << "configuration read";
  EXPECT_EQ(s.coordformat, "##0.0000") << "inch number formats chosen";
  EXPECT_EQ(t.segcount, 2) << "command-line drawing opened";
  // The base name keeps the case typed on the command line while the extension becomes .CDM; only
  // the status panel turns the whole name into capitals.
  EXPECT_EQ(s.currentfile, "bracket.CDM");
  EXPECT_EQ(panel(1), "Drawing:BRACKET.CDM");
  EXPECT_EQ(s.visualgridf, 0);
  EXPECT_EQ(s.cursorgridf, 1);
  EXPECT_EQ(s.osnapenabled, -1);
  // With OSnap checked in the layout the active kinds equal the configured ones; the next test
  // covers the unchecked case, where they are all zero.
  EXPECT_EQ(s.osnapactive, s.osnapfeatures);
  EXPECT_EQ(editing::main_fields().EditPaths, -1);
  EXPECT_EQ(w().windowTitle().toStdString(), std::string("Ferrowen 2013 - Version ") + FERROWEN_VERSION);
  EXPECT_FALSE(tool("miUndo")->isEnabled());
  EXPECT_FALSE(tool("miRedo")->isEnabled());
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(editing::AppState().DrawMode(), 0);
  EXPECT_TRUE(w().isVisible());
  // The streamed text is evaluated only when the check fails, that is when at least one box
  // exists, so front() never runs on an empty list.
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
}

TEST_F(MainWindowTest, SnapOffInTheLayoutClearsEveryActiveKindButKeepsTheConfiguredOnes) {
  write_layout("tool OSnap checked=0 visible=1\n");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const auto& s = document::settings();
  EXPECT_EQ(s.osnapenabled, 0);
  // A value-initialised array holds seven zeros, so every active kind must be off.
  EXPECT_EQ(s.osnapactive, (std::array<int16_t, 7>{}));
  // No VGrid line: the tool keeps the state the setup read before it gave
  // it (the shipped setup turns the visual grid on).
  EXPECT_EQ(s.visualgridf, 1);
}

TEST_F(MainWindowTest, CommandLineEdgeCases) {
  write_sample_drawing("PART.CDM");
  // segcount also picks the check made below: non-zero compares the status panel with title, zero
  // expects an empty current file name and leaves title unused.
  const struct {
    std::string cmd;
    int16_t segcount;
    const char* title;
  } cases[] = {
      {"x", 0, ""},                                              // one character opens nothing
      {prog_ + "CNC/missing.cdm", 0, ""},                        // missing: no message
      {prog_ + "CNC/part.dxf", 2, "Drawing:PART.CDM"},           // extension forced to .CDM
      {"\"" + prog_ + "CNC/PART\"", 2, "Drawing:PART.CDM"},      // quotes removed
  };
  for (const auto& c : cases) {
    // The drawing tables outlive each pass. Without this reset the last case could find the two
    // segments loaded by the case before it and pass without opening anything.
    support::reset_all_module_data();
    ui().boxes.clear();
    ASSERT_TRUE(frmMain::Main(c.cmd)) << c.cmd;
    EXPECT_EQ(model::tables().segcount, c.segcount) << c.cmd;
    if (c.segcount) EXPECT_EQ(panel(1), c.title) << c.cmd;
    else EXPECT_EQ(document::settings().currentfile, "") << c.cmd;
    EXPECT_TRUE(ui().boxes.empty()) << c.cmd;
  }
}

TEST_F(MainWindowTest, MissingSetupFileIsShownAndStopsStartUp) {
  // The second line of tesk.def names the setup file, which start-up looks for in the program
  // folder; the message expected below shows the full path it tried.
  testing_support::write_file(prog_ + "tesk.def", "1.0\r\nnosuch.msu\r\n");
  EXPECT_FALSE(frmMain::Form_Initialize(""));
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text, "Could not find setup file: " + prog_ + "nosuch.msu");
  EXPECT_FALSE(w().isVisible());
}

TEST_F(MainWindowTest, PostProcessorErrorsAtStartUpArePrintedOnTheMainWindow) {
  // The post-processor reader as the program installs it, for this test only.
  struct ReaderInstalled {
    // The hook is shared by the whole process. exchange installs the reader and keeps the previous
    // one, and the destructor puts that back even when a failed ASSERT leaves the test early.
    std::function<void()> kept = std::exchange(document::setup_hooks().load_xsetup, frmMain::load_xsetup);
    ~ReaderInstalled() { document::setup_hooks().load_xsetup = kept; }
  } reader;
  // Three lines give three errors: COMMENTCHR,# is accepted, BOGUS is one unknown item, and
  // SPINDLE,ON is reported as two because each comma-separated item is told separately.
  testing_support::write_file(prog_ + "standard.msx", "COMMENTCHR,#\r\nBOGUS\r\nSPINDLE,ON\r\n");

  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  const std::vector<std::string> printed{"Error in Post processor definition file:BOGUS",
                                         "Error in Post processor definition file:SPINDLE",
                                         "Error in Post processor definition file:ON"};
  EXPECT_EQ(support::shell().printed(), printed);
  // The status bar shows all the printed errors on one line, joined by three spaces, so a later
  // error does not replace an earlier one.
  EXPECT_EQ(w().statusBar()->currentMessage().toStdString(), printed[0] + "   " + printed[1] + "   " + printed[2]);
  EXPECT_EQ(document::settings().commentchr, "#") << "the file was read";
  // Start-up has to be over before the second read below, which expects boxes where the first read
  // printed on the window.
  EXPECT_FALSE(support::shell().starting_up());

  // Once started, the same file is told in a box, item by item.
  frmMain::load_xsetup();
  EXPECT_EQ(box_texts(), printed);
  // Still the three lines from start-up: the second read went to boxes and printed nothing more.
  EXPECT_EQ(support::shell().printed().size(), 3u);
}

TEST_F(MainWindowTest, FailedStartUpEndsTheStartingUpState) {
  testing_support::write_file(prog_ + "tesk.def", "1.0\r\nnosuch.msu\r\n");
  EXPECT_FALSE(frmMain::Main(""));
  // The flag must be cleared on the failure path too, or whatever looks at it afterwards would
  // still take the program to be starting.
  EXPECT_FALSE(support::shell().starting_up());
}

TEST_F(MainWindowTest, MissingLayoutIsReportedAndTheBuiltInLayoutStays) {
  std::filesystem::remove(prog_ + "Layout.tb3");
  // A missing layout is not fatal, unlike a missing setup file: start-up reports it in a box,
  // still returns true and shows the window.
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Layout could not be loaded"});
  EXPECT_EQ(ui().boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(w().isVisible());
}

TEST_F(MainWindowTest, EveryToolReachesItsProcedureOrIsDisabled) {
  const QStringList names = w().abMain().tool_names();
  // Guards the loops below, which would pass without checking anything if the list of tools came
  // back empty.
  ASSERT_GT(names.size(), 100);
  std::set<std::string> procedures;
  for (const QString& q : names) {
    const std::string name = q.toStdString();
    const std::string proc = frmMain::procedure_of_tool(name);
    ASSERT_NE(proc, "") << name << " is not in the dispatch table";
    // A hidden tool (the path edits while entities are edited) is disabled
    // by being hidden.
    if (tool(name.c_str())->isVisible()) {
      // Checked in both directions: a visible tool with a handler must be enabled, and one without
      // a handler must be greyed.
      EXPECT_EQ(tool(name.c_str())->isEnabled(), frmMain::tool_has_handler(name)) << name;
    }
    // A set, because tools may share a procedure and each procedure is to get just one recorder.
    procedures.insert(proc);
  }

  // With a recorder behind every procedure, a click on each tool runs
  // exactly the procedure of its row.
  std::vector<std::string> ran;
  // The recorders are kept here so that they live through all the clicks below. Each refers to
  // ran, which is declared first and therefore destroyed after them; the procedure name is
  // captured by copy because the loop variable is gone by then.
  std::vector<std::unique_ptr<ProcedureOverride>> overrides;
  for (const auto& p : procedures)
    overrides.push_back(std::make_unique<ProcedureOverride>(p, [&ran, p] { ran.push_back(p); }));
  for (const QString& q : names) {
    const std::string name = q.toStdString();
    ran.clear();
    // Calls the dispatcher directly instead of triggering the action, so disabled and hidden tools
    // are covered as well. Comparing with a one-element list also catches a procedure that runs
    // twice.
    frmMain::abMain_ToolClick(name);
    EXPECT_EQ(ran, std::vector<std::string>{frmMain::procedure_of_tool(name)}) << name;
  }
  ran.clear();
  // Menu headings, an unknown name and an empty name must all be ignored quietly, without running
  // a procedure.
  for (const char* nothing : {"miFile", "miEdit", "miView", "miHelp", "NoSuchTool", ""})
    frmMain::abMain_ToolClick(nothing);
  EXPECT_TRUE(ran.empty());
}

TEST_F(MainWindowTest, BuiltCommandsAreEnabledAndRunFromTheirTools) {
  for (const char* built : {"miExit", "miUndo", "miRedo", "miEditSegsOrPaths", "miSaveSetup", "miLoadSetup",
                            "miSaveSetupAs", "miSaveAsDefault", "miReverttoSavedDefaults", "miOSnapCenter",
                            "miOSnapQuadrantSingle", "miAboutFerrowenMill", "miCustomize", "miLoadLayout",
                            "miSaveLayoutAs", "miDrawingTitleBlock", "miContents", "miSearchforHelpon",
                            "miMirror", "miRotate"})
    EXPECT_TRUE(tool(built)->isEnabled()) << built;

  auto& s = document::settings();
  // This command changes kind 2 in both arrays, the configured kinds and the active ones.
  tool("miOSnapCenter")->trigger();
  EXPECT_EQ(s.osnapfeatures[2], -1);
  EXPECT_EQ(s.osnapactive[2], -1);
  // The single variant changes only the active array: kind 4 becomes active while its configured
  // entry stays 0.
  tool("miOSnapQuadrantSingle")->trigger();
  EXPECT_EQ(s.osnapfeatures[4], 0);
  EXPECT_EQ(s.osnapactive[4], -1);
}

TEST_F(MainWindowTest, EditTargetToggleSwapsEntityAndPathTools) {
  const char* entity_tools[] = {"miFlipArc",       "miRevArcDir",  "miBreakSegment", "miChangeRadius",
                                "miMoveProfile",   "miSetOrigin",  "miEnterPosition", "miEntityInfo",
                                "miScaleDrawing",  "miMirror",     "miRotate",        "miAddFillet"};
  const char* path_tools[] = {"miRevPath", "miVisible", "miInvisible"};
  // One toggle has to move four things together: the entity tools, the path tools, the checked
  // state and the EditPaths field. Testing them in one place ensures that just one of the two tool
  // groups shows in either state.
  auto check = [&](bool paths) {
    for (const char* n : entity_tools) EXPECT_EQ(tool(n)->isVisible(), !paths) << n;
    for (const char* n : path_tools) EXPECT_EQ(tool(n)->isVisible(), paths) << n;
    EXPECT_EQ(tool("miEditSegsOrPaths")->isChecked(), paths);
    EXPECT_EQ(editing::main_fields().EditPaths, paths ? -1 : 0);
  };
  check(false);
  tool("miEditSegsOrPaths")->trigger();
  check(true);
  // The second trigger must bring everything back, which shows that the command toggles and does
  // not merely switch path editing on.
  tool("miEditSegsOrPaths")->trigger();
  check(false);
}

TEST_F(MainWindowTest, StatusBarPanelsAndStatisticsFollowTheState) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_EQ(panel(1), "Drawing:<Untitled>");
  EXPECT_EQ(panel(2), "");
  EXPECT_EQ(panel(3), "X: 0.0000");
  EXPECT_EQ(panel(4), "Y: 0.0000");
  // Depth is shown as negative whatever sign the setting has: a finaldepth of 0.5 or of -0.5 both
  // give "Z: -0.5000".
  EXPECT_EQ(panel(5), "Z: " + vb::Format(-std::fabs(document::settings().finaldepth), "##0.0000"));
  EXPECT_EQ(w().lblEntities()->text(), "0");
  EXPECT_EQ(w().lblToolPaths()->text(), "0");

  editing::AppState().pendingaction(editing::paBreakSegment);
  EXPECT_EQ(panel(2), "Click on segment to break");
  // Choosing a draw mode takes away the prompt of the pending action, so panel 2 is empty again.
  editing::AppState().DrawMode(editing::dmLine);
  EXPECT_EQ(panel(2), "");
  EXPECT_TRUE(tool("miLine")->isChecked());
  // Draw tools exclude each other: checking the rectangle must uncheck the line.
  editing::AppState().DrawMode(editing::dmRectangle);
  EXPECT_FALSE(tool("miLine")->isChecked());
  EXPECT_TRUE(tool("miRectangle")->isChecked());

  document::settings().currentfile = "gear.cdm";
  // The panel is checked after update_title, which is called once the name has been assigned; it
  // shows gear.cdm in capitals.
  support::shell().update_title();
  EXPECT_EQ(panel(1), "Drawing:GEAR.CDM");
}

// Closing a changed drawing: Cancel keeps the program, No closes, Yes saves
// first (an untitled drawing asks for a name) and closes only when the
// drawing is then saved.
TEST_F(MainWindowTest, ClosingAChangedDrawingAsksToSave) {
  // The last row matters most: the answer is Yes but the save dialog is cancelled, so nothing was
  // saved and the window must stay open.
  const struct {
    MsgResult answer;
    const char* save_as;  // the name given to the save dialog ("" cancels it)
    bool closed;
  } cases[] = {{MsgResult::Cancel, "", false},
               {MsgResult::No, "", true},
               {MsgResult::Yes, "KEPT.CDM", true},
               {MsgResult::Yes, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Destroys the old window first. Assigning the new one directly would build it while the old
    // one still existed.
    window_.reset();
    window_ = std::make_unique<shell::MainWindow>();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    // Start-up has already read the layout, so removing it now means that a file found after
    // close() can only have been written during the unload.
    std::filesystem::remove(prog_ + "Layout.tb3");
    auto& t = model::tables();
    t.segcount = 1;  // an entity added to the untitled drawing: saved flag still set
    t.sgtype[1] = model::SEG_LINE;
    // The saved flag claims that all is saved; the change shows only in the counts, one segment
    // now against none at the last save. The question must come up all the same.
    t.drawingsaved = -1;
    t.savedsegcount = 0;
    // A case that closed the window leaves this at -1, and the next case would start with that
    // value; the last one expects 0 after its cancelled save.
    display::main_fields().Unloading = 0;
    ui().boxes.clear();
    ui().dialogs.clear();
    ui().answers = {c.answer};
    // An empty answer stands for a cancelled file dialog. It is set for Cancel and No as well,
    // where no dialog may open.
    ui().file_answers = {*c.save_as ? prog_ + "CNC/" + c.save_as : ""};
    w().close();
    ASSERT_GE(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, kSaveQuestion);
    EXPECT_EQ(ui().boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui().boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui().dialogs.size(), c.answer == MsgResult::Yes ? 1u : 0u);
    if (*c.save_as) {
      EXPECT_TRUE(std::filesystem::exists(prog_ + "CNC/" + c.save_as));
    }
    EXPECT_EQ(w().isVisible(), !c.closed);
    EXPECT_EQ(w().unloaded(), c.closed);
    EXPECT_EQ(display::main_fields().Unloading, c.closed ? -1 : 0);
    EXPECT_EQ(std::filesystem::exists(prog_ + "Layout.tb3"), c.closed) << "layout saved at unload";
    if (!c.closed) {
      EXPECT_EQ(t.drawingsaved, 0) << "the question itself marks the drawing unsaved";
    }
  }
}

TEST_F(MainWindowTest, UnchangedDrawingClosesWithoutAQuestionAndUnloadsOnce) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  model::tables().savedsegcount = 5;  // counts at the last save do not matter for empty tables
  ui().boxes.clear();
  EXPECT_TRUE(w().close());
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_TRUE(w().unloaded());
  EXPECT_EQ(w().abMain().tool_names().size(), 0) << "tools cleared after the layout save";
}

TEST_F(MainWindowTest, SystemParametersQuestionAtUnload) {
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    window_.reset();
    window_ = std::make_unique<shell::MainWindow>();
    // The pass answered with No leaves the setup file deleted. Without a fresh copy the next
    // Form_Initialize would stop at the missing setup.
    std::filesystem::copy_file(platform::data_dir() + "standard.msu", prog_ + "standard.msu",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    auto& s = document::settings();
    const std::string setup = s.programdir + s.setupname;
    // Removed after start-up has read it, so that its presence after the close proves that the
    // unload wrote it.
    std::filesystem::remove(setup);
    s.systemparamschanged = -1;  // a parameter dialog was accepted
    ui().boxes.clear();
    ui().answers = {answer};
    w().close();
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, kParamsQuestion);
    EXPECT_EQ(ui().boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui().boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(std::filesystem::exists(setup), answer == MsgResult::Yes) << "setup written only on Yes";
  }
}

// File > Open on a changed drawing: Yes saves it and then opens the chosen
// drawing.
TEST_F(MainWindowTest, OpenAfterSavingTheChangedDrawingGoesOn) {
  write_sample_drawing("OTHER.CDM");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  ui().boxes.clear();
  ui().answers = {MsgResult::Yes};
  // The answers are used in order: the first names the untitled drawing for the save, the second
  // is the drawing to open.
  ui().file_answers = {prog_ + "CNC/FIRST.CDM", prog_ + "CNC/OTHER.CDM"};
  tool("miOpen")->trigger();
  EXPECT_EQ(box_texts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_TRUE(std::filesystem::exists(prog_ + "CNC/FIRST.CDM"));
  // Two segments come from OTHER.CDM; the drawing just saved had one, so this tells the two apart.
  EXPECT_EQ(t.segcount, 2);
  EXPECT_EQ(panel(1), "Drawing:OTHER.CDM");
}

TEST_F(MainWindowTest, NewFromTheFileMenuShowsTheUntitledDrawing) {
  write_sample_drawing("OLD.CDM");
  ASSERT_TRUE(frmMain::Form_Initialize(prog_ + "CNC/OLD.CDM"));
  ASSERT_EQ(panel(1), "Drawing:OLD.CDM");
  tool("miNew")->trigger();
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(panel(1), "Drawing:<Untitled>");
  // The staged redraw of the full view ends with the statistics.
  for (int i = 0; i < 100 && w().lblEntities()->text() != "0"; ++i) QTest::qWait(20);
  // The wait above polls up to 100 times for 20 ms, about two seconds, and stops as soon as the
  // count is right. This check is what reports a redraw that never finished.
  EXPECT_EQ(w().lblEntities()->text(), "0");
}

TEST_F(MainWindowTest, KeysRepeatDeleteAndEscape) {
  std::vector<std::string> ran;
  ProcedureOverride del("frmMain.mnuEditDelete_Click", [&] { ran.push_back("delete"); });
  ProcedureOverride flip("frmMain.mnuEditFlipArc_Click", [&] { ran.push_back("flip"); });
  ProcedureOverride help("frmMain.mnuHelpContents_Click", [&] { ran.push_back("help"); });
  // F3 and F12 both repeat the last command, so each should reach the flip recorder once.
  editing::main_fields().LastCommand = editing::paFlipArc;

  QWidget* pic = w().picDrawing();
  w().show();
  QTest::keyClick(pic, Qt::Key_F3);
  QTest::keyClick(pic, Qt::Key_F12);
  QTest::keyClick(pic, Qt::Key_F3, Qt::ShiftModifier);  // with a modifier: nothing
  QTest::keyClick(pic, Qt::Key_Delete);
  QTest::keyClick(pic, Qt::Key_Delete, Qt::ControlModifier);  // on the drawing Delete deletes with any modifier
  QTest::keyClick(pic, Qt::Key_F1);
  // Six key presses but five entries: Shift+F3 adds none, while Delete counts both with and
  // without Ctrl.
  EXPECT_EQ(ran, (std::vector<std::string>{"flip", "flip", "delete", "delete", "help"}));

  editing::AppState().pendingaction(editing::paSelect);
  // Set by hand as if a drag were under way; Escape during a selection must end the drag together
  // with the action.
  editing::main_fields().MouseIsDown = -1;
  QTest::keyClick(pic, Qt::Key_Escape);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(editing::main_fields().MouseIsDown, 0);

  editing::AppState().pendingaction(editing::paBreakSegment);
  editing::main_fields().MouseIsDown = -1;
  QTest::keyClick(pic, Qt::Key_Escape);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(editing::main_fields().MouseIsDown, -1) << "only select, unselect, zoom window and text redraw";
}

TEST(SingleInstance, SecondCopyIsRefusedWithTheUserErrorBox) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/ferrowen.lock";
  // This lock must stay alive to the end of the test, since its destructor would release the file
  // and let the second one through.
  QLockFile first(path);
  EXPECT_FALSE(shell::refuse_second_instance(first));
  EXPECT_TRUE(testing_support::ui().boxes.empty());

  // A second lock object on the same path fails even within one process, so no other program has
  // to be started for this.
  QLockFile second(path);
  EXPECT_TRUE(shell::refuse_second_instance(second));
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  const auto& box = testing_support::ui().boxes[0];
  EXPECT_EQ(box.title, "User Error");
  EXPECT_EQ(box.text, "Ferrowen is already running!!!\nOnly one instance of this program can be running at one time.");
  EXPECT_EQ(box.buttons, MsgButtons::OK);
  EXPECT_EQ(box.icon, MsgIcon::Critical);
}

}  // namespace

// The program as it starts: every command a machinist can reach from a menu
// or a toolbar is there, none greyed for want of its procedure.  (The path
// edits hidden while entities are edited are disabled by being hidden.)
class ProgramToolsTest : public testing_support::MainWindowFixture {};

// Goes through every tool name, hidden ones included, and collects the failures so that one run
// names all tools that lack a handler.
TEST_F(ProgramToolsTest, EveryVisibleToolOfTheStartedProgramHasItsCommand) {
  std::vector<std::string> missing;
  for (const QString& q : w().abMain().tool_names()) {
    const std::string name = q.toStdString();
    if (!frmMain::tool_has_handler(name)) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "no command behind: " << ::testing::PrintToString(missing);
}
