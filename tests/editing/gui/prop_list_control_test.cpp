// The property list as a window on its own: the controls laid out by the
// three switches, the Categorized view by a click on its tab, a category
// collapsed by a click, the scroll bar and the keys moving the edit field,
// and the control going while the focus is inside it.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editing/gui/frm_properties.h"
#include "editing/gui/prop_list_control.h"
#include "editing/state.h"
#include "editing/prop_list_fixture.h"

namespace {

using prop_list_test::Rows;

class PropListControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control.resize(240, 400);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    control.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
    tpp = 1440 / control.tabBox->logicalDpiY();
  }
  CPropListItems& items() { return control.list().PropListItems(); }
  QLineEdit* field() { return static_cast<QLineEdit*>(control.txtField); }
  // A click on the row at position (from 1) as laid out, in its value column.
  void click_row(int position) {
    const auto& r = items().Item(position);
    QTest::mouseClick(control.tabBox, Qt::LeftButton, {},
                      QPoint(control.tabBox->width() * 3 / 4 - 20, (r->Top() + r->Height() / 2) / tpp));
  }

  PropListControl control;
  int tpp = 15;
};

TEST_F(PropListControlTest, SwitchesLayTheControlsOut) {
  const int combo_top = control.cboObject->y();
  EXPECT_EQ(combo_top, 45 / tpp);
  EXPECT_GT(control.TabStrip->y(), control.cboObject->geometry().bottom());
  const QRect pane = control.picDesc->geometry();
  EXPECT_EQ(pane.height(), 585 / tpp);
  EXPECT_EQ(pane.top(), control.tabBox->geometry().bottom() + 1 + 15 / tpp);
  EXPECT_EQ(control.VScroll->geometry().right(), control.tabBox->width() - 1) << "the bar along the right edge";

  control.list().ShowObjectCombo(false);
  EXPECT_FALSE(control.cboObject->isVisible());
  EXPECT_EQ(control.TabStrip->y(), combo_top) << "the tab strip moves up to the combo's top";

  control.list().ShowTabs(false);
  EXPECT_FALSE(control.TabStrip->isVisible());
  EXPECT_EQ(control.tabBox->y(), combo_top) << "the list takes the strip's place";

  control.list().ShowDescription(false);
  EXPECT_FALSE(control.lblDescription->isVisible());
  EXPECT_TRUE(control.lblName->isVisible());
  EXPECT_EQ(control.picDesc->geometry(), QRect(pane.x(), pane.y(), pane.width(), pane.height()))
      << "the pane keeps its place";
}

TEST_F(PropListControlTest, TheCategorizedTabShowsCategoriesThatCollapse) {
  auto object = std::make_shared<Rows>(
      std::vector<Rows::Row>{{"Start X", "1", "Geometry"}, {"Start Y", "2", "Geometry"}, {"Pen", "8", "Misc"}}, true);
  control.list().AddObject("Entity 1-Line", object);
  EXPECT_EQ(control.cboObject->currentText(), "Entity 1-Line");
  EXPECT_EQ(items().Item(2)->Top(), 0) << "Alphabetic: no category row";

  const QRect tab = control.TabStrip->tabRect(1);
  QTest::mouseClick(control.TabStrip, Qt::LeftButton, {}, tab.center());
  EXPECT_EQ(control.list().tab_caption(), "Categorized");
  QApplication::processEvents();
  EXPECT_EQ(items().Item(1)->Top(), 0);
  EXPECT_TRUE(items().Item(1)->Visible());

  // The expander of the category row.
  const auto& category = items().Item(1);
  QTest::mouseClick(control.tabBox, Qt::LeftButton, {}, QPoint(2, (category->Height() / 2) / tpp));
  EXPECT_FALSE(items().Item(2)->Visible());
  EXPECT_FALSE(field()->isVisible()) << "a category row has no field";
  EXPECT_EQ(control.lblName->text(), "Geometry");
  EXPECT_EQ(control.lblDescription->text(), "the category");
  click_row(4);
  EXPECT_TRUE(field()->isVisible());
  EXPECT_EQ(field()->text(), "8");
}

