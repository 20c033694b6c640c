#pragma once
// Lead-in and lead-out: the approach move before a finish path's first
// element and the departure move after its last, each leadinlength long
// along its chord and at leadinangle to the path, on the side away from the
// drawing; straight (leadinpath) or arcs (leadinarc).  And the test whether
// the two moves cut into the path between them, with the shortening of the
// moves that the user may accept then; and the fitting of the moves to the
// contour the path was placed round, so that neither cuts into the part.
#include <cstdint>
#include <vector>

#include "toolpath/profile_clearance.h"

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

namespace toolpath {

// What fitting did to one lead.
enum class LeadFit {
  Whole,      // it keeps clear as placed
  Shortened,  // cut back from its free end to where it keeps clear
  LeftOut,    // no stretch of it beside the path keeps clear: it was deleted
};

struct LeadsFitted {
  LeadFit in = LeadFit::Whole, out = LeadFit::Whole;
  float in_length = 0, out_length = 0;  // along the chord, as left (0 when left out)
  bool changed() const { return in != LeadFit::Whole || out != LeadFit::Whole; }
};

// Fits the lead-in in path row in_row (it ends where its pass starts) and
// the lead-out in row out_row (after it; it starts where the pass ends) to
// the contour `legs` the pass was placed round on side `side` (closed: the
// contour's last leg ends where its first starts): every point of a lead
// keeps `radius` from every entity, on the side of the contour the pass
// keeps (toolpath::keep_clear_of_contour, tolerance `tol`; beyond a free
// end of an open contour, where it bounds no side, the radius alone).  A
// lead that would come nearer is cut back from its free end to where it
// keeps clear (an arc about its own centre), or deleted when no stretch of
// it next to the pass does.  Every change is recorded for undo inside the
// current undo action.
LeadsFitted fit_leads(int in_row, int out_row, const std::vector<ContourLeg>& legs, double radius, int side,
                      bool closed, double tol);

}  // namespace toolpath
