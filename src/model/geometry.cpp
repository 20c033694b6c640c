#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/aperture.h"
#include "model/geometry_intersect.h"
#include "model/row_geometry.h"
#include "model/tables.h"
#include "platform/clip.h"
#include "support/helpers.h"

using model::kHalfPi;
using model::kPi;
using model::kThreeHalfPi;
using model::kTwoPi;
using Tesk37_X::NonZero;

namespace Tesk37_B {

namespace {

// Direction of a vector already known by its differences.
float direction(float dx, float dy) {
  if (dx == 0) return dy < 0 ? kThreeHalfPi : kHalfPi;
  float ang = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
  if (dx < 0) {
    ang += kPi;
  } else if (dy < 0) {
    ang += kTwoPi;
  }
  return ang;
}

// Angles of 2pi or more, or below 0, brought into 0..2pi by the remainder.
float reduce_angle(float a) {
  if (a >= kTwoPi) return static_cast<float>(std::fmod(a, kTwoPi));
  if (a < 0) return static_cast<float>(std::fmod(a, kTwoPi)) + kTwoPi;
  return a;
}

// One side of center_3p: the bisector of P and C as slope and intercept.
void bisector_to(float px, float py, float cx, float cy, float& m, float& b) {
  float midx = static_cast<float>((static_cast<double>(cx) + px) / 2);
  float midy = static_cast<float>((static_cast<double>(cy) + py) / 2);
  float s = static_cast<float>(static_cast<double>(cy - py) / NonZero(cx - px));
  m = static_cast<float>(-1.0 / NonZero(s));
  b = static_cast<float>(midy - static_cast<double>(m) * midx);
}

// Half-chord height of an axis-parallel chord; false when the chord is
// longer than the diameter beyond the rounding to 3 places.
bool chord_height(float r, float half, float& h) {
  float d = static_cast<float>(static_cast<double>(r) * r - static_cast<double>(half) * half);
  if (Tesk37_X::RoundTo(d, 3) < 0) return false;
  h = d < 0 ? 0.0f : std::sqrt(d);
  return true;
}

// Keeps (x, y) as the answer when strictly nearer to the probe than the best.
struct Nearest {
  float px, py;
  float best;
  float nx = 0, ny = 0;
  void offer(float x, float y) {
    float d = dist(px, py, x, y);
    if (d < best) {
      best = d;
      nx = x;
      ny = y;
    }
  }
};

int16_t path_group(int32_t attr) { return static_cast<int16_t>((attr > 30000 ? attr - 30000 : attr) / 100); }

constexpr float kSearchStart = 1e6f;

// Passes over drawing rows that cannot come nearer to (px, py) than the best
// so far, before their (costly) nearest point is computed.  Every point a
// row's rule can produce lies in a box: lines, rectangles and the start point
// of other types in the box of the row's two points (the line rule clamps
// into it); arc and circle points on circles about the centre no larger than
// the farther stored point, whose radius is at most its coordinate
// differences added.  A row is passed over only when its box lies farther
// than the best along an axis by a margin far above single-precision
// rounding, so the answer is the one measuring every row would give.  The
// test is written without branches (min and max through fabs): on a large
// drawing mispredicted branches would cost more than the arithmetic.
class SegBound {
 public:
  SegBound(float px, float py) : px_(px), py_(py), probe_scale_(1 + std::fabs(px) + std::fabs(py)) {
    const auto& t = model::tables();
    type_ = t.sgtype.data();
    x0_ = t.x0.data(), y0_ = t.y0.data(), x1_ = t.x1.data(), y1_ = t.y1.data(), xc_ = t.xc.data(), yc_ = t.yc.data();
  }

