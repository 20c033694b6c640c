// The path segment editor and the cycle dialog, opened by their commands
// in the real main window: a coordinate or depth of 1e30 typed there is
// refused with the range a drawing holds, and nothing changes.  Such a
// value used to be stored, and the user learnt of it only when Save
// refused the drawing.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/state.h"
#include "model/tables.h"
#include "model/tools.h"
#include "toolpath/gui/dlgEditPath.h"
#include "toolpath/gui/dlgSelectCycle.h"
#include "toolpath/path_rows_fixture.h"

namespace {

using table_rows::Path;
using testing_support::when_modal;

class PathWindowsRange : public testing_support::MainWindowFixture {
 protected:
  template <class T>
  static T* part(QWidget* w, const char* name) {
    T* p = w->findChild<T*>(name);
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
  // Types into a box that has the focus, as a user does.
  static void type_into(QWidget* w, const char* name, const char* text) {
    QLineEdit* box = part<QLineEdit>(w, name);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // The window active, as the user finds it, so a click on a button takes
  // the focus from the box typed in.
  static void activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
};

const std::vector<Path> kRows = {{1, 100, 0, 0, 2, 0, 0, 0, -0.1f, 10, -1},
                                 {81, 200, 5, 5, 5, 5, 0, 0, -0.5f, 8, -1}};

// CAM > Edit Path/Cycle: 1e30 typed as the start's X, Accept clicked.
TEST_F(PathWindowsRange, EditPathRefusesAStartPointADrawingCannotHold) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  path_rows::put_paths(kRows);
  model::tables().drawingsaved = -1;
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  bool open_after_refusal = false;
  std::string shown_after;
  when_modal<QDialog>([&](QDialog* d) {
    ASSERT_NE(dynamic_cast<dlgEditPath*>(d), nullptr) << "the path segment editor";
    activate(d);
    type_into(d, "txtpsx0", "1e30");
    QTest::mouseClick(part<QPushButton>(d, "cmdAccept"), Qt::LeftButton);
    open_after_refusal = d->isVisible();
    shown_after = part<QLineEdit>(d, "txtpsx0")->text().toStdString();
    testing_support::keep_picture(d, "edit_path_refused");
    QTest::mouseClick(part<QPushButton>(d, "cmdExit"), Qt::LeftButton);
  });
  tool("miEditPath/Cycle")->trigger();
  EXPECT_TRUE(open_after_refusal);
  EXPECT_EQ(shown_after, "0.00000") << "the row's value again";
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "View/Edit Path Segments");
  EXPECT_EQ(ui.boxes[0].text,
            "Start Point X is outside the range a drawing holds (-1000000 to 1000000): \"1e30\" was not stored.");
  EXPECT_EQ(path_rows::table(), kRows);
  EXPECT_EQ(model::tables().drawingsaved, -1) << "nothing changed";
}

// CAM > Add Machine Cycle: 1e30 typed as the final depth, OK clicked: the
// dialog stays, nothing placed or waiting for a click; Cancel then.
TEST_F(PathWindowsRange, AddMachineCycleRefusesADepthADrawingCannotHold) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ASSERT_GT(document::settings().cyclecount, 0) << "the shipped setup defines cycles";
  model::tools().selectedtool = 0;
  path_rows::put_paths(kRows);
  const auto& s = document::settings();
  const std::vector<std::vector<float>> cycles = {s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell,
                                                  s.cyclefeedrate};
  auto& ui = testing_support::ui();
  ui.boxes.clear();
  bool open_after_refusal = false;
  std::string shown_after;
  when_modal<QDialog>([&](QDialog* d) {
    ASSERT_NE(dynamic_cast<dlgSelectCycle*>(d), nullptr) << "the cycle dialog";
    activate(d);
    part<QListWidget>(d, "List1")->setCurrentRow(0);
    type_into(d, "txtcyclefinaldepth", "1e30");
    QTest::mouseClick(part<QPushButton>(d, "cmdAccept"), Qt::LeftButton);
    open_after_refusal = d->isVisible();
    shown_after = part<QLineEdit>(d, "txtcyclefinaldepth")->text().toStdString();
    testing_support::keep_picture(d, "cycle_dialog_refused");
    QTest::mouseClick(part<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
  });
  tool("miAddMachineCycle")->trigger();
  EXPECT_TRUE(open_after_refusal);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Cycle Select & Definition");
  EXPECT_EQ(ui.boxes[0].text,
            "Final Depth is outside the range a drawing holds (-1000000 to 1000000): \"1e30\" was not stored.");
  EXPECT_EQ(shown_after, MachineCycles::cycle_dialog().Field(MachineCycles::CycleField::FinalDepth))
      << "the stored depth again";
  EXPECT_EQ((std::vector<std::vector<float>>{s.cyclefinaldepth, s.cycleincrdepth, s.cycledwell, s.cyclefeedrate}),
            cycles);
  EXPECT_EQ(path_rows::table(), kRows);
  EXPECT_EQ(editing::AppState().pendingaction(), 0) << "no placement waits for a click";
}

}  // namespace
