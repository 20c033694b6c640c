#pragma once
// The draw modes: with no pending action, a click on the drawing adds the
// geometry of AppState().DrawMode() at editing::main_fields().cursorx /
// cursory, anchored on the marker point (the last remembered click).
//   1 line from the marker to the click; the marker follows (chains)
//   2 arc through three points: marker (start), second click (end), click
//   3 arc from the marker to the second click about a centre near the click
//   5 circle through three points
//   6 rectangle of four lines with corners marker and click (one undo
//     action); the marker stays
//   7 circle about the marker through the click; the marker stays
// The three-point modes collect their second point on the first click.
// New entities have pen 8; circles are clockwise arcs ending on their start.
// Each addition is one undo action.
#include "display/drawing_target.h"

namespace frmMain {
// One click of the draw mode; lines, rectangles and centre circles are drawn
// on target, the three-point shapes by their previews on the screen.
// Ends one-shot object snaps.  Failures are reported
// ("frmMain.draw_Action(target)").
void draw_Action(display::DrawingTarget& target);
}  // namespace frmMain
