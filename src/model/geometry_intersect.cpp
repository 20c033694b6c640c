#include "model/geometry_intersect.h"

#include <cmath>

#include "model/aperture.h"
#include "model/geometry.h"
#include "model/row_geometry.h"
#include "support/helpers.h"

using Tesk37_X::NonZero;

namespace Tesk37_B {

namespace {

constexpr float kFlatSlope = 0.00001f;
constexpr float kSteepSlope = 100000.0f;
constexpr double kParallel = 1e-9;

using model::RowGeom;

bool is_line(const RowGeom& a) { return a.type == 1; }
bool is_arc(const RowGeom& a) { return a.type == 2 || a.type == 3; }

int16_t line_arc(const RowGeom& line, const RowGeom& arc, float& x1, float& y1, float& x2, float& y2) {
  return intersect_line_arc(line.x0, line.y0, line.x1, line.y1, arc.type, arc.xc, arc.yc, arc.x0, arc.y0, arc.x1,
                            arc.y1, x1, y1, x2, y2);
}

// A circle, and a carrier line by one of its points and its unit direction,
// in double.
struct Circle {
  double x, y, r;
};
struct Carrier {
  double px, py, ux, uy;
};

// The carrier through (x, y) with slope m, pointing so that the first of two
// crossings is the one with the larger X, or the larger Y on a line taken as
// vertical.  Lines flatter than the horizontal limit or steeper than the
// vertical one are taken as exactly horizontal or vertical.
Carrier sloped_carrier(double x, double y, float m) {
  if (std::fabs(m) < kFlatSlope) return {x, y, 1, 0};
  if (std::fabs(m) > kSteepSlope) return {x, y, 0, 1};
  const double len = std::sqrt(1 + static_cast<double>(m) * m);
  return {x, y, 1 / len, m / len};
}

// The carrier of a segment, exactly through both ends (not through a slope
// rounded to single precision), pointing as above; a segment of no length
// is taken as horizontal.
Carrier segment_carrier(float x0, float y0, float x1, float y1) {
  double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  const double len = std::hypot(dx, dy);
  if (len == 0) return {x0, y0, 1, 0};
  dx /= len, dy /= len;
  const bool steep = std::fabs(dy) > kSteepSlope * std::fabs(dx);
  if (steep ? dy < 0 : dx < 0) dx = -dx, dy = -dy;
  return {x0, y0, dx, dy};
}

// Where the carrier meets circle c.  Near a tangent the crossings move by
// the square root of any error in the line (a millionth off the rim swings
// them a thousandth along it), so a line that passes within the aperture of
// the rim, outside or inside, touches the circle at the foot of the
// perpendicular from its centre: both points are the foot, result 1.  When
// `also` is given (the radical line of two circles), the foot must lie
// within the aperture of that circle's rim as well.  Inside the rim this
// holds only over the outer half of the radius: a line through the middle
// of a circle narrower than the aperture still cuts it twice (the nearest
// point searches send their lines through the centre).  Else -2 when the line
// misses, 2 with the crossing ahead along the carrier first (1 when the two
// round to the same single-precision point).
int16_t carrier_circle(const Carrier& l, const Circle& c, const Circle* also, float& ix1, float& iy1, float& ix2,
                       float& iy2) {
  const double t = (c.x - l.px) * l.ux + (c.y - l.py) * l.uy;
  const double fx = l.px + t * l.ux, fy = l.py + t * l.uy;
  const double h = std::hypot(fx - c.x, fy - c.y);
  const double tol = model::aperture();
  const auto near_rim = [&](const Circle& k) { return std::fabs(std::hypot(fx - k.x, fy - k.y) - k.r) <= tol; };
  if (near_rim(c) && h >= c.r / 2 && (also == nullptr || near_rim(*also))) {
    ix1 = ix2 = static_cast<float>(fx);
    iy1 = iy2 = static_cast<float>(fy);
    return 1;
  }
  if (h > c.r) return -2;
  const double s = std::sqrt(c.r * c.r - h * h);
  ix1 = static_cast<float>(fx + s * l.ux);
  iy1 = static_cast<float>(fy + s * l.uy);
  ix2 = static_cast<float>(fx - s * l.ux);
  iy2 = static_cast<float>(fy - s * l.uy);
  return ix1 == ix2 && iy1 == iy2 ? 1 : 2;
}

// The mask of the two points that lie on arc (xc, yc, start, end, dir) and
// pass the extra test on_other.
template <class OnOther>
int16_t arc_mask(int32_t dir, float xc, float yc, float x0, float y0, float x1, float y1, float ix1, float iy1,
                 float ix2, float iy2, OnOther on_other) {
  const float sa = get_angle(xc, yc, x0, y0);
  const float ea = get_angle(xc, yc, x1, y1);
  int16_t mask = 0;
  if (on_other(ix1, iy1) && angle_in_arc(get_angle(xc, yc, ix1, iy1), sa, ea, dir)) mask = 1;
  if (on_other(ix2, iy2) && angle_in_arc(get_angle(xc, yc, ix2, iy2), sa, ea, dir)) mask += 2;
  return mask;
}

}  // namespace

int16_t intersect_rows(const RowGeom& a, const RowGeom& b, float& x1, float& y1, float& x2, float& y2) {
  if (is_line(a) && is_line(b)) return intersect_line_line(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, x1, y1);
  if (is_line(a) && is_arc(b)) return line_arc(a, b, x1, y1, x2, y2);
  if (is_arc(a) && is_line(b)) return line_arc(b, a, x1, y1, x2, y2);
  if (is_arc(a) && is_arc(b)) {
    return Tesk37_G::IntersectArcs(a.type, a.xc, a.yc, a.x0, a.y0, a.x1, a.y1, b.type, b.xc, b.yc, b.x0, b.y0, b.x1,
                                   b.y1, x1, y1, x2, y2);
  }
  return 0;
}

int16_t intersect_table_rows(const model::RowTable& rows, int32_t i, int32_t j, float& x1, float& y1, float& x2,
                             float& y2) {
  if (i == j) return -1;
  return intersect_rows(rows.geom(i), rows.geom(j), x1, y1, x2, y2);
}

int16_t intersect_segs(int32_t i, int32_t j, float& x1, float& y1, float& x2, float& y2) {
  return intersect_table_rows(model::kDrawingRows, i, j, x1, y1, x2, y2);
}

int16_t intersect_path_segs(int16_t i, int16_t j, float& x1, float& y1, float& x2, float& y2) {
  return intersect_table_rows(model::kPathRows, i, j, x1, y1, x2, y2);
}

int16_t intersect_geom(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, int32_t j, float& ix1,
                       float& iy1, float& ix2, float& iy2) {
  return intersect_rows(RowGeom{type, x0, y0, x1, y1, xc, yc}, model::kDrawingRows.geom(j), ix1, iy1, ix2, iy2);
}

int16_t intersect_path_geom(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, int32_t j,
                            float& ix1, float& iy1, float& ix2, float& iy2) {
  return intersect_rows(RowGeom{type, x0, y0, x1, y1, xc, yc}, model::kPathRows.geom(j), ix1, iy1, ix2, iy2);
}

int16_t intersect_line_line(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1,
                            float& x, float& y) {
  // Solved from the end points in double: through slopes in single
  // precision a vertical segment (rise / 0.000001) would put the crossing a
  // millionth off, and the next tangent join would swing by a thousandth.
  const double dax = static_cast<double>(ax1) - ax0, day = static_cast<double>(ay1) - ay0;
  const double dbx = static_cast<double>(bx1) - bx0, dby = static_cast<double>(by1) - by0;
  const double cross = dax * dby - day * dbx;
  // Parallel (or a segment of no length): the sine of the angle between
  // them below kParallel, where a crossing would lie more than a billion
  // segment lengths away.
  if (std::fabs(cross) <= kParallel * std::hypot(dax, day) * std::hypot(dbx, dby)) return -1;
  const double t = ((static_cast<double>(bx0) - ax0) * dby - (static_cast<double>(by0) - ay0) * dbx) / cross;
  x = Tesk37_X::RoundTo(static_cast<float>(ax0 + t * dax), 6);
  y = Tesk37_X::RoundTo(static_cast<float>(ay0 + t * day), 6);
  return point_in_box(x, y, ax0, ay0, ax1, ay1) && point_in_box(x, y, bx0, by0, bx1, by1) ? 1 : 0;
}

int16_t intersect_lines_mb(float m1, float b1, float m2, float b2, float& x, float& y) {
  if (m1 == m2) return -1;
  const float xs = static_cast<float>((static_cast<double>(b1) - b2) / NonZero(m2 - m1));
  // y from the better conditioned line (the second on a tie).
  const bool first = std::fabs(m1) + std::fabs(b1) < std::fabs(m2) + std::fabs(b2);
  const float ys = first ? static_cast<float>(static_cast<double>(m1) * xs + b1)
                         : static_cast<float>(static_cast<double>(m2) * xs + b2);
  x = Tesk37_X::RoundTo(xs, 6);
  y = Tesk37_X::RoundTo(ys, 6);
  return 1;
}

int16_t intersect_line_arc(float lx0, float ly0, float lx1, float ly1, int32_t dir, float xc, float yc, float ax0,
                           float ay0, float ax1, float ay1, float& ix1, float& iy1, float& ix2, float& iy2) {
  const float r = dist(xc, yc, ax0, ay0);
  if (r <= 0) return -1;
  const int16_t n = carrier_circle(segment_carrier(lx0, ly0, lx1, ly1), {xc, yc, r}, nullptr, ix1, iy1, ix2, iy2);
  if (n <= 0) return n;
  return arc_mask(dir, xc, yc, ax0, ay0, ax1, ay1, ix1, iy1, ix2, iy2,
                  [&](float x, float y) { return point_in_box(x, y, lx0, ly0, lx1, ly1); });
}

int16_t intersect_line_circle(float x, float y, float m, float xc, float yc, float r, float& ix1, float& iy1,
                              float& ix2, float& iy2) {
  if (r <= 0) return -1;
  return carrier_circle(sloped_carrier(x, y, m), {xc, yc, r}, nullptr, ix1, iy1, ix2, iy2);
}

int16_t intersect_line_circle2(float m, float b, float xc, float yc, float r, float& ix1, float& iy1, float& ix2,
                               float& iy2) {
  if (r <= 0) return -1;
  // A point of the line level with the centre; a steep line is taken where
  // it crosses y = 0.
  const Carrier line = std::fabs(m) > kSteepSlope ? sloped_carrier(-b / m, yc, m)
                                                  : sloped_carrier(xc, static_cast<double>(m) * xc + b, m);
  return carrier_circle(line, {xc, yc, r}, nullptr, ix1, iy1, ix2, iy2);
}

int16_t intersect_axisline_circle(float u, float cv, float cu, float r, float& c1, float& c2) {
  if (r <= 0) return -1;
  const float g = std::fabs(r) - std::fabs(u - cu);
  if (g < -model::aperture()) return -2;
  if (g <= 0) {
    c1 = c2 = cv;
    return 1;
  }
  const double off = static_cast<double>(u) - cu;
  const double root = std::sqrt(static_cast<double>(r) * r - off * off);
  c1 = static_cast<float>(cv + root);
  c2 = static_cast<float>(cv - root);
  return 2;
}

int16_t intersect_axisline_circle2(float u, float cu, float cv, float r, float& c1, float& c2) {
  if (r <= 0) return -1;
  const double off = static_cast<double>(u) - cu;
  float d = static_cast<float>(static_cast<double>(r) * r - off * off);
  if (d < -model::aperture()) return -2;
  if (d < 0) d = 0;
  const double root = std::sqrt(static_cast<double>(d));
  c1 = static_cast<float>(cv + root);
  c2 = static_cast<float>(cv - root);
  return c1 == c2 ? 1 : 2;
}

}  // namespace Tesk37_B

