// The CAM tools of the main window reach the placement commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "common/test_support.h"
#include "document/settings.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "shell/frm_main.h"

// A tool is only a name handed to a lookup, so a misspelt or dropped entry shows up here; the name
// is streamed to tell which one failed.
TEST(CamTools, EveryToolHasItsCommand) {
  for (const char* tool : {"miPlaceOnePathSegment", "miPlaceFinishPath", "miUndoLastPlace", "miClearAllPaths",
                           "miRevPath", "miQuickPlace", "miVisible", "miInvisible"})
    EXPECT_TRUE(frmMain::tool_has_handler(tool)) << tool;
}

// One path row serves the whole sequence, so clearing comes last. Visibility is stored as -1 for
// shown and 0 for hidden, and a later tool replaces the pending action, as 42 gives way to 20.
TEST(CamTools, ClicksRunTheCommands) {
  auto& t = model::tables();
  geom_test::path(1, 0, 0, 1, 0, 0, 0, 30100);
  frmMain::abMain_ToolClick("miInvisible");
  EXPECT_EQ(t.psvisible[1], 0);
  frmMain::abMain_ToolClick("miVisible");
  EXPECT_EQ(t.psvisible[1], -1);
  frmMain::abMain_ToolClick("miRevPath");
  EXPECT_EQ(editing::AppState().pendingaction(), 42);
  frmMain::abMain_ToolClick("miPlaceOnePathSegment");
  EXPECT_EQ(editing::AppState().pendingaction(), 20);
  frmMain::abMain_ToolClick("miClearAllPaths");
  EXPECT_EQ(t.pathcount, 0);
  EXPECT_TRUE(testing_support::ui().reports.empty());
}

TEST(CamTools, PlaceFinishPathShowsTheOptionsThenWaitsForClicks) {
  document::settings().finishpasses = 3;
  // Cancel the options window as soon as it shows.
  QTimer::singleShot(0, [] {
    // The timer is queued before the click because the window's modal loop blocks; the object name
    // check also makes the cast sound.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmFinishPath" && w->isVisible()) static_cast<QDialog*>(w)->reject();
  });
  frmMain::abMain_ToolClick("miPlaceFinishPath");
  // Cancel drops the count from 3 to 1, yet placing still begins.
  EXPECT_EQ(document::settings().finishpasses, 1);
  EXPECT_EQ(editing::main_fields().PlacingFinishPath, 1);
  EXPECT_EQ(editing::AppState().pendingaction(), 20);
}
