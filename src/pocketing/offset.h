#pragma once
// The offset of one pocket or island outline: the chain of selected lines
// and arcs walked from a start point, each piece moved by the offset to one
// side, consecutive pieces trimmed where they cross and joined by an arc
// about the outline's vertex where they part.  The pieces go into the
// drawing table as auxiliary entities.
#include <cstdint>
#include <utility>
#include <vector>

#include "display/drawing_target.h"

namespace pocketing {

struct OffsetResult {
  // False when nothing was walked: the heading point equals the start, or
  // the side point does not tell a side (nothing added, nothing parked).
  bool walked = false;
  // The walk came back to its start and the contour was closed.
  bool closed = false;
  // Drawing rows of the pieces (empty when every piece collapsed).
  int first = 0, last = -1;
  // Every walked entity with the attribute it had before it was parked.
  std::vector<std::pair<int, int16_t>> parked;
};

// Signed area enclosed by the chain of selected entities that starts at
// StartSeg, walked from (StartX, StartY) through its other end, as the
// offset walk goes: positive counter-clockwise.  False when the chain does
// not come back to its start (an open outline, a branch, an entity that is
// neither a line nor an arc).
bool chain_orientation(int16_t StartSeg, float StartX, float StartY, double& area);

// The side point that makes the offset walk from (StartX, StartY) move
// StartSeg's piece to `side` (+1 right of the walking direction, -1 left).
void side_point_for(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY, int side, float& px,
                    float& py);

}  // namespace pocketing

namespace Tesk37_A {

// Offsets the chain from StartSeg, walked from its end (StartX, StartY)
// towards (DirX, DirY), by Offset to the side of the side point (SideX,
// SideY).  Each piece is appended with attribute Attr and drawn on target;
// each walked entity is parked at its pen + 29100.  A line's side comes
// from where the side point lies off it (beyond its ends: from its normal);
// an arc's from whether the side point lies outside its circle, reversed
// for an arc of more than half a turn.  An arc whose offset radius is 0 or
// less gives no piece.  The result's `walked` tells the command waiting
// for the pick that it is over.
pocketing::OffsetResult offset_pocket_outline(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY,
                                              float SideX, float SideY, int16_t Attr, float Offset,
                                              display::DrawingTarget& target);

}  // namespace Tesk37_A