  bool may_beat(int32_t i, float best) const {
    const float ax = x0_[i], ay = y0_[i], bx = x1_[i], by = y1_[i], cx = xc_[i], cy = yc_[i];
    const float base = best + kMargin * (best + probe_scale_);
    // The box of the two points: the gap along x is |px - middle| - half width.
    const float line_limit = base + kMargin * (std::fabs(ax) + std::fabs(bx) + std::fabs(ay) + std::fabs(by));
    const bool line_ok = (std::fabs(px_ - 0.5f * (ax + bx)) - 0.5f * std::fabs(ax - bx) <= line_limit) &
                         (std::fabs(py_ - 0.5f * (ay + by)) - 0.5f * std::fabs(ay - by) <= line_limit);
    // The square of half side reach about the centre; max(a, b) = (a + b + |a - b|) / 2.
    const float ra = std::fabs(ax - cx) + std::fabs(ay - cy), rb = std::fabs(bx - cx) + std::fabs(by - cy);
    const float reach = 0.5f * (ra + rb + std::fabs(ra - rb));
    const float round_limit = base + reach + kMargin * (std::fabs(cx) + std::fabs(cy) + reach);
    const bool round_ok = (std::fabs(cx - px_) <= round_limit) & (std::fabs(cy - py_) <= round_limit);
    const int32_t type = type_[i];
    const bool round = (type == model::SEG_CW_ARC) | (type == model::SEG_CCW_ARC) | (type == model::SEG_CIRCLE);
    return (round & round_ok) | (!round & line_ok);
  }

 private:
  static constexpr float kMargin = 1e-4f;
  float px_, py_, probe_scale_;
  const int32_t* type_;
  const float *x0_, *y0_, *x1_, *y1_, *xc_, *yc_;
};

// Every row may win when no bound is known.
struct NoBound {
  bool may_beat(int32_t, float) const { return true; }
};

// The scan shared by the row searches: measure(i, nx, ny) answers whether the
// row produced a nearest point.
template <class Take, class Measure, class Bound = NoBound>
int16_t scan_rows(int32_t count, float px, float py, Take take, Measure measure, const Bound& bound = Bound()) {
  float best = kSearchStart;
  int16_t found = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (!take(i) || !bound.may_beat(i, best)) continue;
    float nx = 0, ny = 0;
    if (!measure(i, nx, ny)) continue;
    float d = dist(px, py, nx, ny);
    if (d < best) {
      best = d;
      found = static_cast<int16_t>(i);
    }
  }
  return found;
}

}  // namespace

// ---- Angles and arcs ------------------------------------------------------

float get_angle(float x0, float y0, float x1, float y1) { return direction(x1 - x0, y1 - y0); }

void arc_from_center(float x0, float y0, float x1, float y1, float xc, float yc, float& r, float& sa, float& ea) {
  r = dist(x0, y0, xc, yc);
  sa = direction(x0 - xc, y0 - yc);
  ea = direction(x1 - xc, y1 - yc);
  for (float* a : {&sa, &ea}) {
    if (*a >= kTwoPi) *a -= kTwoPi;
    if (*a < 0) *a += kTwoPi;
  }
}

bool angle_in_arc(float a, float sa, float ea, int32_t dir) {
  sa = reduce_angle(sa);
  ea = reduce_angle(ea);
  if (dir == 2 && sa <= ea) {
    if (a >= 0 && a <= sa) a += kTwoPi;
    sa += kTwoPi;
  }
  if (dir == 3 && sa >= ea) {
    if (a >= 0 && a <= ea) a += kTwoPi;
    ea += kTwoPi;
  }
  if (sa > ea) std::swap(sa, ea);
  return sa <= a && a <= ea;
}

float arc_sweep(float sa, float ea, int16_t dir) {
  sa = reduce_angle(sa);
  ea = reduce_angle(ea);
  if (dir == 2 && sa <= ea) {
    sa += kTwoPi;
  } else if (dir == 3 && sa >= ea) {
    ea += kTwoPi;
  }
  return ea - sa;
}

bool center_3p(float ax, float ay, float bx, float by, float cx, float cy, float& xc, float& yc) {
  float m1, b1, m2, b2;
  bisector_to(ax, ay, cx, cy, m1, b1);
  bisector_to(bx, by, cx, cy, m2, b2);
  if (std::fabs(m1 - m2) < model::aperture()) return false;
  xc = static_cast<float>(static_cast<double>(b2 - b1) / (m1 - m2));
  if (m2 == 0) m2 = 0.000001f;
  float k = m1 / m2;
  float d = 1 - k;
  if (d == 0) d = 0.000001f;
  yc = static_cast<float>((b1 - static_cast<double>(b2) * k) / d);
  return true;
}

