// The keys a newcomer meets, through the real main window: Return on the
// chosen machine cycle is OK, the menu titles' access keys work whatever
// band is open (Alt+F S saves with the text tool open, its own "&Font
// Name:" notwithstanding), and after a command the drawing has the keys
// again (E opens "Position Cursor").
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/state.h"
#include "engraving/gui/frm_text.h"
#include "engraving/gui/install.h"
#include "model/tables.h"
#include "shell/gui/shell_fixture.h"
#include "toolpath/gui/dlgSelectCycle.h"

namespace {

using testing_support::when_modal;

class KeysFocusTest : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    idle();
  }
  // Band events settled, the staged redraw run through and the picture
  // taking input again (their timers fired at once).
  static void idle() {
    QApplication::processEvents();
    for (int i = 0; i < 10 && frmMain::TaskQueueState() != display::TQ_IDLE; ++i) frmMain::tmrTaskQueue_Timer();
    if (display::main_fields().tmrEventEnable_Enabled) frmMain::tmrEventEnable_Timer();
    QApplication::processEvents();
  }
  // The menu the access key opened, or nullptr.
  static QMenu* open_menu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  // Presses Alt+<letter> where the keyboard focus is, then the item's key
  // in the menu that opened.
  static void menu_keys(Qt::Key title, Qt::Key item) {
    QTest::keyClick(QApplication::focusWidget(), title, Qt::AltModifier);
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr) << "no menu opened";
    QTest::keyClick(menu, item);
    idle();
    EXPECT_FALSE(menu->isVisible());
    back_to_the_window();
  }
  engraving::frmText& open_text_tool() {
    tool("miText")->trigger();
    idle();
    auto* t = engraving::text_tool_window();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // The widget that has the keyboard focus.
  static QWidget* keys() { return QApplication::focusWidget(); }
  // E where the keyboard focus is opens "Position Cursor" (closed unused).
  void expect_e_opens_position_cursor() {
    QString title;
    when_modal<QDialog>([&title](QDialog* d) {
      title = d->windowTitle();
      d->reject();
    });
    ASSERT_NE(keys(), nullptr);
    QTest::keyClick(keys(), Qt::Key_E);
    EXPECT_EQ(title, "Position Cursor");
    QApplication::processEvents();
    back_to_the_window();
  }
  // The desktop gives the activation back to the window after its dialogs
  // and menus; the offscreen platform leaves it with the closed one.
  static void back_to_the_window() {
    if (!QApplication::activeModalWidget()) QApplication::setActiveWindow(shell::main_window());
  }
};

TEST_F(KeysFocusTest, ReturnOnTheChosenCycleIsOk) {
  ASSERT_GT(document::settings().cyclecount, 1) << "the shipped setup defines cycles";
  bool shown = false;
  when_modal<QDialog>([&shown](QDialog* d) {
    shown = dynamic_cast<dlgSelectCycle*>(d) != nullptr;
    auto* list = d->findChild<QListWidget*>("List1");
    ASSERT_NE(list, nullptr);
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    if (d->isVisible()) d->reject();  // not closed by Return: the test fails below
  });
  menu_keys(Qt::Key_C, Qt::Key_M);  // CAM > Add Machine Cycle
  EXPECT_TRUE(shown);
  EXPECT_EQ(editing::AppState().pendingaction(), 33) << "the cycle waits for its click";
  EXPECT_EQ(editing::main_fields().CycleIndex, 1);
}

TEST_F(KeysFocusTest, AltFSSavesWithTheTextWindowOpen) {
  auto& text = open_text_tool();
  ASSERT_EQ(QApplication::focusWidget(), text.txtText) << "the text tool takes the keys when it opens";
  const QString font = text.cboFont->currentText();
  const std::string path = prog_ + "CNC/KEYS.CDM";
  ui().file_answers.push_back(path);
  // Twice: a key two widgets claim would go to each in turn.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    text.txtText->setFocus();
    menu_keys(Qt::Key_F, Qt::Key_S);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(text.cboFont->currentText(), font) << "the S went to the menu, not to the font list";
  }
  EXPECT_EQ(ui().dialogs.size(), 1u) << "the second save keeps the name";
}

