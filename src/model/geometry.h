#pragma once
// The geometry module: direction angles and arcs, distances, nearest points,
// box tests and the nearest-item searches over the drawing and path tables.
//
// Everything is single precision where it is stored or compared: inputs and
// outputs are float, intermediate arithmetic runs in double and is rounded
// to float wherever a value is kept.  Angles are radians counter-clockwise
// from +X; arc directions are 2 clockwise and 3 counter-clockwise (the entity
// and path type codes).  Row numbers come in as 32-bit and go out as 16-bit
// values, 0 meaning none.
#include <cstdint>

namespace model {
// The one value of pi used anywhere in the geometry (single precision).
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kHalfPi = kPi / 2;               // 1.5707964
inline constexpr float kThreeHalfPi = 9.424778f / 2;    // 4.712389
}  // namespace model

namespace Tesk37_B {

// ---- Angles and arcs ------------------------------------------------------

// Direction of the vector (x0, y0) -> (x1, y1) in 0..2pi (2pi only when a tiny
// negative dy rounds the sum up); pi/2 for a null vector.
float get_angle(float x0, float y0, float x1, float y1);
// Radius (of the start point), start and end angle (0..2pi, 2pi excluded)
// of the arc from (x0, y0) to (x1, y1) about (xc, yc).
void arc_from_center(float x0, float y0, float x1, float y1, float xc, float yc, float& r, float& sa, float& ea);
// True when angle a lies on the arc sa..ea of direction dir, ends included;
// equal ends make a full circle for dir 2 and 3, any other dir takes the
// plain interval.  sa and ea are reduced modulo 2pi first, a is not.
bool angle_in_arc(float a, float sa, float ea, int32_t dir);
// Signed sweep from sa to ea: negative clockwise (-2pi for equal angles),
// positive counter-clockwise (2pi for equal angles), ea - sa otherwise.
float arc_sweep(float sa, float ea, int16_t dir);
// Centre of the circle through A, B and C.  False (xc, yc untouched) when the
// two bisector slopes differ by less than the aperture (collinear points).
bool center_3p(float ax, float ay, float bx, float by, float cx, float cy, float& xc, float& yc);
// The two centres of the arcs of radius r through (x1, y1) and (x2, y2): the
// first has the larger X (the larger Y for a horizontal chord).  False when
// the points are more than 2r apart (nothing more written).
bool arc_centers_2p_radius(float x1, float y1, float x2, float y2, float r, float& cx1, float& cy1, float& cx2,
                           float& cy2);
// Perpendicular bisector y = m*x + b of the two points (same for both orders).
void perp_bisector(float x0, float y0, float x1, float y1, double& m, double& b);
// Reflects (px, py) through the midpoint of A and B.
void mirror_point_mid(float ax, float ay, float bx, float by, float& px, float& py);
// Whether the end of the arc from (x0, y0) to (x1, y1) about (xc, yc) lies
// on the circle of its start: their distances from the centre differ by no
// more than the aperture, widened where the coordinates are so large that
// single precision cannot place a point that finely (by a few units in the
// last place of the largest).  A control cuts an arc only between two points
// of one circle.
bool arc_ends_on_one_circle(float x0, float y0, float x1, float y1, float xc, float yc);
// Where an arc about (xc, yc) that keeps its end (kx, ky) is cut back to
// the point (x, y): that point put onto the arc's circle, the one through
// (kx, ky), along the ray from the centre, so that both ends of what is
// left lie on one circle whatever the tolerance.  A point that lies on
// the circle already as nearly as single precision places it (the few
// units in the last place arc_ends_on_one_circle allows beyond the
// tolerance) stays where it is; so does one at the centre.
void onto_arc_circle(float kx, float ky, float xc, float yc, float& x, float& y);

// ---- Distances and point tests ------------------------------------------

float dist(float x0, float y0, float x1, float y1);
// Both coordinate differences at most the aperture.
bool points_coincide(float x0, float y0, float x1, float y1);
// (px, py) inside the box of the two corners widened by 0.0015, bounds included.
bool point_in_box(float px, float py, float bx0, float by0, float bx1, float by1);

// ---- Nearest point of one geometry ---------------------------------------
// Results of the arc and circle rules: 0 when (nx, ny) was written, else the
// negative code of the line-circle intersection and nothing written.  The
// row rules answer 1 for a type they have no rule for (nothing written).

void dist_point_line(float x0, float y0, float x1, float y1, float px, float py, float& nx, float& ny);
int16_t dist_point_arc(int32_t dir, float xc, float yc, float x0, float y0, float x1, float y1, float px, float py,
                       float& nx, float& ny);
int16_t dist_point_circle(float xc, float yc, float x0, float y0, float px, float py, float& nx, float& ny);
void dist_point_rect(float x0, float y0, float x1, float y1, float px, float py, float& nx, float& ny);
int16_t dist_point_seg(int32_t i, float px, float py, float& nx, float& ny);
int16_t dist_point_pathseg(int32_t i, float px, float py, float& nx, float& ny);

// ---- Window tests ---------------------------------------------------------

bool seg_inside_box(int32_t i, float bx0, float by0, float bx1, float by1);
bool path_inside_box(int32_t i, float bx0, float by0, float bx1, float by1);
bool seg_near_box(int32_t i, float bx0, float by0, float bx1, float by1);
bool path_near_box(int32_t i, float bx0, float by0, float bx1, float by1);
// True when some point of the row lies in the box (widened as above): a
// line, arc, circle or rectangle that passes through it counts, also where
// the nearest-point test of the corners misses it.  Machine cycles: false.
bool seg_crosses_box(int32_t i, float bx0, float by0, float bx1, float by1);
bool path_crosses_box(int32_t i, float bx0, float by0, float bx1, float by1);

// ---- Nearest-item searches ------------------------------------------------
// Rows from 1 upwards, kept only when strictly nearer than the best so far
// (start 1E6): ties go to the lowest row; 0 when none qualifies.

int16_t nearest_seg(float px, float py);
int16_t nearest_marked_seg(float px, float py);  // sgattr exactly 30108
// Of the entities with an end at (ax, ay) (within the aperture), the one
// nearest to (px, py).
int16_t nearest_seg_ending_at(float px, float py, float ax, float ay);
int16_t nearest_line(float px, float py);
int16_t nearest_arc(float px, float py);
int16_t nearest_arc_or_circle(float px, float py);
int16_t nearest_path_seg(float px, float py);  // visible lines and arcs, arcs by their chord
// Visible path rows of a type above 0; grp 0 means every group, another
// value only the rows of that path group.
int16_t nearest_path_seg_grp(float px, float py, int16_t grp);
// The nearest start or end point; (0, 0) when none.
void nearest_seg_endpoint(float px, float py, float& nx, float& ny);
void nearest_path_endpoint(float px, float py, float& nx, float& ny);

}  // namespace Tesk37_B
