#include "pocketing/clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/tables.h"

namespace pocketing {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFar = 1e30;

double angle_of(double xc, double yc, double x, double y) {
  double a = std::atan2(y - yc, x - xc);
  if (a < 0) a += kTwoPi;
  return a;
}

// The distance from (px, py) to the segment A-B.
double point_segment(double px, double py, double ax, double ay, double bx, double by) {
  const Piece line{1, ax, ay, bx, by, 0, 0};
  return distance_to_piece(line, px, py);
}

// True when the segments A-B and C-D cross or touch.
bool segments_meet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const auto orient = [](double px, double py, double qx, double qy, double rx, double ry) {
    const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
    return (v > 0) - (v < 0);
  };
  const int o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
  const int o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
  return o1 * o2 <= 0 && o3 * o4 <= 0 && !(o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0);
}

// The X where the line at Y t meets the ray from the centre at angle a
// (a strictly inside the half-turn the line lies in).
double x_at(double xc, double dy, double a) { return xc + dy * std::cos(a) / std::sin(a); }

}  // namespace

Stretches merged(Stretches v) {
  std::sort(v.begin(), v.end());
  Stretches out;
  for (const auto& s : v) {
    if (!out.empty() && s.first <= out.back().second)
      out.back().second = std::max(out.back().second, s.second);
    else
      out.push_back(s);
  }
  return out;
}

Stretches subtract(const Stretches& from, const Stretches& holes) {
  Stretches out;
  for (auto [a, b] : from) {
    for (const auto& h : holes) {
      if (h.second <= a || h.first >= b) continue;
      if (h.first > a) out.emplace_back(a, h.first);
      a = std::max(a, h.second);
      if (a >= b) break;
    }
    if (a < b) out.emplace_back(a, b);
  }
  return out;
}

Stretches intersect(const Stretches& a, const Stretches& b) {
  Stretches out;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const double lo = std::max(a[i].first, b[j].first), hi = std::min(a[i].second, b[j].second);
    if (lo < hi) out.emplace_back(lo, hi);
    (a[i].second < b[j].second ? i : j) += 1;
  }
  return out;
}

namespace {

// The crossings of the line at Y t with one piece, added to xs (a touch to
// *touches as well when given).
void piece_crossings(const Piece& p, double t, double aperture, std::vector<double>& xs,
                     std::vector<double>* touches) {
  if (p.type == 1) {
    if ((p.y0 < t && t < p.y1) || (p.y1 < t && t < p.y0))
      xs.push_back(p.x0 == p.x1 ? p.x0 : p.x0 + (t - p.y0) * (p.x1 - p.x0) / (p.y1 - p.y0));
    return;
  }
  const double r = arc_radius(p);
  const double g = r - std::fabs(t - p.yc);
  if (g < -aperture) return;
  const double root = g <= 0 ? 0 : std::sqrt(r * r - (t - p.yc) * (t - p.yc));
  const double xr = p.xc + root, xl = p.xc - root;
  const bool on_r = on_arc(p, xr, t), on_l = on_arc(p, xl, t);
  if (on_r && on_l) {
    if (xr - xl <= aperture) {  // the line touches the arc
      if (touches) {
        const double x = std::hypot(xr - p.x0, t - p.y0) <= std::hypot(xl - p.x0, t - p.y0) ? xr : xl;
        xs.push_back(x);
        touches->push_back(x);
      }
      return;
    }
    xs.push_back(xr);
    xs.push_back(xl);
  } else if (on_r) {
    xs.push_back(xr);
  } else if (on_l) {
    xs.push_back(xl);
  }
}

}  // namespace

void crossings(const ContourPieces& c, double t, double aperture, std::vector<double>& xs,
               std::vector<double>* touches) {
  xs.clear();
  if (touches) touches->clear();
  for (const Piece& p : c.pieces) piece_crossings(p, t, aperture, xs, touches);
  std::sort(xs.begin(), xs.end());
}

