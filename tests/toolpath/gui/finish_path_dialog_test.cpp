/*
 * Drives the finishing path options window through its named widgets and checks what it shows,
 * enables, refuses and stores. The fixture puts known values in the shared settings and tool
 * table, then open() builds a window that loads them, so a test changes a setting before it calls
 * open(). The pass count decides which boxes are in use, and the step-over percentage and distance
 * are worked out from each other through the tool's diameter. OK either stores the values or
 * leaves the window open with a message, which the test support collects in its boxes list; Cancel
 * leaves just a pass count of 1.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "document/settings.h"
#include "model/tables.h"
#include "toolpath/gui/frmFinishPath.h"

namespace {

// Holds the window under test and the helpers that reach its widgets by object name. The helpers
// work on the window made by the latest open(), so open() has to come first.
class FinishPathDialog : public ::testing::Test {
 protected:
  // Also called by hand inside tests that loop over cases, because an accepted OK or a Cancel
  // changes the settings the next case starts from.
  void SetUp() override {
    auto& s = document::settings();
    // Neither 1 nor a count that the tests type, so both an unwanted store and the reset to one
    // pass can be told apart from no change.
    s.finishpasses = 5;
    s.minimumroughingclearance = 0.02f;
    s.cutwidthtype = 1;
    // Percentage and distance agree for the tool set below: 40 % of a diameter of 0.25 is 0.1.
    s.toolspacing = 40;
    s.toolspacingdistance = 0.1f;
    // Flags are kept as -1 for on and 0 for off.
    s.gougeavoidance = -1;
    s.connectpocketingpaths = 0;
    model::tools().toolradius[0] = 0.125f;
    model::tools().selectedtool = 0;
  }

  // Replaces any earlier window, so widget pointers taken from that one are no longer valid.
  // Load() fills the boxes without showing the window; tests that check visibility or focus call
  // show() themselves.
  frmFinishPath& open() {
    dialog_ = std::make_unique<frmFinishPath>();
    dialog_->Load();
    return *dialog_;
  }
  // Matches the object name and the type, where a base class will do: QAbstractButton finds push
  // buttons, radio buttons and check boxes alike.
  template <class T>
  T* find(const char* name) {
    T* w = dialog_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string field(const char* box) { return find<QLineEdit>(box)->text().toStdString(); }
  void type_into(const char* box, const QString& text) {
    // Selecting the old text first makes the keys replace it. The box changes once per key, so
    // handlers also see the partial texts, and an empty string types nothing and leaves the old
    // text; cases that need the text put in whole or emptied use setText instead.
    QLineEdit* edit = find<QLineEdit>(box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Runs the button's handlers before it returns, so results can be checked on the next line. Qt
  // ignores the call on a disabled button.
  void click(const char* button) { find<QAbstractButton>(button)->click(); }
  // Qt reports a widget as disabled when a parent is, so a box inside a disabled frame counts as
  // disabled too.
  bool enabled(const char* name) { return find<QWidget>(name)->isEnabled(); }

  std::unique_ptr<frmFinishPath> dialog_;
};

}  // namespace

TEST_F(FinishPathDialog, OpensFromTheSettingsWithOnePass) {
  open();
  EXPECT_EQ(dialog_->windowTitle().toStdString(), "Finishing Path Options");
  EXPECT_EQ(find<QLabel>("Label1")->text().toStdString(), "Total Number of Passes");
  EXPECT_EQ(find<QLabel>("Label10")->text().toStdString(), "Rough Cut Clearance :");
  EXPECT_EQ(find<QLabel>("Label3")->text().toStdString(), "X & Y :");
  EXPECT_EQ(find<QGroupBox>("FraStepOver")->title().toStdString(), " Step Over Amount ");
  EXPECT_EQ(find<QRadioButton>("OptCutWidth1")->text().toStdString(), "Percentage :");
  EXPECT_EQ(find<QRadioButton>("OptCutWidth2")->text().toStdString(), "Distance :");
  EXPECT_EQ(find<QCheckBox>("chkGougeAvoidance")->text().toStdString(), "Apply Gouge Avoidance");
  EXPECT_EQ(find<QCheckBox>("chkConnectPocketPaths")->text().toStdString(), "Connect Pocket Paths");
  EXPECT_EQ(find<QPushButton>("cmdOK")->text().toStdString(), "&OK");
  EXPECT_EQ(find<QPushButton>("cmdCancel")->text().toStdString(), "&Cancel");

  EXPECT_EQ(field("txtNumPasses"), "1");  // whatever finishpasses holds
  // The settings are floats, and 0.02f is not exactly 0.02; the box has to show the short form,
  // not the digits of the stored value.
  EXPECT_EQ(field("txtminroughclear"), "0.02");
  EXPECT_EQ(field("txtToolSpacingPercent"), "40");
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.1");
  EXPECT_TRUE(find<QRadioButton>("OptCutWidth1")->isChecked());
  EXPECT_TRUE(find<QCheckBox>("chkGougeAvoidance")->isChecked());
  EXPECT_FALSE(find<QCheckBox>("chkConnectPocketPaths")->isChecked());
  // With the count at 1 neither the clearance nor the step-over applies, so both frames start
  // disabled.
  EXPECT_FALSE(enabled("FraRoughCuts"));
  EXPECT_FALSE(enabled("FraStepOver"));
}

TEST_F(FinishPathDialog, TheChosenStepOverIsTheOneKeptOnOpening) {
  // The tool changed since: 40 % of 0.5 is 0.2, not the stored 0.1 ...
  model::tools().toolradius[0] = 0.25f;
  // Opened after the radius is changed, since loading works out the value that is not chosen: the
  // stored type 1 keeps the percentage and recalculates the distance.
  open();
  EXPECT_EQ(field("txtToolSpacingPercent"), "40");
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.2");
  // ... and with the distance chosen, 0.1 of 0.5 is 20 %.
  document::settings().cutwidthtype = 2;
  // The stored percentage is still 40, as nothing was accepted in the first window, so the 20
  // below can only come from 0.1 / 0.5.
  open();
  EXPECT_TRUE(find<QRadioButton>("OptCutWidth2")->isChecked());
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.1");
  EXPECT_EQ(field("txtToolSpacingPercent"), "20");
}

TEST_F(FinishPathDialog, OpeningWithNoCutWidthTypeChoosesPercentAndStoresIt) {
  // A type of 0 matches neither radio button.
  document::settings().cutwidthtype = 0;
  open();
  EXPECT_TRUE(find<QRadioButton>("OptCutWidth1")->isChecked());
  // Stored by opening alone, before OK or Cancel is pressed.
  EXPECT_EQ(document::settings().cutwidthtype, 1);
}

// A count OK would refuse keeps its text (for the user to mend) and both
// frames disabled; it is not turned into "1" behind the user's back.
TEST_F(FinishPathDialog, PassCountEnablesTheFrames) {
  open();
  struct Case {
    const char* typed;
    bool clearance, stepover;
  };
  // The clearance needs at least 2 passes and the step-over at least 3. "2.5" rounds half to even
  // to 2, so it turns on the clearance frame but not the other.
  const Case cases[] = {
      {"2", true, false},    {"3", true, true},     {"99", true, true},    {"1", false, false},
      {"150", false, false}, {"0", false, false},   {"-3", false, false},  {"x", false, false},
      {"100", false, false}, {"99999", false, false}, {"2.5", true, false}, {"", false, false},
  };
  // Each text put in whole, as pasted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    find<QLineEdit>("txtNumPasses")->setText(c.typed);
    EXPECT_EQ(field("txtNumPasses"), c.typed);
    EXPECT_EQ(enabled("FraRoughCuts"), c.clearance);
    EXPECT_EQ(enabled("FraStepOver"), c.stepover);
  }
  // Typed key by key: "1", "15", then "150" stays, both frames off.
  type_into("txtNumPasses", "150");
  // On the way "15" is a valid count that enables both frames, so the third key has to disable
  // them again.
  EXPECT_EQ(field("txtNumPasses"), "150");
  EXPECT_FALSE(enabled("FraRoughCuts"));
  EXPECT_FALSE(enabled("FraStepOver"));
}

// OK takes a pass count that is a whole number from 1 to 99 (read
// leniently, rounded half to even like every count); any other is refused
// with a message naming it, and nothing is stored.
TEST_F(FinishPathDialog, OkRefusesAPassCountThatIsNoCount) {
  auto& ui = testing_support::ui();
  const auto& s = document::settings();
  struct Case {
    const char* typed;
    const char* message;  // nullptr: taken
    int16_t passes;
  };
  // "0.4" is above 0 but rounds to 0, so it gets the whole number message and not the "above 0"
  // one. "2 passes" is read by its leading number.
  const Case cases[] = {
      {"abc", "Total Number of Passes must be a number: \"abc\" was not stored.", 0},
      {"", "Total Number of Passes must be a number: \"\" was not stored.", 0},
      {"0", "Total Number of Passes must be above 0: \"0\" was not stored.", 0},
      {"-2", "Total Number of Passes must be above 0: \"-2\" was not stored.", 0},
      {"0.4", "Total Number of Passes must be a whole number from 1 to 99: \"0.4\" was not stored.", 0},
      {"150", "Total Number of Passes must be a whole number from 1 to 99: \"150\" was not stored.", 0},
      {"1e9", "Total Number of Passes must be a whole number from 1 to 99: \"1e9\" was not stored.", 0},
      {"2 passes", nullptr, 2},
      {"2.5", nullptr, 2},
      {"99", nullptr, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    ui.boxes.clear();
    open();
    // Shown so that isVisible() can tell a refusal, which keeps the window open, from an accepted
    // OK.
    dialog_->show();
    find<QLineEdit>("txtNumPasses")->setText(c.typed);
    // A second, valid edit: when the count is refused, this one must not be stored either.
    type_into("txtminroughclear", "0.03");
    click("cmdOK");
    if (c.message) {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, c.message);
      EXPECT_EQ(ui.boxes[0].title, "Finishing Path Options");
      EXPECT_TRUE(dialog_->isVisible());
      EXPECT_EQ(field("txtNumPasses"), c.typed);
      EXPECT_EQ(s.finishpasses, 5);
      EXPECT_EQ(s.minimumroughingclearance, 0.02f);
    } else {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_EQ(dialog_->result(), QDialog::Accepted);
      EXPECT_EQ(s.finishpasses, c.passes);
      EXPECT_EQ(s.minimumroughingclearance, 0.03f);
    }
  }
}

TEST_F(FinishPathDialog, StepOverPercentAndDistanceFollowEachOther) {
  open();
  // Three passes enable the step-over frame; inside it the chosen radio button decides which of
  // the two boxes can be edited.
  type_into("txtNumPasses", "3");
  EXPECT_TRUE(enabled("txtToolSpacingPercent"));
  EXPECT_FALSE(enabled("txtToolSpacingDistance"));
  type_into("txtToolSpacingPercent", "50");
  // The diameter is 0.25, so 50 % gives 0.125.
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.125");
  type_into("txtToolSpacingPercent", "40");
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.1");

  // Choosing the distance reverses the direction: from here the percentage follows, 0.05 / 0.25
  // being 20 %.
  click("OptCutWidth2");
  EXPECT_FALSE(enabled("txtToolSpacingPercent"));
  EXPECT_TRUE(enabled("txtToolSpacingDistance"));
  type_into("txtToolSpacingDistance", "0.05");
  EXPECT_EQ(field("txtToolSpacingPercent"), "20");
  // Rounded: 0.0333 of 0.25 is 13.32 %.
  type_into("txtToolSpacingDistance", "0.0333");
  EXPECT_EQ(field("txtToolSpacingPercent"), "13.32");
}

TEST_F(FinishPathDialog, WithoutAToolTheOtherBoxKeepsItsText) {
  // Two selections that give no tool, one below the table's first index and one too high. With no
  // diameter there is nothing to convert with, so the distance stays at 0.1.
  for (int16_t tool : {-1, 100}) {
    SCOPED_TRACE(tool);
    model::tools().selectedtool = tool;
    open();
    type_into("txtNumPasses", "3");
    type_into("txtToolSpacingPercent", "60");
    EXPECT_EQ(field("txtToolSpacingDistance"), "0.1");
  }
  // A selected tool with a radius of 0 is treated the same way; converting with it would make the
  // distance 0.
  model::tools().selectedtool = 0;
  model::tools().toolradius[0] = 0;
  open();
  type_into("txtNumPasses", "3");
  type_into("txtToolSpacingPercent", "60");
  EXPECT_EQ(field("txtToolSpacingDistance"), "0.1");
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(FinishPathDialog, OkStoresEveryValue) {
  open();
  type_into("txtNumPasses", "4");
  type_into("txtminroughclear", "0.03");
  click("OptCutWidth2");
  type_into("txtToolSpacingDistance", "0.05");
  click("chkGougeAvoidance");
  click("chkConnectPocketPaths");
  // Read just before OK, because storing these options is expected to leave this value alone.
  const int16_t changed = document::settings().systemparamschanged;
  click("cmdOK");
  const auto& s = document::settings();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(s.finishpasses, 4);
  EXPECT_EQ(s.minimumroughingclearance, 0.03f);
  EXPECT_EQ(s.toolspacingdistance, 0.05f);
  // The value that was not chosen is stored as well, in step with the distance: 0.05 of 0.25 is 20
  // %.
  EXPECT_EQ(s.toolspacing, 20.f);
  EXPECT_EQ(s.cutwidthtype, 2);
  // Each check box was clicked once, so both flags are the reverse of what the fixture set.
  EXPECT_EQ(s.gougeavoidance, 0);
  EXPECT_EQ(s.connectpocketingpaths, -1);
  EXPECT_EQ(s.systemparamschanged, changed);
}

// Offsets come from these boxes: a box in use that holds no number keeps
// the dialog open, named in a message, and nothing is stored; a box not in
// use (one pass: no clearance) does not hold OK up.
TEST_F(FinishPathDialog, OkRefusesABoxInUseThatIsNoNumber) {
  auto& ui = testing_support::ui();
  open();
  dialog_->show();
  type_into("txtNumPasses", "2");
  type_into("txtminroughclear", "abc");
  // A valid change beside the bad one, to show that a refusal stores no part of the window.
  click("chkConnectPocketPaths");
  click("cmdOK");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Rough Cut Clearance must be a number: \"abc\" was not stored.");
  EXPECT_EQ(ui.boxes[0].title, "Finishing Path Options");
  EXPECT_TRUE(dialog_->isVisible());
  const auto& s = document::settings();
  EXPECT_EQ(s.finishpasses, 5);
  EXPECT_EQ(s.minimumroughingclearance, 0.02f);
  EXPECT_EQ(s.connectpocketingpaths, 0);

  type_into("txtminroughclear", "0.04 in");  // read leniently
  click("cmdOK");
  // Still the one message from the first press; the second OK added none.
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(s.finishpasses, 2);
  EXPECT_EQ(s.minimumroughingclearance, 0.04f);
  EXPECT_EQ(s.connectpocketingpaths, -1);

  // The fixture is not reset here, so this window opens on the clearance of 0.04 that the last OK
  // stored.
  ui.boxes.clear();
  open();
  type_into("txtNumPasses", "1");
  type_into("txtminroughclear", "abc");
  click("cmdOK");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(s.finishpasses, 1);
  EXPECT_EQ(s.minimumroughingclearance, 0.04f);  // kept
}

// A clearance or step-over of 0 or less puts passes on top of each other
// or inside the last one: refused when in use, naming the box, nothing
// stored.  Out of use they are not refused, and not stored either.  The
// clearance and the distance are lengths of the drawing, which the setup's
// reader holds to its range, and a percentage is held by the distance it
// gives with the tool in use (1/4 across), which a setup read works out
// again: beyond it, they are refused the same way.
TEST_F(FinishPathDialog, OkRefusesAClearanceOrStepOverOfZeroOrLess) {
  auto& ui = testing_support::ui();
  const auto& s = document::settings();
  struct Case {
    const char* passes;
    const char* option;
    const char* box;
    const char* typed;
    const char* message;  // nullptr: OK takes the window, the setting unchanged
  };
  // The pass count puts the tested box in use: 3 for a step-over, 2 for the clearance. The row
  // with 1 pass has the same bad clearance as an earlier row, but there it is not in use and OK
  // goes through.
  const Case cases[] = {
      {"3", "OptCutWidth1", "txtToolSpacingPercent", "-10",
       "Step Over Percentage must be above 0: \"-10\" was not stored."},
      {"3", "OptCutWidth1", "txtToolSpacingPercent", "0", "Step Over Percentage must be above 0: \"0\" was not stored."},
      {"3", "OptCutWidth2", "txtToolSpacingDistance", "-10",
       "Step Over Distance must be above 0: \"-10\" was not stored."},
      {"3", "OptCutWidth2", "txtToolSpacingDistance", "0", "Step Over Distance must be above 0: \"0\" was not stored."},
      {"2", "OptCutWidth1", "txtminroughclear", "-10", "Rough Cut Clearance must be above 0: \"-10\" was not stored."},
      {"2", "OptCutWidth1", "txtminroughclear", "0", "Rough Cut Clearance must be above 0: \"0\" was not stored."},
      {"1", "OptCutWidth1", "txtminroughclear", "-10", nullptr},
      {"2", "OptCutWidth1", "txtminroughclear", "2000000",
       "Rough Cut Clearance is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not "
       "stored."},
      {"3", "OptCutWidth2", "txtToolSpacingDistance", "1000000.5",
       "Step Over Distance is outside the range a drawing holds (-1000000 to 1000000): \"1000000.5\" was not "
       "stored."},
      // 1E+09 % of 0.25 is 2500000.
      {"3", "OptCutWidth1", "txtToolSpacingPercent", "1e9",
       "Step Over Percentage gives a step-over distance of 2500000 with the tool in use, outside the range a "
       "drawing holds (-1000000 to 1000000): \"1e9\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    SetUp();
    ui.boxes.clear();
    open();
    dialog_->show();
    type_into("txtNumPasses", c.passes);
    // Chosen before the text is set, since the radio button decides which step-over box OK reads
    // and checks.
    click(c.option);
    find<QLineEdit>(c.box)->setText(c.typed);
    click("cmdOK");
    // These three hold for both outcomes: a refusal stores nothing, and with one pass the boxes
    // are not in use.
    EXPECT_EQ(s.minimumroughingclearance, 0.02f);
    EXPECT_EQ(s.toolspacing, 40.f);
    EXPECT_EQ(s.toolspacingdistance, 0.1f);
    if (!c.message) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_EQ(dialog_->result(), QDialog::Accepted);
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    EXPECT_EQ(ui.boxes[0].title, "Finishing Path Options");
    EXPECT_TRUE(dialog_->isVisible());
    // Checked for refusals alone, as the accepted case stores its count of 1.
    EXPECT_EQ(s.finishpasses, 5);
  }
}

// Edits several boxes, then leaves by the button or by the Escape key, which QDialog turns into a
// reject; both must end the same way.
TEST_F(FinishPathDialog, CancelOnlySetsOnePass) {
  for (const char* how : {"cmdCancel", "Escape"}) {
    SCOPED_TRACE(how);
    SetUp();
    open();
    type_into("txtNumPasses", "4");
    type_into("txtminroughclear", "0.5");
    type_into("txtToolSpacingPercent", "70");
    click("chkConnectPocketPaths");
    if (std::string(how) == "Escape")
      QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    else
      click(how);
    const auto& s = document::settings();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // Neither the 4 that was typed nor the 5 that was stored. QDialog reports Rejected even before
    // it is closed, so this value is the proof that cancelling ran.
    EXPECT_EQ(s.finishpasses, 1);
    EXPECT_EQ(s.minimumroughingclearance, 0.02f);
    EXPECT_EQ(s.toolspacing, 40.f);
    EXPECT_EQ(s.toolspacingdistance, 0.1f);
    EXPECT_EQ(s.cutwidthtype, 1);
    EXPECT_EQ(s.connectpocketingpaths, 0);
  }
}

TEST_F(FinishPathDialog, NumberBoxesSelectTheirTextOnFocus) {
  open();
  dialog_->show();
  dialog_->activateWindow();
  // Focus events reach a widget only in the active window, so the test waits for that before it
  // moves the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  // Three passes enable the clearance and percentage boxes; a disabled box cannot take the focus.
  type_into("txtNumPasses", "3");
  for (const char* name : {"txtNumPasses", "txtminroughclear", "txtToolSpacingPercent"}) {
    SCOPED_TRACE(name);
    QLineEdit* box = find<QLineEdit>(name);
    // Clears any earlier selection and moves the focus elsewhere, so that the selection checked
    // below comes from this box gaining the focus.
    box->deselect();
    find<QPushButton>("cmdCancel")->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), box->text());
  }
}

// The ends of the range a drawing holds are taken: a clearance and a
// step-over distance of a million, and a percentage that puts the passes
// a million apart with the tool in use (4E+08 % of 1/4).
TEST_F(FinishPathDialog, OkTakesTheEndsOfTheRangeADrawingHolds) {
  const auto& s = document::settings();
  // Reaches the same limit from both sides: 4E+08 % of 0.25 is 1000000, and 1000000 / 0.25 is
  // 4E+08 %. Both rounds therefore expect the same stored values.
  for (const char* option : {"OptCutWidth1", "OptCutWidth2"}) {
    SCOPED_TRACE(option);
    open();
    type_into("txtNumPasses", "3");
    type_into("txtminroughclear", "1000000");
    click(option);
    if (std::string(option) == "OptCutWidth1")
      type_into("txtToolSpacingPercent", "4e8");
    else
      type_into("txtToolSpacingDistance", "1000000");
    click("cmdOK");
    EXPECT_TRUE(testing_support::ui().boxes.empty());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // Compared exactly, which works because 1E+06 and 4E+08 both fit a float without rounding.
    EXPECT_EQ(s.minimumroughingclearance, 1e6f);
    EXPECT_EQ(s.toolspacingdistance, 1e6f);
    EXPECT_EQ(s.toolspacing, 4e8f);
  }
}
