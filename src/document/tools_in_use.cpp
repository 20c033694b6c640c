/*
 * Guards the sizes of tools that have already placed paths, comparing diameters as the text the
 * user sees, so a difference too small to show raises no question. The check before a setup read
 * only asks and leaves the chest alone. The check before an Undo or Redo step may also write the
 * old sizes back into the chest. Comparisons are made in the drawing's units, while the chest
 * keeps its radii in its own, so a factor is applied on the way out and divided away on the way
 * in.
 */
#include "document/tools_in_use.h"

#include "document/file_state.h"
#include "document/machining.h"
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
    // The loaded radius is still in the setup's units: 0.125 with a factor of 25.4 shows as a
    // diameter of 6.35.
    const std::string then = diameter_text(2 * loaded.toolradius[slot] * factor);
    // A slot that loses its name is reported even when both diameters read the same, because the
    // tool itself would go.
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

bool tool_has_size(int slot, float radius) {
  if (model::tool_slot_free(slot)) return false;
  const float now = tool_radius(slot);
  // The shown text decides when the floats differ slightly, as after a conversion of units: with
  // five decimals, radii 0.125 and 0.1250001 both show 0.25000.
  return now == radius || diameter_text(2 * now) == diameter_text(2 * radius);
}

namespace {

// "0.25000", "0.25000 and 0.50000".
std::string sizes_text(const std::vector<float>& radii) {
  std::string text;
  for (size_t k = 0; k < radii.size(); ++k)
    text += (k == 0 ? "" : k + 1 == radii.size() ? " and " : ", ") + diameter_text(2 * radii[k]);
  return text;
}

}  // namespace

bool may_bring_back(const std::vector<ReturningPaths>& returning, const std::string& command) {
  if (returning.empty()) return true;
  std::string lines;
  bool one_size_each = true;
  for (const ReturningPaths& r : returning) {
    // One tool wanted at two sizes, or still called by paths that stay, blocks the whole step, not
    // just its own paths.
    const bool blocked = r.radii.size() != 1 || r.staying > 0;
    one_size_each = one_size_each && !blocked;
    lines += model::tool_in_messages(r.slot) + ", " + model::paths_text(r.paths) + ": placed at " +
             sizes_text(r.radii) + ", ";
    if (model::tool_slot_free(r.slot))
      lines += "not in the tool chest now";
    else
      lines += diameter_text(2 * tool_radius(r.slot)) + " now";
    if (r.staying > 0)
      lines += ", and " + model::paths_text(r.staying) + " the drawing keeps call" + (r.staying == 1 ? "s" : "") +
               " it as it is";
    lines += "\n";
  }
  // The endings added below fit "undo" and "redo" alike: undone, undoes. Another command name
  // would need other wording.
  const std::string verb = vb::LCase(command);
  const std::string text = command + " brings back paths placed for other tool sizes than the tool chest has now:\n" +
                           lines;
  if (!one_size_each) {
    support::msg_box(text + "A tool has one size in a CNC program: nothing was " + verb + "ne.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, command);
    return false;
  }
  if (support::msg_box(text + "\nOK gives the tools back the sizes the paths were placed for, and " + verb +
                           "es; Cancel " + verb + "es nothing.",
                       support::MsgButtons::OKCancel, support::MsgIcon::Exclamation,
                       command) != support::MsgResult::OK)
    return false;
  auto& t = model::tools();
  // Every entry has exactly one radius here, as the others returned above, so front() is the whole
  // wish.
  for (const ReturningPaths& r : returning) {
    if (model::tool_slot_free(r.slot)) t.toolname.at(static_cast<size_t>(r.slot)) = model::default_tool_name(r.slot);
    // Recorded radii are in drawing units and the chest's are not, hence the division: 3.175 with
    // a factor of 25.4 is stored as 0.125.
    t.toolradius.at(static_cast<size_t>(r.slot)) = r.radii.front() / tool_chest_factor();
  }
  // The step-over follows the tool in use, and the chest is the setup's.
  derive_step_over(machining(), t, tool_chest_factor());
  file_state().systemparamschanged = -1;
  return true;
}

}  // namespace document
