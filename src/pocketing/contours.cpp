#include "pocketing/contours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/tables.h"
#include "pocketing/piece_index.h"

namespace pocketing {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The angle of (x, y) about (xc, yc) in [0, 2 pi).
double angle_of(double xc, double yc, double x, double y) {
  double a = std::atan2(y - yc, x - xc);
  if (a < 0) a += kTwoPi;
  return a;
}

// a reduced to [0, 2 pi).
double reduce(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// Where the line through A and B (A + t (B - A)) meets a piece: the values
// of t, touching points included.  `slack` widens the piece's ends.
void line_hits(const Piece& p, double ax, double ay, double bx, double by, double slack, std::vector<double>& ts) {
  const double dx = bx - ax, dy = by - ay;
  if (p.type == 1) {
    const double ex = p.x1 - p.x0, ey = p.y1 - p.y0;
    const double denom = dx * ey - dy * ex;
    const double len_e = std::hypot(ex, ey);
    if (std::fabs(denom) <= 1e-12 * std::hypot(dx, dy) * len_e || len_e == 0) return;  // parallel
    const double qx = p.x0 - ax, qy = p.y0 - ay;
    const double t = (qx * ey - qy * ex) / denom;
    const double u = (qx * dy - qy * dx) / denom;
    const double eu = slack / len_e;
    if (u >= -eu && u <= 1 + eu) ts.push_back(t);
    return;
  }
  const double r = arc_radius(p);
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0) return;
  // |A + t d - C|^2 = r^2
  const double fx = ax - p.xc, fy = ay - p.yc;
  const double b = (fx * dx + fy * dy) / len2;
  const double c = (fx * fx + fy * fy - r * r) / len2;
  double disc = b * b - c;
  const double foot = -b;
  const double miss = std::hypot(fx + foot * dx, fy + foot * dy) - r;  // > 0: the line passes outside
  if (disc < 0) {
    if (miss > slack) return;
    disc = 0;  // touching within the slack
  }
  const double root = std::sqrt(disc);
  for (double t : {foot - root, foot + root}) {
    if (on_arc(p, ax + t * dx, ay + t * dy, slack)) ts.push_back(t);
    if (root == 0) break;
  }
}

// Crossings of the ray from (px, py) along (ux, uy) with one piece, added
// to count: false when the ray passes near an end of the piece or grazes
// an arc, so that the count could be wrong.  Pieces of single-precision
// ends meet only within their precision, and a ray crossing a piece at a
// shallow angle moves its crossing by far more than that: near a vertex
// the count is not trusted.
bool ray_piece(const Piece& p, double px, double py, double ux, double uy, int& count) {
  constexpr double kNearVertex = 1e-4;
  constexpr double kGrazing = 1e-6;
  // Most pieces an inside test looks at lie well away from the ray: the
  // distances below are worked out only where their components leave the
  // answer open.  A length is never less than its larger component, nor
  // more than the sum of both (1e-9 covers the rounding).
  const auto near_end = [&p](double x, double y) {
    const auto within = [](double dx, double dy) {
      return std::fabs(dx) <= 2 * kNearVertex && std::fabs(dy) <= 2 * kNearVertex && std::hypot(dx, dy) <= kNearVertex;
    };
    return within(x - p.x0, y - p.y0) || within(x - p.x1, y - p.y1);
  };
  if (p.type == 1) {
    const double ex = p.x1 - p.x0, ey = p.y1 - p.y0;
    const double denom = ux * ey - uy * ex;
    const double qx = p.x0 - px, qy = p.y0 - py;
    if (!(std::fabs(denom) > 1e-12 * ((std::fabs(ex) + std::fabs(ey)) * (1 + 1e-9)))) {
      const double len_e = std::hypot(ex, ey);
      if (len_e == 0) return true;
      if (std::fabs(denom) <= 1e-12 * len_e) {
        // Parallel: ambiguous only when the ray runs along the line.
        return std::fabs(qx * uy - qy * ux) > kNearVertex;
      }
    }
    const double t = (qx * ey - qy * ex) / denom;
    const double u = (qx * uy - qy * ux) / denom;
    if (t <= 0) return true;
    if (near_end(px + t * ux, py + t * uy)) return false;
    if (u > 0 && u < 1) ++count;
    return true;
  }
  const double fx = px - p.xc, fy = py - p.yc;
  const double b = fx * ux + fy * uy;
  const double h = std::fabs(fx * uy - fy * ux);  // the centre's distance from the ray's line
  if (h > (std::fabs(p.x0 - p.xc) + std::fabs(p.y0 - p.yc)) * (1 + 1e-9) + 2 * kGrazing) return true;
  const double r = arc_radius(p);
  if (h > r + kGrazing) return true;
  if (std::fabs(h - r) <= kGrazing) return !(-b > 0);  // grazing ahead of the point
  const double root = std::sqrt(r * r - h * h);
  for (double t : {-b - root, -b + root}) {
    if (t <= 0) continue;
    const double x = px + t * ux, y = py + t * uy;
    if (near_end(x, y) && !full_circle(p)) return false;
    if (on_arc(p, x, y)) ++count;
  }
  return true;
}

// The crossings of the ray with one contour; false as ray_piece says.
bool ray_crossings(const ContourPieces& c, double px, double py, double ux, double uy, int& count) {
  count = 0;
  for (const Piece& p : c.pieces)
    if (!ray_piece(p, px, py, ux, uy, count)) return false;
  return true;
}

}  // namespace

