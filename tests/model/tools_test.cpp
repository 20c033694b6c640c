/*
 * Checks the tool table: which slots count as free or listed, how tool numbers map to slots, and
 * how the selected tool is looked up. Slots run from 0 to 99, and the number shown to the user is
 * the slot plus one. The tests write the shared tools() data directly and then call the lookup
 * functions.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "model/attributes.h"
#include "model/tools.h"

using model::tools;

TEST(ToolTable, AddOnAnEmptyTableTakesSlotZero) {
  EXPECT_EQ(model::first_free_tool_slot(), 0);
  EXPECT_EQ(model::default_tool_name(0), "Tool #1");
  EXPECT_EQ(model::default_tool_name(98), "Tool #99");
  EXPECT_FALSE(model::tool_listed(0));
}

TEST(ToolTable, FreeAndListedSlots) {
  // Free goes by the name being blank, listed by its not being empty, so a name made of spaces is
  // both.
  struct Case { std::string name; bool free, listed; };
  const Case cases[] = {
      {"", true, false},                    // never named: free, no row in the list
      {std::string(20, ' '), true, true},   // deleted: free, but keeps its row
      {" ", true, true},
      {"1/4 end mill", false, true},
      {"  x  ", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    tools().toolname[5] = c.name;
    EXPECT_EQ(model::tool_slot_free(5), c.free);
    EXPECT_EQ(model::tool_listed(5), c.listed);
  }
}

TEST(ToolTable, FirstFreeSlot) {
  auto& names = tools().toolname;
  names[0] = "Tool #1";
  names[1] = std::string(20, ' ');
  names[2] = "Tool #3";
  EXPECT_EQ(model::first_free_tool_slot(), 1);  // the deleted slot is reused first
  names[1] = "Tool #2";
  EXPECT_EQ(model::first_free_tool_slot(), 3);
}

// The search covers slots 0 to 98 and gives -1 once they are taken, even though slot 99 is still
// free.
TEST(ToolTable, SlotNinetyNineIsNeverOffered) {
  for (int slot = 0; slot < 99; ++slot) tools().toolname[slot] = model::default_tool_name(slot);
  EXPECT_EQ(model::first_free_tool_slot(), -1);
  EXPECT_TRUE(model::tool_slot_free(99));
}

// 30712 modulo 100 is slot 12, and the tool number is one more.
TEST(ToolTable, PathAttributeNamesTheToolNumber) { EXPECT_EQ(model::path_tool_number(30712), 13); }

TEST(ToolTable, RadiusOfAToolNumber) {
  tools().toolradius[0] = 0.125f;
  tools().toolradius[98] = 0.5f;
  tools().toolradius[99] = 0.75f;
  struct Case { int number; float radius; };
  for (Case c : {Case{1, 0.125f}, Case{99, 0.5f}, Case{100, 0.1f}, Case{0, 0.1f}, Case{-4, 0.1f}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(model::tool_radius_of_number(c.number), c.radius);
  }
}

TEST(ToolTable, CurrentToolInTheTable) {
  auto& ui = testing_support::ui();
  for (int16_t slot : {0, 12, 99}) {
    tools().selectedtool = slot;
    EXPECT_EQ(model::current_tool("Rough Cut Pocket"), slot);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

// A negative or out-of-range selection is refused with a message; the table
// is never read outside its slots.
TEST(ToolTable, CurrentToolRefusesABadSelection) {
  // Slot 100 is the first past the table, and the message shows it as number 101.
  struct Case { int16_t selected; const char* text; };
  const Case cases[] = {
      {-1, "No tool is selected. Choose a tool in the Tool Chest first."},
      {-32768, "No tool is selected. Choose a tool in the Tool Chest first."},
      {100, "The selected tool number 101 is not in the Tool Chest. Choose a tool in the Tool Chest first."},
  };
  auto& ui = testing_support::ui();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // Boxes pile up across the loop, and the size check below expects exactly one per case.
    ui.boxes.clear();
    tools().selectedtool = c.selected;
    EXPECT_EQ(model::current_tool("Place Path"), std::nullopt);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Place Path");
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(ui.boxes[0].icon, support::MsgIcon::Exclamation);
    EXPECT_EQ(ui.boxes[0].buttons, support::MsgButtons::OK);
  }
}
