#include "display/batch_add_lines.h"

#include "display/add_seg.h"
#include "display/targets.h"
#include "document/undo.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/ui.h"

namespace frmMain {

void BatchAddLines(std::optional<std::vector<clsLineCoordinates>> Lines) {
  try {
    if (!Lines || Lines->empty()) return;
    // Text that does not fit whole is not engraved at all: the user is
    // told and neither the drawing nor the undo history changes.
    if (!Tesk37_A::room_for_segs(Lines->size())) return;
    // Nor is text placed so large or so far out that a line of it would
    // leave the range a drawing holds.
    for (const clsLineCoordinates& l : *Lines) {
      if (support::drawing_holds(l.x0) && support::drawing_holds(l.y0) && support::drawing_holds(l.x1) &&
          support::drawing_holds(l.y1))
        continue;
      support::msg_box(support::beyond_drawing_message("Placing this text here", "a line of it"),
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, "Text");
      return;
    }
    bool first = true;
    for (const clsLineCoordinates& l : *Lines) {
      AddSegLine(1, 8, l.y0, l.x0, l.y1, l.x1, display::ScreenProxy());
      Utilities::RecordSegmentUndo(model::tables().segcount, "A", first);
      if (first) {
        // The history has something to take back now, even if it was empty.
        support::shell().set_tool_enabled("miUndo", true);
        support::shell().set_tool_enabled("miRedo", false);
      }
      first = false;
    }
  } catch (...) {
    HuntERR31::PassOn("frmMain.BatchAddLines(Lines)", {HuntERR31::ParamValue::Object("Variant")});
  }
}

}  // namespace frmMain
