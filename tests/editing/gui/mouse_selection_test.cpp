// Selecting with the mouse on the real main window: window selection
// crossing and inside, a short drag as a pick, path elements of high
// groups, and contiguous selection of chains, junctions and loops.
#include <QComboBox>

#include "editing/gui/mouse_fixture.h"
#include "editing/gui/prop_list_control.h"

#include <vector>

#include "model/geom_rows.h"
#include "support/shell_hooks.h"

namespace {

using mouse_test::MouseWindowTest;

std::vector<int> selected_rows() {
  std::vector<int> rows;
  const auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] >= 30000) rows.push_back(i);
  return rows;
}

void unselect_everything() {
  auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) t.sgattr[i] = 8;
  editing::AppState().UnselectAll();
}

}  // namespace

TEST_F(MouseWindowTest, WindowSelectionCrossingOrInsideAndAShortDragIsAPick) {
  start_empty();
  geom_test::line(1, 1.2f, 2, 1.2f);     // 1: inside the window
  geom_test::line(0.2f, 1.3f, 7.8f, 1.3f);  // 2: through it, both ends outside
  geom_test::line(6.1f, 0, 3.6f, 5.8f);  // 3: through it, missed by the nearest points of its corners
  geom_test::line(5, 5, 6, 5);           // 4: far away
  geom_test::seg(model::SEG_CW_ARC, 2, 1.9f, 0.8f, 1.9f, 1.4f, 1.9f);  // 5: an arc dipping into it
  settle();

  tool("miSelect");
  EXPECT_EQ(prompt(), "Click on entity or drag to select.  Hold <Shift> for exclusive mode.");
  drag(0.5f, 1, 7.5f, 1.5f);
  EXPECT_EQ(selected_rows(), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(model::tables().sgattr[1], 30008);
  EXPECT_EQ(editing::AppState().Selected(), (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paSelect) << "select stays for the next pick";
  keep_window_picture("window_select_crossing");

  unselect_everything();
  drag(0.5f, 1, 7.5f, 1.5f, Qt::ShiftModifier);  // inside only
  EXPECT_EQ(selected_rows(), (std::vector<int>{1}));

  // A drag of a few pixels is a pick of the nearest entity.
  unselect_everything();
  const float u = unit();
  press(5.5f, 5.1f);
  move(5.5f + 3 * u, 5.1f + 3 * u);
  release(5.5f + 4 * u, 5.1f + 4 * u);
  settle();
  EXPECT_EQ(selected_rows(), (std::vector<int>{4}));
  EXPECT_EQ(support::shell().property_entity(), 4) << "the property window shows the picked entity";

  // A window two pixels wide but tall is a window all the same: it catches
  // row 2, where a pick at its end would take the arc.
  unselect_everything();
  press(3, 1.1f);
  move(3 + 2 * u, 2);
  release(3 + 2 * u, 2.6f);
  settle();
  EXPECT_EQ(selected_rows(), (std::vector<int>{2}));

  // A window over nothing leaves the picture exactly as it was.
  unselect_everything();
  frmMain::redrawscreen();
  settle();
  const QImage plain = image();
  drag(4.5f, 4, 7.5f, 4.5f);
  EXPECT_TRUE(selected_rows().empty());
  EXPECT_EQ(mouse_test::differing_pixels(plain, image()), 0);

  // Unselect by a window; a verified boundary loses its mark for good.
  auto& t = model::tables();
  t.sgattr[1] = 29108;
  t.sgattr[4] = 30008;
  tool("miUnselect");
  drag(0.5f, 1, 7.5f, 1.5f, Qt::ShiftModifier);
  EXPECT_EQ(t.sgattr[1], 8);
  EXPECT_EQ(t.sgattr[4], 30008) << "outside the window: unchanged";
}

// Path elements carry group * 100 + tool, and 30000 while selected: groups
// of 28 and more are selected and unselected without wrapping round.
TEST_F(MouseWindowTest, WindowSelectionOfPathElementsOfHighGroups) {
  start_empty();
  geom_test::path(model::PATH_LINE, 1, 1, 3, 1, 0, 0, 2801);     // group 28, tool 2
  geom_test::path(model::PATH_LINE, 1, 1.5f, 3, 1.5f, 0, 0, 29905);  // group 299
  geom_test::path(model::PATH_LINE, 5, 5, 6, 5, 0, 0, 32801);    // already selected, outside
  document::settings().showtoolpaths = 1;
  settle();
  tool("miEditSegsOrPaths");
  ASSERT_NE(editing::main_fields().EditPaths, 0);
  tool("miSelect");
  drag(0.5f, 0.5f, 3.5f, 2);
  const auto& t = model::tables();
  EXPECT_EQ(t.psattr[1], 32801);
  EXPECT_EQ(t.psattr[2], 59905);
  EXPECT_EQ(t.psattr[3], 32801);
  drag(0.5f, 0.5f, 3.5f, 2);  // selected already: not raised again
  EXPECT_EQ(t.psattr[1], 32801);
  tool("miUnselect");
  drag(0.5f, 0.5f, 3.5f, 2);
  EXPECT_EQ(t.psattr[1], 2801);
  EXPECT_EQ(t.psattr[2], 29905);
  drag(0.5f, 0.5f, 3.5f, 2);  // unselected already: unchanged
  EXPECT_EQ(t.psattr[1], 2801);
  EXPECT_EQ(t.sgattr.size() > 0, true);
}

TEST_F(MouseWindowTest, ContiguousSelectionOfAChainAJunctionAndALoop) {
  start_empty();
  // An open chain of five lines, in mixed directions.
  geom_test::line(0.5f, 4, 1, 4);
  geom_test::line(1.5f, 4, 1, 4);
  geom_test::line(1.5f, 4, 2, 4.5f);
  geom_test::line(2, 4.5f, 2.5f, 4);
  geom_test::line(3, 4, 2.5f, 4);
  // A T: rows 6 and 7 meet row 8 at its start point (5, 1).
  geom_test::line(4, 1, 5, 1);
  geom_test::line(5, 2, 5, 1);
  geom_test::line(5, 1, 6.5f, 1);
  // A closed square of four lines.
  geom_test::line(1, 1, 2, 1);
  geom_test::line(2, 1, 2, 2);
  geom_test::line(2, 2, 1, 2);
  geom_test::line(1, 2, 1, 1);
  settle();

  tool("miSelectContiguous");
  EXPECT_EQ(prompt(), "Click on entity to select contiguous entities");
  click(1.6f, 4.1f);
  EXPECT_EQ(selected_rows(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(ui().boxes.empty());

  unselect_everything();
  click(6, 1.05f);  // row 8: its start is the junction
  EXPECT_EQ(selected_rows(), (std::vector<int>{8}));
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "Branching detected. Select the correct branch at the following points: \r\n\r\n(5,1)");

  unselect_everything();
  click(1.5f, 2.05f);
  EXPECT_EQ(selected_rows(), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(ui().boxes.size(), 1u);
  keep_window_picture("contiguous_loop");

  tool("miUnselectContiguous");
  click(1.5f, 2.05f);
  EXPECT_TRUE(selected_rows().empty());
}

// A long chain is selected by one click (the walk keeps its own stack),
// with the docked property window listing every selected line.
TEST_F(MouseWindowTest, ContiguousSelectionOfALongChainByOneClick) {
  start_empty();
  constexpr int kLines = 30000;
  // A zigzag from (1, 3) to the right, 0.01 wide per line.
  auto x = [](int i) { return 1 + 0.01f * static_cast<float>(i); };
  auto y = [](int i) { return i % 2 == 0 ? 3.0f : 3.5f; };
  for (int i = 0; i < kLines; ++i) geom_test::line(x(i), y(i), x(i + 1), y(i + 1));
  tool("miSelectContiguous");
  click(1.003f, 3.15f);
  const auto& t = model::tables();
  int selected = 0;
  for (int i = 1; i <= t.segcount; ++i) selected += t.sgattr[i] == 30008;
  EXPECT_EQ(selected, kLines);
  EXPECT_TRUE(ui().boxes.empty());
  auto* objects = w().findChild<PropListControl*>("PropList1");
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->cboObject->count(), kLines);
  EXPECT_EQ(objects->cboObject->itemText(0).toStdString(), "Entity 1-Line");
  EXPECT_EQ(objects->cboObject->itemText(kLines - 1).toStdString(), "Entity 30000-Line");
}
