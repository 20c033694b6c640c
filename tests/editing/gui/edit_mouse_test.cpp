// Editing with the mouse on the real main window (offscreen): a vertex
// dragged with its preview, and a part taken from a DXF outline through
// clean-up, a filleted corner and a profile path to a written program.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <vector>

#include "cnc/make_cnc.h"
#include "document/gui/frmDXF.h"
#include "editing/gui/cleanup_window.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/input_dialogs.h"
#include "editing/gui/mouse_fixture.h"
#include "editing/vertex_drag.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "common/modal.h"
#include "common/table_state.h"
#include "model/tools.h"

namespace {

using editing_gui_test::type_into;
using editing_gui_test::when_dialog_opens;
using table_rows::Seg;

class EditMouseTest : public mouse_test::MouseWindowTest {
 protected:
  // File > Import DXF on the file, "Import to Tesk" pressed in the import
  // window; false when the window did not come up.
  bool import_through_window(const std::string& dxf) {
    ui().file_answers.push_back(dxf);
    bool imported = false;
    // On a display server the window may become the modal one a moment
    // after the command's event loop starts.
    testing_support::when_modal<frmDXF>([&](frmDXF* w) {
      imported = true;
      QTest::mouseClick(w->cmdImport2Tesk, Qt::LeftButton);
    });
    tool("miImportDXFfile");
    return imported;
  }
};

// A DXF of LINE entities only (R12, entities section alone).
void write_dxf(const std::string& path, const std::vector<std::array<float, 4>>& lines) {
  std::ofstream f(path);
  f << "0\nSECTION\n2\nENTITIES\n";
  for (const auto& l : lines)
    f << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n30\n0\n11\n" << l[2] << "\n21\n" << l[3]
      << "\n31\n0\n";
  f << "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

// Two lines and an arc end at (4, 0); the vertex is dragged to (3.5, 0.5)
// by the mouse: the preview shows while the button is held, and the release
// moves all three (the arc keeping its radius) as one undo step.
TEST_F(EditMouseTest, DraggingAVertexWithTheMouse) {
  start_empty();
  geom_test::line(0, 0, 4, 0);
  geom_test::line(4, 0, 4, 2);
  geom_test::seg(3, 4, 0, 5, 1, 5, 0);  // quarter circle of radius 1 about (5, 0)
  frmMain::redrawscreen();
  settle();
  tool("miMoveEndpoints");
  const QImage before = image();
  press(4.02f, 0.03f);
  move(3.8f, 0.3f);
  move(3.5f, 0.5f);
  const QImage dragging = image();
  EXPECT_TRUE(mouse_test::changed_near(before, dragging, px(1.75f, 0.25f))) << "the first line's preview shows";
  EXPECT_TRUE(mouse_test::changed_near(before, dragging, px(3.75f, 1.25f))) << "the second line's preview shows";
  keep_window_picture("vertex_drag");
  release(3.5f, 0.5f);
  settle();
  // The drop point is the release's pixel taken back to the drawing.
  const auto& t = model::tables();
  const float rx = t.x1[1], ry = t.y1[1];
  EXPECT_NEAR(rx, 3.5f, 2 * unit());
  EXPECT_NEAR(ry, 0.5f, 2 * unit());
  EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 0, 0, rx, ry, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{1, 8, rx, ry, 4, 2, 0, 0}));
  EXPECT_EQ(t.x0[3], rx);
  EXPECT_EQ(t.y0[3], ry);
  EXPECT_EQ(t.x1[3], 5);
  EXPECT_NEAR(std::hypot(t.xc[3] - rx, t.yc[3] - ry), 1, 1e-5);
  EXPECT_NEAR(std::hypot(t.xc[3] - 5, t.yc[3] - 1), 1, 1e-5);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  tool("miUndo");
  EXPECT_EQ(t.segcount, 3);
  EXPECT_EQ(frmMain::vertex_drag().DragVertexX, 4);
}

// Mended: File > Import DXF into a drawing that cannot hold the whole file
// refuses it with "Drawing Full" before anything changes (before, the
// import stopped silently part way through an entity), and the window
// closes.
TEST_F(EditMouseTest, ADxfTheDrawingCannotHoldWholeIsRefused) {
  start_empty();
  const std::string dxf = home_ + "/outline.dxf";
  write_dxf(dxf, {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}, {4, 0, 0, 0}, {2, 3, 2, 3}});
  const auto before = testing_support::drawing_with(model::kMaxRows - 5);
  ui().boxes.clear();
  ASSERT_TRUE(import_through_window(dxf));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  testing_support::expect_refused(before);
}

