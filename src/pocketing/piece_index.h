#pragma once
// A spatial index of contour pieces: the boxes of the lines and arcs of a
// set of contours in a packed R-tree, so that a question about one move or
// one point looks only at the pieces near it instead of every piece of
// every outline.  Built once per set of contours; read only afterwards.
#include <functional>
#include <memory>
#include <vector>

#include "pocketing/contours.h"

namespace pocketing {

// Where a piece lies: contours[contour].pieces[piece].
struct PieceRef {
  int contour = 0;
  int piece = 0;
};

class PieceIndex {
 public:
  PieceIndex();
  explicit PieceIndex(const std::vector<ContourPieces>& contours);
  ~PieceIndex();
  PieceIndex(PieceIndex&&) noexcept;
  PieceIndex& operator=(PieceIndex&&) noexcept;
  PieceIndex(const PieceIndex&) = delete;
  PieceIndex& operator=(const PieceIndex&) = delete;

  bool empty() const;
  // The box round every piece (xmin > xmax when there is none).
  void extent(double& xmin, double& ymin, double& xmax, double& ymax) const;

  // The pieces whose boxes meet the box (x0, y0)-(x1, y1) grown by
  // `margin` on every side, appended to `out` in no particular order.
  void near_box(double x0, double y0, double x1, double y1, double margin, std::vector<PieceRef>& out) const;

  // The piece whose box lies nearest to (x, y); false when there is none.
  bool nearest_box(double x, double y, PieceRef& out) const;

  // The pieces whose boxes come nearer to (x, y) than r, appended to `out`
  // in no particular order.
  void within(double x, double y, double r, std::vector<PieceRef>& out) const;

  // Visits the pieces in order of the distance from (x, y) to their boxes,
  // passing that distance (never more than the distance to the piece
  // itself); the walk stops when `visit` returns false.
  void by_distance(double x, double y, const std::function<bool(PieceRef, double)>& visit) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace pocketing