bool arc_centers_2p_radius(float x1, float y1, float x2, float y2, float r, float& cx1, float& cy1, float& cx2,
                           float& cy2) {
  bool axis_chord = false;
  float h = 0;
  if (y1 == y2) {
    axis_chord = true;
    cx1 = cx2 = static_cast<float>((static_cast<double>(x2) + x1) / 2);
    if (!chord_height(r, x1 - cx1, h)) return false;
    cy1 = y1 + h;
    cy2 = y1 - h;
  }
  if (x1 == x2) {
    axis_chord = true;
    cy1 = cy2 = static_cast<float>((static_cast<double>(y2) + y1) / 2);
    if (!chord_height(r, y1 - cy1, h)) return false;
    cx1 = x1 + h;
    cx2 = x1 - h;
  }
  if (axis_chord) return true;

  double m, b;
  perp_bisector(x1, y1, x2, y2, m, b);
  const double A = m * m + 1;
  const double B = -(2.0 * x1 + 2 * m * y1 - 2 * m * b);
  const double C = static_cast<double>(x1) * x1 + static_cast<double>(y1) * y1 - 2 * y1 * b + b * b -
                   static_cast<double>(r) * r;
  const double D = B * B - 4 * A * C;
  if (Tesk37_X::RoundTo(static_cast<float>(D), 3) < 0) return false;
  const double q = D < 0 ? 0.0 : std::sqrt(D);
  cx1 = static_cast<float>((-B + q) / (2 * A));
  cx2 = static_cast<float>((-B - q) / (2 * A));
  cy1 = static_cast<float>(cx1 * m + b);
  cy2 = static_cast<float>(cx2 * m + b);
  return true;
}

void perp_bisector(float x0, float y0, float x1, float y1, double& m, double& b) {
  if (std::sqrt(static_cast<double>(x0) * x0 + static_cast<double>(y0) * y0) >
      std::sqrt(static_cast<double>(x1) * x1 + static_cast<double>(y1) * y1)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  float midx = static_cast<float>((static_cast<double>(x0) + x1) / 2);
  float midy = static_cast<float>((static_cast<double>(y0) + y1) / 2);
  float t = x1 - x0;
  if (t == 0) t = 0.000001f;
  float s = (y1 - y0) / t;
  if (s == 0) s = 0.000001f;
  m = -1.0 / s;
  b = midy - midx * m;
}

void mirror_point_mid(float ax, float ay, float bx, float by, float& px, float& py) {
  double mx = (static_cast<double>(ax) + bx) / 2;
  double my = (static_cast<double>(ay) + by) / 2;
  px = static_cast<float>((mx - px) * 2 + px);
  py = static_cast<float>((my - py) * 2 + py);
}

namespace {
// What single precision leaves in doubt of the radii of an arc's two ends.
// Each of the six numbers is stored to half a unit in its last place, and
// the arcs the program makes come out of a few single-precision steps:
// eight units of the largest cover both, far below any difference a
// control would notice.
double radii_rounding(float x0, float y0, float x1, float y1, float xc, float yc) {
  const float largest = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1), std::fabs(xc),
                                  std::fabs(yc)});
  return 8 * (static_cast<double>(std::nextafter(largest, HUGE_VALF)) - largest);
}
}  // namespace

bool arc_ends_on_one_circle(float x0, float y0, float x1, float y1, float xc, float yc) {
  const double rs = std::hypot(static_cast<double>(x0) - xc, static_cast<double>(y0) - yc);
  const double re = std::hypot(static_cast<double>(x1) - xc, static_cast<double>(y1) - yc);
  return std::fabs(rs - re) <= static_cast<double>(model::aperture()) + radii_rounding(x0, y0, x1, y1, xc, yc);
}

