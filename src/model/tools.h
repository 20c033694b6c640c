#pragma once
// Rules shared by every user of the tool table (model::tools()).
//
// Users and the CNC program see a slot's index + 1 as its tool number.  The
// tool chest offers slots 0..98 only (tool numbers 1..99); slot 99 exists
// but is never offered.  A slot is free when its name, blanks trimmed, is
// empty; the tool list shows every slot whose name is not "" (so a deleted
// tool, named with blanks, keeps its row until reused).
#include <optional>
#include <string>

#include "model/tables.h"

namespace model {

constexpr int kOfferedToolSlots = 99;  // slots 0..98
// Radius used for a tool number that names no offered slot.
constexpr float kUnknownToolRadius = 0.1f;

constexpr int tool_number(int slot) { return slot + 1; }

// The slot's name is empty once leading and trailing blanks are removed.
bool tool_slot_free(int slot);
// The tool list shows the slot (its name is not the empty string).
bool tool_listed(int slot);
// The lowest free offered slot, or -1 when slots 0..98 are all named.
int first_free_tool_slot();
// "Tool #" and the tool number of the slot, no blank between ("Tool #1").
std::string default_tool_name(int slot);
// The radius of tool number 1..99; kUnknownToolRadius for any other number.
float tool_radius_of_number(int number);

// The slot of the tool in use.  When selectedtool is negative (no tool) or
// outside the table, tells the user in a message box titled `action` and
// returns nothing; operations that need a tool stop then instead of reading
// outside the table.
std::optional<int> current_tool(const std::string& action);

// A tool that placed paths in the open drawing is in use: the program
// calls it by its slot for those paths, and they were placed for the size
// it had.  Its paths are the path groups with a row whose tool index is
// the slot (a profile placed in several passes at one go is one group, as
// the path order map lists it).  0 when it placed none.
int paths_placed_with(int slot);
// How messages name a tool: "Tool #1 (1/4 end mill 2 flute)", or "Tool #1"
// when the slot has no name or its default one.
std::string tool_in_messages(int slot);
// "1 path", "3 paths".
std::string paths_text(int count);

}  // namespace model
