#include "display/batch_add_lines.h"

#include "display/add_seg.h"
#include "display/targets.h"
#include "document/undo.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace frmMain {

void BatchAddLines(std::optional<std::vector<clsLineCoordinates>> Lines) {
  try {
    if (!Lines || Lines->empty()) return;
    // Text that does not fit whole is not engraved at all: the user is
    // told and neither the drawing nor the undo history changes.
    if (!Tesk37_A::room_for_segs(Lines->size())) return;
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