bool piece_of_row(int row, Piece& piece) {
  const auto& t = model::tables();
  const int type = t.sgtype[row];
  if (type != 1 && type != 2 && type != 3) return false;
  piece = {type, t.x0[row], t.y0[row], t.x1[row], t.y1[row], t.xc[row], t.yc[row]};
  return true;
}

std::vector<ContourPieces> contour_pieces(const AuxOutlines& outlines) {
  std::vector<ContourPieces> out;
  for (const Contour& c : outlines.contours) {
    ContourPieces cp;
    cp.island = c.island;
    for (int row = c.first; row <= c.last; ++row) {
      Piece p;
      if (piece_of_row(row, p)) cp.pieces.push_back(p);
    }
    if (!cp.pieces.empty()) out.push_back(std::move(cp));
  }
  return out;
}

double arc_radius(const Piece& p) { return std::hypot(p.x0 - p.xc, p.y0 - p.yc); }

bool full_circle(const Piece& p) { return p.type != 1 && std::hypot(p.x1 - p.x0, p.y1 - p.y0) <= 1e-7; }

double arc_sweep(const Piece& p) {
  if (full_circle(p)) return p.type == 3 ? kTwoPi : -kTwoPi;
  const double sa = angle_of(p.xc, p.yc, p.x0, p.y0), ea = angle_of(p.xc, p.yc, p.x1, p.y1);
  return p.type == 3 ? reduce(ea - sa) : -reduce(sa - ea);
}

namespace {

// What on_arc compares an angle with: the arc's start angle and the span
// it turns through (arc_sweep's, for an arc that is no full circle).
struct ArcSpan {
  double start, span;
};

ArcSpan arc_span(const Piece& p) {
  const double sa = angle_of(p.xc, p.yc, p.x0, p.y0), ea = angle_of(p.xc, p.yc, p.x1, p.y1);
  return {sa, std::fabs(p.type == 3 ? reduce(ea - sa) : -reduce(sa - ea))};
}

// Whether the angle a lies on the arc, eps (radians) past its ends allowed.
bool within_span(const Piece& p, const ArcSpan& s, double a, double eps) {
  const double rel = p.type == 3 ? reduce(a - s.start) : reduce(s.start - a);
  return rel <= s.span + eps || rel >= kTwoPi - eps;
}

}  // namespace

bool on_arc(const Piece& p, double x, double y, double slack) {
  if (full_circle(p)) return true;
  // Without slack the radius does not matter.
  double eps = 1e-12;
  if (slack != 0) {
    const double r = arc_radius(p);
    if (r > 0) eps = slack / r + 1e-12;
  }
  return within_span(p, arc_span(p), angle_of(p.xc, p.yc, x, y), eps);
}

void piece_box(const Piece& p, double& xmin, double& ymin, double& xmax, double& ymax) {
  xmin = std::min(p.x0, p.x1), xmax = std::max(p.x0, p.x1);
  ymin = std::min(p.y0, p.y1), ymax = std::max(p.y0, p.y1);
  if (p.type == 1) return;
  const double r = arc_radius(p);
  const double quadrants[4][2] = {{p.xc + r, p.yc}, {p.xc, p.yc + r}, {p.xc - r, p.yc}, {p.xc, p.yc - r}};
  // on_arc for each quadrant point, the arc's own angles worked once.
  const bool full = full_circle(p);
  const ArcSpan span = full ? ArcSpan{0, 0} : arc_span(p);
  for (const auto& q : quadrants) {
    if (!full && !within_span(p, span, angle_of(p.xc, p.yc, q[0], q[1]), 1e-12)) continue;
    xmin = std::min(xmin, q[0]), xmax = std::max(xmax, q[0]);
    ymin = std::min(ymin, q[1]), ymax = std::max(ymax, q[1]);
  }
}

