// The mirror, rotate, bolt-hole circle and clean-up windows, opened by their
// tools on the real main window (offscreen) and driven with clicks and keys.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <vector>

#include "common/table_state.h"
#include "display/gui/picture_widget.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editing/gui/bolt_circle_window.h"
#include "editing/gui/cleanup_window.h"
#include "editing/editing_fixture.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/transform_windows.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "model/tools.h"
#include "toolpath/gui/dlgSelectCycle.h"

namespace {

using editing_gui_test::keep_picture;
using editing_gui_test::tick;
using editing_gui_test::type_into;
using editing_gui_test::when_dialog_opens;
using table_rows::Path;
using table_rows::Seg;

std::string text(const QLineEdit* box) { return box->text().toStdString(); }
std::string text(const QLabel* label) { return label->text().toStdString(); }

// True when a pixel within two of (x, y) has the colour.
bool colour_near(const QImage& image, int x, int y, QRgb colour) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (image.valid(x + dx, y + dy) && (image.pixel(x + dx, y + dy) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

class EditWindows : public editing_gui_test::EditingWindow {
 protected:
  void SetUp() override {
    EditingWindow::SetUp();
    editing_test::two_drill_cycles();
    model::tools().selectedtool = 0;
    model::tools().toolradius[0] = 0.125f;
  }
  static std::vector<std::string> lines(const QListWidget* list) {
    std::vector<std::string> r;
    for (int i = 0; i < list->count(); ++i) r.push_back(list->item(i)->text().toStdString());
    return r;
  }
};

}  // namespace

TEST_F(EditWindows, TheirToolsAreEnabled) {
  for (const char* name : {"miMirror", "miRotate", "miBoltCircle", "miCleanupDrawing"})
    EXPECT_TRUE(tool(name)->isEnabled()) << name;
}

TEST_F(EditWindows, BoltHoleCircleListsDrawsAndPlacesCycles) {
  display::markers().markerx = 1, display::markers().markery = 1;
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    EXPECT_EQ(d->windowTitle(), "Bolt Hole Circle");
    EXPECT_EQ(text(d->txtNumberOfHoles), "9");
    EXPECT_EQ(text(d->txtBoltHoleDiameter), "0.25");  // the tool in use
    EXPECT_EQ(text(d->txtOrigX), "1");
    EXPECT_EQ(text(d->txtOrigY), "1");

    // Problems are listed together.
    type_into(d->txtNumberOfHoles, "x");
    type_into(d->txtBoltHoleDiameter, "2");
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Number of Bolt Holes is required and must be numeric.\r\n"
              "Bolt Hole Diameter must be less than Bolt Circle Diameter.\r\n");
    EXPECT_EQ(d->lstBoltHoleResults->count(), 0);

    type_into(d->txtNumberOfHoles, "4");
    type_into(d->txtBoltHoleDiameter, "0.25");
    tick(d->chkDisplayCoordinates);
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    EXPECT_EQ(lines(d->lstBoltHoleResults),
              (std::vector<std::string>{"1 - X=2, Y=1", "2 - X=1, Y=2", "3 - X=0, Y=1", "4 - X=1, Y=0"}));
    EXPECT_EQ(text(d->lblDistanceBetweenHoleCenters), "1.414214");
    EXPECT_EQ(text(d->lblDistanceBetweenHoleEdges), "1.164214");
    EXPECT_EQ(text(d->lblOrigin), "(1, 1)");
    EXPECT_TRUE(d->lblCoordinates[1]->isVisible());
    EXPECT_EQ(text(d->lblCoordinates[1]), "(2, 1)");

    // The diagram: the bolt circle (radius 1800 of 15 per pixel about
    // the picture's middle (2587.5, 2100)) and hole 1 of radius 225 at its right.
    const QImage& image = d->Picture1->image();
    const int cx = 2587 / 15, cy = 2100 / 15;
    EXPECT_TRUE(colour_near(image, cx, cy - 120, qRgb(0, 0, 0)));
    EXPECT_TRUE(colour_near(image, cx + 120 + 15, cy, qRgb(0, 0, 0)));
    EXPECT_FALSE(colour_near(image, cx + 60, cy + 60, qRgb(0, 0, 0)));

    // A click on a line shows its hole in red; Delete takes it out.
    QTest::mouseClick(d->lstBoltHoleResults->viewport(), Qt::LeftButton, {},
                      d->lstBoltHoleResults->visualItemRect(d->lstBoltHoleResults->item(1)).center());
    EXPECT_TRUE(colour_near(d->Picture1->image(), cx, cy - 120 - 15, qRgb(255, 0, 0)));
    keep_picture(d, "bolt_circle");
    QTest::keyClick(d->lstBoltHoleResults, Qt::Key_Delete);
    EXPECT_EQ(lines(d->lstBoltHoleResults),
              (std::vector<std::string>{"1 - X=2, Y=1", "3 - X=0, Y=1", "4 - X=1, Y=0"}));
    EXPECT_FALSE(d->lblCoordinates[2]->isVisible());

    // Place Cycles: the second cycle at every hole left in the list.
    when_dialog_opens([](QDialog* c) {
      auto* cycle = dynamic_cast<dlgSelectCycle*>(c);
      ASSERT_NE(cycle, nullptr);
      cycle->findChild<QListWidget*>("List1")->setCurrentRow(1);
      QTest::mouseClick(cycle->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdCreateSegments, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible()) << "the window stays open";
    EXPECT_EQ(d->lstBoltHoleResults->count(), 3);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miBoltCircle");
  ASSERT_TRUE(ran);
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 3);
  EXPECT_EQ(table_rows::path(1), (Path{83, 100, 2, 1, 2, 1, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(table_rows::path(2), (Path{83, 100, 0, 1, 0, 1, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(table_rows::path(3), (Path{83, 100, 1, 0, 1, 0, 0.1f, 0.25f, -1.25f, 8, -1}));
  EXPECT_EQ(document::settings().showtoolpaths, 1);
}

TEST_F(EditWindows, MirrorStaysOpenRefusesAndUndoes) {
  geom_test::line(0, 0, 0, 2);
  geom_test::seg(2, 1, 0, 0, 1, 0, 0);
  display::markers().markerx = 1, display::markers().markery = 0;
  when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<frmMirrorWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Mirror Segments");
    EXPECT_EQ(text(d->lblMarkerXY), "(1.0, 0.0)");
    EXPECT_EQ(text(d->txtMirrorX), "1");
    EXPECT_TRUE(d->optVertically->isChecked());
    EXPECT_TRUE(d->optMove->isChecked());
    EXPECT_TRUE(d->chkSelectedSegments->isChecked());
    keep_picture(d, "mirror");
    QTest::mouseClick(d->optHorizontally, Qt::LeftButton);
    tick(d->chkSelectedSegments);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(table_rows::seg(1), (Seg{1, 8, 2, 0, 2, 2, 0, 0}));
    EXPECT_EQ(table_rows::seg(2), (Seg{3, 8, 1, 0, 2, 1, 2, 0}));
    type_into(d->txtMirrorX, "one");
    QTest::keyClick(d->txtMirrorX, Qt::Key_Return);  // Enter is OK
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text, "Mirror Point X, Y coordinates must be numeric.");
    EXPECT_TRUE(d->txtMirrorX->hasFocus());
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  click("miMirror");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(model::tables().drawingsaved, 0);
  click("miUndo");
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(Utilities::UndoCount(), 0);
}

// Mended: through the window, mirrored copies the drawing cannot hold all
// of add nothing: the user is told once, the drawing and the undo history
// stay as they were, and the window stays open for another try.
TEST_F(EditWindows, MirrorCopiesTheDrawingCannotHoldAllOfAddNothing) {
  auto& t = model::tables();
  table_rows::fill_segs(model::kMaxRows - 3);
  for (int i = 1; i <= t.segcount; ++i) t.sgattr[i] = 8;
  geom_test::line(-3, 1, -3, 2, 30008);
  geom_test::line(-4, 1, -4, 2, 30008);  // two copies, room for one
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<frmMirrorWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->optCopy, Qt::LeftButton);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    testing_support::expect_refused(before);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  click("miMirror");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Mended: with "Display Coordinates on Diagram ?" ticked, the labels of the
// holes right of the centre ran past the diagram's right edge and were cut
// ("(1.625, 1" of "(1.625, 1)").  Measured on the diagram as the window
// renders it: each label's text lies inside the picture, and the picture
// shows every pixel of it (the label rendered on its own and the same
// pixels in the picture agree, save where another label lies over it).
TEST_F(EditWindows, EveryBoltHoleLabelLiesWholeInsideTheDiagram) {
  struct Pattern {
    const char *n, *D, *d, *offset, *x, *y;
  };
  const Pattern patterns[] = {
      {"9", "2", "0.25", "0", "1", "1"},        // the window's own numbers about the marker at (1, 1)
      {"6", "1.25", "0.25", "0", "1", "1"},     // the manual's bolt circle
      {"4", "2", "0.5", "0", "-12.3456", "100.5"},
      {"8", "3", "0.25", "22.5", "-1000.125", "-2000.25"},
      {"3", "40", "39", "270", "0", "0"},       // large holes: the pattern is shrunk
  };
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    tick(d->chkDisplayCoordinates);
    for (const Pattern& p : patterns) {
      SCOPED_TRACE(testing::Message() << p.n << " holes on " << p.D << " about (" << p.x << ", " << p.y << ")");
      type_into(d->txtNumberOfHoles, p.n);
      type_into(d->txtBoltCircleDiameter, p.D);
      type_into(d->txtBoltHoleDiameter, p.d);
      type_into(d->txtDegreesOffset, p.offset);
      type_into(d->txtOrigX, p.x);
      type_into(d->txtOrigY, p.y);
      QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
      ASSERT_TRUE(testing_support::ui().boxes.empty());
      const int holes = std::atoi(p.n);
      ASSERT_EQ(d->lstBoltHoleResults->count(), holes);
      const QImage diagram = d->Picture1->grab().toImage();
      ASSERT_EQ(diagram.size(), d->Picture1->size());
      for (int i = 1; i <= holes; ++i) {
        QLabel* label = d->lblCoordinates[static_cast<size_t>(i)];
        ASSERT_TRUE(label->isVisible()) << i;
        // The caption is the hole's line of the list, whole.
        const std::string line = d->lstBoltHoleResults->item(i - 1)->text().toStdString();
        const size_t x = line.find("X=");
        EXPECT_EQ("(" + line.substr(x + 2, line.find(',') - x - 2) + ", " + line.substr(line.find("Y=") + 2) + ")",
                  text(label));
        // The text's pixels: those of the label rendered on its own that
        // differ from its background.
        const QImage own = label->grab().toImage();
        const QRgb background = own.pixel(0, 0);
        QRect ink;
        for (int py = 0; py < own.height(); ++py)
          for (int px = 0; px < own.width(); ++px)
            if (own.pixel(px, py) != background) ink |= QRect(px, py, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << text(label);
        const QRect placed = ink.translated(label->pos());
        EXPECT_TRUE(diagram.rect().contains(placed)) << text(label) << " at " << placed.x() << "," << placed.y()
                                                     << " size " << placed.width() << "x" << placed.height();
        int differing = 0;
        for (int py = ink.top(); py <= ink.bottom(); ++py)
          for (int px = ink.left(); px <= ink.right(); ++px) {
            const QPoint at = label->pos() + QPoint(px, py);
            bool covered = false;
            for (int k = i + 1; k <= holes; ++k) covered |= d->lblCoordinates[static_cast<size_t>(k)]->geometry().contains(at);
            if (covered) continue;
            if (!diagram.valid(at) || diagram.pixel(at) != own.pixel(px, py)) ++differing;
          }
        EXPECT_EQ(differing, 0) << text(label) << ": pixels of its text the diagram does not show";
      }
    }
    keep_picture(d, "bolt_circle_labels");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miBoltCircle");
  ASSERT_TRUE(ran);
}

// Mended: the coordinate labels were placed each on its own, so that they
// covered each other and the centre's caption: at 24 holes on a 2 in
// circle "(0, 1)" lay under its neighbours' labels, and with 6 holes on a
// 100 circle a label sent to the other side of its hole covered the
// centre's "(0, 0)".  The window as it renders: every label shown lies
// inside the diagram, over no other label and not over the centre's
// caption, and reads its hole's line of the list; the labels that found no
// room are named under the diagram, never drawn over another.
TEST_F(EditWindows, BoltHoleLabelsCoverNeitherEachOtherNorTheCentre) {
  struct Pattern {
    const char *n, *D, *d, *offset, *x, *y;
    const char* shot;
  };
  const Pattern patterns[] = {
      {"24", "2", "0.25", "0", "0", "0", "bolt_circle_labels_24"},
      {"6", "100", "0.25", "0", "0", "0", "bolt_circle_labels_6"},
      {"6", "100", "10", "30", "-1000.125", "2000.25", "bolt_circle_labels_6_far"},
      {"12", "2", "0.25", "15", "1", "1", "bolt_circle_labels_12"},
      {"99", "2", "0.01", "0", "0", "0", "bolt_circle_labels_99"},
  };
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    tick(d->chkDisplayCoordinates);
    for (const Pattern& p : patterns) {
      SCOPED_TRACE(testing::Message() << p.n << " holes on " << p.D << " about (" << p.x << ", " << p.y << ")");
      type_into(d->txtNumberOfHoles, p.n);
      type_into(d->txtBoltCircleDiameter, p.D);
      type_into(d->txtBoltHoleDiameter, p.d);
      type_into(d->txtDegreesOffset, p.offset);
      type_into(d->txtOrigX, p.x);
      type_into(d->txtOrigY, p.y);
      QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
      ASSERT_TRUE(testing_support::ui().boxes.empty());
      const int holes = std::atoi(p.n);
      ASSERT_EQ(d->lstBoltHoleResults->count(), holes);
      EXPECT_EQ(text(d->lblOrigin), std::string("(") + p.x + ", " + p.y + ")");
      const QRect diagram = d->Picture1->rect();
      const QRect centre = d->lblOrigin->geometry();
      ASSERT_TRUE(d->lblOrigin->isVisible());
      std::vector<std::pair<int, QRect>> shown;
      for (int i = 1; i <= holes; ++i) {
        QLabel* label = d->lblCoordinates[static_cast<size_t>(i)];
        if (!label->isVisible()) continue;
        const QRect box = label->geometry();
        const std::string line = d->lstBoltHoleResults->item(i - 1)->text().toStdString();
        const size_t x = line.find("X=");
        EXPECT_EQ("(" + line.substr(x + 2, line.find(',') - x - 2) + ", " + line.substr(line.find("Y=") + 2) + ")",
                  text(label));
        EXPECT_TRUE(diagram.contains(box)) << text(label);
        EXPECT_FALSE(box.intersects(centre)) << text(label) << " covers the centre's caption";
        for (const auto& [k, other] : shown)
          EXPECT_FALSE(box.intersects(other)) << text(label) << " and label " << k << " overlap";
        shown.emplace_back(i, box);
      }
      const int left_off = holes - static_cast<int>(shown.size());
      if (left_off == 0)
        EXPECT_EQ(text(d->lblLabelsLeftOff), "");
      else
        EXPECT_EQ(text(d->lblLabelsLeftOff), "The coordinates of " + std::to_string(left_off) +
                                                 (left_off == 1 ? " hole do" : " holes do") +
                                                 " not fit on the diagram: see Results.");
      keep_picture(d, p.shot);
    }
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miBoltCircle");
  ASSERT_TRUE(ran);
}

// Mended: through the window, a circle too large for the program and a hole
// of negative size are refused together in one box naming both fields; the
// list stays empty and Place Cycles, answered in the cycle dialog, places
// nothing.
TEST_F(EditWindows, BoltHoleCircleRefusesValuesItCannotDrillAndPlacesNothing) {
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    type_into(d->txtNumberOfHoles, "4");
    type_into(d->txtBoltCircleDiameter, "1e39");
    type_into(d->txtBoltHoleDiameter, "-1");
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    auto& boxes = testing_support::ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Bolt Circle Diameter is too large: \"1e39\" was not stored.\r\n"
              "Hole Diameter must not be negative: \"-1\" was not stored.\r\n");
    EXPECT_EQ(d->lstBoltHoleResults->count(), 0);
    EXPECT_EQ(text(d->lblDistanceBetweenHoleEdges), "0");

    type_into(d->txtBoltCircleDiameter, "2");
    type_into(d->txtOrigX, "1e39");
    type_into(d->txtBoltHoleDiameter, "0.25");
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              "Center X Coordinate is outside the range a drawing holds (-1000000 to 1000000): \"1e39\" was not "
              "stored.\r\n");
    EXPECT_EQ(d->lstBoltHoleResults->count(), 0);

    when_dialog_opens([](QDialog* c) {
      c->findChild<QListWidget*>("List1")->setCurrentRow(0);
      QTest::mouseClick(c->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdCreateSegments, Qt::LeftButton);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miBoltCircle");
  ASSERT_TRUE(ran);
  EXPECT_EQ(model::tables().pathcount, 0);
}

// Mended: through the window, a bolt circle the path table cannot hold all
// of gets no cycle; the user is told once and the window stays open.
TEST_F(EditWindows, PlaceCyclesThePathTableCannotHoldAllOfPlacesNone) {
  testing_support::fill_one_group(model::kMaxRows - 3);
  testing_support::history_with_redo_side();
  const auto before = testing_support::TableState::now();
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<BoltCircleWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    type_into(d->txtNumberOfHoles, "4");
    QTest::mouseClick(d->cmdCompute, Qt::LeftButton);
    ASSERT_EQ(d->lstBoltHoleResults->count(), 4);
    when_dialog_opens([](QDialog* c) {
      c->findChild<QListWidget*>("List1")->setCurrentRow(0);
      QTest::mouseClick(c->findChild<QPushButton*>("cmdAccept"), Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdCreateSegments, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    testing_support::expect_refused(before, true);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miBoltCircle");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(EditWindows, RotateCopiesAndRemembersItsAngle) {
  geom_test::line(1, 0, 2, 0);
  when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<frmRotateWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Rotate Segments");
    EXPECT_EQ(text(d->txtDegrees), "45");
    EXPECT_EQ(d->txtDegrees->maxLength(), 3);
    EXPECT_FALSE(d->chkSelectedSegments->isChecked());
    EXPECT_TRUE(d->optCounterClockwise->isChecked());
    keep_picture(d, "rotate");
    type_into(d->txtDegrees, "90");
    QTest::mouseClick(d->optCopy, Qt::LeftButton);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(model::tables().segcount, 2);
    EXPECT_NEAR(model::tables().x0[2], 0, 1e-6);
    EXPECT_NEAR(model::tables().y1[2], 2, 1e-6);
    type_into(d->txtDegrees, "361");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].text, "Degrees must be between 0 and 360.");
    EXPECT_EQ(model::tables().segcount, 2);
    type_into(d->txtDegrees, "30");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miRotate");
  when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<frmRotateWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text(d->txtDegrees), "30");
    d->reject();
  });
  click("miRotate");
}

TEST_F(EditWindows, CleanupCountsAtOpeningAndDoesNotBlockTheMainWindow) {
  for (int k = 0; k < 3; ++k) geom_test::seg(5, 1, 0, 1, 0, 0, 0);
  geom_test::line(2, 2, 2, 2);
  geom_test::line(0, 0, 1, 1);
  click("miCleanupDrawing");
  frmCleanupDrawingWindow* d = frmCleanupDrawingWindow::open_window();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(d->windowTitle(), "Cleanup Drawing");
  EXPECT_EQ(text(d->Label1), "Type of Segment           Occurences");
  EXPECT_EQ(text(d->lblTotalDupSegs), "3");
  EXPECT_EQ(text(d->lblTotalZeroLengthSegs), "1");
  EXPECT_TRUE(d->chkDuplicateSegs->isChecked() && d->chkDuplicateSegs->isEnabled());
  EXPECT_TRUE(d->chkZeroLengthSegs->isChecked() && d->chkZeroLengthSegs->isEnabled());
  keep_picture(d, "cleanup");
  geom_test::line(5, 5, 6, 6);
  click("miCleanupDrawing");  // brought forward, counts as they were
  EXPECT_EQ(frmCleanupDrawingWindow::open_window(), d);
  EXPECT_EQ(text(d->lblTotalDupSegs), "3");
  tick(d->chkZeroLengthSegs);
  QTest::mouseClick(d->cmdCleanup, Qt::LeftButton);
  QTest::qWait(10);
  EXPECT_EQ(frmCleanupDrawingWindow::open_window(), nullptr) << "closed after its action";
  EXPECT_EQ(model::tables().segcount, 4);  // one circle, the zero-length line, two lines
  EXPECT_EQ(table_rows::seg(1), (Seg{5, 8, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(table_rows::seg(2), (Seg{1, 8, 2, 2, 2, 2, 0, 0}));

  click("miCleanupDrawing");  // a new window counts afresh
  d = frmCleanupDrawingWindow::open_window();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d->lblTotalDupSegs), "0");
  EXPECT_FALSE(d->chkDuplicateSegs->isEnabled());
  QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  QTest::qWait(10);
  EXPECT_EQ(frmCleanupDrawingWindow::open_window(), nullptr);
  EXPECT_EQ(model::tables().segcount, 4);
}
