// The range a drawing holds (-1000000 to 1000000), through the real main
// window: Mirror, Enter Position with Move Profile, and Scale Drawing refuse
// a typed value beyond it naming the field (the window stays open with the
// box to mend), and refuse whole an edit whose result would leave it; the
// drawing and its undo history stay as they were.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "common/table_state.h"
#include "display/state.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/input_dialogs.h"
#include "editing/gui/mouse_fixture.h"
#include "editing/gui/transform_windows.h"
#include "editing/input_dialogs.h"
#include "editing/origin_scale.h"
#include "model/geom_rows.h"

namespace {

using editing_gui_test::type_into;
using editing_gui_test::when_dialog_opens;
using testing_support::TableState;

const std::string kOutside = "outside the range a drawing holds (-1000000 to 1000000)";

class DrawingRangeWindow : public mouse_test::MouseWindowTest {
 protected:
  void SetUp() override {
    MouseWindowTest::SetUp();
    start_empty();
    geom_test::line(0, 0, 1, 0);                    // entity 1
    geom_test::line(900000, 0, 900000, 10, 30008);  // entity 2, selected, far out
    display::markers().markerx = 0, display::markers().markery = 0;
    testing_support::history_with_redo_side();
    before_ = TableState::now();
  }
  // The one box since the last question, then none.
  void expect_told(const std::string& text, const std::string& title) {
    auto& boxes = ui().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].title, title);
    boxes.clear();
  }
  TableState before_;
};

}  // namespace

TEST_F(DrawingRangeWindow, MirrorRefusesAPointOrAResultBeyondTheRange) {
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<frmMirrorWindow*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    QTest::mouseClick(d->optHorizontally, Qt::LeftButton);
    struct Typed {
      QLineEdit* box;
      const char* field;
      const char* text;
    } typed[] = {{d->txtMirrorX, "Mirror Point X", "1e39"},
                 {d->txtMirrorX, "Mirror Point X", "-1e39"},
                 {d->txtMirrorY, "Mirror Point Y", "3.4e38"},
                 {d->txtMirrorY, "Mirror Point Y", "1e30"}};
    for (const Typed& t : typed) {
      SCOPED_TRACE(t.text);
      type_into(d->txtMirrorX, "0");
      type_into(d->txtMirrorY, "0");
      type_into(t.box, t.text);
      QTest::keyClick(t.box, Qt::Key_Return);  // Enter is OK
      expect_told(std::string(t.field) + " is " + kOutside + ": \"" + t.text + "\" was not stored.", "Ferrowen Mill");
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(t.box->hasFocus()) << "the box to mend";
      EXPECT_EQ(TableState::now(), before_);
    }
    // In range, but the selected line at X 900000 would land at
    // 2 * -60000 - 900000 = -1020000.
    type_into(d->txtMirrorX, "-60000");
    type_into(d->txtMirrorY, "0");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    expect_told("Mirroring would put entity 2 " + kOutside + ": nothing was changed.", "Ferrowen Mill");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(TableState::now(), before_);
    // About X 50000 it lands at -800000: mirrored.
    type_into(d->txtMirrorX, "50000");
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(table_rows::seg(2), (table_rows::Seg{1, 30008, -800000, 0, -800000, 10, 0, 0}));
    QTest::keyClick(d, Qt::Key_Escape);
  });
  tool("miMirror");
  ASSERT_TRUE(ran);
}

TEST_F(DrawingRangeWindow, APositionOrAMoveBeyondTheRangeIsRefused) {
  auto& f = editing::main_fields();
  f.cursorx = 0, f.cursory = 0;
  // The typed positions that once moved a line to infinity: refused in the
  // dialog, which stays open; Cancel then hands back what it opened with.
  bool ran = false;
  when_dialog_opens([&](QDialog* dialog) {
    auto* d = qobject_cast<dlgPositionCursor*>(dialog);
    ASSERT_NE(d, nullptr);
    ran = true;
    for (const char* text : {"3.4e38", "-3.4e38", "1e39", "1e30"}) {
      SCOPED_TRACE(text);
      type_into(d->txtx, text);
      QTest::keyClick(d->txtx, Qt::Key_Return);
      expect_told(std::string("X-axis position is ") + kOutside + ": \"" + text + "\" was not stored.",
                  "Position Cursor");
      EXPECT_TRUE(d->isVisible());
    }
    // Left for the other box, the number is not taken either.
    type_into(d->txtx, "3.4e38");
    d->txty->setFocus();
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  tool("miEnterPosition");
  ASSERT_TRUE(ran);
  EXPECT_EQ(std::pair(f.cursorx, f.cursory), std::pair(0.0f, 0.0f));
  EXPECT_EQ(TableState::now(), before_);

  // A position in range, and Move Profile completed there by Enter on the
  // drawing: the selected line would go from X 900000 to 1000001.
  tool("miMoveProfile");
  when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<dlgPositionCursor*>(dialog);
    ASSERT_NE(d, nullptr);
    type_into(d->txtx, "100001");
    type_into(d->txty, "0");
    QTest::keyClick(d->txty, Qt::Key_Return);
  });
  tool("miEnterPosition");
  EXPECT_TRUE(ui().boxes.empty());
  QTest::keyClick(&picture(), Qt::Key_Return);
  settle();
  expect_told("Moving would put entity 2 " + kOutside + ": nothing was changed.", "Move Profile");
  EXPECT_EQ(TableState::now(), before_);
  EXPECT_EQ(std::pair(display::markers().markerx, display::markers().markery), std::pair(0.0f, 0.0f));

  // 99999 to the right is held: the line moves to X 999999.
  tool("miMoveProfile");
  frmMain::collect_Set_New_pos(99999, 0);
  QTest::keyClick(&picture(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_EQ(table_rows::seg(2), (table_rows::Seg{1, 30008, 999999, 0, 999999, 10, 99999, 0}));
}

TEST_F(DrawingRangeWindow, ScaleDrawingRefusesAFactorOrAResultBeyondTheRange) {
  for (const char* typed : {"3.4e38", "1e30", "-1e39"}) {
    SCOPED_TRACE(typed);
    when_dialog_opens([typed](QDialog* dialog) {
      auto* d = qobject_cast<dlgInputReal*>(dialog);
      ASSERT_NE(d, nullptr);
      type_into(d->txtvalue, typed);
      QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
      EXPECT_TRUE(d->isVisible());
      QTest::keyClick(d, Qt::Key_Escape);
    });
    tool("miScaleDrawing");
    expect_told(std::string("Enter Value is ") + kOutside + ": \"" + typed + "\" was not stored.",
                "Scale Drawing Multiplier");
    EXPECT_EQ(TableState::now(), before_);
  }
  // A factor in range that would carry the far line out of it.
  when_dialog_opens([](QDialog* dialog) {
    auto* d = qobject_cast<dlgInputReal*>(dialog);
    ASSERT_NE(d, nullptr);
    type_into(d->txtvalue, "1.5");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  tool("miScaleDrawing");
  expect_told("Scaling by 1.5 would put entity 2 " + kOutside + ": nothing was changed.", "Scale Drawing");
  EXPECT_EQ(TableState::now(), before_);
}
