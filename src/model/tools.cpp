#include "model/tools.h"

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
  if (number < 1 || number > kOfferedToolSlots) return kUnknownToolRadius;
  return tools().toolradius[number - 1];
}

std::optional<int> current_tool(const std::string& action) {
  int slot = tools().selectedtool;
  if (slot >= 0 && slot < kToolSlots) return slot;
  std::string text = slot < 0 ? "No tool is selected. Choose a tool in the Tool Chest first."
                              : "The selected tool number " + std::to_string(tool_number(slot)) +
                                    " is not in the Tool Chest. Choose a tool in the Tool Chest first.";
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation, action);
  return std::nullopt;
}

}  // namespace model
