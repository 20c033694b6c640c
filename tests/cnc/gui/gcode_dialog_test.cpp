// The G-code setup dialog: fields, nothing stored before OK, OK and Browse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "cnc/control_program.h"
#include "cnc/gui/dlg_gcode_gen.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "platform/program_folder.h"
#include "support/shell_hooks.h"

namespace {

namespace fs = std::filesystem;
using document::settings;

// Drives the G-code setup dialog through its own widgets and compares the shared settings, the
// location file and the recorded message boxes afterwards. fill() copies the settings into the
// fields, the test edits them, and cmdAccept_Click either stores everything and closes or shows
// one message and stores nothing. The path of the control program goes its own way: it lives in
// the location file, which both OK and Browse write. The settings outlast a dialog, so SetUp puts
// known values back before each test.
std::string text(const QLineEdit* box) { return box->text().toStdString(); }
// The raw content, line end included, so the tests also pin the exact bytes written.
std::string location() { return testing_support::read_file(platform::program_dir() + "qrx_loc.dat"); }

// The start values are all exact in binary, such as 1.5 and -0.25, so the tests can compare floats
// for equality. The location file is removed before as well as after each test, because one test
// checks that it does not exist.
class GcodeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(cnc::location_file());
    auto& s = settings();
    s.xstartpos = 1.5f;
    s.ystartpos = -0.25f;
    s.zstartpos = 1;
    s.xchange = 0;
    s.ychange = 10;
    s.zchange = 2.5f;
    s.autocomments = 1;
    s.userparamforarcs = 0;
    s.cncoutputpath = "/home/me/cnc/";
  }
  void TearDown() override { fs::remove(cnc::location_file()); }
};

TEST_F(GcodeDialog, FieldsShowTheSettings) {
  dlgGcodeGen dialog;
  dialog.fill();
  EXPECT_EQ(dialog.windowTitle(), "G-code Control Parameters");
  // A number that is not negative is shown with a leading blank where a minus sign would stand,
  // hence " 1.5" beside "-0.25".
  EXPECT_EQ(text(dialog.txtxstart), " 1.5");
  EXPECT_EQ(text(dialog.txtystart), "-0.25");
  EXPECT_EQ(text(dialog.txtzstart), " 1");
  EXPECT_EQ(text(dialog.txtxchange), " 0");
  EXPECT_EQ(text(dialog.txtychange), " 10");
  EXPECT_EQ(text(dialog.txtzchange), " 2.5");
  EXPECT_TRUE(dialog.chkautocomment->isChecked());
  EXPECT_FALSE(dialog.chkBuildCNCWithRParam->isChecked());
  EXPECT_EQ(text(dialog.txtcncpath), "/home/me/cnc/");
  EXPECT_EQ(dialog.chkautocomment->text(), "Automatic Comments");
  EXPECT_EQ(dialog.chkBuildCNCWithRParam->text(), "Use R-Parameter for Arcs");
  EXPECT_EQ(dialog.optChuck[0]->text(), "Magnetic Chuck");
  EXPECT_EQ(dialog.optChuck[1]->text(), "Hold-down Clamps");
  EXPECT_EQ(dialog.cmdAccept->text(), "&OK");
  EXPECT_EQ(dialog.cmdBrowse->text(), "Browse");
  EXPECT_EQ(settings().xstartpos, 1.5f);  // filling writes nothing back
}

