#include "pocketing/gouge.h"

// Boost 1.74's geometry headers still include one of its own headers that
// it has marked deprecated; the note it prints is none of ours.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "document/undo.h"
#include "model/aperture.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/tables.h"
#include "pocketing/contours.h"
#include "pocketing/piece_index.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_queries.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using model::tables;

int sgn(double v) { return (v > 0) - (v < 0); }

// The elements of one check: drawing rows or path rows.
class Chain {
 public:
  explicit Chain(bool path) : path_(path) {}

  bool path() const { return path_; }
  float sx(int i) const { return path_ ? tables().psx0[i] : tables().x0[i]; }
  float sy(int i) const { return path_ ? tables().psy0[i] : tables().y0[i]; }
  float ex(int i) const { return path_ ? tables().psx1[i] : tables().x1[i]; }
  float ey(int i) const { return path_ ? tables().psy1[i] : tables().y1[i]; }
  int type(int i) const { return path_ ? tables().pstype[i] : tables().sgtype[i]; }
  float xc(int i) const { return path_ ? tables().psxc[i] : tables().xc[i]; }
  float yc(int i) const { return path_ ? tables().psyc[i] : tables().yc[i]; }

  pocketing::Piece piece(int i) const {
    const int t = type(i) == 2 || type(i) == 3 ? type(i) : 1;
    return {t, sx(i), sy(i), ex(i), ey(i), xc(i), yc(i)};
  }

  int16_t intersect(int i, int j, float& x1, float& y1, float& x2, float& y2) const {
    return path_ ? Tesk37_B::intersect_path_segs(static_cast<int16_t>(i), static_cast<int16_t>(j), x1, y1, x2, y2)
                 : Tesk37_B::intersect_segs(i, j, x1, y1, x2, y2);
  }

  // Deletes element k; a path element is recorded for undo within the action
  // that placed it, so that undoing the placement takes back exactly what
  // is in the table.
  void remove(int k) {
    if (path_) {
      Utilities::RecordPathUndo(k, "D", false);
      Tesk37_A::delete_path_seg(k);
    } else {
      Tesk37_A::delete_seg(k);
    }
  }
  void set_start(int k, float x, float y) { move_end(k, x, y, true); }
  void set_end(int k, float x, float y) { move_end(k, x, y, false); }

  // A box holding every point where a crossing with another element may be
  // counted on element i.  A line's is its own, widened a little beyond
  // the 0.0015 the segment crossings allow beyond its ends.  An arc's is
  // the box of the arc itself, grown by what a crossing counted on it may
  // lie off it: the tolerance across (a line or circle that only touches
  // its circle meets it at a point up to that far off the rim), the
  // tolerance along beyond either end, the gap between the radii of its
  // two ends and what single precision leaves; but never beyond its
  // whole circle's box (widened as a line's), which is all an arc's box
  // used to be, so that no pair is tried that was not tried then.  An arc
  // whose ends coincide is a whole circle.
  void box(int i, float b[4]) const {
    constexpr float kMargin = 0.002f;
    if (type(i) == 2 || type(i) == 3) {
      const float r = Tesk37_B::dist(sx(i), sy(i), xc(i), yc(i));
      b[0] = xc(i) - r, b[1] = yc(i) - r, b[2] = xc(i) + r, b[3] = yc(i) + r;
      b[0] -= kMargin, b[1] -= kMargin, b[2] += kMargin, b[3] += kMargin;
      if (Tesk37_B::points_coincide(sx(i), sy(i), ex(i), ey(i))) return;
      double a[4];
      arc_box(i, a);
      b[0] = std::max(b[0], static_cast<float>(a[0])), b[1] = std::max(b[1], static_cast<float>(a[1]));
      b[2] = std::min(b[2], static_cast<float>(a[2])), b[3] = std::min(b[3], static_cast<float>(a[3]));
      return;
    }
    b[0] = std::min(sx(i), ex(i)), b[1] = std::min(sy(i), ey(i));
    b[2] = std::max(sx(i), ex(i)), b[3] = std::max(sy(i), ey(i));
    b[0] -= kMargin, b[1] -= kMargin, b[2] += kMargin, b[3] += kMargin;
  }

 private:
  // The box of arc i itself (its ends, and the points of its circle
  // furthest across and up that it passes), grown as box() says.
  void arc_box(int i, double a[4]) const {
    const double x0 = sx(i), y0 = sy(i), x1 = ex(i), y1 = ey(i), cx = xc(i), cy = yc(i);
    const double rs = std::hypot(x0 - cx, y0 - cy), re = std::hypot(x1 - cx, y1 - cy), r = std::max(rs, re);
    const double ap = model::aperture();
    const float largest = std::max({std::fabs(sx(i)), std::fabs(sy(i)), std::fabs(ex(i)), std::fabs(ey(i)),
                                    std::fabs(xc(i)), std::fabs(yc(i))});
    const double unit = static_cast<double>(std::nextafter(largest, HUGE_VALF)) - largest;
    const double grow = 0.002 + 3 * ap + std::fabs(re - rs) + 8 * unit;
    a[0] = std::min(x0, x1), a[1] = std::min(y0, y1), a[2] = std::max(x0, x1), a[3] = std::max(y0, y1);
    constexpr double kTurn = 2 * std::numbers::pi;
    const double way = type(i) == 3 ? 1 : -1;  // counter-clockwise +1
    const double start = std::atan2(y0 - cy, x0 - cx);
    const auto from_start = [&](double angle) {
      double t = std::fmod(way * (angle - start), kTurn);
      return t < 0 ? t + kTurn : t;
    };
    const double sweep = from_start(std::atan2(y1 - cy, x1 - cx));
    const double slack = (r > 0 ? grow / r : kTurn) + 1e-9;
    for (int q = 0; q < 4; ++q) {
      const double angle = q * kTurn / 4;
      const double at = from_start(angle);
      if (at > sweep + slack && at < kTurn - slack) continue;
      const double px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
      a[0] = std::min(a[0], px), a[1] = std::min(a[1], py), a[2] = std::max(a[2], px), a[3] = std::max(a[3], py);
    }
    a[0] -= grow, a[1] -= grow, a[2] += grow, a[3] += grow;
  }

  void move_end(int k, float x, float y, bool start) {
    auto& t = tables();
    if (path_) {
      Utilities::RecordPathUndo(k, "D", false);
      (start ? t.psx0 : t.psx1)[k] = x;
      (start ? t.psy0 : t.psy1)[k] = y;
      Utilities::RecordPathUndo(k, "A", false);
      t.drawingsaved = 0;
    } else {
      (start ? t.x0 : t.x1)[k] = x;
      (start ? t.y0 : t.y1)[k] = y;
    }
  }