TEST_F(PropListControlTest, KeysAndTheScrollBarMoveTheFieldWithItsRow) {
  auto object = Rows::numbered(60);
  control.list().AddObject("Entity 1-Line", object);
  ASSERT_TRUE(control.VScroll->isEnabled());
  const int fit = items().TargetHeightInItems();
  ASSERT_LT(2 * fit, 60);
  EXPECT_EQ(control.VScroll->maximum(), 60 - fit + 1);

  click_row(1);
  ASSERT_TRUE(field()->isVisible());
  EXPECT_EQ(control.tabBox, QApplication::focusWidget());
  for (int i = 0; i < fit; ++i) QTest::keyClick(control.tabBox, Qt::Key_Down);
  EXPECT_EQ(items().SelectedItemIndex(), fit + 1);
  EXPECT_EQ(control.VScroll->value(), 2) << "one row scrolled";
  EXPECT_EQ(field()->text(), QString("v%1").arg(fit + 1));
  EXPECT_EQ(field()->y(), ((fit - 1) * items().Item(1)->Height()) / tpp + 1);

  QTest::keyClick(control.tabBox, Qt::Key_End);
  EXPECT_EQ(control.VScroll->value(), control.VScroll->maximum());
  EXPECT_EQ(field()->text(), "v60");
  EXPECT_EQ(control.lblName->text(), "P60");

  QTest::keyClick(control.tabBox, Qt::Key_Home);
  EXPECT_EQ(control.VScroll->value(), 1);
  EXPECT_EQ(field()->text(), "v1");
  EXPECT_EQ(field()->y(), 1);

  // Dragging the bar down scrolls the selected row out of view: the field
  // goes with it.
  control.VScroll->setValue(5);
  EXPECT_EQ(items().Item(5)->Top(), 0);
  EXPECT_FALSE(field()->isVisible());
  QTest::keyClick(control.tabBox, Qt::Key_Down);
  EXPECT_TRUE(field()->isVisible());
  EXPECT_EQ(field()->text(), "v2");
  EXPECT_EQ(control.VScroll->value(), 2) << "the selected row heads the view";
}

TEST_F(PropListControlTest, EnterCommitsAndLeavingCommitsToo) {
  auto object = Rows::numbered(3);
  control.list().AddObject("Entity 1-Line", object);
  int requests = 0, releases = 0;
  QObject::connect(&control, &PropListControl::RequestCapture, [&] { ++requests; });
  QObject::connect(&control, &PropListControl::ReleaseCapture, [&] { ++releases; });

  click_row(2);
  EXPECT_EQ(requests, 1);
  QTest::mouseClick(field(), Qt::LeftButton);
  field()->selectAll();
  QTest::keyClicks(field(), "7");
  QTest::keyClick(field(), Qt::Key_Escape);
  EXPECT_EQ(field()->text(), "7") << "Esc means nothing in the field";
  QTest::keyClick(field(), Qt::Key_Return);
  EXPECT_EQ(object->changes, (std::vector<std::string>{"P2=7"}));
  EXPECT_FALSE(field()->isVisible());
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(QApplication::focusWidget(), control.tabBox);

  // A wider list moves the open field onto the new value column and keeps
  // what was typed.
  click_row(3);
  QTest::mouseClick(field(), Qt::LeftButton);
  QTest::keyClick(field(), Qt::Key_End);
  QTest::keyClicks(field(), "5");
  const QString typed = field()->text();
  const int x_before = field()->x();
  control.resize(control.width() + 100, control.height());
  EXPECT_EQ(field()->x(), x_before + 50);
  EXPECT_EQ(field()->text(), typed);
  QTest::keyClick(field(), Qt::Key_Escape);

  // Leaving the field for another row commits what was typed first.
  click_row(3);
  QTest::mouseClick(field(), Qt::LeftButton);
  field()->selectAll();
  QTest::keyClicks(field(), "9");
  click_row(1);
  EXPECT_EQ(object->changes, (std::vector<std::string>{"P2=7", "P3=v35", "P3=9"}));
  EXPECT_TRUE(field()->isVisible());
  EXPECT_EQ(field()->text(), "v1");
}

}  // namespace

// The object combo shows exactly the list's entries and chosen entry after
// every step: objects added one by one, a Clear, and the same or fewer
// names added again (the window appends new entries and keeps the others,
// so a refill must never leave an entry of the last filling behind).
TEST_F(PropListControlTest, TheObjectComboShowsTheEntriesAfterEveryAddAndClear) {
  auto object = std::make_shared<Rows>(std::vector<Rows::Row>{{"Pen", "8", "Misc"}}, true);
  auto shown = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < control.cboObject->count(); ++i) out.push_back(control.cboObject->itemText(i).toStdString());
    return out;
  };
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(shown(), control.list().combo().entries);
    EXPECT_EQ(control.cboObject->currentIndex(), control.list().combo().index);
  };
  control.list().AddObject("Entity 1-Line", object);
  check("one");
  control.list().AddObject("Entity 2-Line", object);
  control.list().AddObject("Entity 3-Line", object);
  check("three");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entity 1-Line", "Entity 2-Line", "Entity 3-Line"}));
  control.list().cboObject_Click(2);
  check("third chosen");
  control.list().Clear();
  check("cleared");
  EXPECT_EQ(control.cboObject->count(), 0);
  control.list().AddObject("Entity 1-Line", object);
  control.list().AddObject("Entity 2-Line", object);
  check("two again");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entity 1-Line", "Entity 2-Line"}));
  EXPECT_EQ(control.cboObject->currentText(), "Entity 1-Line");
  control.list().Clear();
  control.list().AddObject("Entity 7-CW Arc", object);
  control.list().AddObject("Entity 8-Line", object);
  control.list().AddObject("Entity 9-Line", object);
  check("three others");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entity 7-CW Arc", "Entity 8-Line", "Entity 9-Line"}));
}