// The settings keep what the dialog opened with until OK takes every
// field: typing stores nothing on the way ("1e4" on the way to "1e400" is
// no start height anyone asked for), and the close box (Esc) and a refused
// OK leave every setting as it was.
TEST_F(GcodeDialog, NothingIsStoredUntilOkTakesEveryField) {
  auto& ui = testing_support::ui();
  const auto& s = settings();
  for (const char* how : {"Esc", "refused OK"}) {
    SCOPED_TRACE(how);
    ui.boxes.clear();
    dlgGcodeGen dialog;
    dialog.fill();
    dialog.show();
    dialog.txtzstart->setFocus();
    // The selection makes the first key replace the " 1" shown, so the box ends up holding exactly
    // "1e400".
    dialog.txtzstart->selectAll();
    for (const char key : std::string("1e400")) {
      QTest::keyClick(dialog.txtzstart, key);
      EXPECT_EQ(s.zstartpos, 1.0f) << dialog.txtzstart->text().toStdString();
    }
    QTest::keyClicks(dialog.txtxstart, "7");
    dialog.chkautocomment->click();
    dialog.chkBuildCNCWithRParam->click();
    const int16_t chuck = s.usingchuck;
    // Clicks the option not in force: a nonzero usingchuck shows option 0, so option 1 is clicked,
    // and the other way round. Clicking the one already checked would prove nothing.
    dialog.optChuck[chuck != 0 ? 1 : 0]->click();
    if (std::string(how) == "Esc") {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      dialog.cmdAccept_Click();
      // Stops here unless there is exactly one message, since the next line indexes the list.
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text,
                "Start Pos Z is outside the range a drawing holds (-1000000 to 1000000): \"1e400\" was not stored.");
      EXPECT_TRUE(dialog.isVisible());
      // A refused OK leaves the dialog open, so it is closed by hand; the checks below then cover
      // closing after a refusal too.
      dialog.reject();
    }
    EXPECT_EQ(s.zstartpos, 1.0f);
    EXPECT_EQ(s.xstartpos, 1.5f);
    EXPECT_EQ(s.autocomments, 1);
    EXPECT_EQ(s.userparamforarcs, 0);
    EXPECT_EQ(s.usingchuck, chuck);
    EXPECT_EQ(s.cncoutputpath, "/home/me/cnc/");
    // The flag that marks the system parameters as changed stays clear as well; a successful OK
    // sets it to -1.
    EXPECT_EQ(s.systemparamschanged, 0);
  }
}

// OK takes the switches and the work-hold method with the numbers; the
// options open showing the method in force.
TEST_F(GcodeDialog, OkStoresTheSwitchesAndTheWorkHoldMethod) {
  auto& s = settings();
  // -1 stands for the magnetic chuck and 0 for the clamps. Each pass opens with one and picks the
  // other, so from -1 option 1 is clicked and 0 is stored.
  for (const int16_t chuck : {-1, 0}) {
    SCOPED_TRACE(chuck);
    s.usingchuck = chuck;
    dlgGcodeGen dialog;
    dialog.fill();
    EXPECT_EQ(dialog.optChuck[0]->isChecked(), chuck != 0);
    EXPECT_EQ(dialog.optChuck[1]->isChecked(), chuck == 0);
    dialog.optChuck[chuck != 0 ? 1 : 0]->click();
    dialog.chkautocomment->setChecked(chuck != 0);
    dialog.chkBuildCNCWithRParam->setChecked(chuck == 0);
    // Blanks inside the number are skipped and the text after it is dropped, so this reads as 3.5.
    dialog.txtystart->setText(" 3 . 5x");
    dialog.cmdAccept_Click();
    EXPECT_EQ(s.usingchuck, chuck != 0 ? 0 : -1);
    EXPECT_EQ(s.autocomments, chuck != 0 ? 1 : 0);
    EXPECT_EQ(s.userparamforarcs, chuck == 0 ? 1 : 0);
    EXPECT_EQ(s.ystartpos, 3.5f);
  }
}