void crossings(const std::vector<const Piece*>& pieces, double t, double aperture, std::vector<double>& xs,
               std::vector<double>* touches) {
  xs.clear();
  if (touches) touches->clear();
  for (const Piece* p : pieces) piece_crossings(*p, t, aperture, xs, touches);
  std::sort(xs.begin(), xs.end());
}

std::vector<ContourPieces> transposed(const std::vector<ContourPieces>& contours) {
  std::vector<ContourPieces> out = contours;
  for (ContourPieces& c : out)
    for (Piece& p : c.pieces) {
      std::swap(p.x0, p.y0);
      std::swap(p.x1, p.y1);
      std::swap(p.xc, p.yc);
      if (p.type != 1) p.type = 5 - p.type;
    }
  return out;
}

namespace {

// A few intervals on the stack: the parts near_piece works with, never
// more than three, without a trip to the heap for each piece of each line.
struct FewStretches {
  std::pair<double, double> v[4];
  int n = 0;
  void emplace_back(double a, double b) { v[n++] = {a, b}; }
  bool empty() const { return n == 0; }
  const std::pair<double, double>* begin() const { return v; }
  const std::pair<double, double>* end() const { return v + n; }
};

// As merged(), on a few intervals: sorted by insertion, as std::sort
// sorts so short a range.
FewStretches merged_few(FewStretches s) {
  for (int i = 1; i < s.n; ++i) {
    const std::pair<double, double> x = s.v[i];
    if (x < s.v[0]) {
      std::copy_backward(s.v, s.v + i, s.v + i + 1);
      s.v[0] = x;
    } else {
      int k = i;
      while (x < s.v[k - 1]) s.v[k] = s.v[k - 1], --k;
      s.v[k] = x;
    }
  }
  FewStretches out;
  for (const auto& x : s) {
    if (!out.empty() && x.first <= out.v[out.n - 1].second)
      out.v[out.n - 1].second = std::max(out.v[out.n - 1].second, x.second);
    else
      out.emplace_back(x.first, x.second);
  }
  return out;
}

}  // namespace

