/*
 * Runs the Undo and Redo commands by handing the step to the replay functions, then refreshing the
 * screen and tool states from the history's new counts. The two row searches stand apart from that
 * path: they only read the model tables.
 */
#include "document/undo_commands.h"

#include "document/undo_replay.h"
#include "model/aperture.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace {

void update_undo_tools() {
  support::shell().set_tool_enabled("miUndo", Utilities::UndoCount() >= 1);
  // With five records and a two-record action just undone, the counts are 5 and 3, so both tools
  // are enabled.
  support::shell().set_tool_enabled("miRedo", Utilities::UndoTopCount() > Utilities::UndoCount());
}

}  // namespace

namespace Utilities {

int FindDrawingSegment(const clsSegment& rec, int count) {
  const auto& t = model::tables();
  const float aperture = model::aperture();
  // Walking down makes the first hit the highest row; count is not checked against the table, and
  // 0 gives -1.
  for (int row = count; row >= 1; --row)
    if (document::entity_matches(t.sgtype[row], t.x0[row], t.y0[row], t.x1[row], t.y1[row], t.xc[row], t.yc[row], rec,
                                 aperture))
      return row;
  return -1;
}

int FindPathSegment(const clsSegment& rec, int count) {
  const auto& t = model::tables();
  const float aperture = model::aperture();
  for (int row = count; row >= 1; --row)
    if (document::path_coincides(t.pstype[row], t.psx0[row], t.psy0[row], t.psx1[row], t.psy1[row], t.psxc[row],
                                 t.psyc[row], rec, aperture))
      return row;
  return -1;
}

}  // namespace Utilities

namespace frmMain {

void Undo_Last_Change() {
  try {
    // False means the undo position is back where the step began and no row was written.
    if (!document::replay_undo()) return;
  } catch (...) {
    // The records taken so far stay on the redo side.
    HuntERR31::Report("Undo_Last_Change");
    return;
  }
  support::shell().request_redraw();
  update_undo_tools();
}

void Redo_Last_Change() {
  if (!document::replay_redo()) return;
  update_undo_tools();
  support::shell().request_redraw();
}

}  // namespace frmMain
