// Windows the program keeps for the next use are shown over whatever window
// is active, and go with it when that window goes: the cycle list asked by
// the bolt-hole circle went with the bolt-hole window, and the next
// CAM > Add Machine Cycle used the freed window (a crash in the widgets
// library).  Driven through the real main window.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "document/settings.h"
#include "editing/gui/bolt_circle_window.h"
#include "editing/state.h"
#include "model/tables.h"
#include "model/tools.h"
#include "shell/gui/shell_fixture.h"
#include "toolpath/gui/dlgSelectCycle.h"

namespace {

using testing_support::when_modal;

class WindowLifetimeTest : public shell_test::ShellFixture {};

TEST_F(WindowLifetimeTest, TheCycleListAskedByTheBoltCircleServesAddMachineCycleAfterIt) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ASSERT_GT(document::settings().cyclecount, 1) << "the shipped setup defines cycles";
  model::tools().selectedtool = 0;
  model::tools().toolradius[0] = 0.125f;

  // The bolt-hole circle places a cycle at its holes, asking which one in
  // the cycle list shown over it.
  bool asked = false;
  when_modal<QDialog>([&asked](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    // The user works in the bolt-hole window: it is the active one (the
    // offscreen platform activates it only when told).
    QApplication::setActiveWindow(d);
    ASSERT_EQ(QApplication::activeWindow(), d);
    d->txtNumberOfHoles->setText("3");
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    when_modal<QDialog>([&asked](QDialog* c) {
      asked = dynamic_cast<dlgSelectCycle*>(c) != nullptr;
      ASSERT_TRUE(asked);
      c->findChild<QListWidget*>("List1")->setCurrentRow(0);
      QTest::mouseClick(c->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdCreateSegments, Qt::LeftButton);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  tool("miBoltCircle")->trigger();
  ASSERT_TRUE(asked);
  EXPECT_EQ(model::tables().pathcount, 3);
  QApplication::processEvents();

  // The bolt-hole window is gone; the cycle list is asked again.
  bool shown = false;
  when_modal<QDialog>([&shown](QDialog* c) {
    shown = dynamic_cast<dlgSelectCycle*>(c) != nullptr;
    ASSERT_TRUE(shown);
    auto* list = c->findChild<QListWidget*>("List1");
    list->setCurrentRow(1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
  });
  tool("miAddMachineCycle")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(editing::AppState().pendingaction(), 33);
  EXPECT_EQ(editing::main_fields().CycleIndex, 1);
}

}  // namespace