void onto_arc_circle(float kx, float ky, float xc, float yc, float& x, float& y) {
  const double r = std::hypot(static_cast<double>(kx) - xc, static_cast<double>(ky) - yc);
  const double dx = static_cast<double>(x) - xc, dy = static_cast<double>(y) - yc, d = std::hypot(dx, dy);
  if (d == 0 || std::fabs(d - r) <= radii_rounding(kx, ky, x, y, xc, yc)) return;
  x = static_cast<float>(xc + dx * r / d);
  y = static_cast<float>(yc + dy * r / d);
}

// ---- Distances and point tests ------------------------------------------

float dist(float x0, float y0, float x1, float y1) {
  double dx = x0 - x1;
  double dy = y0 - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool points_coincide(float x0, float y0, float x1, float y1) {
  const float ap = model::aperture();
  return std::fabs(x0 - x1) <= ap && std::fabs(y0 - y1) <= ap;
}

namespace {
// The box of two corners ordered and widened by 0.0015, the bounds kept in
// single precision.
struct WideBox {
  double x0, y0, x1, y1;
  WideBox(float bx0, float by0, float bx1, float by1) {
    constexpr double kWiden = 0.0015;
    if (bx0 > bx1) std::swap(bx0, bx1);
    if (by0 > by1) std::swap(by0, by1);
    x0 = static_cast<float>(bx0 - kWiden);
    y0 = static_cast<float>(by0 - kWiden);
    x1 = static_cast<float>(bx1 + kWiden);
    y1 = static_cast<float>(by1 + kWiden);
  }
  bool holds(double x, double y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};
}  // namespace

bool point_in_box(float px, float py, float bx0, float by0, float bx1, float by1) {
  return WideBox(bx0, by0, bx1, by1).holds(px, py);
}

// ---- Nearest point of one geometry ---------------------------------------

void dist_point_line(float x0, float y0, float x1, float y1, float px, float py, float& nx, float& ny) {
  float m = (y1 - y0) / NonZero(x1 - x0);
  if (std::fabs(m) < 0.00001f) {
    nx = px;
    ny = std::fabs(x0 - px) <= std::fabs(x1 - px) ? y0 : y1;
  } else if (std::fabs(m) > 100000.0f) {
    ny = py;
    nx = std::fabs(y0 - py) <= std::fabs(y1 - py) ? x0 : x1;
  } else {
    float mp = -1 / NonZero(m);
    float b = static_cast<float>(y0 - static_cast<double>(m) * x0);
    float bp = static_cast<float>(py - static_cast<double>(mp) * px);
    nx = static_cast<float>((static_cast<double>(bp) - b) / (static_cast<double>(m) - mp));
    ny = static_cast<float>(static_cast<double>(nx) * m + b);
  }
  // Into the segment's bounding box: beyond an end this is that end.
  const float xlo = std::fmin(x0, x1), xhi = std::fmax(x0, x1);
  const float ylo = std::fmin(y0, y1), yhi = std::fmax(y0, y1);
  if (nx > xhi) nx = xhi;
  if (nx < xlo) nx = xlo;
  if (ny > yhi) ny = yhi;
  if (ny < ylo) ny = ylo;
}

int16_t dist_point_arc(int32_t dir, float xc, float yc, float x0, float y0, float x1, float y1, float px, float py,
                       float& nx, float& ny) {
  const float r = dist(xc, yc, x1, y1);
  float ix1, iy1, ix2, iy2;
  const float slope = (py - yc) / NonZero(px - xc);
  const int16_t n = intersect_line_circle(px, py, slope, xc, yc, r, ix1, iy1, ix2, iy2);
  if (n < 1) return n;
  const float sa = get_angle(xc, yc, x0, y0);
  const float ea = get_angle(xc, yc, x1, y1);
  const bool on1 = angle_in_arc(get_angle(xc, yc, ix1, iy1), sa, ea, dir);
  const bool on2 = angle_in_arc(get_angle(xc, yc, ix2, iy2), sa, ea, dir);
  // The nearest of the on-arc crossings and both end points: a crossing on
  // the far side of the centre can be farther than an end point.  Preference
  // on a tie: the second crossing, the first, the end point, the start point.
  struct Candidate {
    bool take;
    float x, y;
  };
  const Candidate candidates[] = {{on2, ix2, iy2}, {on1, ix1, iy1}, {true, x1, y1}, {true, x0, y0}};
  bool have = false;
  float best = 0;
  for (const auto& c : candidates) {
    if (!c.take) continue;
    const float d = dist(px, py, c.x, c.y);
    if (!have || d < best) {
      have = true;
      best = d;
      nx = c.x;
      ny = c.y;
    }
  }
  return 0;
}

int16_t dist_point_circle(float xc, float yc, float x0, float y0, float px, float py, float& nx, float& ny) {
  const float r = dist(xc, yc, x0, y0);
  float ix1, iy1, ix2, iy2;
  const float slope = (py - yc) / NonZero(px - xc);
  const int16_t n = intersect_line_circle(px, py, slope, xc, yc, r, ix1, iy1, ix2, iy2);
  if (n < 1) return n;
  if (dist(px, py, ix1, iy1) < dist(px, py, ix2, iy2)) {
    nx = ix1;
    ny = iy1;
  } else {
    nx = ix2;
    ny = iy2;
  }
  return 0;
}

void dist_point_rect(float x0, float y0, float x1, float y1, float px, float py, float& nx, float& ny) {
  const float sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
  float best = 0;
  for (int k = 0; k < 4; ++k) {
    float sx, sy;
    dist_point_line(sides[k][0], sides[k][1], sides[k][2], sides[k][3], px, py, sx, sy);
    const float d = dist(px, py, sx, sy);
    if (k == 0 || d < best) {
      best = d;
      nx = sx;
      ny = sy;
    }
  }
}

int16_t dist_point_seg(int32_t i, float px, float py, float& nx, float& ny) {
  const auto& t = model::tables();
  switch (t.sgtype[i]) {
    case model::SEG_LINE:
      dist_point_line(t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx, ny);
      return 0;
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
      return dist_point_arc(t.sgtype[i], t.xc[i], t.yc[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx, ny);
    case model::SEG_CIRCLE:
      return dist_point_circle(t.xc[i], t.yc[i], t.x0[i], t.y0[i], px, py, nx, ny);
    case model::SEG_RECT:
      dist_point_rect(t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx, ny);
      return 0;
    default:
      return 1;
  }
}

int16_t dist_point_pathseg(int32_t i, float px, float py, float& nx, float& ny) {
  const auto& t = model::tables();
  const int16_t type = t.pstype[i];
  if (type == model::PATH_LINE) {
    dist_point_line(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], px, py, nx, ny);
    return 0;
  }
  if (type == model::PATH_CW_ARC || type == model::PATH_CCW_ARC) {
    return dist_point_arc(type, t.psxc[i], t.psyc[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], px, py, nx, ny);
  }
  if (model::path_cycle_at_hole(type)) {  // drilling-type cycles: the hole
    nx = t.psx0[i];
    ny = t.psy0[i];
    return 0;
  }
  return 1;
}

// ---- Window tests ---------------------------------------------------------

namespace {
bool row_inside_box(const model::RowTable& rows, int32_t i, float bx0, float by0, float bx1, float by1) {
  return point_in_box(rows.x0(i), rows.y0(i), bx0, by0, bx1, by1) &&
         point_in_box(rows.x1(i), rows.y1(i), bx0, by0, bx1, by1);
}
}  // namespace

bool seg_inside_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  return row_inside_box(model::kDrawingRows, i, bx0, by0, bx1, by1);
}

bool path_inside_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  return row_inside_box(model::kPathRows, i, bx0, by0, bx1, by1);
}