TEST_F(GcodeDialog, OkStoresTheFolderAndTheLocationFile) {
  struct Case {
    std::string typed, folder;
  } cases[] = {
      {"/srv/cnc", "/srv/cnc/"},
      {"  /srv/cnc/  ", ""},  // a leading blank means the drawing folder
      {"programs", "programs/"},
      {"", ""},
  };
  // A folder gets a closing slash when it lacks one, while an empty one stays empty and does not
  // become "/". The corrected text must show in the box as well as in the setting.
  for (const auto& c : cases) {
    dlgGcodeGen dialog;
    dialog.fill();
    dialog.txtcncpath->setText(QString::fromStdString(c.typed));
    dialog.txtQRX_Path->setText("/opt/ctl/zelcore");
    dialog.cmdAccept_Click();
    EXPECT_EQ(settings().cncoutputpath, c.folder) << c.typed;
    EXPECT_EQ(text(dialog.txtcncpath), c.folder);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(location(), "/opt/ctl/zelcore\r\n");
  EXPECT_EQ(settings().systemparamschanged, -1);

  dlgGcodeGen dialog;
  dialog.fill();
  // An emptied path box makes OK write the marker for no path over the location stored above.
  dialog.txtQRX_Path->clear();
  // With signals blocked the box announces no change, so the 7 can reach the setting only if OK
  // reads the box itself.
  dialog.txtxchange->blockSignals(true);
  dialog.txtxchange->setText("7");  // read again on OK
  dialog.cmdAccept_Click();
  EXPECT_EQ(location(), "< NO PATH ASSIGNED >\r\n");
  EXPECT_EQ(settings().xchange, 7.0f);
}

TEST_F(GcodeDialog, OkRefusesAFieldThatIsNoNumberNamingIt) {
  auto& ui = testing_support::ui();
  dlgGcodeGen dialog;
  dialog.fill();
  dialog.show();
  dialog.txtcncpath->setText("/srv/cnc");
  // A good entry beside the bad one: it has to survive the refusal in its box and be stored by the
  // second OK below.
  dialog.txtxstart->setText("2");
  dialog.txtzstart->setText("abc");
  dialog.cmdAccept_Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "G-code Control Parameters");
  EXPECT_EQ(ui.boxes[0].text, "Start Pos Z must be a number: \"abc\" was not stored.");
  EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
  // Nothing of OK happened: the dialog is open on the field, the start
  // height and the folder are the old ones.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.txtzstart);
  // The refused text is left selected, so the next thing typed replaces it.
  EXPECT_EQ(dialog.txtzstart->selectedText(), "abc");
  EXPECT_EQ(settings().zstartpos, 1.0f);
  EXPECT_EQ(settings().cncoutputpath, "/home/me/cnc/");
  EXPECT_EQ(settings().systemparamschanged, 0);

  // The lenient reading stays: a number followed by a unit reads as the number.
  dialog.txtzstart->setText("1.5 in");
  dialog.cmdAccept_Click();
  // Still the one message from the first OK: the second added none.
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(settings().zstartpos, 1.5f);
  EXPECT_EQ(settings().xstartpos, 2.0f);
  EXPECT_EQ(settings().cncoutputpath, "/srv/cnc/");
  EXPECT_FALSE(dialog.isVisible());
}

// A position is a length of the drawing, written into the setup, whose
// reader holds it to the range a drawing holds: one beyond it is refused
// where it is typed, naming the field, and nothing is stored; the ends of
// the range are taken.
TEST_F(GcodeDialog, OkRefusesAPositionBeyondTheRangeADrawingHolds) {
  auto& ui = testing_support::ui();
  dlgGcodeGen dialog;
  // Pairs each box with the name its message must use, so a mix-up between two fields fails the
  // test.
  const std::pair<QLineEdit*, const char*> boxes[] = {
      {dialog.txtxstart, "Start Pos X"},   {dialog.txtystart, "Start Pos Y"},   {dialog.txtzstart, "Start Pos Z"},
      {dialog.txtxchange, "Tool Change X"}, {dialog.txtychange, "Tool Change Y"}, {dialog.txtzchange, "Tool Change Z"}};
  for (const auto& [box, field] : boxes) {
    // One value beyond each end. The lower is only half a unit outside, a step a float can still
    // hold at this size, so rounding to -1000000 would not explain a pass.
    for (const char* typed : {"2000000", "-1000000.5"}) {
      SCOPED_TRACE(std::string(field) + " " + typed);
      ui.boxes.clear();
      // The dialog is reused because the table points at its boxes; filling again clears the bad
      // value of the pass before, which would otherwise be refused too.
      dialog.fill();
      dialog.show();
      box->setText(typed);
      dialog.cmdAccept_Click();
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].title, "G-code Control Parameters");
      EXPECT_EQ(ui.boxes[0].text, std::string(field) +
                                      " is outside the range a drawing holds (-1000000 to 1000000): \"" + typed +
                                      "\" was not stored.");
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(dialog.focusWidget(), box);
      EXPECT_EQ(settings().xstartpos, 1.5f);
      EXPECT_EQ(settings().zchange, 2.5f);
      EXPECT_EQ(settings().systemparamschanged, 0);
      dialog.reject();
    }
  }
  ui.boxes.clear();
  dialog.fill();
  dialog.show();
  // The limits belong to the range: exactly 1000000 and -1000000 are stored without a message.
  dialog.txtxstart->setText("1000000");
  dialog.txtzchange->setText("-1000000");
  dialog.cmdAccept_Click();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(settings().xstartpos, 1e6f);
  EXPECT_EQ(settings().zchange, -1e6f);
}

