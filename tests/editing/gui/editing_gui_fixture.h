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

#include "common/test_support.h"
#include "display/state.h"
#include "display/targets.h"
#include "editing/gui/install.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"

namespace editing_gui_test {

// Runs act on the modal dialog once it is open (the command that opens it
// blocks in its event loop until act closes it).
inline void when_dialog_opens(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no dialog open";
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

// With FERROWEN_SHOT_DIR set, keeps a picture of the widget there (to look
// at what a user sees).
inline void keep_picture(QWidget* widget, const std::string& name) {
  if (const char* dir = std::getenv("FERROWEN_SHOT_DIR"))
    widget->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

class EditingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    home_ = testing_support::home() + "/editing" + std::to_string(++run);
    setenv("FERROWEN_HOME", home_.c_str(), 1);
    testing_support::accept_terms(platform::program_dir());
    editing::install_commands();
    window_ = std::make_unique<shell::MainWindow>();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    display::main_fields().tmrEventEnable_Enabled = false;
  }
  void TearDown() override {
    window_.reset();
    setenv("FERROWEN_HOME", testing_support::home().c_str(), 1);
  }

  shell::MainWindow& w() { return *window_; }
  QAction* tool(const char* name) { return w().abMain().tool(name); }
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
  // A full redraw leaves the mouse-input timer running.
  bool redrawn() {
    const bool r = display::main_fields().tmrEventEnable_Enabled;
    display::main_fields().tmrEventEnable_Enabled = false;
    return r;
  }

  std::string home_;
  std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace editing_gui_test