  bool path_;
};

// Signed area enclosed by the pieces taken in order as one loop.
double loop_area(const std::vector<pocketing::Piece>& pieces) {
  double a = 0;
  for (const auto& p : pieces) {
    a += (p.x0 * p.y1 - p.x1 * p.y0) / 2;
    if (p.type != 1) {
      const double r = pocketing::arc_radius(p), th = pocketing::arc_sweep(p);
      a += r * r / 2 * (th - std::sin(th));
    }
  }
  return a;
}

// A direction the chain leaves a point in: along an element forward from
// the point or back from it.  The angle of its tangent (radians, 0 to 2 pi)
// and the way it bends (its curvature, positive turning left), which orders
// two rays leaving along one tangent: the one bending left lies the further
// counter-clockwise.
struct Ray {
  double angle = 0;
  double bend = 0;
};

// Element k leaving the point (x, y) on it: forward (towards its end) or
// back (towards its start).
Ray ray(const Chain& c, int k, double x, double y, bool forward) {
  double dx = 0, dy = 0, bend = 0;
  if (c.type(k) == 2 || c.type(k) == 3) {
    const double ux = x - c.xc(k), uy = y - c.yc(k), r = std::hypot(ux, uy);
    const double turn = c.type(k) == 3 ? 1 : -1;  // counter-clockwise +1
    dx = -uy * turn, dy = ux * turn;
    bend = r > 0 ? turn / r : 0;
  } else {
    dx = static_cast<double>(c.ex(k)) - c.sx(k), dy = static_cast<double>(c.ey(k)) - c.sy(k);
  }
  if (!forward) dx = -dx, dy = -dy, bend = -bend;
  double a = std::atan2(dy, dx);
  if (a < 0) a += 2 * std::numbers::pi;
  return {a, bend};
}

// Element k is no more than a point (a line cut back to nothing at a
// corner): the chain goes on through it unchanged.
bool point_element(const Chain& c, int k) {
  if (!Tesk37_B::points_coincide(c.sx(k), c.sy(k), c.ex(k), c.ey(k))) return false;
  if (c.type(k) != 2 && c.type(k) != 3) return true;
  return Tesk37_B::points_coincide(c.sx(k), c.sy(k), c.xc(k), c.yc(k));  // a full circle is no point
}

// Whether the point (x, y), where element k's line or circle meets another
// element, lies on element k itself, or within the aperture of one of its
// ends.  The intersection of two elements takes points up to 0.0015 beyond
// their ends (the box it tests them in is widened by that much): such a
// point is where the two would meet if they were longer, and cutting the
// chain there would join them across whatever lies between.
bool on_element(const Chain& c, int k, float x, float y) {
  if (Tesk37_B::points_coincide(x, y, c.sx(k), c.sy(k)) || Tesk37_B::points_coincide(x, y, c.ex(k), c.ey(k)))
    return true;
  const double ap = model::aperture();
  const double sx = c.sx(k), sy = c.sy(k), ex = c.ex(k), ey = c.ey(k);
  if (c.type(k) != 2 && c.type(k) != 3) {
    const double dx = ex - sx, dy = ey - sy, len = std::hypot(dx, dy);
    if (len == 0) return false;
    const double along = ((x - sx) * dx + (y - sy) * dy) / len;
    return along >= -ap && along <= len + ap;
  }
  // Only an arc whose ends are one point is a whole circle: one shorter
  // than the aperture lies near its ends alone, and a crossing anywhere
  // else on its circle would cut the chain across the part.
  if (sx == ex && sy == ey) return true;
  const double xc = c.xc(k), yc = c.yc(k), r = std::hypot(sx - xc, sy - yc);
  constexpr double kTurn = 2 * std::numbers::pi;
  const double way = c.type(k) == 3 ? 1 : -1;  // counter-clockwise +1
  const auto from_start = [&](double px, double py) {
    double a = way * (std::atan2(py - yc, px - xc) - std::atan2(sy - yc, sx - xc));
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
  };
  const double sweep = from_start(ex, ey), at = from_start(x, y);
  const double slack = r > 0 ? ap / r : 0;
  return at <= sweep + slack || at >= kTurn - slack;
}

// Whether element k takes the point (x, y) where its line or circle meets
// another's: as the intersection takes it (a line within the box it tests
// it in, an arc within its sweep), or, for an arc, within the aperture of
// one of its ends, which the crossing test takes as the end itself.  Only
// that near an end: an arc shorter than the aperture is no whole circle
// here (on_element takes any point of its circle).
bool takes_point(const Chain& c, int k, float x, float y) {
  if (c.type(k) != 2 && c.type(k) != 3) return Tesk37_B::point_in_box(x, y, c.sx(k), c.sy(k), c.ex(k), c.ey(k));
  if (Tesk37_B::points_coincide(x, y, c.sx(k), c.sy(k)) || Tesk37_B::points_coincide(x, y, c.ex(k), c.ey(k)))
    return true;
  return Tesk37_B::angle_in_arc(Tesk37_B::get_angle(c.xc(k), c.yc(k), x, y),
                                Tesk37_B::get_angle(c.xc(k), c.yc(k), c.sx(k), c.sy(k)),
                                Tesk37_B::get_angle(c.xc(k), c.yc(k), c.ex(k), c.ey(k)), c.type(k));
}

// Where the two passes of the chain through one point, each given by the
// ray it arrives back along (in) and the ray it leaves along (out), cross:
// the one pass's rays lie on either side of the other's.  Rays along one
// tangent with the same bend are the same way: the passes run together
// there, and whether they cross cannot be told, so they do not count.
bool passes_cross(const Ray& a_in, const Ray& a_out, const Ray& b_in, const Ray& b_out) {
  constexpr double kAngle = 1e-9, kBend = 1e-9;
  constexpr double kTurn = 2 * std::numbers::pi;
  const auto same_angle = [](double u, double v) {
    const double d = std::fabs(u - v);
    return d <= kAngle || kTurn - d <= kAngle;
  };
  // The position of r going counter-clockwise from a_in: (sweep, bend).
  // A ray along a_in's tangent lies just before a_in's own place when it
  // bends less (it is the last of the turn), just after when it bends more.
  bool unclear = false;
  const auto place = [&](const Ray& r) -> std::pair<double, double> {
    double sweep = r.angle - a_in.angle;
    if (sweep < 0) sweep += kTurn;
    if (same_angle(r.angle, a_in.angle)) {
      if (std::fabs(r.bend - a_in.bend) <= kBend * std::max(1.0, std::fabs(a_in.bend))) unclear = true;
      return {r.bend < a_in.bend ? kTurn : 0, r.bend};
    }
    return {sweep, r.bend};
  };
  const auto before = [&](std::pair<double, double> u, std::pair<double, double> v) {
    if (std::fabs(u.first - v.first) > kAngle) return u.first < v.first;
    if (std::fabs(u.second - v.second) <= kBend * std::max(1.0, std::fabs(v.second))) unclear = true;
    return u.second < v.second;
  };
  const auto out = place(a_out), bi = place(b_in), bo = place(b_out);
  const bool in_first = before(bi, out), out_first = before(bo, out);
  return !unclear && in_first != out_first;
}