// A 4 by 3 outline imported from a DXF that carries one side twice (the
// second time reversed) and a line of no length; Cleanup Drawing removes
// both; the corner at (0, 0) is rounded with a radius of 0.5 by two clicks
// and the radius dialog; a profile path is placed round the outside by
// three clicks along the whole contour and the program written.
TEST_F(EditMouseTest, DxfOutlineCleanedFilletedProfiledAndWritten) {
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&](const std::string& path) { shown.push_back(path); };
  start_empty();
  const std::string dxf = home_ + "/outline.dxf";
  write_dxf(dxf, {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 0}, {4, 0, 0, 0}, {2, 3, 2, 3}});

  ASSERT_TRUE(import_through_window(dxf));
  auto& t = model::tables();
  ASSERT_EQ(t.segcount, 6);

  tool("miCleanupDrawing");
  frmCleanupDrawingWindow* cleanup = frmCleanupDrawingWindow::open_window();
  ASSERT_NE(cleanup, nullptr);
  EXPECT_EQ(cleanup->lblTotalDupSegs->text(), "1");
  EXPECT_EQ(cleanup->lblTotalZeroLengthSegs->text(), "1");
  QTest::mouseClick(cleanup->cmdCleanup, Qt::LeftButton);
  settle();
  ASSERT_EQ(t.segcount, 4);

  tool("miAddFillet");
  EXPECT_EQ(prompt(), "Click near first line to fillet.");
  click(2, 0.05f);
  EXPECT_EQ(prompt(), "Click near second line to fillet.");
  when_dialog_opens([](QDialog* d) {
    auto* radius = qobject_cast<dlgEditRadius*>(d);
    ASSERT_NE(radius, nullptr);
    type_into(radius->txtradius, "0.5");
    QTest::mouseClick(radius->cmdAccept, Qt::LeftButton);
  });
  click(0.05f, 1.5f);
  ASSERT_EQ(t.segcount, 5);
  EXPECT_EQ(t.sgtype[5], 2);
  EXPECT_NEAR(t.xc[5], 0.5f, 1e-5);
  EXPECT_NEAR(t.yc[5], 0.5f, 1e-5);
  keep_window_picture("dxf_filleted");

  testing_support::set_depths(0, 0.25f, 0.25f, 0.25f, 8, 10);
  document::settings().finishpasses = 1;
  when_dialog_opens([](QDialog* d) {  // the finishing options as they are
    QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  tool("miPlaceFinishPath");
  click(4, 0);        // start at the corner (4, 0)
  click(4, 1.5f);     // up the right side
  click(5, 1.5f);     // the outside
  ASSERT_GE(t.pathcount, 5);
  const float r = model::tools().toolradius[static_cast<size_t>(model::tools().selectedtool)];
  int arcs = 0;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (t.pstype[i] != 2 && t.pstype[i] != 3) continue;
    ++arcs;
    // Round the filleted corner the tool's centre keeps the radius plus
    // the tool's from the fillet's centre.
    if (std::fabs(t.psxc[i] - 0.5f) < 1e-4f && std::fabs(t.psyc[i] - 0.5f) < 1e-4f) {
      EXPECT_NEAR(std::hypot(t.psx0[i] - 0.5f, t.psy0[i] - 0.5f), 0.5f + r, 1e-4);
    }
  }
  EXPECT_GE(arcs, 1);
  keep_window_picture("dxf_profiled");

  // Saved first, under a name of its own, which the program takes.
  ui().answers.push_back(support::MsgResult::Yes);
  std::filesystem::create_directories(prog_ + "CNC");
  ui().file_answers.push_back(prog_ + "CNC/OUTLINE.CDM");
  tool("miMakeCNCFile");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shown[0]).filename(), "OUTLINE.CNC");
  const std::string program = testing_support::read_file(shown[0]);
  // Worked by hand for the tool of radius 0.125 outside the outline,
  // counter-clockwise from the right side: the corners rounded about the
  // outline's corners, the fillet's offset arc of radius 0.625 about (0.5, 0.5).
  EXPECT_NE(program.find("G00 X4.125 Y0.0\r\n"
                         "G01 Z-0.25 F40\r\n"
                         "G01 Y3.0 F80\r\n"
                         "G03 X4.0 Y3.125 I-0.125\r\n"
                         "G01 X0.0\r\n"
                         "G03 X-0.125 Y3.0 J-0.125\r\n"
                         "G01 Y0.5\r\n"
                         "G03 X0.5 Y-0.125 I0.625\r\n"
                         "G01 X4.0\r\n"
                         "G03 X4.125 Y0.0 J0.125\r\n"
                         "G00 Z1.0\r\n"),
            std::string::npos)
      << program;
}
