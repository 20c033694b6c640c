// The command keys: every row of the key table, the keys without a command,
// the captured keyboard, and how failures are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/clipboard.h"
#include "document/settings.h"
#include "editing/input_dialogs.h"
#include "editing/keys.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "platform/recording_picture.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace {

using editing::AppState;

// Sends single key codes to the main window's key handlers and checks what each one changes.
// Effects are read back from the shared editing and display state, from the drawing operations in
// a recording picture, from the dialogs that were asked for, and from the names of procedures the
// handler wants run. Those procedures are only noted through a callback, so Esc and the zoom keys
// are judged by name and order. The picture and the dialogs are hooked up before a test body runs
// and unhooked after it.
class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    display::set_screen_picture(&picture_);
    editing::set_input_dialogs(&dialogs_);
  }
  // Both hooks hold addresses of members of this fixture, so they are cleared before the members
  // are destroyed; otherwise they would point to dead objects.
  void TearDown() override {
    editing::set_input_dialogs(nullptr);
    display::set_screen_picture(nullptr);
  }

  // One key press on the main window; the procedures run by name are recorded.
  void press(int key) {
    int16_t k = static_cast<int16_t>(key);
    frmMain::Form_KeyPress(k, [this](const std::string& name) { ran_.push_back(name); });
    EXPECT_EQ(k, key) << "the key code is never changed";
  }
  // Takes each "Cls" in the recorded operations as one redraw. The record is not emptied between
  // presses, so the count runs on through a test.
  int redraws() const { return static_cast<int>(std::count(picture_.ops.begin(), picture_.ops.end(), "Cls")); }

  platform::RecordingPicture picture_;
  editing::ScriptedInputDialogs dialogs_;
  std::vector<std::string> ran_;
};

// One row: the key code, the pending action expected after it, and the LastCommand expected after
// it.
struct ArmKey {
  int key;
  int32_t pending;
  int16_t last;  // 77: kept
};

// From the line mode with LastCommand 77: the key arms its pick and the
// draw mode stays, so that it takes over again after the pick.  Upper and
// lower case alike; J and V also on an empty drawing.
TEST_F(Keys, PickKeysArmTheirActionAndKeepTheDrawMode) {
  // Code 9 is the Tab key. In most rows LastCommand follows the pending action, as with B: 9 and
  // 9. C is the exception: it makes 8 pending but leaves LastCommand at 77.
  const ArmKey keys[] = {{9, 6, 6},    {'B', 9, 9},   {'b', 9, 9},   {'C', 8, 77},  {'c', 8, 77},
                         {'D', 14, 14}, {'d', 14, 14}, {'F', 2, 2},   {'f', 2, 2},   {'J', 18, 18},
                         {'j', 18, 18}, {'M', 7, 7},   {'m', 7, 7},   {'T', 16, 16}, {'t', 16, 16},
                         {'V', 10, 10}, {'v', 10, 10}};
  for (const auto& k : keys) {
    AppState().DrawMode(editing::dmLine);
    // No row arms an action numbered 77, so a kept value can be told from a written one.
    editing::main_fields().LastCommand = 77;
    press(k.key);
    EXPECT_EQ(AppState().pendingaction(), k.pending) << k.key;
    EXPECT_EQ(AppState().DrawMode(), editing::dmLine) << k.key;
    EXPECT_EQ(editing::main_fields().LastCommand, k.last) << k.key;
  }
  // Read once after the loop, so this is the prompt left by the last row, 'v'.
  EXPECT_EQ(support::shell().prompt(), "Click near end point to move, then drag the endpoint.");
  EXPECT_TRUE(ran_.empty());
}