// A point in double precision.
struct XY {
  double x, y;
};

// The line or circle an element lies on, and how far a point lies off it:
// signed, left of a line's way and outside a circle positive.  A line of
// no length has no way: every point lies on it.
struct Carrier {
  bool circle = false;
  double ax = 0, ay = 0, ux = 0, uy = 0;  // a line: a point of it and its unit direction
  double cx = 0, cy = 0, r = 0;           // a circle
  double off(double x, double y) const {
    return circle ? std::hypot(x - cx, y - cy) - r : ux * (y - ay) - uy * (x - ax);
  }
};

Carrier carrier(const Chain& c, int k) {
  Carrier w;
  if (c.type(k) == 2 || c.type(k) == 3) {
    w.circle = true, w.cx = c.xc(k), w.cy = c.yc(k);
    w.r = std::hypot(static_cast<double>(c.sx(k)) - w.cx, static_cast<double>(c.sy(k)) - w.cy);
    return w;
  }
  w.ax = c.sx(k), w.ay = c.sy(k);
  const double dx = static_cast<double>(c.ex(k)) - w.ax, dy = static_cast<double>(c.ey(k)) - w.ay;
  const double len = std::hypot(dx, dy);
  if (len > 0) w.ux = dx / len, w.uy = dy / len;
  return w;
}

// The run the chain makes along element k from a point of it (or from one
// of its ends: the whole element) to one of its ends, forward (towards its
// end) or back: a line from (sx, sy) along the unit (wx, wy) for `length`,
// or an arc about (ox, oy) of radius r from the angle a0, turning `way`
// (+1 counter-clockwise) through `length` radians.
struct Run {
  bool arc = false;
  double sx = 0, sy = 0, wx = 0, wy = 0;
  double ox = 0, oy = 0, r = 0, a0 = 0, way = 1;
  double length = 0;
  // How long it is along its way.
  double span() const { return arc ? r * length : length; }
  XY at(double s) const {
    if (!arc) return {sx + s * wx, sy + s * wy};
    const double a = a0 + way * s;
    return {ox + r * std::cos(a), oy + r * std::sin(a)};
  }
  // How far along a point of the arc's circle at angle a lies (0 to 2 pi).
  double along(double a) const {
    constexpr double kTurn = 2 * std::numbers::pi;
    double t = std::fmod(way * (a - a0), kTurn);
    return t < 0 ? t + kTurn : t;
  }
};

Run run_of(const Chain& c, int k, bool forward, const XY* from) {
  constexpr double kTurn = 2 * std::numbers::pi;
  Run s;
  const double x0 = c.sx(k), y0 = c.sy(k), x1 = c.ex(k), y1 = c.ey(k);
  if (c.type(k) != 2 && c.type(k) != 3) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len == 0) return s;
    // Where along the line the point lies, within it.
    double at = forward ? 0 : len;
    if (from) at = std::clamp(((from->x - x0) * dx + (from->y - y0) * dy) / len, 0.0, len);
    s.wx = (forward ? dx : -dx) / len, s.wy = (forward ? dy : -dy) / len;
    s.sx = x0 + at * dx / len, s.sy = y0 + at * dy / len;
    s.length = forward ? len - at : at;
    return s;
  }
  s.arc = true;
  s.ox = c.xc(k), s.oy = c.yc(k), s.r = std::hypot(x0 - s.ox, y0 - s.oy);
  const double turn = c.type(k) == 3 ? 1 : -1;  // counter-clockwise +1
  const double start = std::atan2(y0 - s.oy, x0 - s.ox);
  s.a0 = start, s.way = turn;
  // An arc whose ends are one point runs the whole circle.
  const double sweep = x0 == x1 && y0 == y1 ? kTurn : s.along(std::atan2(y1 - s.oy, x1 - s.ox));
  double at = forward ? 0 : sweep;
  if (from) {
    // Where along the arc the point lies, within it: beyond its end, at
    // the nearer end.
    at = s.along(std::atan2(from->y - s.oy, from->x - s.ox));
    if (at > sweep) at = at - sweep < kTurn - at ? sweep : 0;
  }
  s.a0 = start + turn * at;
  s.way = forward ? turn : -turn;
  s.length = forward ? sweep - at : at;
  return s;
}

// The side of carrier w (+1 or -1) on which the run first lies further
// than tol off it; 0 where it stays within.  Between two points where the
// run meets the lines or circles tol off the carrier it lies wholly within
// or wholly beyond, as its middle does.
int side_beyond(const Carrier& w, const Run& s, double tol) {
  std::vector<double> meets{0, s.length};
  const auto keep = [&](double t) {
    if (t > 0 && t < s.length) meets.push_back(t);
  };
  if (!s.arc && !w.circle) {
    const double f0 = w.off(s.sx, s.sy), g = w.ux * s.wy - w.uy * s.wx;
    if (g != 0)
      for (const double b : {tol, -tol}) keep((b - f0) / g);
  } else if (!s.arc) {
    const double dx = s.sx - w.cx, dy = s.sy - w.cy, half = s.wx * dx + s.wy * dy, c0 = dx * dx + dy * dy;
    for (const double rho : {w.r + tol, w.r - tol}) {
      const double disc = half * half - (c0 - rho * rho);
      if (rho <= 0 || disc < 0) continue;
      keep(-half - std::sqrt(disc)), keep(-half + std::sqrt(disc));
    }
  } else if (!w.circle) {
    // off = A + r sin(a - phi) round the arc.
    const double base = w.off(s.ox, s.oy), phi = std::atan2(w.uy, w.ux);
    if (s.r > 0 && (w.ux != 0 || w.uy != 0))
      for (const double b : {tol, -tol}) {
        const double v = (b - base) / s.r;
        if (std::fabs(v) > 1) continue;
        keep(s.along(phi + std::asin(v))), keep(s.along(phi + std::numbers::pi - std::asin(v)));
      }
  } else {
    // |o + r e(a) - c|^2 = d^2 + r^2 + 2 r d cos(a - psi).
    const double dx = s.ox - w.cx, dy = s.oy - w.cy, d = std::hypot(dx, dy), psi = std::atan2(dy, dx);
    if (s.r > 0 && d > 0)
      for (const double rho : {w.r + tol, w.r - tol}) {
        const double v = (rho * rho - d * d - s.r * s.r) / (2 * s.r * d);
        if (rho <= 0 || std::fabs(v) > 1) continue;
        keep(s.along(psi + std::acos(v))), keep(s.along(psi - std::acos(v)));
      }
  }
  std::sort(meets.begin(), meets.end());
  for (size_t n = 0; n + 1 < meets.size(); ++n) {
    if (!(meets[n + 1] > meets[n])) continue;
    const XY p = s.at((meets[n] + meets[n + 1]) / 2);
    const double off = w.off(p.x, p.y);
    if (std::fabs(off) > tol) return off > 0 ? 1 : -1;
  }
  return 0;
}