TEST_F(GcodeDialog, BrowseWritesTheLocationAtOnce) {
  auto& ui = testing_support::ui();
  dlgGcodeGen dialog;
  dialog.fill();
  dialog.txtQRX_Path->setText("/old/zelcore");
  // An empty answer stands for a file dialog that was cancelled: the box keeps its text and no
  // location file is written.
  ui.file_answers.push_back("");
  dialog.cmdBrowse_Click();
  EXPECT_EQ(text(dialog.txtQRX_Path), "/old/zelcore");
  EXPECT_FALSE(fs::exists(platform::program_dir() + "qrx_loc.dat"));

  ui.file_answers.push_back("/opt/new control/zelcore");
  dialog.cmdBrowse_Click();
  EXPECT_EQ(text(dialog.txtQRX_Path), "/opt/new control/zelcore");
  EXPECT_EQ(location(), "/opt/new control/zelcore\r\n");
  // Leaving without OK does not take the location back, unlike the other fields, which are
  // dropped.
  dialog.reject();
  EXPECT_EQ(location(), "/opt/new control/zelcore\r\n");
}

TEST_F(GcodeDialog, ShowingTheDialogShowsTheLocationOrTheDefault) {
  {
    dlgGcodeGen dialog;
    // fill() is not called here, so the path must be loaded by showing the dialog.
    dialog.show();
    EXPECT_EQ(text(dialog.txtQRX_Path), cnc::default_executable());
  }
  // The comma and what follows it are cut from the path shown, as they are when the program is
  // looked up.
  cnc::write_location("/srv/sender, extra");
  dlgGcodeGen dialog;
  dialog.show();
  EXPECT_EQ(text(dialog.txtQRX_Path), "/srv/sender");
}

TEST_F(GcodeDialog, MenuCommandRedrawsOnlyWhenTheStartPositionChanged) {
  // Field 0 edits the tool change X and must cause no redraw; field 1 edits the start Y and must
  // cause exactly one.
  for (const auto& [field, redraws] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}) {
    const int before = support::shell().redraws();
    // The menu command does not return until its modal dialog closes, so the edit is queued first
    // and runs inside the dialog's event loop. Without it the test would wait forever.
    QTimer::singleShot(0, [field] {
      auto* dialog = qobject_cast<dlgGcodeGen*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      (field == 0 ? dialog->txtxchange : dialog->txtystart)->setText("4");
      dialog->cmdAccept_Click();
    });
    frmMain::mnuOptionsGcodeSetup_Click();
    // The counter runs on across passes, so only the difference from the count taken before is
    // compared.
    EXPECT_EQ(support::shell().redraws() - before, redraws);
  }
  // Both edits were stored, so the pass without a redraw did not come from an OK that failed.
  EXPECT_EQ(settings().xchange, 4.0f);
  EXPECT_EQ(settings().ystartpos, 4.0f);
}

}  // namespace
