#pragma once
// The clearance the tool centre keeps from the verified outlines: worked
// from the outlines themselves, so that whatever an offset contour gets
// wrong (a loop left in it, a corner cut short) no cut or link comes nearer
// to a wall or an island than the tool radius plus the roughing clearance.
#include <utility>
#include <vector>

#include "pocketing/contours.h"
#include "pocketing/piece_index.h"
#include "pocketing/pocket_state.h"

namespace pocketing {

using Stretches = std::vector<std::pair<double, double>>;

// What the clearance may be missed by: single-precision coordinates a few
// inches from the origin are good to about this (half their last bit at 8).
constexpr double kClearanceSlack = 5e-7;

// Sorted intervals merged where they overlap.
Stretches merged(Stretches v);
// The parts of `from` outside every interval of `holes` (both merged).
Stretches subtract(const Stretches& from, const Stretches& holes);
// The parts common to both (both merged).
Stretches intersect(const Stretches& a, const Stretches& b);

// The X of every crossing of the line at Y t with one outline, ascending:
// a line piece crossed strictly between its ends' Y, an arc where the line
// meets its circle on the arc.  Where the line only touches an arc (both
// crossings within `aperture` of each other) it adds no crossing, or, when
// `touches` is given, the one nearer the arc's start, whose X also goes
// into *touches.
void crossings(const ContourPieces& c, double t, double aperture, std::vector<double>& xs,
               std::vector<double>* touches = nullptr);
// The same over some of the outline's pieces (those the line can meet).
void crossings(const std::vector<const Piece*>& pieces, double t, double aperture, std::vector<double>& xs,
               std::vector<double>* touches = nullptr);

// The contours with X and Y exchanged (an arc's turn reverses with them):
// a vertical scan works on these as a horizontal one.
std::vector<ContourPieces> transposed(const std::vector<ContourPieces>& contours);

// The stretches of the line at Y t nearer than d to the piece, added to out.
void near_piece(const Piece& p, double t, double d, Stretches& out);
// The distance between the segment A-B and the piece.
double segment_distance(const Piece& p, double ax, double ay, double bx, double by);
// The distance between two pieces (0 where they meet).
double piece_distance(const Piece& a, const Piece& b);

// The verified outlines of one roughing, as pieces, with the clearance.
// Every question looks only at the pieces near it, through an index of
// the pieces built with the outlines.
struct Clearance {
  std::vector<ContourPieces> outlines;
  double distance = 0;

  explicit Clearance(const AuxOutlines& aux);
  Clearance(std::vector<ContourPieces> pieces, double clearance) : outlines(std::move(pieces)), distance(clearance) {
    build_index();
  }
  // The same outlines with X and Y exchanged.
  Clearance transposed() const { return Clearance(pocketing::transposed(outlines), distance); }
  // The stretches of the line at Y y inside a pocket outline, outside
  // every island outline and at least the clearance from every entity; an
  // entity the line comes nearer to by no more than kClearanceSlack is not
  // held against it.
  // Inside and outside are told on the line at Y t, clear of the outlines'
  // vertices and less than the clearance from y (nothing nearer to an
  // outline than that is kept, so both lines tell alike).  False when some
  // outline is crossed an odd number of times at t.
  bool allowed(double t, double y, double aperture, Stretches& out) const;
  bool allowed(double t, double aperture, Stretches& out) const { return allowed(t, t, aperture, out); }
  // True when the straight move from A to B keeps the clearance (less tol)
  // from every entity and lies inside the pocket outline, outside the islands.
  bool move_clear(double ax, double ay, double bx, double by, double tol) const {
    return move_clear(ax, ay, bx, by, tol, distance);
  }
  // The same held to the clearance d.
  bool move_clear(double ax, double ay, double bx, double by, double tol, double d) const;
  // True when the whole piece keeps the clearance d (less tol) and lies
  // inside the pocket outline, outside the islands.
  bool piece_clear(const Piece& p, double tol, double d) const;
  // The distance from (x, y) to the nearest outline entity.
  double nearest(double x, double y) const;
  // Inside a pocket outline and outside every island outline.
  bool inside(double x, double y) const;
  // The index of the outlines' pieces.
  const PieceIndex& index() const { return index_; }

 private:
  PieceIndex index_;
  void build_index();
};

}  // namespace pocketing