TEST_F(Keys, DrawModeKeys) {
  auto& m = display::markers();
  const struct {
    int key;
    int32_t mode;
    int16_t clickcount_after;
  } keys[] = {{'A', 2, 1}, {'a', 2, 1}, {'L', 1, 0}, {'l', 1, 0}, {'R', 6, 0}, {'r', 6, 0}};
  for (const auto& k : keys) {
    AppState().DrawMode(editing::dmNone);
    // Starts with a pick pending and one click counted, so that the 0 expected afterwards shows
    // the key cancelled the pick. L takes clickcount from 1 to 0, while A leaves it at 1.
    AppState().pendingaction(editing::paFlipArc);
    m.clickcount = 1;
    press(k.key);
    EXPECT_EQ(AppState().DrawMode(), k.mode) << k.key;
    EXPECT_EQ(AppState().pendingaction(), 0) << k.key;
    EXPECT_EQ(m.clickcount, k.clickcount_after) << k.key << ": L and R take away the second-click cross";
  }
}

TEST_F(Keys, EscAndTheZoomsRunTheirProcedures) {
  // The element type is spelled out because a bare list mixing int and char has no single type to
  // deduce.
  for (int k : std::vector<int>{27, 'I', 'i', 'O', 'o'}) press(k);
  EXPECT_EQ(ran_, (std::vector<std::string>{"frmMain.Handle_esc", "frmMain.mnuViewZoomIn_Click",
                                            "frmMain.mnuViewZoomIn_Click", "frmMain.mnuViewZoomOut_Click",
                                            "frmMain.mnuViewZoomOut_Click"}));
}

TEST_F(Keys, CtrlRAndGRedraw_GFlipsEachGridSwitch) {
  press(18);
  EXPECT_EQ(redraws(), 1);

  auto& s = document::settings();
  // The switches start opposite, which tells flipping each one from setting both alike: (1, 0)
  // becomes (0, 1), then (1, 0) again.
  s.visualgridf = 1;
  s.cursorgridf = 0;
  press('G');
  EXPECT_EQ(s.visualgridf, 0);
  EXPECT_EQ(s.cursorgridf, 1);
  EXPECT_FALSE(support::shell().tool_checked("VGrid"));
  EXPECT_TRUE(support::shell().tool_checked("CGrid"));
  // One redraw from Ctrl+R, code 18, plus one from G.
  EXPECT_EQ(redraws(), 2);
  press('g');
  EXPECT_EQ(s.visualgridf, 1);
  EXPECT_EQ(s.cursorgridf, 0);
  EXPECT_TRUE(support::shell().tool_checked("VGrid"));
  EXPECT_FALSE(support::shell().tool_checked("CGrid"));
}

TEST_F(Keys, PPastesOnlyWhatTheClipboardHolds_CNeverCopiesAtOnce) {
  geom_test::line(0, 0, 1, 0, 30008);
  // Nothing has been copied yet, so the drawing must still hold just the one line.
  press('P');
  EXPECT_EQ(model::tables().segcount, 1);
  press('C');
  EXPECT_EQ(AppState().pendingaction(), editing::paCopy);
  EXPECT_EQ(frmMain::clipboard().PasteAvailable, 0) << "C arms the copy pick even with a selection";

  // Copies directly, since the C key only arms a pick. The paste then lands at the marker: the
  // line began at x = 0, and the new segment, number 2, begins at x = 5.
  frmMain::Copy_segment(0, 0, 0);
  display::markers().markerx = 5;
  press('p');
  ASSERT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(model::tables().x0[2], 5);
}

TEST_F(Keys, EnterAndCtrlMMakeTheMillProgram_CtrlLTheLatheProgram) {
  // Enter and Ctrl+M share code 13; Ctrl+L is 12. With no paths placed each command ends in a
  // message box, so two boxes show that both keys reached their command.
  for (int k : {13, 12}) press(k);
  ASSERT_EQ(testing_support::ui().boxes.size(), 2u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "No Path Segments Placed!");
  EXPECT_EQ(testing_support::ui().boxes[1].text, "No Path Segments Placed!");
}

TEST_F(Keys, EAndSOpenThePositionAndScaleDialogs) {
  press('e');
  EXPECT_EQ(dialogs_.position_shown.size(), 1u);
  EXPECT_EQ(editing::main_fields().LastCommand, editing::paEnterPosition);
  press('S');
  ASSERT_EQ(dialogs_.real_shown.size(), 1u);
  EXPECT_EQ(dialogs_.real_shown[0].caption, "Scale Drawing Multiplier");
}