// What to do with a loop of a closed chain at the crossing of i and j: the
// crossing splits the chain into the stretch between them (inner) and the
// stretch round the chain's start (outer).  A loop that runs round the other
// way than the chain is the gouge; where both run the same way the inner
// one goes.
enum class Cut { Inner, Outer };

Cut choose_cut(const Chain& c, int first, int last, int i, int j, float px, float py) {
  std::vector<pocketing::Piece> inner, outer;
  pocketing::Piece pi = c.piece(i), pj = c.piece(j);
  pocketing::Piece tail_i = pi, head_j = pj, head_i = pi, tail_j = pj;
  tail_i.x0 = px, tail_i.y0 = py;  // i from the crossing on
  head_j.x1 = px, head_j.y1 = py;  // j up to the crossing
  head_i.x1 = px, head_i.y1 = py;
  tail_j.x0 = px, tail_j.y0 = py;
  // A crossing on i's end or j's start leaves nothing of that element in
  // the inner loop (an arc cut to a point would read as a whole circle).
  if (!Tesk37_B::points_coincide(px, py, c.ex(i), c.ey(i))) inner.push_back(tail_i);
  for (int k = i + 1; k < j; ++k) inner.push_back(c.piece(k));
  if (!Tesk37_B::points_coincide(px, py, c.sx(j), c.sy(j))) inner.push_back(head_j);
  outer.push_back(tail_j);
  for (int k = j + 1; k <= last; ++k) outer.push_back(c.piece(k));
  for (int k = first; k < i; ++k) outer.push_back(c.piece(k));
  outer.push_back(head_i);
  const double ai = loop_area(inner), ao = loop_area(outer);
  const int whole = sgn(ai + ao);
  if (sgn(ai) != whole) return Cut::Inner;
  if (sgn(ao) != whole) return Cut::Outer;
  return Cut::Inner;
}

// One check over elements first..last.  Returns the last element of the
// chain afterwards.
class Check {
 public:
  Check(Chain& c, int first, bool closed_chain) : c_(c), first_(first), closed_(closed_chain) {}

  template <class Last>
  int run(Last last_of) {
    int last = last_of(0);
    for (;;) {
      last = last_of(last);
      if (!scan(last)) return last;
      if (stopped_) return last;
    }
  }

 private:
  // One scan; true when a loop was cut out (the caller scans again).  The
  // pairs are tried in order, i and then j, and the first that crosses is
  // cut: a search that offers every pair that may cross, in that order,
  // cuts the same loops.
  bool scan(int& last) {
    bool cut = false;
    const auto try_pair = [&](int i, int j) {
      float px = 0, py = 0;
      if (!crossing(i, j, last, px, py)) return false;
      cut = true;
      if (removed_ == pocketing::kMaxGougeLoops) {
        support::msg_box("Gouge Avoidance has completed " + std::to_string(pocketing::kMaxGougeLoops) +
                             " iterations without completing!  Please check the tool path output.",
                         support::MsgButtons::OK, support::MsgIcon::Critical, "Gouge Detection");
        stopped_ = true;
        return true;
      }
      ++removed_;
      const Cut which = closed_ ? choose_cut(c_, first_, last, i, j, px, py) : Cut::Inner;
      cut_out(which, i, j, last, px, py);
      return true;
    };
    if (const auto& search = pocketing::gouge_pair_search())
      search(c_.path(), first_, last, try_pair);
    else
      pairs_of_meeting_boxes(last, try_pair);
    return cut;
  }

