#pragma once
// The edit routines the drawing's picks call: break an entity at a point,
// trim or extend an entity to another, round the corner of two lines, and
// count the lines ending at a vertex.  Each records its change for undo as
// one action, marks the drawing changed and enables Undo; none redraws the
// whole picture (the caller does).
#include <cstdint>

namespace Tesk37_A {

// Results of break_seg.
constexpr int16_t kBreakDone = 0;
constexpr int16_t kBreakRefused = -1;  // no such row, or a rectangle
constexpr int16_t kBreakAtEnd = -6;    // the point is an end of the entity

// Splits drawing row i at (bx, by), a point on it: row i keeps its start and
// ends at the point, a new last row runs from the point to the old end with
// the same type, attribute and centre; a circle becomes two clockwise arcs.
// A rectangle cannot be split into two rectangles that make up its outline,
// so it is refused.
int16_t break_seg(int i, float bx, float by);

}  // namespace Tesk37_A

namespace Tesk37_B {

// Results of trim_seg / trim_path_seg.
constexpr int16_t kTrimDone = 0;
constexpr int16_t kTrimNoCut = -1;

// Trims entity T where it meets entity B, throwing away the part of T the
// pick point (px, py) lies on; when the two do not meet, extends the end of
// T nearer to B along T's own line or circle.  Of two crossings the one
// nearer to the pick is taken.  Only the moved end point of T changes.
// Circles and rectangles neither trim nor are trimmed: kTrimNoCut, no change.
int16_t trim_seg(int T, int B, float px, float py);
// The same on path rows (only a path line is extended; machine cycles never
// change).
int16_t trim_path_seg(int T, int B, float px, float py);

}  // namespace Tesk37_B

namespace Utilities {

// Rounds the corner where drawing lines Seg1 and Seg2 share an end point
// with a tangent arc of Radius: both lines are shortened to their tangent
// points and the arc (pen 8) is appended, one undo action.  Refused with a
// message titled "Add Fillet", nothing changed, when the lines share no end,
// are the same row, are not both lines, fold back on or continue each other
// (no corner to round), or are too short for the radius.
void AddFillet(int16_t Seg1, int16_t Seg2, float Radius);

// The drawing lines (type 1 only) with an end point at (x, y) within the
// aperture, each counted once.
int16_t CountLineEndsAtPoint(float x, float y);

}  // namespace Utilities
