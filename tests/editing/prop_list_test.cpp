// The property list's behaviour without a window: objects in the combo,
// the blink of a chosen entity, the edit field over a clicked row, commits
// accepted and refused, Clear, keys, the scroll bar and categories.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editing/prop_list.h"
#include "prop_list_fixture.h"

namespace {

using prop_list_test::kRow;
using prop_list_test::RecordingCanvas;
using prop_list_test::Rows;

class PropListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.Change = [this](const std::string& name) { changes.push_back(name); };
    list.RequestCapture = [this] { events.push_back("request"); };
    list.ReleaseCapture = [this] { events.push_back("release"); };
    list.blink_entity = [this](int32_t n) { blinks.push_back(n); };
    list.list_area_resized(canvas.width);
  }
  // A click in the value column of visible row k (from 1) as laid out.
  void click_row(int k) { list.tabBox_MouseUp(2000, static_cast<float>((k - 1) * kRow + 10)); }
  const CPropListItems::Row& row(int position) { return list.PropListItems().Item(position); }

  RecordingCanvas canvas;
  PropList list{canvas};
  std::vector<std::string> changes, events;
  std::vector<int32_t> blinks;
};

TEST_F(PropListTest, AddObjectTwiceShowsTheFirstAndRaisesChangeOnceWithoutABlink) {
  auto a = Rows::numbered(3), b = Rows::numbered(5);
  list.AddObject("Entity 4-Line", a);
  list.AddObject("Entity 9-CW Arc", b);
  EXPECT_EQ(list.combo().entries, (std::vector<std::string>{"Entity 4-Line", "Entity 9-CW Arc"}));
  EXPECT_EQ(list.combo().index, 0);
  EXPECT_EQ(list.LineSegmentDescription(), "Entity 4-Line");
  EXPECT_EQ(list.current_object(), a);
  EXPECT_EQ(list.PropListItems().Count(), 3);
  EXPECT_EQ(b->enumerations, 0);
  EXPECT_EQ(changes, (std::vector<std::string>{"Entity 4-Line"}));
  EXPECT_TRUE(blinks.empty());

  // Choosing another entity blinks it; choosing it again does not.
  list.cboObject_Click(1);
  list.cboObject_Click(1);
  list.cboObject_Click(0);
  EXPECT_EQ(blinks, (std::vector<int32_t>{9, 4}));
  EXPECT_EQ(list.PropListItems().Count(), 3);
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(PropListTest, SelectEntityChoosesTheEntryCarryingTheNumber) {
  auto a = Rows::numbered(2), b = Rows::numbered(4);
  list.AddObject("Entity 12-Line", a);
  list.AddObject("Entity 7-Rect", b);
  changes.clear();

  list.SelectEntity(3);
  EXPECT_EQ(list.combo().index, 0) << "no entry carries 3";
  EXPECT_TRUE(changes.empty());

  const int before = a->enumerations;
  list.SelectEntity(12);
  EXPECT_EQ(a->enumerations, before + 1) << "the chosen entry's rows are built again";
  EXPECT_TRUE(changes.empty());

  list.SelectEntity(7);
  EXPECT_EQ(list.combo().index, 1);
  EXPECT_EQ(list.current_object(), b);
  EXPECT_EQ(list.PropListItems().Count(), 4);
  EXPECT_EQ(changes, (std::vector<std::string>{"Entity 7-Rect"}));
  EXPECT_EQ(blinks, (std::vector<int32_t>{7}));
}

TEST_F(PropListTest, AClickOnARowShowsTheEditFieldOverItsValue) {
  list.AddObject("Entity 1-Line", Rows::numbered(3));
  click_row(2);
  const auto& f = list.edit_field();
  ASSERT_TRUE(f.visible);
  EXPECT_EQ(f.text, "v2");
  EXPECT_EQ(f.left, 1500 + 2 * 15);
  EXPECT_EQ(f.top, kRow + 15);
  EXPECT_EQ(f.width, 1500 - 3 * 15);
  EXPECT_EQ(f.height, kRow - 2 * 15);
  EXPECT_EQ(events, (std::vector<std::string>{"request"}));
  EXPECT_EQ(list.description_name(), "P2");
  EXPECT_EQ(list.description_text(), "about P2");

  // Any key in the list shows the field again and asks for the keyboard.
  list.tabBox_KeyDown('A');
  EXPECT_EQ(events, (std::vector<std::string>{"request", "request"}));
  list.tabBox_KeyDown(40);
  EXPECT_EQ(list.edit_field().text, "v3");
  EXPECT_EQ(list.edit_field().top, 2 * kRow + 15);
  list.tabBox_KeyDown(36);
  EXPECT_EQ(list.edit_field().text, "v1");
  list.tabBox_KeyDown(35);
  EXPECT_EQ(list.description_name(), "P3");

  // A click below the last row selects nothing and closes the field.
  events.clear();
  click_row(5);
  EXPECT_EQ(list.PropListItems().SelectedItem(), nullptr);
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(events, (std::vector<std::string>{"release"}));
  EXPECT_EQ(list.description_name(), "");
}

TEST_F(PropListTest, AnAcceptedEditRebuildsTheRowsAndHandsTheKeyboardBack) {
  auto object = Rows::numbered(3);
  object->replace_with = "2.5";
  list.AddObject("Entity 1-Line", object);
  click_row(2);
  const int built = object->enumerations;
  events.clear();

  EXPECT_TRUE(list.txtField_Commit("2.50"));
  EXPECT_EQ(object->changes, (std::vector<std::string>{"P2=2.50"}));
  EXPECT_EQ(object->enumerations, built + 1);
  EXPECT_EQ(prop_value_text(row(2)->Value()), "2.5") << "the row lists the object's form of the value";
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(events, (std::vector<std::string>{"release"}));
  EXPECT_EQ(list.PropListItems().SelectedItem(), row(2)) << "the selection stays on the property";
}

// A refused edit keeps the field open on its row, showing the row's value
// again (the refusal quotes the text).
TEST_F(PropListTest, ARefusedEditKeepsTheFieldShowingTheRowsValue) {
  auto object = Rows::numbered(3);
  object->refuse = true;
  list.AddObject("Entity 1-Line", object);
  click_row(1);
  const int built = object->enumerations;
  events.clear();

  EXPECT_FALSE(list.txtField_Commit("abc"));
  EXPECT_EQ(object->changes, (std::vector<std::string>{"P1=abc"}));
  EXPECT_EQ(object->enumerations, built) << "nothing rebuilt";
  EXPECT_TRUE(list.edit_field().visible);
  EXPECT_TRUE(events.empty()) << "the keyboard stays with the field";
  EXPECT_EQ(prop_value_text(row(1)->Value()), "v1");
  EXPECT_EQ(list.edit_field().text, "v1");
  // An object that gives no reason: the row and the text are told.
  EXPECT_EQ(list.refusal(), "P1: \"abc\" was not stored.");
  object->refuse = false;
  EXPECT_TRUE(list.txtField_Commit("7"));
  EXPECT_EQ(list.refusal(), "");
}

// Clear hides the edit field and drops the selection: a commit of the field
// afterwards can no longer reach the object it was opened for.
TEST_F(PropListTest, ClearClosesTheFieldAndForgetsTheSelection) {
  auto object = Rows::numbered(3);
  list.AddObject("Entity 1-Line", object);
  click_row(2);
  events.clear();

  list.Clear();
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(events, (std::vector<std::string>{"release"}));
  EXPECT_EQ(list.PropListItems().SelectedItem(), nullptr);
  EXPECT_EQ(list.PropListItems().SelectedItemIndex(), -2);
  EXPECT_TRUE(list.combo().entries.empty());
  EXPECT_EQ(list.combo().index, -1);
  EXPECT_EQ(list.PropListItems().Count(), 0);
  EXPECT_FALSE(list.scroll_bar().enabled);
  EXPECT_EQ(list.description_name(), "");
  EXPECT_EQ(list.current_object(), object) << "the object shown stays";

  EXPECT_FALSE(list.txtField_Commit("9"));
  EXPECT_TRUE(object->changes.empty());

  // The next object starts without a selection.
  list.AddObject("Entity 2-Line", Rows::numbered(3));
  EXPECT_EQ(list.PropListItems().SelectedItem(), nullptr);
  EXPECT_FALSE(list.edit_field().visible);
}

TEST_F(PropListTest, ChoosingAnotherObjectClosesTheFieldOpenedForTheLastOne) {
  auto a = Rows::numbered(3), b = Rows::numbered(3);
  list.AddObject("Entity 1-Line", a);
  list.AddObject("Entity 2-Line", b);
  click_row(1);
  list.cboObject_Click(1);
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(list.PropListItems().SelectedItem(), nullptr);
  EXPECT_FALSE(list.txtField_Commit("5"));
  EXPECT_TRUE(a->changes.empty());
  EXPECT_TRUE(b->changes.empty());
}

TEST_F(PropListTest, TheScrollBarFollowsTheRowsThatFit) {
  struct Case {
    int rows;
    bool enabled;
    int32_t max;
  } cases[] = {{4, false, 0}, {5, true, 1}, {12, true, 8}};
  for (const auto& c : cases) {
    list.Clear();
    list.AddObject("Entity 1-Line", Rows::numbered(c.rows));
    EXPECT_EQ(list.scroll_bar().enabled, c.enabled) << c.rows;
    if (c.enabled) {
      EXPECT_EQ(list.scroll_bar().min, 1) << c.rows;
      EXPECT_EQ(list.scroll_bar().max, c.max) << c.rows;
      EXPECT_EQ(list.scroll_bar().value, 1) << c.rows;
    }
  }

  // Moving down past the last row that fits scrolls: the bar shows the
  // first row shown, and the field stays over the selected row.
  list.tabBox_KeyDown(36);
  for (int i = 0; i < 6; ++i) list.tabBox_KeyDown(40);
  EXPECT_EQ(list.PropListItems().SelectedItemIndex(), 7);
  EXPECT_EQ(list.scroll_bar().value, 3);
  EXPECT_EQ(list.PropListItems().TopIndex(), 3);
  EXPECT_EQ(list.edit_field().top, 4 * kRow + 15);

  // The user drags the bar: the rows and the field move with it; a row
  // scrolled above the view closes the field.
  list.VScroll_Change(2);
  EXPECT_EQ(list.edit_field().top, 5 * kRow + 15);
  list.VScroll_Change(8);
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(row(8)->Top(), 0);
}

TEST_F(PropListTest, CategoriesCollapseInTheCategorizedView) {
  auto object = std::make_shared<Rows>(
      std::vector<Rows::Row>{{"Start X", "1", "Geometry"}, {"Start Y", "2", "Geometry"}, {"Pen", "8", "Misc"}},
      true);
  list.AddObject("Entity 1-Line", object);
  EXPECT_EQ(list.tab_caption(), "Alphabetic");
  EXPECT_EQ(list.PropListItems().VisibleCount(), 3);

  list.TabStrip_Click(1);
  EXPECT_EQ(list.tab_caption(), "Categorized");
  EXPECT_EQ(list.PropListItems().VisibleCount(), 4);
  click_row(2);  // Start X
  ASSERT_TRUE(list.edit_field().visible);

  // A click on the category row collapses it: its rows hide, the field too.
  events.clear();
  click_row(1);
  EXPECT_EQ(row(1)->Value(), PropValue(false));
  EXPECT_FALSE(row(2)->Visible());
  EXPECT_FALSE(row(3)->Visible());
  EXPECT_TRUE(row(4)->Visible());
  EXPECT_FALSE(list.edit_field().visible);
  EXPECT_EQ(events, (std::vector<std::string>{"release"}));
  EXPECT_EQ(row(4)->Top(), kRow) << "Pen moves up under the category";
  EXPECT_EQ(list.description_name(), "Geometry");

  click_row(1);
  EXPECT_TRUE(row(2)->Visible());
  EXPECT_EQ(row(4)->Top(), 3 * kRow);

  // Back in the Alphabetic view the category row is gone.
  list.TabStrip_Click(0);
  EXPECT_FALSE(row(1)->Visible());
  EXPECT_EQ(row(2)->Top(), 0);
}

TEST_F(PropListTest, SwitchesAreKeptAndReported) {
  struct View : PropListView {
    int switched = 0;
    void switches_changed() override { ++switched; }
  } view;
  list.set_view(&view);
  EXPECT_TRUE(list.ShowObjectCombo());
  EXPECT_TRUE(list.ShowTabs());
  EXPECT_TRUE(list.ShowDescription());
  list.ShowTabs(false);
  list.ShowObjectCombo(false);
  list.ShowDescription(false);
  EXPECT_FALSE(list.ShowTabs());
  EXPECT_FALSE(list.ShowObjectCombo());
  EXPECT_FALSE(list.ShowDescription());
  EXPECT_EQ(view.switched, 3);
  list.set_view(nullptr);
}

}  // namespace