  // Offers the pairs i, j (j two or more past i) whose boxes meet, found
  // through a packed R-tree of the boxes, in order of i and then of j,
  // until `try_pair` takes one.
  void pairs_of_meeting_boxes(int last, const std::function<bool(int, int)>& try_pair) const {
    using Point = bg::model::point<float, 2, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Value = std::pair<Box, int>;
    if (last - first_ < 2) return;
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(last - first_ + 1));
    for (int k = first_; k <= last; ++k) {
      float b[4];
      c_.box(k, b);
      values.emplace_back(Box(Point(b[0], b[1]), Point(b[2], b[3])), k);
    }
    // Built from the whole range at once: the packing algorithm.
    const bgi::rtree<Value, bgi::quadratic<16>> tree(values.begin(), values.end());
    std::vector<int> near;
    for (int i = first_; i <= last - 2; ++i) {
      near.clear();
      tree.query(bgi::intersects(values[static_cast<size_t>(i - first_)].first),
                 boost::make_function_output_iterator([&near, i](const Value& v) {
                   if (v.second >= i + 2) near.push_back(v.second);
                 }));
      std::sort(near.begin(), near.end());
      for (const int j : near)
        if (try_pair(i, j)) return;
    }
  }

  // Where i and j cross, other than at the chain's closing point.  A
  // crossing on the end of one element within the other counts where the
  // chain crosses itself there: where i ends and the chain goes on from
  // that point (or j starts and the chain came to it), its way in and out
  // lie on either side of the other element, which tells a tie through a
  // corner (a feature exactly the offset away) from a chain that only
  // touches itself.  A crossing on i's start or j's end is the one of the
  // pair before or after (or the chain's own end).
  bool crossing(int i, int j, int last, float& px, float& py) const {
    float x[2] = {0, 0}, y[2] = {0, 0};
    const int16_t n = c_.intersect(i, j, x[0], y[0], x[1], y[1]);
    // Where an arc takes part, both points are written whenever the line
    // or circles meet (n is 0 to 3).  The intersection leaves out a point
    // a hair past an arc's end, where the chain may still cross itself:
    // at the end itself, within its aperture, as the crossing test takes
    // it (the next element, which starts there, leaves such a crossing to
    // this pair).  Such a point counts only where the chain crosses itself
    // there as seen from beyond the tolerance (crosses_beyond_tolerance):
    // two passes that only touch, or run along each other, have tangents
    // there that tell nothing.
    const auto line_or_arc = [this](int k) { return c_.type(k) >= 1 && c_.type(k) <= 3; };
    const bool arc = line_or_arc(i) && line_or_arc(j) && c_.type(i) + c_.type(j) > 2;
    if (n < (arc ? 0 : 1) || n > 3) return false;
    // Of two real crossings the one nearer to i's start.
    bool found = false;
    float best = 0;
    for (int k = 0; k < 2; ++k) {
      const bool meets =
          (n & (1 << k)) != 0 || (arc && takes_point(c_, i, x[k], y[k]) && takes_point(c_, j, x[k], y[k]));
      if (!meets || !counts(i, j, x[k], y[k])) continue;
      if ((n & (1 << k)) == 0 && !crosses_beyond_tolerance(i, j, last, x[k], y[k])) continue;
      const float d = Tesk37_B::dist(x[k], y[k], c_.sx(i), c_.sy(i));
      if (found && !(d < best)) continue;
      found = true, best = d, px = x[k], py = y[k];
    }
    if (!found) return false;
    if (c_.path())
      return !(j == last && i == first_ && Utilities::WithinTol(px, py, c_.ex(j), c_.ey(j), 0.001f) &&
               Utilities::WithinTol(px, py, c_.sx(first_), c_.sy(first_), 0.001f));
    return !(Utilities::WithinTol(px, py, c_.ex(j), c_.ey(j), 0.001f) &&
             Utilities::WithinTol(px, py, c_.sx(i), c_.sy(i), 0.001f));
  }

  // Whether the point (x, y) where i and j meet is a crossing of the chain.
  bool counts(int i, int j, float x, float y) const {
    const auto at = [&](float ax, float ay) { return Tesk37_B::points_coincide(x, y, ax, ay); };
    if (at(c_.sx(i), c_.sy(i)) || at(c_.ex(j), c_.ey(j))) return false;
    if (!on_element(c_, i, x, y) || !on_element(c_, j, x, y)) return false;
    const bool i_ends = at(c_.ex(i), c_.ey(i)), j_starts = at(c_.sx(j), c_.sy(j));
    if (!i_ends && !j_starts) return true;  // within both
    // A corner the chain turns at twice is where a closed path starts and
    // ends with its leads: never a loop of its own.
    if (i_ends && j_starts) return false;
    // The pass through the point along i: within i, or on from i's end to
    // the next element that is more than a point, which must start there.
    Ray a_in = ray(c_, i, x, y, false), a_out = ray(c_, i, x, y, true);
    if (i_ends) {
      int k = i + 1;
      while (k < j && point_element(c_, k)) ++k;
      if (k >= j || !at(c_.sx(k), c_.sy(k))) return false;  // the same pass as j's, or the chain parts there
      a_in = ray(c_, i, c_.ex(i), c_.ey(i), false);
      a_out = ray(c_, k, c_.sx(k), c_.sy(k), true);
    }
    // The pass along j: within j, or from the element before it that ends
    // there.
    Ray b_in = ray(c_, j, x, y, false), b_out = ray(c_, j, x, y, true);
    if (j_starts) {
      int k = j - 1;
      while (k > i && point_element(c_, k)) --k;
      if (k <= i || !at(c_.ex(k), c_.ey(k))) return false;
      b_in = ray(c_, k, c_.ex(k), c_.ey(k), false);
      b_out = ray(c_, j, c_.sx(j), c_.sy(j), true);
    }
    return passes_cross(a_in, a_out, b_in, b_out);
  }

  // Whether the chain really crosses itself where i and j meet at (x, y),
  // as seen from beyond the tolerance: a pass through the point, followed
  // back and on from it, first lies further than the tolerance off the
  // other element's line or circle on either side of it.  A point the
  // intersection leaves out, where an arc's circle meets the other element
  // within the tolerance of the arc's end or only touches it, counts only
  // so: passes that only touch there, or run along each other within the
  // tolerance, never get beyond it on both sides, however their tangents
  // lie at the point.  The pass through an end of one element is followed
  // from that end; where the point lies within both, either pass may show
  // the crossing.
  bool crosses_beyond_tolerance(int i, int j, int last, float x, float y) const {
    const double tol = model::aperture();
    const auto at = [&](float ax, float ay) { return Tesk37_B::points_coincide(x, y, ax, ay); };
    // The side of w on which the pass, followed from element k (from the
    // point p on it, or from its end) back or on up to element stop, first
    // lies beyond the tolerance; 0 where it never does.
    const auto side = [&](const Carrier& w, int k, bool forward, const XY* p, int stop) {
      for (int m = k; m != stop; m += forward ? 1 : -1) {
        const Run run = run_of(c_, m, forward, m == k ? p : nullptr);
        if (const int s = side_beyond(w, run, tol)) return s;
        // A whole element longer than the tolerance within it: the pass
        // runs along the other there.
        if ((m != k || !p) && run.span() > tol) return 0;
      }
      return 0;
    };
    const auto crosses = [](int in, int out) { return in != 0 && out != 0 && in != out; };
    if (at(c_.ex(i), c_.ey(i))) {
      int k = i + 1;
      while (k < j && point_element(c_, k)) ++k;
      const Carrier w = carrier(c_, j);
      return crosses(side(w, i, false, nullptr, first_ - 1), side(w, k, true, nullptr, j));
    }
    if (at(c_.sx(j), c_.sy(j))) {
      int k = j - 1;
      while (k > i && point_element(c_, k)) --k;
      const Carrier w = carrier(c_, i);
      return crosses(side(w, k, false, nullptr, i), side(w, j, true, nullptr, last + 1));
    }
    const XY p{x, y};
    const auto through = [&](int e, int other, int before, int after) {
      const Carrier w = carrier(c_, other);
      return crosses(side(w, e, false, &p, before), side(w, e, true, &p, after));
    };
    return through(i, j, first_ - 1, j) || through(j, i, i, last + 1);
  }

  // Where i and j, cut back to their crossing (px, py), meet: each keeps
  // one of its ends (i its start and j its end, or the other way round
  // where the loop between them is what stays), and an arc keeps both on
  // its circle (Tesk37_B::onto_arc_circle: where two elements only touch,
  // the crossing lies up to the tolerance off the rim); a line meets the
  // arc beside it there.
  void meeting_points(int i, bool i_keeps_start, int j, float px, float py, float& ix, float& iy, float& jx,
                      float& jy) const {
    const auto arc = [this](int k) { return c_.type(k) == 2 || c_.type(k) == 3; };
    ix = jx = px, iy = jy = py;
    if (arc(i))
      Tesk37_B::onto_arc_circle(i_keeps_start ? c_.sx(i) : c_.ex(i), i_keeps_start ? c_.sy(i) : c_.ey(i), c_.xc(i),
                                c_.yc(i), ix, iy);
    if (arc(j))
      Tesk37_B::onto_arc_circle(i_keeps_start ? c_.ex(j) : c_.sx(j), i_keeps_start ? c_.ey(j) : c_.sy(j), c_.xc(j),
                                c_.yc(j), jx, jy);
    if (!arc(i)) ix = jx, iy = jy;
    if (!arc(j)) jx = ix, jy = iy;
  }

  void cut_out(Cut cut, int i, int j, int& last, float px, float py) {
    float ix = px, iy = py, jx = px, jy = py;
    meeting_points(i, cut == Cut::Inner, j, px, py, ix, iy, jx, jy);
    if (cut == Cut::Outer) {
      // Only the stretch between i and j is the contour.
      for (int k = last; k > j; --k) c_.remove(k);
      for (int k = i - 1; k >= first_; --k) c_.remove(k);
      const int ni = first_;
      int nj = first_ + (j - i);
      // An element the crossing lies at the start (j) or end (i) of has
      // nothing in the contour: it goes, rather than become a point (or an
      // arc cut to a point, which is a whole circle).
      if (Tesk37_B::points_coincide(px, py, c_.sx(nj), c_.sy(nj))) {
        c_.remove(nj--);
      } else {
        c_.set_end(nj, jx, jy);
      }
      if (Tesk37_B::points_coincide(px, py, c_.ex(ni), c_.ey(ni))) {
        c_.remove(ni);
        --nj;
      } else {
        c_.set_start(ni, ix, iy);
      }
      last = nj;
      return;
    }
    for (int k = j - 1; k >= i + 1; --k) c_.remove(k);
    c_.set_end(i, ix, iy);
    c_.set_start(i + 1, jx, jy);
    last -= j - i - 1;
  }

  Chain& c_;
  int first_;
  bool closed_;
  int removed_ = 0;
  bool stopped_ = false;
};

}  // namespace