void near_piece(const Piece& p, double t, double d, Stretches& out) {
  const auto disk = [&](double cx, double cy, auto& into) {
    const double dy = t - cy;
    if (std::fabs(dy) >= d) return;
    const double w = std::sqrt(d * d - dy * dy);
    into.emplace_back(cx - w, cx + w);
  };
  if (p.type == 1) {
    // The capsule round a line is convex: its stretch is one interval, from
    // the disks at the ends and the band along the line.
    FewStretches parts;
    disk(p.x0, p.y0, parts);
    disk(p.x1, p.y1, parts);
    const double len = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
    if (len > 0) {
      const double ux = (p.x1 - p.x0) / len, uy = (p.y1 - p.y0) / len;
      // along(x) = (x - x0) ux + (t - y0) uy in [0, len]; across(x) =
      // -(x - x0) uy + (t - y0) ux in (-d, d).
      double lo = -kFar, hi = kFar;
      const auto bound = [&](double k, double c, double a, double b) {  // a <= k x + c <= b
        if (k == 0) {
          if (c < a || c > b) lo = kFar, hi = -kFar;
          return;
        }
        double x1 = (a - c) / k, x2 = (b - c) / k;
        if (x1 > x2) std::swap(x1, x2);
        lo = std::max(lo, x1), hi = std::min(hi, x2);
      };
      bound(ux, -p.x0 * ux + (t - p.y0) * uy, 0, len);
      bound(-uy, p.x0 * uy + (t - p.y0) * ux, -d, d);
      if (lo < hi) parts.emplace_back(lo, hi);
    }
    if (parts.empty()) return;
    double lo = parts.v[0].first, hi = parts.v[0].second;
    for (const auto& s : parts) lo = std::min(lo, s.first), hi = std::max(hi, s.second);
    out.emplace_back(lo, hi);
    return;
  }
  // An arc: the disks at its ends and the ring of width 2d about it, as far
  // as the arc reaches round.
  disk(p.x0, p.y0, out);
  disk(p.x1, p.y1, out);
  const double r = arc_radius(p), ro = r + d, ri = r - d;
  const double dy = t - p.yc;
  if (std::fabs(dy) >= ro) return;
  const double wo = std::sqrt(ro * ro - dy * dy);
  FewStretches ring;
  if (ri > 0 && std::fabs(dy) < ri) {
    const double wi = std::sqrt(ri * ri - dy * dy);
    ring.emplace_back(p.xc - wo, p.xc - wi);
    ring.emplace_back(p.xc + wi, p.xc + wo);
  } else {
    ring.emplace_back(p.xc - wo, p.xc + wo);
  }
  if (full_circle(p)) {
    out.insert(out.end(), ring.begin(), ring.end());
    return;
  }
  // The arc's angles as one counter-clockwise interval [from, from + w].
  const double sweep = arc_sweep(p);
  const double from = sweep > 0 ? angle_of(p.xc, p.yc, p.x0, p.y0) : angle_of(p.xc, p.yc, p.x1, p.y1);
  const double w = std::fabs(sweep);
  FewStretches span;
  if (dy == 0) {
    // Through the centre: the right half at angle 0, the left at half a turn.
    const auto covers = [&](double a) {
      for (int k = -1; k <= 1; ++k)
        if (a >= from + k * kTwoPi && a <= from + w + k * kTwoPi) return true;
      return false;
    };
    if (covers(0) || covers(kTwoPi)) span.emplace_back(p.xc, kFar);
    if (covers(std::numbers::pi)) span.emplace_back(-kFar, p.xc);
  } else {
    // Above the centre the line sees angles in (0, pi), X falling as the
    // angle grows; below it angles in (pi, 2 pi), X rising.
    const double lo_a = dy > 0 ? 0 : std::numbers::pi, hi_a = lo_a + std::numbers::pi;
    for (int k = -1; k <= 1; ++k) {
      const double a1 = std::max(from + k * kTwoPi, lo_a), a2 = std::min(from + w + k * kTwoPi, hi_a);
      if (a1 >= a2) continue;
      const double x1 = a1 <= lo_a ? (dy > 0 ? kFar : -kFar) : x_at(p.xc, dy, a1);
      const double x2 = a2 >= hi_a ? (dy > 0 ? -kFar : kFar) : x_at(p.xc, dy, a2);
      span.emplace_back(std::min(x1, x2), std::max(x1, x2));
    }
  }
  // The parts common to both, as intersect() finds them.
  const FewStretches a = merged_few(ring), b = merged_few(span);
  int i = 0, j = 0;
  while (i < a.n && j < b.n) {
    const double lo = std::max(a.v[i].first, b.v[j].first), hi = std::min(a.v[i].second, b.v[j].second);
    if (lo < hi) out.emplace_back(lo, hi);
    (a.v[i].second < b.v[j].second ? i : j) += 1;
  }
}

double segment_distance(const Piece& p, double ax, double ay, double bx, double by) {
  if (p.type == 1) {
    if (segments_meet(ax, ay, bx, by, p.x0, p.y0, p.x1, p.y1)) return 0;
    return std::min({distance_to_piece(p, ax, ay), distance_to_piece(p, bx, by),
                     point_segment(p.x0, p.y0, ax, ay, bx, by), point_segment(p.x1, p.y1, ax, ay, bx, by)});
  }
  // The nearest point pair has an end of one of them, a crossing of the
  // segment with the arc, or the segment's point nearest to the centre.
  double best = std::min({distance_to_piece(p, ax, ay), distance_to_piece(p, bx, by),
                          point_segment(p.x0, p.y0, ax, ay, bx, by), point_segment(p.x1, p.y1, ax, ay, bx, by)});
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  if (len2 == 0) return best;
  const double r = arc_radius(p);
  const double fx = ax - p.xc, fy = ay - p.yc;
  const double u = std::clamp(-(fx * dx + fy * dy) / len2, 0.0, 1.0);
  const double qx = ax + u * dx, qy = ay + u * dy;
  if (on_arc(p, qx, qy)) best = std::min(best, std::fabs(std::hypot(qx - p.xc, qy - p.yc) - r));
  const double b = (fx * dx + fy * dy) / len2, c = (fx * fx + fy * fy - r * r) / len2;
  const double disc = b * b - c;
  if (disc >= 0) {
    for (double s : {-b - std::sqrt(disc), -b + std::sqrt(disc)})
      if (s >= 0 && s <= 1 && on_arc(p, ax + s * dx, ay + s * dy)) return 0;
  }
  return best;
}