namespace {

// A control that goes (its window closing, the program ending) while the
// focus is inside it, or with a refusal still to be told: its parts die
// after it, and the focus leaving them must reach neither the list nor the
// half-destroyed control.  Nothing is committed, no capture signal comes
// from it, no message is told.  (Under the sanitizers the old calls into
// the dead control are faults of their own.)
TEST(PropListControlLifetime, GoingWithTheFocusInsideCommitsAndTellsNothing) {
  enum class Focus { Field, List, LeftRefused };
  for (const bool own_window : {true, false})
  for (const Focus focus : {Focus::Field, Focus::List, Focus::LeftRefused}) {
    SCOPED_TRACE(std::string(own_window ? "a window of its own, " : "inside a window, ") +
                 std::to_string(static_cast<int>(focus)));
    auto& ui = testing_support::ui();
    ui.boxes.clear();
    // As a window of its own the control is hidden and deactivated by its
    // own destruction, which moves the focus out of its parts.
    auto window = std::make_unique<QWidget>();
    window->resize(400, 420);
    auto* control = own_window ? new PropListControl : new PropListControl(window.get());
    control->resize(240, 400);
    auto* elsewhere = new QLineEdit(own_window ? static_cast<QWidget*>(control) : window.get());
    elsewhere->setGeometry(0, 0, 10, 10);
    QWidget* shown = own_window ? static_cast<QWidget*>(control) : window.get();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));

    auto object = Rows::numbered(3);
    object->refuse = true;
    control->list().AddObject("Entity 1-Line", object);
    int signals_after = 0;
    bool going = false;
    QObject::connect(control, &PropListControl::ReleaseCapture, [&] { signals_after += going; });
    QObject::connect(control, &PropListControl::RequestCapture, [&] { signals_after += going; });
    const int tpp = 1440 / control->tabBox->logicalDpiY();
    const auto& row = control->list().PropListItems().Item(2);
    QTest::mouseClick(control->tabBox, Qt::LeftButton, {},
                      QPoint(control->tabBox->width() * 3 / 4 - 20, (row->Top() + row->Height() / 2) / tpp));
    auto* field = static_cast<QLineEdit*>(control->txtField);
    ASSERT_TRUE(field->isVisible());
    if (focus != Focus::List) {
      QTest::mouseClick(field, Qt::LeftButton);
      field->selectAll();
      QTest::keyClicks(field, "9");
      ASSERT_TRUE(field->hasFocus());
    } else {
      ASSERT_TRUE(control->tabBox->hasFocus());
    }
    if (focus == Focus::LeftRefused) {
      elsewhere->setFocus(Qt::MouseFocusReason);  // refused: its message waits for the next turn
      ASSERT_EQ(object->changes, (std::vector<std::string>{"P2=9"}));
      field->setFocus(Qt::MouseFocusReason);
    }
    const auto changes = object->changes;

    going = true;
    delete control;
    QApplication::processEvents();
    EXPECT_EQ(object->changes, changes) << "no commit from a control going";
    EXPECT_EQ(signals_after, 0);
    EXPECT_TRUE(ui.boxes.empty()) << "no message from a control gone";
  }
}

// The property window as a window of its own (a band floated off, say),
// going with the focus in its list: the list's capture released on the
// way reaches nothing of the window, which lets the keyboard go itself.
TEST(PropListControlLifetime, ThePropertyWindowGoingLetsTheKeyboardGo) {
  auto* window = new frmProperties;
  window->resize(240, 400);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  PropListControl* control = window->PropList1;
  control->list().AddObject("Entity 1-Line", Rows::numbered(3));
  const int tpp = 1440 / control->tabBox->logicalDpiY();
  const auto& row = control->list().PropListItems().Item(2);
  QTest::mouseClick(control->tabBox, Qt::LeftButton, {},
                    QPoint(control->tabBox->width() * 3 / 4 - 20, (row->Top() + row->Height() / 2) / tpp));
  ASSERT_EQ(editing::main_fields().KeyboardCaptured, -1);
  delete window;
  EXPECT_EQ(editing::main_fields().KeyboardCaptured, 0);
}

}  // namespace