namespace Tesk37_G {

int16_t IntersectArcs(int32_t dir1, float xc1, float yc1, float x0a, float y0a, float x1a, float y1a, int32_t dir2,
                      float xc2, float yc2, float x0b, float y0b, float x1b, float y1b, float& ix1, float& iy1,
                      float& ix2, float& iy2) {
  using Tesk37_B::dist;
  const float r1 = dist(xc1, yc1, x0a, y0a);
  const float r2 = dist(xc2, yc2, x0b, y0b);
  if (r1 <= 0 || r2 <= 0) return -1;
  const double dx = static_cast<double>(xc2) - xc1;
  const double dy = static_cast<double>(yc2) - yc1;
  // Concentric circles have no radical line: arcs of one circle overlap or
  // not, but never cross in one point; other radii never meet.
  if (dx == 0 && dy == 0) return -2;

  // The radical line of the two circles stands square to the line of
  // centres, at a = (d^2 + r1^2 - r2^2) / 2d from the first centre; found
  // from the centres, not through a slope and intercept.  Steeper than the
  // vertical limit it is taken as vertical.
  const double d = std::hypot(dx, dy);
  const double a = (d * d + static_cast<double>(r1) * r1 - static_cast<double>(r2) * r2) / (2 * d);
  const double fx = xc1 + a * dx / d, fy = yc1 + a * dy / d;
  const bool steep = std::fabs(dx) > Tesk37_B::kSteepSlope * std::fabs(dy);
  const double sign = dy > 0 ? -1 : 1;  // along (-dy, dx) with X growing
  const Tesk37_B::Carrier radical = steep ? Tesk37_B::Carrier{fx, fy, 0, 1}
                                          : Tesk37_B::Carrier{fx, fy, sign * -dy / d, sign * dx / d};
  // Touching circles: the contact lies within the aperture of both rims.
  const Tesk37_B::Circle second{xc2, yc2, r2};
  const int16_t found = Tesk37_B::carrier_circle(radical, {xc1, yc1, r1}, &second, ix1, iy1, ix2, iy2);
  if (found <= 0) return found;

  return Tesk37_B::arc_mask(dir1, xc1, yc1, x0a, y0a, x1a, y1a, ix1, iy1, ix2, iy2, [&](float x, float y) {
    const float sb = Tesk37_B::get_angle(xc2, yc2, x0b, y0b);
    const float eb = Tesk37_B::get_angle(xc2, yc2, x1b, y1b);
    return Tesk37_B::angle_in_arc(Tesk37_B::get_angle(xc2, yc2, x, y), sb, eb, dir2);
  });
}

}  // namespace Tesk37_G
