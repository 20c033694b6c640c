// The radius, position and value dialogs as windows: reached from the real
// main window through Change Radius, Enter Position and Scale Drawing, and
// their own rules for what comes back after Accept, Cancel and Esc.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "display/state.h"
#include "document/settings.h"
#include "editing/gui/editing_gui_fixture.h"
#include "editing/gui/input_dialogs.h"
#include "editing/input_dialogs.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/geom_rows.h"
#include "model/tables.h"

namespace {

using editing_gui_test::keep_picture;
using editing_gui_test::tick;
using editing_gui_test::type_into;
using editing_gui_test::when_dialog_opens;

std::string text(const QLineEdit* box) { return box->text().toStdString(); }


template <typename Dialog>
void when_open(std::function<void(Dialog*)> act) {
  when_dialog_opens([act = std::move(act)](QDialog* d) {
    auto* dialog = qobject_cast<Dialog*>(d);
    ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
    act(dialog);
  });
}

class NumberDialogs : public editing_gui_test::EditingWindow {
 protected:
  void SetUp() override {
    EditingWindow::SetUp();
    ASSERT_EQ(document::settings().numformat, "##0.00000") << "inch drawing";
  }
};

// Change Radius on a half circle of radius 1 (chord 2): a radius below 1
// cannot span the chord.
TEST_F(NumberDialogs, ChangeRadiusTooSmallIsRefusedAndATypedRadiusIsTaken) {
  geom_test::seg(model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0);
  click("miChangeRadius");
  when_open<dlgEditRadius>([](dlgEditRadius* d) {
    keep_picture(d, "change_radius");
    EXPECT_EQ(d->windowTitle(), "Change Radius");
    EXPECT_EQ(text(d->txtradius), "1.00000");
    EXPECT_EQ(text(d->txtminradius), "1.00000");
    EXPECT_TRUE(d->cmdAccept->isDefault());
    type_into(d->txtradius, "0.5");
    QTest::keyClick(d->txtradius, Qt::Key_Return);  // Enter presses Accept
  });
  click_at(0, 1);
  ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(testing_support::ui().boxes[0].text, "Radius too small!");
  const auto& t = model::tables();
  EXPECT_EQ(std::make_pair(t.xc[1], t.yc[1]), std::make_pair(0.0f, 0.0f)) << "the arc stays";

  click("miChangeRadius");
  when_open<dlgEditRadius>([](dlgEditRadius* d) {
    type_into(d->txtradius, "2");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  click_at(0, 1);
  EXPECT_EQ(testing_support::ui().boxes.size(), 1u);
  EXPECT_EQ(t.xc[1], 0);
  EXPECT_FLOAT_EQ(std::fabs(t.yc[1]), std::sqrt(3.0f)) << "a centre of radius 2 through both ends";
  EXPECT_EQ(std::make_pair(t.x0[1], t.x1[1]), std::make_pair(1.0f, -1.0f));
}

TEST_F(NumberDialogs, RadiusDialogReturnsWhatItsBoxHasRead) {
  editing::QtInputDialogs dialogs;
  // Enter takes the typed radius.
  float r = 1;
  when_open<dlgEditRadius>([](dlgEditRadius* d) {
    type_into(d->txtradius, "2.5");
    QTest::keyClick(d->txtradius, Qt::Key_Return);
  });
  EXPECT_TRUE(dialogs.EditRadius(r, 0.75f));
  EXPECT_EQ(r, 2.5f);

  // Esc before leaving the box: the radius the dialog was opened with.  The
  // minimum of 0 leaves the box showing the last one.
  r = 1;
  when_open<dlgEditRadius>([](dlgEditRadius* d) {
    EXPECT_EQ(text(d->txtminradius), "0.75000");
    type_into(d->txtradius, "3");
    QTest::keyClick(d->txtradius, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialogs.EditRadius(r, 0));
  EXPECT_EQ(r, 1.0f);

  // Cancel made the window anew: its minimum box shows "0" again.  Leaving
  // the box has read it, so Cancel hands the typed radius back.
  when_open<dlgEditRadius>([](dlgEditRadius* d) {
    EXPECT_EQ(text(d->txtminradius), "0");
    type_into(d->txtradius, "4abc");
    d->cmdCancel->setFocus();
    EXPECT_EQ(text(d->txtradius), "4.00000");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(dialogs.EditRadius(r, -1));
  EXPECT_EQ(r, 4.0f);
}

TEST_F(NumberDialogs, EnterPositionMovesTheCursorToTheTypedPoint) {
  auto& typed = editing::position_cursor();
  when_open<dlgPositionCursor>([](dlgPositionCursor* d) {
    keep_picture(d, "position_cursor");
    EXPECT_EQ(d->windowTitle(), "Position Cursor");
    EXPECT_EQ(text(d->txtx), "0.00000");
    EXPECT_EQ(d->lblHint->text().toStdString(),
              "Enter exact desired values and use the  Keyboard <Enter> key to locate the mouse  cursor to the "
              "position.");
    EXPECT_EQ(d->cmdUseMarkerX->text(), "Use Marker Pos");
    EXPECT_EQ(d->cmdAccept->text(), "&OK");
    type_into(d->txtx, "1.5");
    // Letters are no position: refused, nothing stored, the dialog stays
    // open with the box to mend.
    type_into(d->txty, "abc");
    QTest::keyClick(d->txty, Qt::Key_Return);
    ASSERT_EQ(testing_support::ui().boxes.size(), 1u);
    EXPECT_EQ(testing_support::ui().boxes[0].title, "Position Cursor");
    EXPECT_EQ(testing_support::ui().boxes[0].text, "Y-axis position must be a number: \"abc\" was not stored.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(editing::main_fields().cursorx, 0.0f) << "not even the good X is stored";
    type_into(d->txty, "-0.25 in");  // a leading number is read
    QTest::keyClick(d->txty, Qt::Key_Return);
  });
  click("miEnterPosition");
  auto& f = editing::main_fields();
  EXPECT_EQ(f.cursorx, 1.5f);
  EXPECT_EQ(f.cursory, -0.25f);
  EXPECT_EQ(typed.UseExactPosition, -1) << "the typed point is offered to the next click";
  EXPECT_EQ(w().panel(3)->text().toStdString(), "X: 1.5000");
  EXPECT_EQ(editing::pick_fields().KeyboardPositioned, -1);

  // Cancel after "Use Marker Pos": the marker's X has already been taken;
  // the armed typed position stays as it was.
  typed.UseExactPosition = 0;
  display::markers().markerx = 2.25f;
  display::markers().markery = 7;
  when_open<dlgPositionCursor>([](dlgPositionCursor* d) {
    EXPECT_EQ(text(d->txtx), "1.50000") << "opens on the position typed last";
    QTest::mouseClick(d->cmdUseMarkerX, Qt::LeftButton);
    EXPECT_EQ(text(d->txtx), "2.25000");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  });
  click("miEnterPosition");
  EXPECT_EQ(f.cursorx, 2.25f);
  EXPECT_EQ(f.cursory, -0.25f);
  EXPECT_EQ(typed.UseExactPosition, 0);

  // Esc leaves no box: what was typed is not read.
  when_open<dlgPositionCursor>([](dlgPositionCursor* d) {
    type_into(d->txtx, "9");
    QTest::keyClick(d->txtx, Qt::Key_Escape);
  });
  click("miEnterPosition");
  EXPECT_EQ(f.cursorx, 2.25f);
}

TEST_F(NumberDialogs, ScaleDrawingAsksForTheFactorAndWhichEntities) {
  geom_test::line(1, 1, 2, 1);
  geom_test::line(1, 2, 2, 2);
  // Nothing selected: the choice is greyed and off.
  when_open<dlgInputReal>([](dlgInputReal* d) {
    keep_picture(d, "scale_drawing");
    EXPECT_EQ(d->windowTitle(), "Scale Drawing Multiplier");
    EXPECT_EQ(text(d->txtvalue), "1.00000");
    EXPECT_FALSE(d->chkSelectedItemsOnly->isEnabled());
    EXPECT_FALSE(d->chkSelectedItemsOnly->isChecked());
    EXPECT_EQ(d->chkSelectedItemsOnly->text(), "Scale Selected Entities Only ?");
    type_into(d->txtvalue, "2");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  click("miScaleDrawing");
  const auto& t = model::tables();
  EXPECT_EQ(std::make_pair(t.x0[1], t.x1[2]), std::make_pair(2.0f, 4.0f));

  // Cancel hands back the factor it opened with: nothing is scaled.
  when_open<dlgInputReal>([](dlgInputReal* d) {
    type_into(d->txtvalue, "5");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  click("miScaleDrawing");
  EXPECT_EQ(t.x0[1], 2.0f);

  // With a selection the choice is offered; ticked, only the selection scales.
  model::tables().sgattr[2] = 30008;
  when_open<dlgInputReal>([](dlgInputReal* d) {
    EXPECT_TRUE(d->chkSelectedItemsOnly->isEnabled());
    EXPECT_FALSE(d->chkSelectedItemsOnly->isChecked());
    tick(d->chkSelectedItemsOnly);
    type_into(d->txtvalue, "0.5");
    QTest::mouseClick(d->cmdAccept, Qt::LeftButton);
  });
  click("miScaleDrawing");
  EXPECT_EQ(t.x0[1], 2.0f);
  EXPECT_EQ(t.x0[2], 1.0f);
}

}  // namespace
