// Cancel in the tool chest, opened from the real main window: what was
// typed and left, the slots visited and a tool added all go, and the chest
// is the one the window opened on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <string>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "document/settings.h"
#include "model/tables.h"
#include "toolpath/gui/dlgToolPrms.h"

namespace {

// Every slot of two tool chests, field by field.
void expect_same_chest(const model::ToolTable& a, const model::ToolTable& b) {
  for (int slot = 0; slot < model::kToolSlots; ++slot) {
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
  EXPECT_EQ(a.selectedtool, b.selectedtool);
}

class ToolChestCancel : public testing_support::MainWindowFixture {
 protected:
  // CAM > Select Tool, with `steps` done on the window it opens.
  void select_tool(std::function<void(dlgToolPrms*)> steps) {
    testing_support::when_modal<QDialog>([steps](QDialog* w) {
      auto* d = dynamic_cast<dlgToolPrms*>(w);
      ASSERT_NE(d, nullptr) << "the tool chest";
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      QApplication::processEvents();  // Accept takes the focus once the window shows
      steps(d);
    });
    QAction* t = tool("miSelectTool");
    ASSERT_NE(t, nullptr);
    t->trigger();
  }
  template <class T>
  static T* part(dlgToolPrms* d, const char* name) {
    T* w = d->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types into a field that has the focus and leaves it with Tab.
  static void type_and_tab(dlgToolPrms* d, const char* field, const QString& text) {
    QLineEdit* edit = part<QLineEdit>(d, field);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(edit->hasFocus()) << field << " left";
  }
};

TEST_F(ToolChestCancel, NothingTypedLeftVisitedOrAddedStays) {
  start_on_sample_plate();
  auto& chest = model::tools();
  // The plate's tool in use: tool 2, the 1/8 end mill.
  ASSERT_EQ(chest.selectedtool, 1);
  ASSERT_EQ(chest.toolradius[1], 0.0625f);
  const model::ToolTable before = chest;
  const auto& s = document::settings();
  const float spacing = s.toolspacing, spacing_distance = s.toolspacingdistance;

  select_tool([&chest](dlgToolPrms* d) {
    // Tool 2's diameter 0.5, left with Tab: it reaches the slot at once.
    type_and_tab(d, "txtdiameter", "0.5");
    EXPECT_EQ(chest.toolradius[1], 0.25f);
    // Tool 1 chosen (tool 2's fields stored), renamed and left.
    part<QListWidget>(d, "List1")->setCurrentRow(0);
    EXPECT_EQ(d->CurrentTool(), 0);
    type_and_tab(d, "txttool", "Renamed");
    EXPECT_EQ(chest.toolname[0], "Renamed             ");
    // A new tool.
    QTest::mouseClick(part<QAbstractButton>(d, "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(part<QAbstractButton>(d, "cmdExit"), Qt::LeftButton);
  });
  expect_same_chest(chest, before);
  EXPECT_EQ(s.toolspacing, spacing);
  EXPECT_EQ(s.toolspacingdistance, spacing_distance);
  EXPECT_EQ(s.systemparamschanged, 0);

  // Opened again: the diameter it had; Esc after a field was left leaves
  // the chest as it is too.
  std::string shown;
  select_tool([&shown](dlgToolPrms* d) {
    shown = part<QLineEdit>(d, "txtdiameter")->text().toStdString();
    type_and_tab(d, "txtdiameter", "0.375");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(shown, "0.12500");
  expect_same_chest(chest, before);

  // Accept keeps what was left.
  select_tool([](dlgToolPrms* d) {
    type_and_tab(d, "txtdiameter", "0.5");
    QTest::mouseClick(part<QAbstractButton>(d, "cmdAccept"), Qt::LeftButton);
  });
  EXPECT_EQ(chest.toolradius[1], 0.25f);
  EXPECT_EQ(s.systemparamschanged, -1);
}

}  // namespace
