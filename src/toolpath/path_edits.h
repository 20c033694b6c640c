#pragma once
// Edits of single path elements picked on the drawing: reversing one
// element and removing a vertex where two elements meet by merging them.
// Both record their change for undo as one action; the caller redraws.
// (Shortening a lead line is Utilities::TrimPathLine, toolpath/leads.h.)
#include <cstdint>

namespace Utilities {

// Reverses path line or arc Ps: its ends are exchanged and an arc turns
// the other way (2 <-> 3) about the same centre.  Rows outside the table
// and machine cycles are left alone and record nothing.  Marks the drawing
// changed.  The order of the rows is not changed.
void ReversePathSegment(int16_t Ps);

// Merges the two visible path lines or arcs that meet at the path end
// point nearest to the click (X, Y): the one nearer to that point (k1) is
// deleted and the other (k2) is stretched to k1's far end, keeping its row,
// group, tool, depth, feed, visibility and direction of travel.  The merged
// element takes k1's type when k2's chord is the shorter; a merged arc
// keeps the radius of the arc whose type it took and its centre is the one
// of the two possible centres nearer to k2's old centre (the middle of the
// two far ends when they are too far apart for that radius).  Only
// elements that end at the point take part, so a third element passing
// close by is never merged.  Fewer than two: the message "There must be at
// least 2 path segments joined at the selected point." (title "Remove
// Vertex") and no change.  One undo action of three records.
void RemovePathVertex(float X, float Y);

}  // namespace Utilities
