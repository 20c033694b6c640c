// The rows of the property list: layout from the top index, the top index
// following the selection (also with hidden rows before the view), index
// errors, hit tests, moving the selection, views, and what a row paints.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editing/prop_list.h"
#include "editing/prop_list_items.h"
#include "prop_list_fixture.h"
#include "support/errors.h"

namespace {

using prop_list_test::kRow;
using prop_list_test::RecordingCanvas;
using prop_list_test::Rows;

class PropListItemsTest : public ::testing::Test {
 protected:
  RecordingCanvas canvas;
  PropList list{canvas};
  CPropListItems& items = list.PropListItems();

  void show(std::shared_ptr<Rows> object, const char* name = "Entity 1-Line") {
    object_ = std::move(object);
    list.AddObject(name, object_);
    list.list_area_resized(canvas.width);
  }
  const CPropListItems::Row& row(int position) { return items.Item(position); }
  // Positions of the rows laid out in view, in order.
  std::vector<int> shown() {
    std::vector<int> v;
    for (int i = 1; i <= items.Count(); ++i)
      if (row(i)->Visible() && row(i)->Top() >= 0) v.push_back(i);
    return v;
  }

  std::shared_ptr<Rows> object_;
};

void expect_vb_error(const std::function<void()>& f, int32_t number, const std::string& description = "") {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const support::VbError& e) {
    EXPECT_EQ(e.Number, number);
    if (!description.empty()) {
      EXPECT_EQ(e.Description, description);
      EXPECT_EQ(e.Source, "CPropListItems");
    }
  }
}

TEST_F(PropListItemsTest, TopIndexFollowsTheSelectionAndTheLayoutStartsThere) {
  show(Rows::numbered(12));
  ASSERT_EQ(items.Count(), 12);
  EXPECT_EQ(items.TargetHeightInItems(), 5);
  EXPECT_LE(items.TopIndex(), 1) << "the first row heads the view";

  items.SelectedItemIndex(6);
  EXPECT_EQ(items.TopIndex(), 2);
  items.SelectedItemIndex(9);
  EXPECT_EQ(items.TopIndex(), 8) << "row 9 lies in the last five: the last five are shown";
  items.SelectedItemIndex(3);
  EXPECT_EQ(items.TopIndex(), 3);
  items.SelectedItemIndex(5);
  EXPECT_EQ(items.TopIndex(), 3) << "a row in view moves nothing";

  items.Paint();
  EXPECT_EQ(row(2)->Top(), -1000);
  EXPECT_EQ(row(3)->Top(), 0);
  EXPECT_EQ(row(4)->Top(), kRow);
  EXPECT_EQ(row(7)->Top(), 4 * kRow);
  EXPECT_EQ(row(7)->Height(), kRow);

  items.Scroll(1);
  EXPECT_EQ(items.TopIndex(), 1);
  EXPECT_EQ(row(1)->Top(), 0);
}