namespace {
template <class Rule>
bool near_box(Rule rule, float bx0, float by0, float bx1, float by1) {
  const float corners[4][2] = {{bx0, by0}, {bx0, by1}, {bx1, by1}, {bx1, by0}};
  for (const auto& c : corners) {
    float nx, ny;
    if (rule(c[0], c[1], nx, ny) == 0 && point_in_box(nx, ny, bx0, by0, bx1, by1)) return true;
  }
  return false;
}
}  // namespace

bool seg_near_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  return near_box([i](float x, float y, float& nx, float& ny) { return dist_point_seg(i, x, y, nx, ny); }, bx0, by0,
                  bx1, by1);
}

bool path_near_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  return near_box([i](float x, float y, float& nx, float& ny) { return dist_point_pathseg(i, x, y, nx, ny); }, bx0,
                  by0, bx1, by1);
}

namespace {

// Some point of the segment lies in the box (Liang-Barsky clipping).
bool line_crosses(const WideBox& b, double x0, double y0, double x1, double y1) {
  double t0, t1;
  return platform::clip_segment(x0, y0, x1, y1, b.x0, b.y0, b.x1, b.y1, t0, t1);
}

// Some point of the arc (type 2 clockwise, 3 counter-clockwise, from
// (x0, y0) to (x1, y1) about (xc, yc)) or of the whole circle (any other
// type, or an arc that ends on its start) lies in the box.
bool arc_crosses(const WideBox& b, int type, double xc, double yc, double x0, double y0, double x1, double y1) {
  if (b.holds(x0, y0) || b.holds(x1, y1)) return true;
  const double r = std::hypot(x0 - xc, y0 - yc);
  const bool circle = (type != model::SEG_CW_ARC && type != model::SEG_CCW_ARC) || (x0 == x1 && y0 == y1);
  constexpr double kTurn = 2 * 3.14159265358979323846;
  auto turn = [&](double a) {
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
  };
  const double sa = std::atan2(y0 - yc, x0 - xc), ea = std::atan2(y1 - yc, x1 - xc);
  auto on_arc = [&](double x, double y) {
    if (circle) return true;
    const double a = std::atan2(y - yc, x - xc);
    return type == model::SEG_CCW_ARC ? turn(a - sa) <= turn(ea - sa) : turn(sa - a) <= turn(sa - ea);
  };
  // Where the circle meets each edge of the box.
  for (const double x : {b.x0, b.x1}) {
    const double d = x - xc;
    if (std::fabs(d) > r) continue;
    const double h = std::sqrt(r * r - d * d);
    for (const double y : {yc - h, yc + h})
      if (b.y0 <= y && y <= b.y1 && on_arc(x, y)) return true;
  }
  for (const double y : {b.y0, b.y1}) {
    const double d = y - yc;
    if (std::fabs(d) > r) continue;
    const double h = std::sqrt(r * r - d * d);
    for (const double x : {xc - h, xc + h})
      if (b.x0 <= x && x <= b.x1 && on_arc(x, y)) return true;
  }
  return false;
}

}  // namespace

