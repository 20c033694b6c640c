#pragma once
// What of an open profile's offset path the tool may follow: the stretches
// that keep the offset from every entity of the contour and lie on the side
// the path was placed on.  Where an arm is too short for its offset to reach
// the next one at an inside corner, the two offsets never cross and the
// corner's connecting arc runs round the outside of it; no crossing shows the
// gouge, so it is found by the distance from the entities instead.
#include <cstdint>
#include <functional>
#include <vector>

namespace toolpath {

// One path element: a line (type 1) or an arc (2 clockwise, 3
// counter-clockwise) about (xc, yc), from (x0, y0) to (x1, y1).
struct OffsetElement {
  int16_t type = 1;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
};

// One entity of a contour as the placement walked it: its drawing row and
// whether the walk entered it at its start point.
struct ContourLeg {
  int seg = 0;
  bool from_start = true;
};

// The elements of one pass of a profile, placed `offset` to side `side`
// (+1 right of the way the contour was walked, -1 left) of the entities
// `legs` (in walking order), less every stretch where the tool centre
// comes nearer than the offset to one of those entities (by more than
// `tol`), or lies round the outside of an inside corner or round a free end
// of the contour.  A `closed` contour's last leg ends where its first
// starts, a corner like the others, and it has no free end: what goes of
// its offset is every fold (where the offset crossed itself) and every
// loop on the other side of the contour.  Elements kept whole are returned
// as they were; one cut back ends where it reaches the offset of the
// entity it nears.  A stretch left out between two kept ones leaves a gap
// (none where a fold is cut out: the offsets on either side meet there);
// nothing comes back when no stretch keeps clear.
std::vector<OffsetElement> keep_clear_of_contour(const std::vector<OffsetElement>& pass,
                                                 const std::vector<ContourLeg>& legs, double offset, int side,
                                                 double tol, bool closed = false);

// What keep_clear_of_contour keeps of each of `leads` on its own, the
// contour taken once: what is left of each, in their order.  Leads come to
// the path from away from the contour: a point of one is judged by every
// entity that may decide there, however far off the nearest lies, and a
// point of it beyond a free end of an open contour (nearest to the end
// itself, where the contour bounds no side) keeps clear when it keeps the
// offset.  A lead is cut where it crosses the offset of any entity, as
// if each were held against every entity; each stretch between its cuts
// is judged by the entities near enough to decide at the points it is
// judged at (those the tool centre there may come nearer to than the
// offset, and those as near as the nearest, within the tolerance), found
// through an index of the entities' boxes.  The answer is the one every
// entity would give.
std::vector<std::vector<OffsetElement>> keep_leads_clear_of_contour(const std::vector<OffsetElement>& leads,
                                                                    const std::vector<ContourLeg>& legs,
                                                                    double offset, int side, double tol,
                                                                    bool closed);

// The entities (indices into the contour's legs, from 0) a point (x, y) of
// a lead is judged by: empty, as the program leaves it, for those found
// through the index of their boxes.  A test may put another search here,
// such as every entity as the fitting took them before the index, to hold
// the fitting's answers against it; a search must return every entity
// that may decide at the point.
using LeadEntitySearch = std::function<void(int count, double x, double y, std::vector<int>& out)>;
LeadEntitySearch& lead_entity_search();

// Whether keep_clear_of_contour would keep every element of the pass whole:
// the tool centre keeps the offset from the entities everywhere on it, on
// the side of the contour the pass was placed on.  The tolerance is widened
// by what the drawing's arcs leave in doubt: the most by which an arc's
// end lies off the circle of its start, grown by the ratio of the offset
// radius to the arc's (the offset is made from the start's radius).
bool keeps_clear_of_contour(const std::vector<OffsetElement>& pass, const std::vector<ContourLeg>& legs,
                            double offset, int side, double tol, bool closed = false);

}  // namespace toolpath