TEST_F(KeysFocusTest, AfterACommandTheDrawingHasTheKeys) {
  auto* picture = w().picDrawing();
  // From the text tool's text box, a menu command (View > Redraw; its
  // menu keys reach the menus as Alt+F S does above, but the offscreen
  // platform keeps the window inactive while they run).
  auto& text = open_text_tool();
  ASSERT_EQ(keys(), text.txtText);
  tool("miReDraw")->trigger();
  idle();
  EXPECT_EQ(keys(), picture);
  expect_e_opens_position_cursor();

  // After a command whose dialog was cancelled (Grid/Snap Selections).
  text.txtText->setFocus();
  when_modal<QDialog>([](QDialog* d) { d->reject(); });
  tool("miGrid/SnapSelections")->trigger();
  idle();
  EXPECT_EQ(w().focusWidget(), picture);
  back_to_the_window();
  EXPECT_EQ(keys(), picture);
  expect_e_opens_position_cursor();

  // A command that redraws leaves the picture disabled for a moment: the
  // keys come to it as soon as it takes input again.
  text.txtText->setFocus();
  tool("miZoomIn")->trigger();
  ASSERT_FALSE(picture->isEnabled()) << "the redraw keeps the mouse off for a moment";
  ASSERT_TRUE(QTest::qWaitFor([picture] { return picture->isEnabled(); }, 2000));
  EXPECT_EQ(keys(), picture);

  // The text tool itself keeps the keys it asked for.
  tool("miText")->trigger();
  idle();
  EXPECT_EQ(keys(), text.txtText);
}

// A dialog over the window keeps its own access keys: Alt+C in Finishing
// Path Options is its Cancel, not the CAM menu behind it.
TEST_F(KeysFocusTest, ADialogKeepsItsOwnAccessKeys) {
  document::settings().finishpasses = 3;
  bool closed = false;
  when_modal<QDialog>([&closed](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Finishing Path Options");
    QApplication::setActiveWindow(d);  // as the desktop does for a new dialog
    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_C, Qt::AltModifier);
    closed = QTest::qWaitFor([d] { return !d->isVisible(); }, 1000);  // the button's click is animated
    EXPECT_EQ(open_menu(), nullptr);
    if (!closed) d->reject();
  });
  tool("miPlaceFinishPath")->trigger();
  EXPECT_TRUE(closed) << "Alt+C pressed Cancel";
  EXPECT_EQ(document::settings().finishpasses, 1) << "as Cancel leaves it";
}

// Within a menu no two items that show at once share an access key, so a
// key runs its item at once and never the neighbour that shares it (Alt+C C
// once highlighted Clear All Paths, which asks nothing, before Make CNC
// File; Alt+O S, Object Snap before Grid/Snap Selections).  The Edit menu,
// with more items than letters, is left out.
TEST_F(KeysFocusTest, MenuAccessKeysAreUnique) {
  for (const char* name : {"miFile", "miDraw", "miView", "miCAM", "miOptions", "miHelp"}) {
    auto* menu = qobject_cast<QMenu*>(w().abMain().band(name));
    ASSERT_NE(menu, nullptr) << name;
    std::map<QString, QString> seen;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QString key = QKeySequence::mnemonic(a->text()).toString();
      if (key.isEmpty()) continue;
      const auto [at, fresh] = seen.emplace(key, a->text());
      EXPECT_TRUE(fresh) << name << ": " << key.toStdString() << " for " << at->second.toStdString() << " and "
                         << a->text().toStdString();
    }
  }
  // CAM > Make CNC File by its keys: the program is asked for, and the
  // paths are not cleared.
  model::tables().pathcount = 1;
  ui().answers.push_back(support::MsgResult::No);  // not saved first
  menu_keys(Qt::Key_C, Qt::Key_C);
  EXPECT_EQ(model::tables().pathcount, 1);
  ASSERT_FALSE(ui().boxes.empty());
  EXPECT_EQ(ui().boxes.front().text, "Drawing not saved! Save now?");
}

}  // namespace
