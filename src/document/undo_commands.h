#pragma once
// Edit > Undo and Edit > Redo: replay the change records of the undo
// history against the drawing and path tables (document/undo_replay.h).
// Undo goes back from the newest record to the start record of the newest
// action; redo goes forward up to the start record of the next action.
#include "document/undo.h"

namespace frmMain {
// Takes back the newest recorded action, then redraws and sets the tool
// states "miUndo" (something left to undo) and "miRedo" (something to redo).
void Undo_Last_Change();
// Repeats the action undo took back last; tool states and redraw as undo.
void Redo_Last_Change();
// An undo or redo whose rows a table cannot hold (rows added since by a
// command that records nothing, such as the bolt-hole circle's cycles)
// replays nothing: the user is told once ("Drawing Full" / "Tool Path
// Full"), and both tables and the history stay as they were, so the action
// can still be taken back or repeated once there is room.  Paths come back
// only at the size their tool had when they were recorded: the user is
// asked to give the tool that size back, or told why nothing was done
// (document::may_bring_back).
}  // namespace frmMain

namespace Utilities {
// The highest drawing row in 1..count matching rec: same type, start and end
// coinciding within the aperture, and (other than lines and rectangles) the
// centre equal to 4 decimals.  -1 when none.
int FindDrawingSegment(const clsSegment& rec, int count);
// The highest path row in 1..count with rec's type whose start, end and
// centre coincide with rec's within the aperture.  -1 when none.
int FindPathSegment(const clsSegment& rec, int count);
}  // namespace Utilities
