#pragma once
// How much of the room the tool has in a pocket a roughing leaves uncut,
// worked out by the program itself, so that a style that cannot reach all
// of it (the parallel spiral round islands) tells the user.
#include <vector>

#include "pocketing/clearance.h"
#include "pocketing/contours.h"

namespace pocketing {

// The share (0 to 1) of the region the tool centre may reach (inside the
// pocket outlines of `walls`, outside its islands, walls.distance from
// every outline) that no move comes within `radius` of: the material the
// moves leave there.  Worked exactly along horizontal lines across the
// region, a quarter of the radius apart (at least 200 and at most 2000 of
// them), and summed; 0 when the region is empty.
double uncut_share(const Clearance& walls, const std::vector<Piece>& moves, double radius);

}  // namespace pocketing
