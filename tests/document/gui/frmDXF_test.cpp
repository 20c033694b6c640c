/*
 * Drives the DXF import window as a user would and checks its controls, an import started by a
 * dropped file, and a cancelled file dialog. The import tests first install the window behind the
 * shared show_dxf_import_window hook, then go through the main form's procedures and read the
 * result from the model tables and settings. They clear the hook at the end, because it outlives a
 * single test.
 */
#include "document/gui/frmDXF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/modal.h"
#include "common/test_support.h"
#include "document/commands.h"
#include "document/gui/file_commands.h"
#include "document/dxf_import.h"
#include "document/settings.h"
#include "model/tables.h"

TEST(frmDXF, ControlsInTheirOrderWithTheirDefaults) {
  frmDXF w;
  EXPECT_EQ(w.windowTitle(), "DXF View / Import");
  EXPECT_EQ(w.cmdImport2Tesk->text(), "Import to Tesk");
  EXPECT_TRUE(w.cmdImport2Tesk->isDefault());
  EXPECT_EQ(w.chkConnectPoints->text(), "Connect Point Entities with Lines");
  EXPECT_FALSE(w.chkConnectPoints->isChecked());
  EXPECT_EQ(w.chkAutoAlign->text(), " Auto-Align to Bottom Left");
  EXPECT_TRUE(w.chkAutoAlign->isChecked());
  EXPECT_EQ(w.cmdOpenDXF->text(), "Select .DXF File");
  EXPECT_EQ(w.cmdImport2Tesk->nextInFocusChain(), w.chkConnectPoints);
  EXPECT_EQ(w.chkConnectPoints->nextInFocusChain(), w.chkAutoAlign);
  EXPECT_EQ(w.chkAutoAlign->nextInFocusChain(), w.cmdOpenDXF);
}

TEST(frmDXF, DroppedFileImportsWithTheOptionsChosen) {
  document::install_dxf_import_window(nullptr);
  const std::string dxf = testing_support::fixture("platform/dxf/import_r2000.dxf");
  bool shown = false;
  // Set up before the drop, since the handler has to work the window while the drop call is still
  // showing it modally.
  testing_support::when_modal<frmDXF>([&](frmDXF* w) {
    shown = true;
    QTest::mouseClick(w->chkConnectPoints, Qt::LeftButton);
    // The box starts checked, so this click turns alignment off, while the click before it turns
    // joining of points on.
    QTest::mouseClick(w->chkAutoAlign, Qt::LeftButton);
    QTest::mouseClick(w->cmdImport2Tesk, Qt::LeftButton);
  });
  frmMain::picDrawing_OLEDragDrop({dxf});
  EXPECT_TRUE(shown);
  // 5 lines (two of them joining the points), 2 half circles; not moved.
  EXPECT_EQ(model::tables().segcount, 7);
  EXPECT_FLOAT_EQ(model::tables().x0[7], -1);
  EXPECT_EQ(document::settings().DXFFileName, "import_r2000");
  // The import click must also have closed the window, or a modal one would still be active here.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  document::show_dxf_import_window() = nullptr;
}

TEST(frmDXF, CancelledDialogEndsTheImportUnseen) {
  document::install_dxf_import_window(nullptr);
  testing_support::ui().file_answers = {""};
  frmMain::mnuFileImport_Click();  // no window comes up, so nothing waits for it
  EXPECT_EQ(document::dxf_import().full_path(), "");
  EXPECT_EQ(model::tables().segcount, 0);
  document::show_dxf_import_window() = nullptr;
}
