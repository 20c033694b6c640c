#include "model/geometry_intersect.h"

#include <cmath>

#include "model/aperture.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/helpers.h"

using Tesk37_X::NonZero;

namespace Tesk37_B {

namespace {

constexpr float kFlatSlope = 0.00001f;
constexpr float kSteepSlope = 100000.0f;

// One whole item: a line by its ends, an arc by its direction (its type),
// centre and ends.
struct Item {
  int32_t type;
  float x0, y0, x1, y1, xc, yc;
};

Item drawing_item(int32_t i) {
  const auto& t = model::tables();
  return {t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
}

Item path_item(int32_t i) {
  const auto& t = model::tables();
  return {t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
}

bool is_line(const Item& a) { return a.type == 1; }
bool is_arc(const Item& a) { return a.type == 2 || a.type == 3; }

int16_t line_arc(const Item& line, const Item& arc, float& x1, float& y1, float& x2, float& y2) {
  return intersect_line_arc(line.x0, line.y0, line.x1, line.y1, arc.type, arc.xc, arc.yc, arc.x0, arc.y0, arc.x1,
                            arc.y1, x1, y1, x2, y2);
}

int16_t intersect_items(const Item& a, const Item& b, float& x1, float& y1, float& x2, float& y2) {
  if (is_line(a) && is_line(b)) return intersect_line_line(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, x1, y1);
  if (is_line(a) && is_arc(b)) return line_arc(a, b, x1, y1, x2, y2);
  if (is_arc(a) && is_line(b)) return line_arc(b, a, x1, y1, x2, y2);
  if (is_arc(a) && is_arc(b)) {
    return Tesk37_G::IntersectArcs(a.type, a.xc, a.yc, a.x0, a.y0, a.x1, a.y1, b.type, b.xc, b.yc, b.x0, b.y0, b.x1,
                                   b.y1, x1, y1, x2, y2);
  }
  return 0;
}

// Both crossings of the line through (x, y) with slope m and the circle.
// Solved in double about the centre: the quadratic taken in single
// precision loses the crossings of a steep line away from the origin (by
// whole units), so only the results are rounded to single.  Returns -2 when
// the line misses, 1 when it touches (two equal points), else 2; the first
// point has the larger X.
int16_t sloped_line_circle(double x, double y, double m, float xc, float yc, float r, float& ix1, float& iy1,
                           float& ix2, float& iy2) {
  const double px = x - xc, py = y - yc;
  const double A = 1 + m * m;
  const double B = 2 * (px + m * py);
  const double C = px * px + py * py - static_cast<double>(r) * r;
  const double D = B * B - 4 * A * C;
  if (D < 0) return -2;
  const double root = std::sqrt(D);
  const double t1 = (-B + root) / (2 * A), t2 = (-B - root) / (2 * A);
  ix1 = static_cast<float>(x + t1);
  iy1 = static_cast<float>(y + m * t1);
  ix2 = static_cast<float>(x + t2);
  iy2 = static_cast<float>(y + m * t2);
  return D > 0 ? 2 : 1;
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

int16_t intersect_segs(int32_t i, int32_t j, float& x1, float& y1, float& x2, float& y2) {
  if (i == j) return -1;
  return intersect_items(drawing_item(i), drawing_item(j), x1, y1, x2, y2);
}

int16_t intersect_path_segs(int16_t i, int16_t j, float& x1, float& y1, float& x2, float& y2) {
  if (i == j) return -1;
  return intersect_items(path_item(i), path_item(j), x1, y1, x2, y2);
}

int16_t intersect_geom(int16_t type, float x0, float y0, float x1, float y1, float xc, float yc, int32_t j, float& ix1,
                       float& iy1, float& ix2, float& iy2) {
  return intersect_items(Item{type, x0, y0, x1, y1, xc, yc}, drawing_item(j), ix1, iy1, ix2, iy2);
}

int16_t intersect_line_line(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1,
                            float& x, float& y) {
  const float m1 = (ay1 - ay0) / NonZero(ax1 - ax0);
  const float b1 = static_cast<float>(ay1 - static_cast<double>(m1) * ax1);
  const float m2 = (by1 - by0) / NonZero(bx1 - bx0);
  const float b2 = static_cast<float>(by1 - static_cast<double>(m2) * bx1);
  if (intersect_lines_mb(m1, b1, m2, b2, x, y) == -1) return -1;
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
  const float m = (ly1 - ly0) / NonZero(lx1 - lx0);
  const int16_t n = intersect_line_circle(lx0, ly0, m, xc, yc, r, ix1, iy1, ix2, iy2);
  if (n <= 0) return n;
  return arc_mask(dir, xc, yc, ax0, ay0, ax1, ay1, ix1, iy1, ix2, iy2,
                  [&](float x, float y) { return point_in_box(x, y, lx0, ly0, lx1, ly1); });
}

int16_t intersect_line_circle(float x, float y, float m, float xc, float yc, float r, float& ix1, float& iy1,
                              float& ix2, float& iy2) {
  if (r <= 0) return -1;
  if (std::fabs(m) < kFlatSlope) {
    const int16_t n = intersect_axisline_circle(y, xc, yc, r, ix1, ix2);
    iy1 = iy2 = y;
    return n;
  }
  if (std::fabs(m) > kSteepSlope) {
    const int16_t n = intersect_axisline_circle2(x, xc, yc, r, iy1, iy2);
    ix1 = ix2 = x;
    return n;
  }
  return sloped_line_circle(x, y, m, xc, yc, r, ix1, iy1, ix2, iy2);
}

int16_t intersect_line_circle2(float m, float b, float xc, float yc, float r, float& ix1, float& iy1, float& ix2,
                               float& iy2) {
  if (r <= 0) return -1;
  int16_t n;
  if (std::fabs(m) < kFlatSlope) {
    n = intersect_axisline_circle(b, xc, yc, r, ix1, ix2);
    iy1 = iy2 = b;
  } else if (std::fabs(m) > kSteepSlope) {
    // The steep line crosses y = 0 at -b/m.
    const float x = -b / m;
    n = intersect_axisline_circle2(x, xc, yc, r, iy1, iy2);
    ix1 = ix2 = x;
  } else {
    n = sloped_line_circle(xc, static_cast<double>(m) * xc + b, m, xc, yc, r, ix1, iy1, ix2, iy2);
  }
  if (n > 1 && ix1 == ix2 && iy1 == iy2) n = 1;
  return n;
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
  const float dx = xc2 - xc1;
  const float dy = yc2 - yc1;
  // Concentric circles have no radical line: arcs of one circle overlap or
  // not, but never cross in one point; other radii never meet.
  if (dx == 0 && dy == 0) return -2;

  // The radical line 2*dx*x + 2*dy*y = n of the two circles.
  const double n = static_cast<double>(dx) * dx + 2.0 * xc1 * dx + 2.0 * yc1 * dy + static_cast<double>(dy) * dy +
                   static_cast<double>(r1) * r1 - static_cast<double>(r2) * r2;
  const float m = -dx / NonZero(dy);
  int16_t found;
  if (dy == 0 || std::fabs(m) > Tesk37_B::kSteepSlope) {
    // Near vertical: its position straight from the centres, not through a
    // huge slope and intercept.
    const float x = static_cast<float>(n / (2.0 * dx));
    found = Tesk37_B::intersect_axisline_circle2(x, xc1, yc1, r1, iy1, iy2);
    ix1 = ix2 = x;
  } else {
    const float b = static_cast<float>(n / NonZero(static_cast<float>(2.0 * dy)));
    found = Tesk37_B::intersect_line_circle2(m, b, xc1, yc1, r1, ix1, iy1, ix2, iy2);
  }
  if (found <= 0) return found;

  return Tesk37_B::arc_mask(dir1, xc1, yc1, x0a, y0a, x1a, y1a, ix1, iy1, ix2, iy2, [&](float x, float y) {
    const float sb = Tesk37_B::get_angle(xc2, yc2, x0b, y0b);
    const float eb = Tesk37_B::get_angle(xc2, yc2, x1b, y1b);
    return Tesk37_B::angle_in_arc(Tesk37_B::get_angle(xc2, yc2, x, y), sb, eb, dir2);
  });
}

}  // namespace Tesk37_G
