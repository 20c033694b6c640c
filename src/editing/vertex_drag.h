#pragma once
// Dragging a vertex: the common end point of several drawing entities (or,
// while the tool path is edited, of visible path elements) is grabbed when
// the button goes down on the drawing with pending action 10, previewed
// with the not-xor pen while the button is held, and moved when it is
// released.  Every line and arc ending there follows; an arc keeps its
// radius, its direction and its other end.
//
// The drawing's mouse handlers drive it with three calls, keeping the band
// end (the point the preview was last drawn to) themselves:
//   button down at P:   frmMain::vertex_grab(P); the band end := P
//   move to Q, held:    frmMain::vertex_rubber_band(band end) (erases),
//                       frmMain::vertex_rubber_band(Q); the band end := Q
//   button up at R:     R grid-snapped as every pick is (no feature point
//                       and the cursor grid on), frmMain::vertex_drop(R),
//                       the property window's refresh flag set, a full
//                       redraw (which replaces the last preview).
#include <cstdint>
#include <vector>

namespace frmMain {

// The grabbed vertex and the rows (drawing rows, or path rows while the
// tool path is edited) with an end point exactly there.  DragItems holds
// the rows in slots 1, 2, ...; slot 0 and unused slots hold 0.  The fields
// keep their values after the drop; the next grab overwrites them.
struct VertexDragFields {
  float DragVertexX = 0, DragVertexY = 0;
  std::vector<int16_t> DragItems;
};
VertexDragFields& vertex_drag();

// Button down at (X, Y): the nearest end point of any entity (of a visible
// path element while the tool path is edited), at whatever distance, is the
// vertex; the items ending exactly there are listed and previewed moved to
// (X, Y).
void vertex_grab(float X, float Y);
// The preview of the grabbed items moved to (X, Y), with the not-xor pen:
// drawn twice it is gone.
void vertex_rubber_band(float X, float Y);
// Button up at (X, Y), already snapped: the grabbed vertex is moved there
// (on the drawing or the tool path).  Nothing is redrawn.
void vertex_drop(float X, float Y);

}  // namespace frmMain

namespace Utilities {

// The list of drawing rows of any type whose start or end point is exactly
// (x, y), in ascending order, in the slot layout of VertexDragFields::DragItems.
void FindSegmentsAtPoint(float x, float y, std::vector<int16_t>& list);
// The same over the visible path rows.
void FindPathItemsAtPoint(float x, float y, std::vector<int16_t>& list);

// Draws with the not-xor pen (left set, solid) what the listed items would
// look like with their end at (vx, vy) moved to (px, py): lines in the
// picture's fore colour, re-fitted arcs in the drawing colour; an arc that
// cannot reach the point draws nothing.  Drawing the same twice restores the
// picture.
void RubberBandSegments(float vx, float vy, float px, float py, const std::vector<int16_t>& list);
void RubberBandPaths(float vx, float vy, float px, float py, const std::vector<int16_t>& list);

}  // namespace Utilities

namespace Tesk37_A {

// Moves every end point coinciding with (vx, vy) (within the aperture) to
// (nx, ny).  A line follows; an arc keeps its radius, its direction and its
// other end, taking the centre nearer to its old one, and stays as it was
// when its chord would be longer than its diameter; circles and rectangles
// never move.  A line the drop shrinks to a point is removed (exactly that
// row).  Every row met is recorded "D" before and "A" after, the first
// record opening one undo action; the drawing is marked changed, and Undo
// enabled when anything was recorded.  Nothing is redrawn.
void drag_seg_endpoint(float vx, float vy, float nx, float ny);
// The same over the visible path rows (path lines and arcs move, machine
// cycles never do).
void drag_path_endpoint(float vx, float vy, float nx, float ny);

}  // namespace Tesk37_A
