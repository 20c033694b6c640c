#pragma once
// The real main window with the editing commands installed, for tests that
// drive it with tool clicks and key events, and helpers for the modal
// dialogs those commands open.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "common/pictures.h"
#include "common/test_support.h"
#include "display/state.h"
#include "display/targets.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"

namespace editing_gui_test {

// Runs act on the modal dialog once it is open (the command that opens it
// blocks in its event loop until act closes it).
inline void when_dialog_opens(std::function<void(QDialog*)> act) {
  testing_support::when_modal<QDialog>([act = std::move(act)](QDialog* dialog) {
    // Focus moves only inside the active window (an activation of the main
    // window still on its way may come after the dialog's first one).
    for (int i = 0; i < 100 && QApplication::activeWindow() != dialog; ++i) {
      dialog->activateWindow();
      QTest::qWait(5);
    }
    ASSERT_EQ(QApplication::activeWindow(), dialog);
    act(dialog);
  });
}

// Typing into a box that has the focus, replacing its text.
inline void type_into(QLineEdit* box, const char* typed) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, typed);
}

// A click on a check box's tick mark (its middle may lie past its text).
inline void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

using testing_support::keep_picture;

class EditingWindow : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    display::main_fields().tmrEventEnable_Enabled = false;
    // A full redraw switches the mouse-input timer on, and the timer
    // switches itself off 125 ms later: a slow machine may get there before
    // the test asks.  Every switch passes through timers_changed, so noting
    // it there keeps the redraw seen however long the asking takes.
    auto& f = display::main_fields();
    f.timers_changed = [this, sync = f.timers_changed] {
      if (display::main_fields().tmrEventEnable_Enabled) redraw_seen_ = true;
      if (sync) sync();
    };
  }

  void click(const char* name) {
    QAction* t = tool(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->isEnabled()) << name;
    t->trigger();
  }
  std::string prompt() { return w().panel(2)->text().toStdString(); }
  // A left click on the drawing at (x, y), as the drawing's mouse input hands it on.
  static void click_at(float x, float y) {
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
    frmMain::hand_off_click(display::ScreenProxy());
  }
  // Whether a full redraw (it switches the mouse-input timer on) ended
  // since the last question.
  bool redrawn() {
    const bool r = redraw_seen_ || display::main_fields().tmrEventEnable_Enabled;
    redraw_seen_ = false;
    display::main_fields().tmrEventEnable_Enabled = false;
    return r;
  }

 private:
  bool redraw_seen_ = false;
};

}  // namespace editing_gui_test