TEST_F(Keys, KeysWithoutACommandDoNothing) {
  document::settings().visualgridf = 1;
  // Nonzero starting values, so that a key which wrongly cleared a mode or pick would show up.
  AppState().DrawMode(editing::dmArc3P);
  AppState().pendingaction(editing::paTrimEntity);
  editing::main_fields().LastCommand = 77;
  std::vector<int> keys;
  for (int k : {'H', 'K', 'N', 'Q', 'U', 'W', 'X', 'Y', 'Z'}) {
    keys.push_back(k);
    // Adding 32 gives the lower-case letter in ASCII: 'H' is 72 and 'h' is 104.
    keys.push_back(k + 32);
  }
  for (int k = '0'; k <= '9'; ++k) keys.push_back(k);
  // The control codes leave out 9, 12, 13, 18 and 27, which do have commands.
  for (int k : std::vector<int>{' ', '.', ',', '-', '+', '*', '/', '[', '{', '~', 1, 2, 3, 8, 10, 11, 26, 31, 127}) keys.push_back(k);
  for (int k : keys) press(k);
  EXPECT_EQ(AppState().pendingaction(), editing::paTrimEntity);
  EXPECT_EQ(AppState().DrawMode(), editing::dmArc3P);
  EXPECT_EQ(editing::main_fields().LastCommand, 77);
  EXPECT_EQ(document::settings().visualgridf, 1);
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(redraws(), 0);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_TRUE(dialogs_.position_shown.empty());
}

TEST_F(Keys, ACapturedKeyboardRunsNoKeyCommand) {
  editing::main_fields().KeyboardCaptured = -1;
  // Each of these keys has a command when the keyboard is not captured, as the other tests show.
  for (int k : std::vector<int>{27, 9, 13, 18, 'B', 'G', 'l', 'E', 'I', 'P'}) press(k);
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(AppState().pendingaction(), 0);
  EXPECT_EQ(AppState().DrawMode(), 0);
  EXPECT_EQ(redraws(), 0);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  EXPECT_TRUE(dialogs_.position_shown.empty());
}

TEST_F(Keys, EnterOnTheDrawingIsNeverTheMakeCncKey) {
  int16_t enter = 13;
  frmMain::picDrawing_KeyPress(enter, [this](const std::string& name) { ran_.push_back(name); });
  // On this empty drawing the make command would put up its "No Path Segments Placed!" box, so no
  // box means it did not run.
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  int16_t b = 'b';
  frmMain::picDrawing_KeyPress(b, [](const std::string&) {});
  EXPECT_EQ(AppState().pendingaction(), editing::paBreakSegment) << "other keys on the drawing are command keys";
}

TEST_F(Keys, AFailingKeyCommandIsReportedWithBothProcedures) {
  // Esc hands its work to the callback, so raising here stands for a failure inside the procedure
  // it runs.
  auto failing = [](const std::string&) { support::vb_raise(support::vberr::InvalidProcedureCall); };
  int16_t esc = 27;
  frmMain::Form_KeyPress(esc, failing);
  // One failure gives one report, although it passes through two handlers; each adds its own call
  // stack line to the same text.
  ASSERT_EQ(testing_support::ui().reports.size(), 1u);
  const std::string& report = testing_support::ui().reports[0];
  EXPECT_NE(report.find("Call Stack: frmMain.KeyPress(KeyAscii=27)"), std::string::npos) << report;
  EXPECT_NE(report.find("Call Stack: frmMain.Form_KeyPress(KeyAscii=27)"), std::string::npos) << report;

  frmMain::picDrawing_KeyPress(esc, failing);
  ASSERT_EQ(testing_support::ui().reports.size(), 2u) << "a key on the drawing is reported too";
  EXPECT_NE(testing_support::ui().reports[1].find("Call Stack: frmMain.picDrawing_KeyPress(KeyAscii=27)"), std::string::npos);
}

}  // namespace