double piece_distance(const Piece& a, const Piece& b) {
  if (a.type == 1) return segment_distance(b, a.x0, a.y0, a.x1, a.y1);
  if (b.type == 1) return segment_distance(a, b.x0, b.y0, b.x1, b.y1);
  // Two arcs: they meet where their circles cross on both; else the nearest
  // pair has an end of one of them or lies on the line through both centres.
  const double ra = arc_radius(a), rb = arc_radius(b);
  const double dx = b.xc - a.xc, dy = b.yc - a.yc, d = std::hypot(dx, dy);
  if (d > 0 && d <= ra + rb && d >= std::fabs(ra - rb)) {
    const double along = (d * d + ra * ra - rb * rb) / (2 * d);
    const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
    const double mx = a.xc + along * dx / d, my = a.yc + along * dy / d;
    for (double sgn : {-1.0, 1.0}) {
      const double x = mx - sgn * h * dy / d, y = my + sgn * h * dx / d;
      if (on_arc(a, x, y, 1e-9) && on_arc(b, x, y, 1e-9)) return 0;
    }
  }
  double best = std::min({distance_to_piece(b, a.x0, a.y0), distance_to_piece(b, a.x1, a.y1),
                          distance_to_piece(a, b.x0, b.y0), distance_to_piece(a, b.x1, b.y1)});
  if (d > 0) {
    const double ux = dx / d, uy = dy / d;
    for (double sgn : {-1.0, 1.0}) {
      const double pax = a.xc + sgn * ra * ux, pay = a.yc + sgn * ra * uy;
      if (on_arc(a, pax, pay)) best = std::min(best, distance_to_piece(b, pax, pay));
      const double pbx = b.xc + sgn * rb * ux, pby = b.yc + sgn * rb * uy;
      if (on_arc(b, pbx, pby)) best = std::min(best, distance_to_piece(a, pbx, pby));
    }
  }
  return best;
}

namespace {

// Whether near_piece(p, t, d) finds any stretch: a piece with an end
// nearer than d to the line does (its end's disk), without working out the
// rest; `scratch` holds the stretches when they are needed to tell.
bool comes_nearer(const Piece& p, double t, double d, Stretches& scratch) {
  if (!(std::fabs(t - p.y0) >= d) || !(std::fabs(t - p.y1) >= d)) return true;
  scratch.clear();
  near_piece(p, t, d, scratch);
  return !scratch.empty();
}

}  // namespace

Clearance::Clearance(const AuxOutlines& aux) : distance(aux.offset) {
  for (const SourceOutline& o : aux.sources) {
    ContourPieces cp;
    cp.island = o.island;
    for (int row : o.rows) {
      const auto& t = model::tables();
      Piece p;
      if (t.sgtype[row] == model::SEG_CIRCLE)  // round from its start back to it
        p = {3, t.x0[row], t.y0[row], t.x0[row], t.y0[row], t.xc[row], t.yc[row]};
      else if (!piece_of_row(row, p))
        continue;
      // An arc runs on its start point's circle to the angle of its end; the
      // drawing's rounding may leave the end point itself a little off that
      // circle, and the tool must keep clear of both.
      if (p.type != 1 && !full_circle(p)) {
        const double r0 = arc_radius(p), r1 = std::hypot(p.x1 - p.xc, p.y1 - p.yc);
        if (r1 > 0 && std::fabs(r1 - r0) > 1e-12) {
          const double ex = p.xc + (p.x1 - p.xc) * r0 / r1, ey = p.yc + (p.y1 - p.yc) * r0 / r1;
          cp.pieces.push_back({p.type, p.x0, p.y0, ex, ey, p.xc, p.yc});
          cp.pieces.push_back({1, ex, ey, p.x1, p.y1, 0, 0});
          continue;
        }
      }
      cp.pieces.push_back(p);
    }
    if (!cp.pieces.empty()) outlines.push_back(std::move(cp));
  }
  build_index();
}

