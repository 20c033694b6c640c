#pragma once
// The tool chest opened with CAM > Select Tool from the real main window,
// and the steps a test takes on it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "model/tables.h"
#include "toolpath/gui/dlgToolPrms.h"

namespace tool_chest_window {

// One slot of two tool chests, field by field.
inline void expect_same_slot(const model::ToolTable& a, const model::ToolTable& b, int slot) {
  SCOPED_TRACE(testing::Message() << "slot " << slot);
  EXPECT_EQ(a.toolname[slot], b.toolname[slot]);
  EXPECT_EQ(a.toolradius[slot], b.toolradius[slot]);
  EXPECT_EQ(a.toolpathcolor[slot], b.toolpathcolor[slot]);
  EXPECT_EQ(a.toolflutes[slot], b.toolflutes[slot]);
  EXPECT_EQ(a.toolmilltype[slot], b.toolmilltype[slot]);
  EXPECT_EQ(a.toolmaterial[slot], b.toolmaterial[slot]);
  EXPECT_EQ(a.spindlespeed[slot], b.spindlespeed[slot]);
  EXPECT_EQ(a.recspindlespeed[slot], b.recspindlespeed[slot]);
  EXPECT_EQ(a.feedratetext[slot], b.feedratetext[slot]);
  EXPECT_EQ(a.cuttingspeed[slot], b.cuttingspeed[slot]);
}

// Every slot of two tool chests, and the tool in use.
inline void expect_same_chest(const model::ToolTable& a, const model::ToolTable& b) {
  for (int slot = 0; slot < model::kToolSlots; ++slot) expect_same_slot(a, b, slot);
  EXPECT_EQ(a.selectedtool, b.selectedtool);
}

// The tool chest opened by its tool (CAM > Select Tool), with `steps` done
// on the window it opens.
inline void select_tool(QAction* tool, std::function<void(dlgToolPrms*)> steps) {
  testing_support::when_modal<QDialog>([steps](QDialog* w) {
    auto* d = dynamic_cast<dlgToolPrms*>(w);
    ASSERT_NE(d, nullptr) << "the tool chest";
    // Keys reach only the window that has the focus.  QWindow counts a
    // window over its transient parent as active while the parent is, so
    // the wait is for the chest itself to be the active window; a window
    // manager that keeps the focus on the main window (no user input has
    // told it otherwise) is asked for it, as the user's click on the chest
    // would.
    for (int i = 0; i < 200 && QApplication::activeWindow() != d; ++i) {
      if (i % 20 == 0) d->activateWindow();
      QTest::qWait(5);
    }
    ASSERT_EQ(QApplication::activeWindow(), d) << "the tool chest has the focus";
    QApplication::processEvents();  // Accept takes the focus once the window shows
    steps(d);
    // A step that failed must not leave the window waiting for ever.
    if (d->isVisible()) {
      ADD_FAILURE() << "the tool chest was left open";
      d->reject();
    }
  });
  ASSERT_NE(tool, nullptr);
  tool->trigger();
}
template <class T>
T* chest_part(dlgToolPrms* d, const char* name) {
  T* w = d->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}
// Types into a field that has the focus and leaves it with Tab.
inline void type_and_tab(dlgToolPrms* d, const char* field, const QString& text) {
  QLineEdit* edit = chest_part<QLineEdit>(d, field);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_FALSE(edit->hasFocus()) << field << " left";
}
inline void press(dlgToolPrms* d, const char* button) {
  QTest::mouseClick(chest_part<QAbstractButton>(d, button), Qt::LeftButton);
  QApplication::processEvents();
}

class ToolChestWindow : public testing_support::MainWindowFixture {
 protected:
  // CAM > Select Tool, with `steps` done on the window it opens.
  void select_tool(std::function<void(dlgToolPrms*)> steps) {
    tool_chest_window::select_tool(tool("miSelectTool"), std::move(steps));
  }
  template <class T>
  static T* part(dlgToolPrms* d, const char* name) {
    return chest_part<T>(d, name);
  }
  // Types into a field that has the focus and leaves it with Tab.
  static void type_and_tab(dlgToolPrms* d, const char* field, const QString& text) {
    tool_chest_window::type_and_tab(d, field, text);
  }
  static void click(dlgToolPrms* d, const char* button) { press(d, button); }
};

}  // namespace tool_chest_window
