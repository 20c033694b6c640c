#pragma once
// Moving the drawing and the tool path by a vector, with undo records.
#include <cstdint>
#include <string>

namespace Tesk37_B {

// Shifts drawing rows First..segcount and every path element by (dx, dy).
// The drawing rows are recorded as one change of them
// (Utilities::RecordRowsChanged), so Undo and Redo give them back in their
// order; each path element "D" before and "A" after its shift.  Drawing
// row 1 and path row 1 each open an undo action of their own, so with
// First = 1 one undo takes back the path shift and the next the drawing
// shift.
// Machine cycles (model::path_is_cycle, G73 as much as G81) move their
// position only (their peck depth and dwell stay).  Enables "miUndo" and disables "miRedo" when anything was
// in range.  Nothing is redrawn and the saved flag is left alone.
void move_all(float& dx, float& dy, int32_t First);

// Shifts the drawing rows whose attribute is exactly 30008 (selected, pen 8)
// by (dx, dy), recorded as one change of them that opens an undo action
// (Utilities::RecordRowsChanged); paths never move.  Enables "miUndo" and disables
// "miRedo" when a row moved.  Nothing is redrawn.
void move_selected(float dx, float dy);

}  // namespace Tesk37_B

namespace editing {

// Shifts drawing rows first..segcount by (dx, dy) as one undo action of its
// own (Utilities::RecordRowsChanged); path elements and rows before first
// stay.  Enables "miUndo" and disables "miRedo" when a row moved.
void move_rows(float dx, float dy, int first);

// What a move by (dx, dy) would put outside the range a drawing holds, as
// a message names it ("entity 3", "path element 2"), or "" when nothing:
// the rows Tesk37_B::move_selected shifts when selected_only, else those
// move_all shifts from row 1.  The commands ask before they move, so that
// a move is refused whole.
std::string moved_outside(float dx, float dy, bool selected_only);

}  // namespace editing