bool seg_crosses_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  const auto& t = model::tables();
  const WideBox b(bx0, by0, bx1, by1);
  const double x0 = t.x0[i], y0 = t.y0[i], x1 = t.x1[i], y1 = t.y1[i];
  switch (t.sgtype[i]) {
    case model::SEG_LINE: return line_crosses(b, x0, y0, x1, y1);
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
    case model::SEG_CIRCLE: return arc_crosses(b, t.sgtype[i], t.xc[i], t.yc[i], x0, y0, x1, y1);
    case model::SEG_RECT:
      return line_crosses(b, x0, y0, x1, y0) || line_crosses(b, x1, y0, x1, y1) || line_crosses(b, x1, y1, x0, y1) ||
             line_crosses(b, x0, y1, x0, y0);
    default: return false;
  }
}

bool path_crosses_box(int32_t i, float bx0, float by0, float bx1, float by1) {
  const auto& t = model::tables();
  const WideBox b(bx0, by0, bx1, by1);
  const double x0 = t.psx0[i], y0 = t.psy0[i], x1 = t.psx1[i], y1 = t.psy1[i];
  switch (t.pstype[i]) {
    case model::PATH_LINE: return line_crosses(b, x0, y0, x1, y1);
    case model::PATH_CW_ARC:
    case model::PATH_CCW_ARC: return arc_crosses(b, t.pstype[i], t.psxc[i], t.psyc[i], x0, y0, x1, y1);
    default: return false;
  }
}

// ---- Nearest-item searches ------------------------------------------------

namespace {
bool measure_seg(int32_t i, float px, float py, float& nx, float& ny) {
  const auto& t = model::tables();
  if (t.sgtype[i] <= 0) {
    nx = t.x0[i];
    ny = t.y0[i];
    return true;
  }
  return dist_point_seg(i, px, py, nx, ny) == 0;
}
}  // namespace