void Clearance::build_index() { index_ = PieceIndex(outlines); }

bool Clearance::allowed(double t, double y, double aperture, Stretches& out) const {
  out.clear();
  if (outlines.empty()) return true;
  // Only pieces whose boxes reach the band of the clearance round both
  // lines can cross them or come near.
  double xmin, ymin, xmax, ymax;
  index_.extent(xmin, ymin, xmax, ymax);
  std::vector<PieceRef> band;
  index_.near_box(xmin, std::min(t, y), xmax, std::max(t, y), distance, band);
  std::vector<std::vector<const Piece*>> by_outline(outlines.size());
  Stretches pocket, islands, near, grazed;
  for (const PieceRef& r : band) {
    const Piece& p = outlines[r.contour].pieces[r.piece];
    by_outline[r.contour].push_back(&p);
    // What lies nearer than the clearance is left out, unless the line
    // only grazes the clearance about the piece by less than the slack (a
    // line one clearance from an edge keeps its whole length).
    if (comes_nearer(p, y, distance - kClearanceSlack, grazed)) near_piece(p, y, distance, near);
  }
  std::vector<double> xs;
  for (size_t c = 0; c < outlines.size(); ++c) {
    crossings(by_outline[c], t, aperture, xs);
    if (xs.size() % 2 != 0) return false;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) (outlines[c].island ? islands : pocket).emplace_back(xs[i], xs[i + 1]);
  }
  out = subtract(subtract(merged(pocket), merged(islands)), merged(near));
  return true;
}

bool Clearance::move_clear(double ax, double ay, double bx, double by, double tol, double d) const {
  return piece_clear(Piece{1, ax, ay, bx, by, 0, 0}, tol, d);
}

bool Clearance::piece_clear(const Piece& p, double tol, double d) const {
  if (outlines.empty()) return true;
  double x0, y0, x1, y1;
  piece_box(p, x0, y0, x1, y1);
  std::vector<PieceRef> near;
  index_.near_box(x0, y0, x1, y1, d, near);  // pieces whose boxes lie farther than d cannot come nearer
  for (const PieceRef& r : near)
    if (piece_distance(p, outlines[r.contour].pieces[r.piece]) < d - tol) return false;
  // Clear of every entity, the piece lies wholly on one side of each: its
  // middle tells which.
  double mx = (p.x0 + p.x1) / 2, my = (p.y0 + p.y1) / 2;
  if (p.type != 1) {
    const double a = std::atan2(p.y0 - p.yc, p.x0 - p.xc) + arc_sweep(p) / 2, r = arc_radius(p);
    mx = p.xc + r * std::cos(a), my = p.yc + r * std::sin(a);
  }
  return inside(mx, my);
}

double Clearance::nearest(double x, double y) const {
  double best = std::numeric_limits<double>::infinity();
  index_.by_distance(x, y, [&](PieceRef r, double box) {
    if (box >= best) return false;  // no box is nearer now
    best = std::min(best, distance_to_piece(outlines[r.contour].pieces[r.piece], x, y));
    return true;
  });
  return best;
}

bool Clearance::inside(double x, double y) const { return inside_region(outlines, index_, x, y); }

}  // namespace pocketing
