#pragma once
// Selection of many rows at once.  Selection is carried in the attributes
// (an entity selected is pen + 30000, a path element its code + 30000); the
// property window's list in AppState().Selected() follows the entities.
// Every changed row is drawn again on the screen; nothing is recorded for
// undo and the saved flag is left alone.
#include <cstdint>
#include <string>
#include <vector>

namespace Tesk37_B {
// Select All: with the edit target on the drawing, every entity below 30000
// becomes pen + 30000 (a verified boundary becomes a plain selected entity)
// and the property window takes every entity; on the tool path, every
// element below 30000 is raised by 30000.  Every row is drawn again.
void select_all();
}  // namespace Tesk37_B

namespace Tesk37_A {
// Unselect All: on the drawing, every entity of 30000 or more keeps only
// its pen and the property window empties; on the tool path, every element
// of 30000 or more is lowered by 30000 (the entities stay as they are).
// Every row is drawn again.
void unselect_all();
}  // namespace Tesk37_A

namespace editing {
// Unselect All without drawing a row: for a command that redraws the whole
// screen next, so each row is drawn once, unselected, by that redraw.
void clear_selection();
// Marks drawing row n selected (pen + 30000) or unselected (the pen),
// draws it again and adds it to / removes it from the property window.
void mark_entity(int n, bool select);
}  // namespace editing

namespace frmMain {
// Selects (SelectSegments true) or unselects every entity the window with
// corners (x0, y0) and (x1, y1) catches: with inside, the entities whose two
// end points lie in it (widened by 0.0015); otherwise also those it
// crosses.  Every entity caught is rewritten from its pen (a verified
// boundary becomes a plain entity), drawn again and added to or removed
// from the property window's list.
void SelectWindow(bool SelectSegments, double x0, double y0, double x1, double y1, bool inside);
// The same over the tool path: an element caught is raised to its selected
// code or lowered to its plain one (never twice) and drawn again.
void SelectWindowPaths(bool SelectSegments, double x0, double y0, double x1, double y1, bool inside);

// Selects (or unselects) entity Seg and every entity joined to it end to
// end, at most one neighbour followed at each end; Tagged (rows 1..segcount,
// all false on entry) records the entities visited.  The start side is
// walked completely before the end side.  Returns the points where more
// than one entity joins, each as CR LF and "(x,y)"; "" without branches.
// The walk keeps its own stack, so a chain of any length is safe.
std::string SelectContiguous(bool SelectSegments, int Seg, std::vector<bool>& Tagged);
}  // namespace frmMain
