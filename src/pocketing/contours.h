#pragma once
// Geometry over the closed offset contours of one Rough Cut Pocket: which
// points lie in the region the tool centre may visit (inside the pocket
// contour, outside every island contour), and whether a straight move stays
// in it.  Worked in double precision on copies of the rows.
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
// 1e-6 of the other (pieces that run along each other meet there).
void meeting_points(const Piece& a, const Piece& b, std::vector<std::pair<double, double>>& out);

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