double distance_to_piece(const Piece& p, double x, double y) {
  if (p.type == 1) {
    const double ex = p.x1 - p.x0, ey = p.y1 - p.y0;
    const double len2 = ex * ex + ey * ey;
    double u = len2 > 0 ? ((x - p.x0) * ex + (y - p.y0) * ey) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (p.x0 + u * ex), y - (p.y0 + u * ey));
  }
  const double r = arc_radius(p);
  const double d = std::hypot(x - p.xc, y - p.yc);
  if (d > 0) {
    const double nx = p.xc + (x - p.xc) * r / d, ny = p.yc + (y - p.yc) * r / d;
    if (on_arc(p, nx, ny)) return std::fabs(d - r);
  }
  return std::min(std::hypot(x - p.x0, y - p.y0), std::hypot(x - p.x1, y - p.y1));
}

bool inside_region(const std::vector<ContourPieces>& contours, double x, double y) {
  // Rays in directions no drawing favours; a ray through a contour's vertex
  // or grazing an arc is given up for the next one.
  static const double kDirections[] = {0.3711, 1.9253, 3.4527, 4.8911, 0.9131, 2.6543, 4.1017, 5.7219};
  for (double a : kDirections) {
    const double ux = std::cos(a), uy = std::sin(a);
    bool clear = true, in_pocket = false, in_island = false;
    for (const ContourPieces& c : contours) {
      int count = 0;
      if (!ray_crossings(c, x, y, ux, uy, count)) {
        clear = false;
        break;
      }
      if (count % 2 == 1) (c.island ? in_island : in_pocket) = true;
    }
    if (clear) return in_pocket && !in_island;
  }
  return false;
}

bool inside_region(const std::vector<ContourPieces>& contours, const PieceIndex& index, double x, double y) {
  // Rays a little off the axes first: the box round such a ray is a thin
  // strip, so the index gives few pieces; then the directions of the walk
  // over every piece.
  static const double kDirections[] = {0.0371, 1.6037, 3.1843, 4.7443, 0.3711, 1.9253, 3.4527,
                                       4.8911, 0.9131, 2.6543, 4.1017, 5.7219};
  double xmin, ymin, xmax, ymax;
  index.extent(xmin, ymin, xmax, ymax);
  if (xmin > xmax) return false;
  const double reach = (xmax - xmin) + (ymax - ymin) + std::fabs(x - xmin) + std::fabs(y - ymin) + 1;
  std::vector<PieceRef> near;
  std::vector<int> counts(contours.size());
  for (double a : kDirections) {
    const double ux = std::cos(a), uy = std::sin(a);
    near.clear();
    index.near_box(x, y, x + reach * ux, y + reach * uy, 0, near);
    std::fill(counts.begin(), counts.end(), 0);
    bool clear = true;
    for (const PieceRef& r : near)
      if (!ray_piece(contours[r.contour].pieces[r.piece], x, y, ux, uy, counts[r.contour])) {
        clear = false;
        break;
      }
    if (!clear) continue;
    bool in_pocket = false, in_island = false;
    for (size_t c = 0; c < contours.size(); ++c)
      if (counts[c] % 2 == 1) (contours[c].island ? in_island : in_pocket) = true;
    return in_pocket && !in_island;
  }
  return false;
}

bool move_stays_inside(const std::vector<ContourPieces>& contours, const PieceIndex& index, double ax, double ay,
                       double bx, double by, double tol) {
  const double len = std::hypot(bx - ax, by - ay);
  std::vector<PieceRef> near;
  index.near_box(ax, ay, bx, by, tol, near);
  std::vector<double> ts;
  for (const PieceRef& r : near) {
    ts.clear();
    line_hits(contours[r.contour].pieces[r.piece], ax, ay, bx, by, tol, ts);
    for (double t : ts)
      if (t * len > tol && t * len < len - tol) return false;  // meets a contour between its ends
  }
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  for (const PieceRef& r : near) {
    const Piece& p = contours[r.contour].pieces[r.piece];
    if (distance_to_piece(p, ax, ay) <= tol && distance_to_piece(p, bx, by) <= tol &&
        distance_to_piece(p, mx, my) <= tol)
      return true;
  }
  return inside_region(contours, index, mx, my);
}

bool move_stays_inside(const std::vector<ContourPieces>& contours, double ax, double ay, double bx, double by,
                       double tol) {
  const double len = std::hypot(bx - ax, by - ay);
  std::vector<double> ts;
  for (const ContourPieces& c : contours)
    for (const Piece& p : c.pieces) {
      ts.clear();
      line_hits(p, ax, ay, bx, by, tol, ts);
      for (double t : ts)
        if (t * len > tol && t * len < len - tol) return false;  // meets a contour between its ends
    }
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  // A move along one piece of a contour (a scan's step along a straight
  // wall) stays within the tolerance of it all the way.
  for (const ContourPieces& c : contours)
    for (const Piece& p : c.pieces)
      if (distance_to_piece(p, ax, ay) <= tol && distance_to_piece(p, bx, by) <= tol &&
          distance_to_piece(p, mx, my) <= tol)
        return true;
  return inside_region(contours, mx, my);
}

}  // namespace pocketing
