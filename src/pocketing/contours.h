#pragma once
// Geometry over the closed offset contours of one Rough Cut Pocket: which
// points lie in the region the tool centre may visit (inside the pocket
// contour, outside every island contour), and whether a straight move stays
// in it.  Worked in double precision on copies of the rows.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "pocketing/pocket_state.h"

namespace pocketing {

class PieceIndex;

// One line (type 1) or arc (2 clockwise, 3 counter-clockwise) of a contour.
// An arc whose ends meet is a full circle.
struct Piece {
  int type = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
};

struct ContourPieces {
  bool island = false;
  std::vector<Piece> pieces;
};

// The lines and arcs of drawing row `row` (other types give none).
bool piece_of_row(int row, Piece& piece);
// The contours' pieces, read from the drawing table.
std::vector<ContourPieces> contour_pieces(const AuxOutlines& outlines);

double arc_radius(const Piece& p);
bool full_circle(const Piece& p);
// True when (x, y), a point of the arc's circle, lies on the arc (ends
// included, within `slack` along the rim).
bool on_arc(const Piece& p, double x, double y, double slack = 0);
// The signed sweep of an arc: positive counter-clockwise, +-2 pi for a full circle.
double arc_sweep(const Piece& p);
// The box of a piece, an arc by the quadrant points it passes.
void piece_box(const Piece& p, double& xmin, double& ymin, double& xmax, double& ymax);
// The distance from (x, y) to the nearest point of the piece.
double distance_to_piece(const Piece& p, double x, double y);

// Where two pieces cross or touch, appended to `out`: crossings of their
// lines and circles that lie on both, and every end of one lying within
// 1e-6 of the other (pieces that run along each other meet there).  Kept
// inline: parting an offset contour into its loops asks it of every pair
// of pieces that come near each other.
inline void meeting_points(const Piece& a, const Piece& b, std::vector<std::pair<double, double>>& out) {
  // Ends nearer than this to the other piece meet it.
  constexpr double kOnePoint = 1e-6;
  constexpr double kSlack = 1e-9;
  const auto on = [&](const Piece& p, double x, double y) {
    return p.type == 1 ? distance_to_piece(p, x, y) <= kOnePoint : on_arc(p, x, y, kSlack);
  };
  if (a.type == 1 && b.type == 1) {
    const double dx = a.x1 - a.x0, dy = a.y1 - a.y0, ex = b.x1 - b.x0, ey = b.y1 - b.y0;
    const double denom = dx * ey - dy * ex;
    if (std::fabs(denom) > 1e-15 * (dx * dx + dy * dy + ex * ex + ey * ey)) {
      const double qx = b.x0 - a.x0, qy = b.y0 - a.y0;
      const double t = (qx * ey - qy * ex) / denom, u = (qx * dy - qy * dx) / denom;
      const double ta = kSlack / std::max(std::hypot(dx, dy), 1e-12), tb = kSlack / std::max(std::hypot(ex, ey), 1e-12);
      if (t >= -ta && t <= 1 + ta && u >= -tb && u <= 1 + tb) out.emplace_back(a.x0 + t * dx, a.y0 + t * dy);
    }
  } else if (a.type == 1 || b.type == 1) {
    const Piece& l = a.type == 1 ? a : b;
    const Piece& c = a.type == 1 ? b : a;
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, len2 = dx * dx + dy * dy;
    if (len2 > 0) {
      const double r = arc_radius(c), fx = l.x0 - c.xc, fy = l.y0 - c.yc;
      const double half_b = (fx * dx + fy * dy) / len2, cc = (fx * fx + fy * fy - r * r) / len2;
      double disc = half_b * half_b - cc;
      const double miss = std::fabs(fx * dy - fy * dx) / std::sqrt(len2) - r;
      if (disc < 0 && miss <= kSlack) disc = 0;
      if (disc >= 0) {
        const double root = std::sqrt(disc);
        for (double t : {-half_b - root, -half_b + root}) {
          const double x = l.x0 + t * dx, y = l.y0 + t * dy;
          if (t * std::sqrt(len2) >= -kSlack && (t - 1) * std::sqrt(len2) <= kSlack && on_arc(c, x, y, kSlack))
            out.emplace_back(x, y);
          if (root == 0) break;
        }
      }
    }
  } else {
    const double ra = arc_radius(a), rb = arc_radius(b);
    const double dx = b.xc - a.xc, dy = b.yc - a.yc, d = std::hypot(dx, dy);
    if (d > 1e-12 && d <= ra + rb + kSlack && d >= std::fabs(ra - rb) - kSlack) {
      const double along = (d * d + ra * ra - rb * rb) / (2 * d);
      const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
      const double mx = a.xc + along * dx / d, my = a.yc + along * dy / d;
      for (double sgn : {-1.0, 1.0}) {
        const double x = mx - sgn * h * dy / d, y = my + sgn * h * dx / d;
        if (on_arc(a, x, y, kSlack) && on_arc(b, x, y, kSlack)) out.emplace_back(x, y);
        if (h == 0) break;
      }
    }
  }
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}})
    for (const auto& [x, y] : {std::pair{q->x0, q->y0}, std::pair{q->x1, q->y1}})
      if (on(*p, x, y) && distance_to_piece(*p, x, y) <= kOnePoint) out.emplace_back(x, y);
}


// Inside some pocket contour and outside every island contour.  A point on
// a contour may come out either way.
bool inside_region(const std::vector<ContourPieces>& contours, double x, double y);
// True when the straight move from A to B stays in the region: no contour
// is met between its ends (more than `tol` from them) and the move does not
// lie outside.  A move within `tol` of one contour piece all along counts
// as inside.
bool move_stays_inside(const std::vector<ContourPieces>& contours, double ax, double ay, double bx, double by,
                       double tol);

// The same two, looking only at the pieces near the point or the move
// through the contours' index (PieceIndex(contours)).
bool inside_region(const std::vector<ContourPieces>& contours, const PieceIndex& index, double x, double y);
bool move_stays_inside(const std::vector<ContourPieces>& contours, const PieceIndex& index, double ax, double ay,
                       double bx, double by, double tol);

}  // namespace pocketing
