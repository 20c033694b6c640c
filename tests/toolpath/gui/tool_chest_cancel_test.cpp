// Cancel in the tool chest, opened from the real main window: what was
// typed and left, the slots visited and a tool added all go, and the chest
// is the one the window opened on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>
#include <string>

#include "document/settings.h"
#include "model/tables.h"
#include "toolpath/gui/tool_chest_window.h"

namespace {

using tool_chest_window::expect_same_chest;
using ToolChestCancel = tool_chest_window::ToolChestWindow;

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
    // Tool 2's diameter 0.5, left with Tab: it reaches the slot at once
    // (tool 2 placed a path on the plate: the question about it is
    // answered OK, the scripted boxes' first button).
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