// The rule for hidden rows: the top index, the scroll position and the
// layout all count visible rows.  In the Alphabetic view the category row
// leads, hidden.
TEST_F(PropListItemsTest, TopIndexCountsVisibleRowsWhenTheHiddenCategoryRowLeads) {
  show(Rows::numbered(12, true));
  ASSERT_EQ(items.Count(), 13);
  EXPECT_EQ(items.VisibleCount(), 12);
  EXPECT_FALSE(row(1)->Visible());

  items.SelectedItemIndex(7);  // the sixth visible row
  EXPECT_EQ(items.TopIndex(), 2);
  items.Paint();
  EXPECT_EQ(shown(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(row(3)->Top(), 0) << "the second visible row heads the view";
  EXPECT_EQ(row(7)->Top(), 4 * kRow) << "the selected row is the last of the five that fit";
  EXPECT_EQ(items.HitTest(10, 4 * kRow + 1), row(7));

  items.SelectedItemIndex(13);
  EXPECT_EQ(items.TopIndex(), 8);
  items.Paint();
  EXPECT_EQ(row(13)->Top(), 4 * kRow) << "the last row shows at the bottom";

  // In the Categorized view the category row counts.
  items.Paint(kCategorized);
  items.Scroll(0);
  items.SelectedItemIndex(7);
  EXPECT_EQ(items.TopIndex(), 3);
  items.Paint();
  EXPECT_EQ(row(3)->Top(), 0);
  EXPECT_EQ(row(7)->Top(), 4 * kRow);
}

TEST_F(PropListItemsTest, IndexErrorsAndTheEndsOfTheCollection) {
  show(Rows::numbered(4));
  items.SelectedItemIndex(5);
  EXPECT_EQ(items.SelectedItemIndex(), 4) << "Count + 1 selects the last row";
  EXPECT_EQ(items.SelectedItem(), row(4));
  items.SelectedItemIndex(0);
  EXPECT_EQ(items.SelectedItemIndex(), 1) << "0 selects the first row";
  EXPECT_TRUE(row(1)->Selected());
  EXPECT_FALSE(row(4)->Selected());

  expect_vb_error([&] { items.SelectedItemIndex(6); }, 5, "Invalid index");
  expect_vb_error([&] { items.SelectedItemIndex(-1); }, 5, "Invalid index");
  EXPECT_EQ(items.SelectedItemIndex(), 1) << "a refused index changes nothing";
  expect_vb_error([&] { items.Item(0); }, 9);
  expect_vb_error([&] { items.Item(5); }, 9);
  expect_vb_error([&] { items.Item("no such key"); }, 5);

  auto keyed = std::make_shared<CPropListItem>();
  items.Add(keyed, "k");
  EXPECT_EQ(items.Item("k"), keyed);
  expect_vb_error([&] { items.Add(std::make_shared<CPropListItem>(), "k"); }, 457);
  items.Remove("k");
  EXPECT_EQ(items.Count(), 4);

  // Removing rows keeps the selection on its row, or drops it with it.
  items.SelectedItemIndex(3);
  items.Remove(1);
  EXPECT_EQ(items.SelectedItemIndex(), 2);
  items.Remove(2);
  EXPECT_EQ(items.SelectedItemIndex(), -2);
  EXPECT_EQ(items.SelectedItem(), nullptr);
}

TEST_F(PropListItemsTest, AnEmptyCollectionSelectsNothing) {
  EXPECT_EQ(items.VisibleCount(), 0);
  EXPECT_EQ(items.TargetHeightInItems(), 1);
  items.SelectFirst();
  items.SelectLast();
  items.SelectNext();
  items.SelectPrev();
  items.SelectedItemIndex(0);
  items.SelectedItemIndex(1);
  EXPECT_EQ(items.SelectedItemIndex(), -2);
  EXPECT_EQ(items.SelectedItem(), nullptr);
  expect_vb_error([&] { items.SelectedItemIndex(2); }, 5, "Invalid index");
}

TEST_F(PropListItemsTest, HitTests) {
  auto object = Rows::numbered(8, true);
  show(object);
  items.Paint(kCategorized);
  row(3)->Enabled(false);
  // Row 1 is the category at y 0; rows follow every 225 twips.
  const int32_t indent = 180, divider = 1500;
  ASSERT_EQ(row(2)->indent(), indent);
  ASSERT_EQ(row(2)->divider(), divider);
  struct Case {
    const char* what;
    float x, y;
    int hit, field;  // positions, 0 none
  } cases[] = {
      {"expander of the category row", indent - 1.0f, 10, 1, 1},
      {"name of the category row", indent + 1.0f, 10, 1, 0},
      {"name column of a property row", divider - 1.0f, kRow + 10.0f, 2, 0},
      {"value column of a property row", divider + 1.0f, kRow + 10.0f, 2, 2},
      {"a row's last twip", 2000, 2.0f * kRow - 1, 2, 2},
      {"a disabled row is hit but its value is not", 2000, 2.0f * kRow + 1, 3, 0},
      {"below the last row", 2000, 9.0f * kRow + 1, 0, 0},
  };
  for (const auto& c : cases) {
    const auto hit = items.HitTest(c.x, c.y);
    const auto field = items.HitTestField(c.x, c.y);
    EXPECT_EQ(hit, c.hit ? row(c.hit) : nullptr) << c.what;
    EXPECT_EQ(field, c.field ? row(c.field) : nullptr) << c.what;
  }

  // Alphabetic: the category row is hidden, the indent 0; rows scrolled
  // above the view are not hit.
  items.Paint(kAlphabetic);
  EXPECT_EQ(row(2)->Top(), 0);
  EXPECT_EQ(items.HitTest(10, 10), row(2));
  EXPECT_FALSE(row(1)->HitTestField(0, 0));
  EXPECT_FALSE(row(2)->HitTestField(0, 10)) << "no expander column without an indent";
  items.Scroll(3);
  EXPECT_EQ(row(2)->Top(), -1000);
  EXPECT_EQ(row(3)->Top(), -1000);
  EXPECT_EQ(items.HitTest(2000, 0), row(4)) << "the top of the list is the first row shown";
}

TEST_F(PropListItemsTest, MovingTheSelectionSkipsHiddenRows) {
  show(Rows::numbered(4, true));  // category (hidden), P1..P4
  items.SelectNext();
  EXPECT_EQ(items.SelectedItemIndex(), 2) << "with none selected, the first visible row";
  items.SelectFirst();
  EXPECT_EQ(items.SelectedItemIndex(), 2) << "the hidden category row is skipped";
  items.SelectLast();
  EXPECT_EQ(items.SelectedItemIndex(), 5);
  items.SelectNext();
  EXPECT_EQ(items.SelectedItemIndex(), 5) << "nothing after the last row";
  items.SelectPrev();
  EXPECT_EQ(items.SelectedItemIndex(), 4);

  // Later rows all hidden: the run ends on the last row, taken although hidden.
  row(5)->Visible(false);
  items.Paint(kCategorized);
  row(4)->Visible(false);
  row(5)->Visible(false);
  items.SelectedItemIndex(3);
  items.SelectNext();
  EXPECT_EQ(items.SelectedItemIndex(), 5);
  EXPECT_FALSE(items.SelectedItem()->Visible());
  items.SelectPrev();
  EXPECT_EQ(items.SelectedItemIndex(), 3) << "back over the hidden rows";
  items.SelectFirst();
  EXPECT_EQ(items.SelectedItemIndex(), 1) << "the category row shows in the Categorized view";

  items.Deselect();
  items.SelectPrev();
  EXPECT_EQ(items.SelectedItemIndex(), 1) << "with none selected, the first row too";
}

TEST_F(PropListItemsTest, ViewsShowAndHideCategoryRows) {
  show(Rows::numbered(3, true));
  EXPECT_EQ(items.View(), "");
  items.Paint(kCategorized);
  EXPECT_TRUE(row(1)->Visible());
  row(2)->Visible(false);  // as a collapse leaves it
  items.Paint();
  EXPECT_FALSE(row(2)->Visible()) << "the Categorized view keeps a row's collapse";
  EXPECT_EQ(items.VisibleCount(), 3);

  items.Paint(kAlphabetic);
  EXPECT_FALSE(row(1)->Visible());
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(row(i)->Visible()) << i;
  EXPECT_EQ(items.VisibleCount(), 3);
  items.Paint(kCategorized);
  EXPECT_TRUE(row(1)->Visible());
  EXPECT_EQ(items.View(), kCategorized);
}

TEST_F(PropListItemsTest, RowsPaintTheirCellsNamesAndValues) {
  show(Rows::numbered(3, true));
  items.Paint(kCategorized);
  canvas.ops.clear();
  items.SelectedItemIndex(2);
  row(3)->Enabled(false);
  canvas.width = 2885;
  items.Width(2885);
  items.Paint();

  // The divider is half the width (a half to the even neighbour); the name
  // starts after the indent.
  EXPECT_EQ(row(2)->divider(), 1442);
  EXPECT_EQ(row(2)->indent(), 180);
  const auto* p1 = canvas.printed("P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->x0, 180 + 15);
  EXPECT_EQ(p1->y0, kRow + 15);
  EXPECT_EQ(p1->colour, system_colour(9)) << "a selected row's name in the caption text colour";
  const auto* v1 = canvas.printed("v1");
  ASSERT_NE(v1, nullptr);
  EXPECT_EQ(v1->x0, 1442 + 30);
  EXPECT_EQ(v1->colour, system_colour(8)) << "its value in the normal colour";
  EXPECT_EQ(canvas.printed("v2")->colour, system_colour(19)) << "a disabled row's value";
  EXPECT_EQ(canvas.printed("P2")->colour, system_colour(8));

  // The selected row's name cell in the selection colour, its value cell
  // and the other rows' cells in the window colour, outlined in the grid
  // colour.
  std::vector<prop_list_test::Op> cells;
  for (const auto& op : canvas.ops)
    if (op.kind == "box" && op.y0 == kRow) cells.push_back(op);
  ASSERT_GE(cells.size(), 3u);
  const auto& name_cell = cells[cells.size() - 2];
  const auto& value_cell = cells.back();
  EXPECT_EQ(name_cell.x0, 180);
  EXPECT_EQ(name_cell.x1, 1442);
  EXPECT_EQ(name_cell.y1, 2 * kRow);
  EXPECT_EQ(name_cell.colour, system_colour(0));
  EXPECT_EQ(name_cell.fill, system_colour(2));
  EXPECT_EQ(value_cell.x0, 1442);
  EXPECT_EQ(value_cell.x1, 2885);
  EXPECT_EQ(value_cell.fill, system_colour(5));

  // The category row: its name in bold, an expander box with a minus while
  // expanded, a plus once collapsed.
  const auto* category = canvas.printed("Geometry");
  ASSERT_NE(category, nullptr);
  EXPECT_TRUE(category->bold);
  auto strokes = [&] {
    int n = 0;
    for (const auto& op : canvas.ops)
      if (op.kind == "line" && op.y1 < kRow) ++n;
    return n;
  };
  EXPECT_EQ(strokes(), 1);
  canvas.ops.clear();
  row(1)->Value(false);
  EXPECT_EQ(strokes(), 2);
  EXPECT_EQ(canvas.ops.front().kind, "box");
}

// A rebuild (Clear and the rows added again) keeps the selection on the
// same position, on the new row: never on a row that left the collection.
TEST_F(PropListItemsTest, ARebuildSelectsTheNewRowAtTheSelectedPosition) {
  show(Rows::numbered(5));
  items.SelectedItemIndex(3);
  const auto before = items.SelectedItem();
  list.NeedRefresh();
  EXPECT_EQ(items.SelectedItemIndex(), 3);
  ASSERT_NE(items.SelectedItem(), nullptr);
  EXPECT_NE(items.SelectedItem(), before);
  EXPECT_EQ(items.SelectedItem(), row(3));
  EXPECT_TRUE(row(3)->Selected());

  items.Clear();
  EXPECT_EQ(items.SelectedItem(), nullptr) << "no reference to a dropped row";
  EXPECT_EQ(items.SelectedItemIndex(), 3);
}

}  // namespace