namespace pocketing {

GougePairSearch& gouge_pair_search() {
  static GougePairSearch* p = support::module_instance<GougePairSearch>();
  return *p;
}

std::vector<std::pair<int, int>> gouge_check_contour(int first, int last, int turn) {
  auto& t = tables();
  const Chain c(false);
  std::vector<Piece> contour;
  for (int k = first; k <= last; ++k) {
    // Only lines and arcs are parted; anything else is left as it is.
    if (t.sgtype[k] != model::SEG_LINE && t.sgtype[k] != model::SEG_CW_ARC && t.sgtype[k] != model::SEG_CCW_ARC)
      return {{first, last}};
    contour.push_back(c.piece(k));
  }
  const std::vector<std::vector<Piece>> loops = contour_loops(contour, turn);
  if (loops.size() == 1 && loops[0].size() == contour.size()) return {{first, last}};  // never met itself
  // Each loop as the table will hold it: every row starting where the one
  // before ends, in single precision; a piece too short to keep two
  // single-precision ends apart is left out (the next starts where it began).
  struct Row {
    int type;
    float x1, y1, xc, yc;
  };
  // Where the contour was parted at a point it only touches, two parts of
  // one piece follow each other in a loop: they are one row again.
  const auto goes_on = [](const Piece& a, const Piece& b) {
    if (a.type != b.type) return false;
    if (a.type != model::SEG_LINE) return std::fabs(a.xc - b.xc) < 1e-9 && std::fabs(a.yc - b.yc) < 1e-9;
    const double ax = a.x1 - a.x0, ay = a.y1 - a.y0, bx = b.x1 - b.x0, by = b.y1 - b.y0;
    return std::fabs(ax * by - ay * bx) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by) && ax * bx + ay * by > 0;
  };
  std::vector<std::vector<Row>> kept;
  size_t rows = 0;
  for (const auto& loop : loops) {
    std::vector<Piece> joined;
    for (const Piece& p : loop) {
      if (!joined.empty() && goes_on(joined.back(), p)) {
        joined.back().x1 = p.x1, joined.back().y1 = p.y1;
        continue;
      }
      joined.push_back(p);
    }
    if (joined.size() > 1 && goes_on(joined.back(), joined.front())) {
      joined.front().x0 = joined.back().x0, joined.front().y0 = joined.back().y0;
      joined.pop_back();
    }
    std::vector<Row> out;
    float x = static_cast<float>(joined.back().x1), y = static_cast<float>(joined.back().y1);
    for (const Piece& p : joined) {
      const Row r{p.type, static_cast<float>(p.x1), static_cast<float>(p.y1), static_cast<float>(p.xc),
                  static_cast<float>(p.yc)};
      if (r.x1 == x && r.y1 == y && joined.size() > 1) continue;
      out.push_back(r);
      x = r.x1, y = r.y1;
    }
    if (out.size() < 2 && !(out.size() == 1 && out[0].type != model::SEG_LINE)) continue;  // no loop left
    rows += out.size();
    kept.push_back(std::move(out));
  }
  const int attr = t.sgattr[first];
  if (!Tesk37_A::grow_seg_arrays(first - 1 + static_cast<int>(rows))) return {{first, last}};
  for (int k = last; k >= first; --k) Tesk37_A::delete_seg(k);
  std::vector<std::pair<int, int>> ranges;
  for (const auto& loop : kept) {
    const int from = t.segcount + 1;
    float x = loop.back().x1, y = loop.back().y1;
    for (const Row& r : loop) {
      ++t.segcount;
      Tesk37_A::set_seg(t.segcount, r.type, static_cast<int16_t>(attr), x, y, r.x1, r.y1, r.xc, r.yc);
      x = r.x1, y = r.y1;
    }
    ranges.emplace_back(from, t.segcount);
  }
  return ranges;
}

int gouge_check_rows(int first, int last) {
  Chain c(false);
  Check check(c, first, true);
  return check.run([last](int now) { return now == 0 ? last : now; });
}

}  // namespace pocketing

