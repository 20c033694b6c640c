/*
 * Checks that a line edit's text can be selected whole on request, and that a box set up once
 * selects its text whenever focus reaches it, from code or by mouse.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/gui/select_all.h"

namespace {

TEST(SelectAllText, WholeText) {
  QLineEdit box("12.50000");
  box.setCursorPosition(3);
  QB::SelectAllText(&box);
  EXPECT_EQ(box.selectionStart(), 0);
  EXPECT_EQ(box.selectedText(), "12.50000");
}

TEST(SelectAllOnFocus, WhicheverWayTheFocusComes) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QLineEdit("1.00000");
  auto* second = new QLineEdit("0.25000");
  layout->addWidget(first);
  layout->addWidget(second);
  QB::SelectAllOnFocus(second);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  first->setFocus();
  second->setFocus();  // as a dialog does when it opens on a field
  // The selection may follow the focus a few events later, so the event loop runs for up to a
  // second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return second->selectedText() == "0.25000"; }, 1000));

  first->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(first->selectedText(), "");  // only the box that asked for it
  // A click by itself places the cursor and drops the selection.
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return second->selectedText() == "0.25000"; }, 1000));
}

}  // namespace
