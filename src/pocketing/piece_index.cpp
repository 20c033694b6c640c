/*
 * Answers which pieces of a set of contours lie near a point or a move. The constructor boxes the
 * pieces, notes the extent round them all and loads the boxes into an R-tree, each with the
 * PieceRef that leads back to its contour and piece. The queries compare boxes and not the lines
 * and arcs inside them, so a result is a candidate whose real distance the caller still has to
 * work out.
 */
#include "pocketing/piece_index.h"

// Boost 1.74's geometry headers still include one of its own headers that
// it has marked deprecated; the note it prints is none of ours.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pocketing {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, PieceRef>;

// Outside the box one of the two differences on an axis is positive and is the gap; between the
// sides both are negative and 0.0 wins. For a box from (0, 0) to (10, 10) and the point (13, 14)
// the gaps are 3 and 4, the distance 5.
double box_distance(double x, double y, const Box& b) {
  const double dx = std::max({b.min_corner().get<0>() - x, x - b.max_corner().get<0>(), 0.0});
  const double dy = std::max({b.min_corner().get<1>() - y, y - b.max_corner().get<1>(), 0.0});
  return std::hypot(dx, dy);
}
}  // namespace

// The extent starts inverted (1 to 0), which is how extent() reports an index without pieces.
struct PieceIndex::Tree {
  bgi::rtree<Value, bgi::quadratic<16>> rtree;
  double xmin = 1, ymin = 1, xmax = 0, ymax = 0;
};

PieceIndex::PieceIndex() : tree_(std::make_unique<Tree>()) {}

PieceIndex::PieceIndex(const std::vector<ContourPieces>& contours) : tree_(std::make_unique<Tree>()) {
  std::vector<Value> values;
  bool any = false;
  for (size_t c = 0; c < contours.size(); ++c)
    for (size_t k = 0; k < contours[c].pieces.size(); ++k) {
      double x0, y0, x1, y1;
      piece_box(contours[c].pieces[k], x0, y0, x1, y1);
      values.emplace_back(Box(Point(x0, y0), Point(x1, y1)), PieceRef{static_cast<int>(c), static_cast<int>(k)});
      // The first box has to replace the inverted start values: merged with them, pieces that
      // begin at x = 5 would leave xmin at 1.
      if (!any) {
        tree_->xmin = x0, tree_->ymin = y0, tree_->xmax = x1, tree_->ymax = y1;
        any = true;
      }
      tree_->xmin = std::min(tree_->xmin, x0), tree_->ymin = std::min(tree_->ymin, y0);
      tree_->xmax = std::max(tree_->xmax, x1), tree_->ymax = std::max(tree_->ymax, y1);
    }
  // Built from the whole range at once: the packing algorithm, a tree
  // balanced for queries.
  tree_->rtree = bgi::rtree<Value, bgi::quadratic<16>>(values.begin(), values.end());
}

// Defaulted here because unique_ptr needs the complete Tree to delete it. A moved-from index holds
// no tree, and the queries dereference it unchecked, so it may just be assigned to or destroyed.
PieceIndex::~PieceIndex() = default;
PieceIndex::PieceIndex(PieceIndex&&) noexcept = default;
PieceIndex& PieceIndex::operator=(PieceIndex&&) noexcept = default;

bool PieceIndex::empty() const { return tree_->rtree.empty(); }

void PieceIndex::extent(double& xmin, double& ymin, double& xmax, double& ymax) const {
  xmin = tree_->xmin, ymin = tree_->ymin, xmax = tree_->xmax, ymax = tree_->ymax;
}

void PieceIndex::near_box(double x0, double y0, double x1, double y1, double margin,
                          std::vector<PieceRef>& out) const {
  // The corners are sorted first, so a move may run in any direction: x from 10 to 4 with margin 1
  // asks for 3 to 11. Boxes that merely touch the query count as meeting it.
  const Box query(Point(std::min(x0, x1) - margin, std::min(y0, y1) - margin),
                  Point(std::max(x0, x1) + margin, std::max(y0, y1) + margin));
  // The query's visitor walks the tree as its iterator does, depth first in
  // the nodes' order, without the iterator's type-erased steps.
  tree_->rtree.query(bgi::intersects(query), boost::make_function_output_iterator([&out](const Value& v) {
    out.push_back(v.second);
  }));
}

// With no pieces the visitor never runs and `out` keeps what the caller had in it.
bool PieceIndex::nearest_box(double x, double y, PieceRef& out) const {
  bool found = false;
  tree_->rtree.query(bgi::nearest(Point(x, y), 1), boost::make_function_output_iterator([&](const Value& v) {
    out = v.second;
    found = true;
  }));
  return found;
}

void PieceIndex::within(double x, double y, double r, std::vector<PieceRef>& out) const {
  const Box query(Point(x - r, y - r), Point(x + r, y + r));
  // The square query also catches boxes near its corners, which the distance test drops: with r =
  // 5, a box whose nearest corner is 4 off on both axes lies about 5.66 away. A box at exactly r
  // is left out.
  tree_->rtree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const Value& v) {
    if (box_distance(x, y, v.first) < r) out.push_back(v.second);
  }));
}

void PieceIndex::by_distance(double x, double y, const std::function<bool(PieceRef, double)>& visit) const {
  const Point p(x, y);
  // Asking for as many neighbours as there are pieces lets the walk reach them all, while the
  // iterator fetches them step by step, so an early stop saves the rest.
  const auto size = static_cast<unsigned>(tree_->rtree.size());
  if (size == 0) return;
  for (auto it = tree_->rtree.qbegin(bgi::nearest(p, size)); it != tree_->rtree.qend(); ++it)
    if (!visit(it->second, box_distance(x, y, it->first))) return;
}

}  // namespace pocketing