namespace {

// Points of one contour nearer than this along a piece, or to a piece, are
// one point: far below what a cut can show, far above what double
// precision loses on a drawing's coordinates.
constexpr double kOnePoint = 1e-6;

double piece_length(const pocketing::Piece& p) {
  if (p.type == 1) return std::hypot(p.x1 - p.x0, p.y1 - p.y0);
  return pocketing::arc_radius(p) * std::fabs(pocketing::arc_sweep(p));
}

// The point at distance s along the piece from its start.
XY point_along(const pocketing::Piece& p, double s) {
  if (p.type == 1) {
    const double len = piece_length(p);
    const double f = len > 0 ? s / len : 0;
    return {p.x0 + f * (p.x1 - p.x0), p.y0 + f * (p.y1 - p.y0)};
  }
  const double r = pocketing::arc_radius(p);
  const double a = std::atan2(p.y0 - p.yc, p.x0 - p.xc) + (p.type == 3 ? 1 : -1) * (r > 0 ? s / r : 0);
  return {p.xc + r * std::cos(a), p.yc + r * std::sin(a)};
}

// How far along the piece (from its start) the point of it nearest to
// (x, y) lies.
double distance_along(const pocketing::Piece& p, double x, double y) {
  const double len = piece_length(p);
  if (p.type == 1) {
    const double ex = p.x1 - p.x0, ey = p.y1 - p.y0;
    if (len == 0) return 0;
    return std::clamp(((x - p.x0) * ex + (y - p.y0) * ey) / len, 0.0, len);
  }
  const double r = pocketing::arc_radius(p);
  constexpr double kTwoPi = 2 * std::numbers::pi;
  double rel = std::atan2(y - p.yc, x - p.xc) - std::atan2(p.y0 - p.yc, p.x0 - p.xc);
  if (p.type != 3) rel = -rel;
  rel = std::fmod(rel, kTwoPi);
  if (rel < 0) rel += kTwoPi;
  double s = rel * r;
  // A point just before the start comes round as the far end of the circle.
  if (s > len + kOnePoint && kTwoPi * r - s < s - len) s = 0;
  return std::clamp(s, 0.0, len);
}

// The area a loop encloses, signed (counter-clockwise positive); a loop
// whose last piece ends off its start is closed by a line.
double closed_area(const std::vector<pocketing::Piece>& loop) {
  const pocketing::Piece& a = loop.front();
  const pocketing::Piece& b = loop.back();
  return loop_area(loop) + (b.x1 * a.y0 - a.x0 * b.y1) / 2;
}

// Half the width of a loop too thin to have a way round.
constexpr double kThin = 1e-4;

// The loop's length round.
double perimeter(const std::vector<pocketing::Piece>& loop) {
  double sum = 0;
  for (const pocketing::Piece& p : loop) sum += piece_length(p);
  return sum;
}

// True when the loop runs round as `turn` says; a loop too thin to have a
// way round runs either way.
bool runs_as(const std::vector<pocketing::Piece>& loop, int turn) {
  const double area = closed_area(loop);
  if (std::fabs(area) <= kThin * perimeter(loop)) return true;
  return (area > 0 ? 1 : -1) == turn;
}

// The unit direction of travel of a piece at its start (or its end).
XY heading(const pocketing::Piece& p, bool at_start) {
  double dx, dy;
  if (p.type == 1) {
    dx = p.x1 - p.x0, dy = p.y1 - p.y0;
  } else {
    const double x = at_start ? p.x0 : p.x1, y = at_start ? p.y0 : p.y1;
    const double turn = p.type == 3 ? 1 : -1;
    dx = -turn * (y - p.yc), dy = turn * (x - p.xc);
  }
  const double len = std::hypot(dx, dy);
  return len > 0 ? XY{dx / len, dy / len} : XY{1, 0};
}

// The angle of a ray in (-pi, pi], a ray along -X always pi.
double ray_angle(double x, double y) {
  const double a = std::atan2(y, x);
  return a <= -std::numbers::pi + 1e-9 ? a + 2 * std::numbers::pi : a;
}

// Points that are one point of the contour: the nodes where it may be parted.
class Nodes {
 public:
  int add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  int root(int k) {
    while (parent_[k] != k) k = parent_[k] = parent_[parent_[k]];
    return k;
  }
  void join(int a, int b) { parent_[root(a)] = root(b); }

 private:
  std::vector<int> parent_;
};

// One stretch of a piece between two nodes.
struct Stretch {
  pocketing::Piece piece;
  int from, to;  // nodes
};

}  // namespace

