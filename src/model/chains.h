#pragma once
// Contours by end points: the entity that continues a contour at a point,
// the same among entities of one exact attribute, and the entity joining two
// given points.  Points meet when they coincide within the aperture; only a
// row's start and end points count, whatever its type.
//
// Each search is a scan of the drawing table, unless a ChainSearchScope is
// open: then the searches answer from an index of end points, with exactly
// the row, the other end point and the order of preference the scan gives.
// A walk along a contour of n entities costs n scans without a scope and
// about one with it.
#include <cstdint>
#include <functional>
#include <vector>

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
// Whether the two pairs of points are the same two points, in either order.
bool same_ends(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1);

}  // namespace Tesk37_A

namespace model {

// While an object of this class lives, the searches above answer from an
// index of the drawing's end points.  Open one around a run of searches
// (a contour walk).  Scopes nest; the index is made on the first search and
// dropped when the outermost scope closes, so it never outlives the run.
//
// Inside a scope the index is rebuilt whenever the row count, the aperture
// or the table's storage changes, and whenever drawing_rows_changed() was
// called; the record operations (set_seg, insert_seg, delete_seg, swap_segs,
// roundall) call it.  Code that runs inside a scope and moves an end point of
// an existing row by writing the coordinate columns itself must call it too.
// Attributes are always read from the table, never from the index.
class ChainSearchScope {
 public:
  ChainSearchScope();
  ~ChainSearchScope();
  ChainSearchScope(const ChainSearchScope&) = delete;
  ChainSearchScope& operator=(const ChainSearchScope&) = delete;
};

// The rows that take() accepts with an end point coinciding with (x, y), in
// ascending order; from the index inside a scope, else by a scan.
std::vector<int32_t> rows_with_end_at(float x, float y, const std::function<bool(int32_t)>& take);

// Tells an open index that end points of drawing rows changed.
void drawing_rows_changed();

}  // namespace model