int16_t nearest_seg(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py, [](int32_t) { return true; },
      [&](int32_t i, float& nx, float& ny) { return measure_seg(i, px, py, nx, ny); }, SegBound(px, py));
}

int16_t nearest_seg_ending_at(float px, float py, float ax, float ay) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py,
      [&](int32_t i) { return points_coincide(t.x0[i], t.y0[i], ax, ay) || points_coincide(t.x1[i], t.y1[i], ax, ay); },
      [&](int32_t i, float& nx, float& ny) { return measure_seg(i, px, py, nx, ny); }, SegBound(px, py));
}

int16_t nearest_marked_seg(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py, [&](int32_t i) { return t.sgattr[i] == 30108; },
      [&](int32_t i, float& nx, float& ny) { return measure_seg(i, px, py, nx, ny); }, SegBound(px, py));
}

int16_t nearest_line(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py, [&](int32_t i) { return t.sgtype[i] == model::SEG_LINE; },
      [&](int32_t i, float& nx, float& ny) {
        dist_point_line(t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx, ny);
        return true;
      },
      SegBound(px, py));
}

namespace {
bool measure_arc_rule(int32_t i, float px, float py, float& nx, float& ny) {
  const auto& t = model::tables();
  return dist_point_arc(t.sgtype[i], t.xc[i], t.yc[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], px, py, nx, ny) == 0;
}
}  // namespace

int16_t nearest_arc(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py,
      [&](int32_t i) { return t.sgtype[i] == model::SEG_CW_ARC || t.sgtype[i] == model::SEG_CCW_ARC; },
      [&](int32_t i, float& nx, float& ny) { return measure_arc_rule(i, px, py, nx, ny); }, SegBound(px, py));
}

int16_t nearest_arc_or_circle(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.segcount, px, py,
      [&](int32_t i) {
        return t.sgtype[i] == model::SEG_CW_ARC || t.sgtype[i] == model::SEG_CCW_ARC || t.sgtype[i] == model::SEG_CIRCLE;
      },
      [&](int32_t i, float& nx, float& ny) { return measure_arc_rule(i, px, py, nx, ny); }, SegBound(px, py));
}

int16_t nearest_path_seg(float px, float py) {
  const auto& t = model::tables();
  return scan_rows(
      t.pathcount, px, py,
      [&](int32_t i) { return t.psvisible[i] != 0 && t.pstype[i] >= model::PATH_LINE && t.pstype[i] <= model::PATH_CCW_ARC; },
      [&](int32_t i, float& nx, float& ny) {
        dist_point_line(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], px, py, nx, ny);
        return true;
      });
}

int16_t nearest_path_seg_grp(float px, float py, int16_t grp) {
  const auto& t = model::tables();
  return scan_rows(
      t.pathcount, px, py,
      [&](int32_t i) {
        return t.psvisible[i] != 0 && t.pstype[i] > 0 && (grp == 0 || path_group(t.psattr[i]) == grp);
      },
      [&](int32_t i, float& nx, float& ny) { return dist_point_pathseg(i, px, py, nx, ny) == 0; });
}

namespace {
// The nearest start or end point of the rows that take part.
void nearest_row_endpoint(const model::RowTable& rows, float px, float py, float& nx, float& ny) {
  Nearest near{px, py, kSearchStart};
  for (int32_t i = 1; i <= rows.count(); ++i) {
    if (!rows.takes_part(i)) continue;
    near.offer(rows.x0(i), rows.y0(i));
    near.offer(rows.x1(i), rows.y1(i));
  }
  nx = near.nx;
  ny = near.ny;
}
}  // namespace

void nearest_seg_endpoint(float px, float py, float& nx, float& ny) {
  nearest_row_endpoint(model::kDrawingRows, px, py, nx, ny);
}

void nearest_path_endpoint(float px, float py, float& nx, float& ny) {
  nearest_row_endpoint(model::kPathRows, px, py, nx, ny);
}

}  // namespace Tesk37_B
