/*
 * Answers questions about tool slots, finds the tool in use, counts the path groups placed with a
 * slot and words tools for messages, without changing either table.
 */
#include "model/tools.h"

#include <set>

#include "model/attributes.h"
#include "support/ui.h"
#include "support/vb.h"

namespace model {

bool tool_slot_free(int slot) {
  return vb::Trim(tools().toolname.at(slot)).empty();
}

bool tool_listed(int slot) { return !tools().toolname.at(slot).empty(); }

int first_free_tool_slot() {
  for (int slot = 0; slot < kOfferedToolSlots; ++slot)
    if (tool_slot_free(slot)) return slot;
  return -1;
}

std::string default_tool_name(int slot) { return "Tool #" + std::to_string(tool_number(slot)); }

float tool_radius_of_number(int number) {
  // Number 99 is the last one accepted and reads index 98; 0 and 100 get the fallback radius.
  if (number < 1 || number > kOfferedToolSlots) return kUnknownToolRadius;
  return tools().toolradius[number - 1];
}

std::optional<int> current_tool(const std::string& action) {
  int slot = tools().selectedtool;
  // Index 99 passes here, although first_free_tool_slot never offers it.
  if (slot >= 0 && slot < kToolSlots) return slot;
  std::string text = slot < 0 ? "No tool is selected. Choose a tool in the Tool Chest first."
                              : "The selected tool number " + std::to_string(tool_number(slot)) +
                                    " is not in the Tool Chest. Choose a tool in the Tool Chest first.";
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation, action);
  return std::nullopt;
}

int paths_placed_with(int slot) {
  const auto& t = tables();
  std::set<int32_t> groups;
  // Hidden rows count too, and the set merges repeats: matching rows in groups 2, 2 and 4 give 2.
  for (int row = 1; row <= t.pathcount; ++row)
    if (path_tool(t.psattr[row]) == slot) groups.insert(path_group(t.psattr[row]));
  return static_cast<int>(groups.size());
}

std::string tool_in_messages(int slot) {
  const std::string name = vb::Trim(tools().toolname.at(slot));
  const std::string number = default_tool_name(slot);
  // Index 2 named "Tool #3" gives just "Tool #3", not the same text twice.
  return name.empty() || name == number ? number : number + " (" + name + ")";
}

std::string paths_text(int count) { return std::to_string(count) + (count == 1 ? " path" : " paths"); }

}  // namespace model
