#pragma once
// Intersections of lines, arcs and circles.
//
// Result codes (16-bit):
//   line-line:        1 the crossing lies within both segments, 0 outside one
//                     of them (still written to the first point), -1
//                     parallel lines or a segment of no length (nothing
//                     written);
//   line/arc-arc:     a mask, 1 the first point lies on both items, 2 the
//                     second, 3 both, 0 neither (both points still written);
//                     -1 a radius of 0 or less, -2 the carrier line or circles
//                     do not meet (also two arcs of one circle);
//   line-circle:      2 two points, 1 one touching point, -1, -2 as above;
//   whole items:      -1 the same row twice, 0 a pair with a circle,
//                     rectangle or machine cycle (nothing written).
// Of two points the first has the larger X (the larger Y when the line is
// taken as vertical, slope magnitude above 100000).  A line (or the radical
// line of two circles) within the aperture of a circle's rim, outside or
// inside it, touches the circle: one point, the foot of the perpendicular
// from the centre, written to both outputs (for two circles it must lie
// within the aperture of both rims).
#include <cstdint>

#include "model/row_geometry.h"

namespace Tesk37_B {

// Two items by their geometry (a line, or an arc of type 2 or 3; any other
// type meets nothing: 0).
int16_t intersect_rows(const model::RowGeom& a, const model::RowGeom& b, float& x1, float& y1, float& x2, float& y2);
// Rows i and j of one table (-1 for the same row twice).
int16_t intersect_table_rows(const model::RowTable& rows, int32_t i, int32_t j, float& x1, float& y1, float& x2,
                             float& y2);
int16_t intersect_segs(int32_t i, int32_t j, float& x1, float& y1, float& x2, float& y2);
int16_t intersect_path_segs(int16_t i, int16_t j, float& x1, float& y1, float& x2, float& y2);
// A free item (type, start, end, centre) against drawing row j.
int16_t intersect_geom(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, int32_t j, float& ix1,
                       float& iy1, float& ix2, float& iy2);
// The same against path row j.
int16_t intersect_path_geom(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, int32_t j,
                            float& ix1, float& iy1, float& ix2, float& iy2);

// Solved exactly from the end points; the crossing rounded to 6 places.
int16_t intersect_line_line(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1,
                            float& x, float& y);
// Lines y = m*x + b; the crossing rounded to 6 places.
int16_t intersect_lines_mb(float m1, float b1, float m2, float b2, float& x, float& y);
// The line exactly through its two end points.
int16_t intersect_line_arc(float lx0, float ly0, float lx1, float ly1, int32_t dir, float xc, float yc, float ax0,
                           float ay0, float ax1, float ay1, float& ix1, float& iy1, float& ix2, float& iy2);
// The line through (x, y) of slope m against the circle (xc, yc, r).
int16_t intersect_line_circle(float x, float y, float m, float xc, float yc, float r, float& ix1, float& iy1,
                              float& ix2, float& iy2);
// The line y = m*x + b against the circle (xc, yc, r).
int16_t intersect_line_circle2(float m, float b, float xc, float yc, float r, float& ix1, float& iy1, float& ix2,
                               float& iy2);
// An axis-parallel line at u against a circle whose centre lies at cu on u's
// axis and cv along the line; c1 = cv + root, c2 = cv - root.  A gap of up
// to the aperture counts as touching.  (These two keep their own tolerances:
// the pocket scans rely on them as they are.)
int16_t intersect_axisline_circle(float u, float cv, float cu, float r, float& c1, float& c2);
// The same with the centre's coordinates in the other order and the
// tolerance on r^2 - (u - cu)^2.
int16_t intersect_axisline_circle2(float u, float cu, float cv, float r, float& c1, float& c2);

}  // namespace Tesk37_B

namespace Tesk37_G {
int16_t IntersectArcs(int32_t dir1, float xc1, float yc1, float x0a, float y0a, float x1a, float y1a, int32_t dir2,
                      float xc2, float yc2, float x0b, float y0b, float x1b, float y1b, float& ix1, float& iy1,
                      float& ix2, float& iy2);
}  // namespace Tesk37_G
