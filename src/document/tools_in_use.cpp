#include "document/tools_in_use.h"

#include "document/number_formats.h"
#include "document/units.h"
#include "model/tools.h"
#include "support/ui.h"
#include "support/vb.h"

namespace document {

std::string diameter_text(float diameter) { return vb::Format(diameter, number_formats().numformat); }

bool may_replace_tools_in_use(const model::ToolTable& loaded, float factor, const std::string& setup_name) {
  std::string changes;
  for (int slot = 0; slot < model::kToolSlots; ++slot) {
    const int paths = model::paths_placed_with(slot);
    if (paths == 0) continue;
    const std::string now = diameter_text(2 * tool_radius(slot));
    const std::string then = diameter_text(2 * loaded.toolradius[slot] * factor);
    const bool freed = vb::Trim(loaded.toolname[slot]).empty() && !model::tool_slot_free(slot);
    if (now == then && !freed) continue;
    changes += model::tool_in_messages(slot) + ", " + model::paths_text(paths) + ": " +
               (freed ? "no tool of that number in the setup" : now + " now, " + then + " in the setup") + "\n";
  }
  if (changes.empty()) return true;
  const std::string text = "The setup " + setup_name +
                           " changes tools that placed paths in this drawing:\n" + changes +
                           "The paths stay where they were placed, and the CNC program will list the tools "
                           "as the setup has them.\n\nLoad the setup all the same?";
  return support::msg_box(text, support::MsgButtons::OKCancel, support::MsgIcon::Exclamation, "Tool Chest") ==
         support::MsgResult::OK;
}

}  // namespace document