namespace pocketing {

bool thin_loop(const std::vector<Piece>& loop) { return std::fabs(closed_area(loop)) <= kThin * perimeter(loop); }

std::vector<std::vector<Piece>> contour_loops(const std::vector<Piece>& contour, int turn,
                                              const std::function<double(const Piece&)>& fold_depth, double slack) {
  const size_t n = contour.size();
  if (n == 0) return {};
  // Node k is where piece k starts (and piece k - 1 ends).
  Nodes nodes;
  for (size_t k = 0; k < n; ++k) nodes.add();
  struct Mark {
    double at;
    int node;
  };
  std::vector<std::vector<Mark>> marks(n);

  // Every pair of pieces whose boxes meet, found through the index.
  const std::vector<ContourPieces> as_contour{{false, contour}};
  const PieceIndex index(as_contour);
  std::vector<PieceRef> near;
  std::vector<std::pair<double, double>> points;
  bool met = false;
  for (size_t i = 0; i < n; ++i) {
    double x0, y0, x1, y1;
    piece_box(contour[i], x0, y0, x1, y1);
    near.clear();
    index.near_box(x0, y0, x1, y1, 2 * kOnePoint, near);
    for (const PieceRef& other : near) {
      const auto j = static_cast<size_t>(other.piece);
      if (j <= i) continue;
      points.clear();
      meeting_points(contour[i], contour[j], points);
      for (const auto& [x, y] : points) {
        const int node = nodes.add();
        marks[i].push_back({distance_along(contour[i], x, y), node});
        marks[j].push_back({distance_along(contour[j], x, y), node});
      }
    }
  }

  // Each piece parted at its marks; marks nearer than one point along it,
  // or to its ends, are one node.
  std::vector<std::vector<Mark>> parts(n);
  for (size_t k = 0; k < n; ++k) {
    const double len = piece_length(contour[k]);
    std::vector<Mark>& m = marks[k];
    m.push_back({0, static_cast<int>(k)});
    m.push_back({len, static_cast<int>((k + 1) % n)});
    std::stable_sort(m.begin(), m.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    // The start and the end are the piece's own nodes, wherever a mark
    // sorted beside them.
    for (Mark& mk : m) {
      if (mk.at <= kOnePoint) nodes.join(mk.node, static_cast<int>(k)), mk.at = 0;
      if (mk.at >= len - kOnePoint) nodes.join(mk.node, static_cast<int>((k + 1) % n)), mk.at = len;
    }
    std::vector<Mark>& kept = parts[k];
    for (const Mark& mk : m) {
      if (!kept.empty() && mk.at - kept.back().at <= kOnePoint) {
        nodes.join(mk.node, kept.back().node);
        continue;
      }
      kept.push_back(mk);
    }
    if (kept.size() > 2) met = true;
  }
  for (size_t k = 0; k < n && !met; ++k) met = nodes.root(static_cast<int>(k)) != static_cast<int>(k);

  std::vector<std::vector<Piece>> loops;
  const int whole = turn != 0 ? turn : (closed_area(contour) > 0 ? 1 : -1);
  if (!met) {
    const auto shallow = [&](const Piece& p) { return fold_depth(p) <= slack; };
    if (runs_as(contour, whole) && (!fold_depth || std::all_of(contour.begin(), contour.end(), shallow)))
      loops.push_back(contour);
    return loops;
  }

  // The stretches in contour order, each from node to node.
  std::vector<Stretch> stretches;
  for (size_t k = 0; k < n; ++k) {
    const std::vector<Mark>& m = parts[k];
    for (size_t q = 0; q + 1 < m.size(); ++q) {
      Piece p = contour[k];
      const XY a = point_along(contour[k], m[q].at), b = point_along(contour[k], m[q + 1].at);
      if (m[q].at > 0) p.x0 = a.x, p.y0 = a.y;
      if (m[q + 1].at < piece_length(contour[k])) p.x1 = b.x, p.y1 = b.y;
      stretches.push_back({p, nodes.root(m[q].node), nodes.root(m[q + 1].node)});
    }
  }

  // Parted at every node: where the contour passes a node several times,
  // its arrivals and departures there are paired so that no two loops
  // cross (as where two roads cross and are made into two bends); the loops
  // keep the contour's direction of travel.
  const size_t m = stretches.size();
  // Each stretch's depth, asked once and only where it is needed.
  std::vector<double> depths(m, std::numeric_limits<double>::quiet_NaN());
  const auto depth = [&](size_t k) {
    if (!fold_depth) return 0.0;
    if (std::isnan(depths[k])) depths[k] = fold_depth(stretches[k].piece);
    return depths[k];
  };
  const auto keeps_distance = [&depth](size_t k) { return depth(k) <= 0; };
  std::unordered_map<int, std::vector<size_t>> arrivals;
  for (size_t k = 0; k < m; ++k) arrivals[stretches[k].to].push_back(k);
  std::vector<size_t> next(m);
  // The ways in and out as rays from the node, counter-clockwise.
  struct Ray {
    double angle;
    bool in;
    size_t stretch;
  };
  // Each way in paired with a way out as brackets are, round the node; the
  // rays left without a partner are appended to `left`.
  const auto pair_up = [&next](std::vector<Ray>& rays, std::vector<Ray>& left) {
    std::sort(rays.begin(), rays.end(), [](const Ray& a, const Ray& b) {
      if (std::fabs(a.angle - b.angle) > 1e-9) return a.angle < b.angle;
      return a.in && !b.in;  // a way in and a way out along one line: the contour turns back there
    });
    // Start where the count of ways in less ways out is lowest: from there
    // on every way out has a way in open before it.
    size_t from = 0;
    int balance = 0, lowest = 0;
    for (size_t q = 0; q < rays.size(); ++q) {
      balance += rays[q].in ? 1 : -1;
      if (balance < lowest) lowest = balance, from = q + 1;
    }
    std::vector<size_t> open;
    for (size_t q = 0; q < rays.size(); ++q) {
      const Ray& r = rays[(from + q) % rays.size()];
      if (r.in) {
        open.push_back(q);
      } else if (!open.empty()) {
        next[rays[(from + open.back()) % rays.size()].stretch] = r.stretch;
        open.pop_back();
      } else {
        left.push_back(r);
      }
    }
    for (size_t q : open) left.push_back(rays[(from + q) % rays.size()]);
  };
  // Pairs the ways in and out at every node, by their directions alone or,
  // `by_depth`, those that keep their distance among themselves first.
  const auto pair_all = [&](bool by_depth) {
    std::vector<Ray> first, rest, unpaired;
    for (const auto& [node, in] : arrivals) {
      if (in.size() == 1) {
        next[in[0]] = (in[0] + 1) % m;
        continue;
      }
      first.clear();
      rest.clear();
      for (size_t k : in) {
        const size_t after = (k + 1) % m;
        const XY back = heading(stretches[k].piece, false);
        const XY out = heading(stretches[after].piece, true);
        (!by_depth || keeps_distance(k) ? first : rest).push_back({ray_angle(-back.x, -back.y), true, k});
        (!by_depth || keeps_distance(after) ? first : rest).push_back({ray_angle(out.x, out.y), false, after});
      }
      // As many ways in as out keep their distance here; the surplus with
      // the least to spare are a fold's.
      for (;;) {
        const auto ins = std::count_if(first.begin(), first.end(), [](const Ray& r) { return r.in; });
        const auto outs = static_cast<std::ptrdiff_t>(first.size()) - ins;
        if (ins == outs) break;
        auto worst = first.end();
        for (auto it = first.begin(); it != first.end(); ++it)
          if (it->in == (ins > outs) && (worst == first.end() || depth(it->stretch) > depth(worst->stretch)))
            worst = it;
        rest.push_back(*worst);
        first.erase(worst);
      }
      pair_up(first, rest);
      pair_up(rest, unpaired);
    }
  };
  // The loops that run the wanted way and hold no stretch deeper than
  // `slack`; true when such a loop went that also held a stretch that
  // keeps its distance (a fold joined to the rest).
  const auto collect = [&]() {
    loops.clear();
    bool joined = false;
    std::vector<char> taken(m, 0);
    std::vector<size_t> ks;
    for (size_t k0 = 0; k0 < m; ++k0) {
      if (taken[k0]) continue;
      std::vector<Piece> loop;
      ks.clear();
      for (size_t k = k0; !taken[k]; k = next[k]) {
        taken[k] = 1;
        ks.push_back(k);
        loop.push_back(stretches[k].piece);
      }
      if (!runs_as(loop, whole)) continue;
      if (std::all_of(ks.begin(), ks.end(), [&](size_t k) { return depth(k) <= slack; }))
        loops.push_back(std::move(loop));
      else
        joined = joined || std::any_of(ks.begin(), ks.end(), keeps_distance);
    }
    return joined;
  };
  // The directions alone part most contours as they should; only where a
  // loop running the wanted way holds both a fold's stretches and stretches
  // that keep their distance (a fold whose crossings lie too close together
  // for the directions to tell it from the rest) are the stretches' depths
  // asked at every node.
  pair_all(false);
  if (collect()) {
    pair_all(true);
    collect();
  }
  return loops;
}

}  // namespace pocketing

namespace Tesk37_A {

void gouge_check(int16_t N, const std::string& Kind) {
  auto& t = tables();
  if (vb::LCase(Kind).find("segs") != std::string::npos) {
    pocketing::gouge_check_rows(N, t.segcount);
    return;
  }
  if (N < 1 || N > t.pathcount) return;
  Chain c(true);
  const int last = Utilities::LastSegmentOfPath(N);
  const bool closed = Tesk37_B::points_coincide(c.ex(last), c.ey(last), c.sx(N), c.sy(N));
  Check check(c, N, closed);
  check.run([N](int) { return Utilities::LastSegmentOfPath(N); });
}

}  // namespace Tesk37_A
