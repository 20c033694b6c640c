#pragma once
// Contours by end points: the entity that continues a contour at a point,
// the same among entities of one exact attribute, and the entity joining two
// given points.  Points meet when they coincide within the aperture; only a
// row's start and end points count, whatever its type.
#include <cstdint>

namespace Tesk37_A {

// The row other than skip with an end point at (x, y): selected rows
// (sgattr above 30000) first, then all; the lowest row, its start point
// before its end point.  idx 0 when none (ox, oy then untouched), else
// (ox, oy) is the row's other end point.
void find_connected_seg(int32_t skip, float x, float y, int16_t& idx, float& ox, float& oy);
// As find_connected_seg over the rows whose sgattr equals tag exactly.
void find_connected_tagged(int16_t skip, float x, float y, int16_t& idx, float& ox, float& oy, int16_t tag);
// The lowest row joining the two points in either order; 0 when none.
int16_t find_seg_by_ends(float x0, float y0, float x1, float y1);

}  // namespace Tesk37_A
