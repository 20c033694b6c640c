#pragma once
// Lead-in and lead-out: the approach move before a finish path's first
// element and the departure move after its last, each leadinlength long
// along its chord and at leadinangle to the path, on the side away from the
// drawing; straight (leadinpath) or arcs (leadinarc).  And the test whether
// the two moves cut into the path between them, with the shortening of the
// moves that the user may accept then.
#include <cstdint>

namespace Utilities {

// Adds the two moves to the path in rows first..last (last < first counts
// as first).  A closed contour that starts with a line first gets its start
// moved to the middle of that line (the first half becomes a line of its own
// at the end), so that both moves meet the path there.  Z and Feed go to the
// new elements; (ex, ey) is the contour's end point on the drawing.  Every
// change is recorded for undo inside the current undo action.  Without a
// tool in use the user is told and nothing changes.
void AddLeadInOut(int16_t closed, int16_t first, int16_t last, float Z, float Feed, float ex, float ey);

// Whether the lead-in in row Ps1 or the lead-out in row Ps2 crosses a path
// element between them; Dist := the shortest distance from the move's end at
// the path (the lead-in's end, the lead-out's start) to such a crossing,
// rounded to 5 decimals; 0 and false when there is none.
bool LeadGougeDistance(int16_t Ps1, int16_t Ps2, float& Dist);

// Shortens the path line in row Ps to Length: WhichEnd 1 moves its start
// towards its end, 2 its end towards its start.  Only lines longer than
// Length > 0 change.  The change is recorded for undo inside the current
// undo action ("D" of the old line, "A" of the new).
void TrimPathLine(int16_t Ps, float Length, int16_t WhichEnd);

}  // namespace Utilities
