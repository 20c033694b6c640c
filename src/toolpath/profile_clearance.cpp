#include "toolpath/profile_clearance.h"

// Boost 1.74's geometry headers still include one of its own headers that
// it has marked deprecated; the note it prints is none of ours.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/tables.h"
#include "support/module_data.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct P {
  double x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double norm(P a) { return std::hypot(a.x, a.y); }
double angle_of(P a) { return std::atan2(a.y, a.x); }
P unit(P a) {
  const double n = norm(a);
  return n > 0 ? a * (1 / n) : P{};
}
P polar(P c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The angle from a0 round to a, counter-clockwise or clockwise: 0 to 2 pi.
double turn_from(double a0, double a, bool ccw) {
  double t = std::fmod(ccw ? a - a0 : a0 - a, kTwoPi);
  if (t < 0) t += kTwoPi;
  return t;
}

// A line from a to b, or an arc about c of radius r from a to b, in one
// direction: the contour's entities the way the walk took them, and the
// pass's elements.
struct Curve {
  bool arc = false;
  bool ccw = false;
  P a, b, c;
  double r = 0, a0 = 0, span = 0;  // an arc's radius, start angle and sweep (0 to 2 pi)
  // How much nearer to a drawn arc than the offset its offset may run: its
  // two ends, each rounded on its own, may lie at radii a little apart, and
  // the offset scales the end it is entered at by the ratio of the offset
  // radius to the radius at its start.
  double spread = 0;

  double length() const { return arc ? r * span : norm(b - a); }
  // The point a fraction s of the way along.
  P at(double s) const {
    if (!arc) return a + (b - a) * s;
    return polar(c, r, a0 + (ccw ? 1 : -1) * s * span);
  }
  // The direction of travel at the start or the end.
  P tangent(bool at_end) const {
    if (!arc) return unit(b - a);
    const P v = (at_end ? b : a) - c;
    return unit(ccw ? P{-v.y, v.x} : P{v.y, -v.x});
  }
};

// The radius is taken at `on`: a drawn arc's two ends, each rounded on its
// own, may lie at radii a little apart, and its offset is made from the
// radius at its start point.  An arc that ends where it starts is a whole
// circle: a drawn one whose ends coincide, a path element whose ends are
// one point (the offset of a whole circle; a connecting arc about a corner
// may be shorter than the tolerance, and is cut as short as it is).
Curve make_curve(bool arc, bool ccw, P a, P b, P c, P on, bool drawn) {
  Curve k{arc, ccw, a, b, c};
  if (!arc) return k;
  k.r = norm(on - c);
  k.a0 = angle_of(a - c);
  const bool whole = drawn ? Tesk37_B::points_coincide(static_cast<float>(a.x), static_cast<float>(a.y),
                                                       static_cast<float>(b.x), static_cast<float>(b.y))
                           : a.x == b.x && a.y == b.y;
  k.span = whole ? kTwoPi : turn_from(k.a0, angle_of(b - c), ccw);
  return k;
}

Curve leg_curve(const toolpath::ContourLeg& leg, double offset) {
  const auto& t = model::tables();
  const int k = leg.seg;
  const P s{t.x0[k], t.y0[k]}, e{t.x1[k], t.y1[k]};
  const int32_t type = t.sgtype[k];
  const bool arc = type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC;
  const int32_t dir = leg.from_start ? type : 5 - type;
  const P c{t.xc[k], t.yc[k]};
  Curve curve =
      make_curve(arc, dir == model::SEG_CCW_ARC, leg.from_start ? s : e, leg.from_start ? e : s, c, s, true);
  if (arc && curve.r > 0) curve.spread = std::fabs(norm(e - c) - curve.r) * (1 + offset / curve.r);
  return curve;
}

Curve element_curve(const toolpath::OffsetElement& e) {
  const bool arc = e.type == model::PATH_CW_ARC || e.type == model::PATH_CCW_ARC;
  return make_curve(arc, e.type == model::PATH_CCW_ARC, {e.x0, e.y0}, {e.x1, e.y1}, {e.xc, e.yc}, {e.x0, e.y0},
                    false);
}

// The box of a curve, grown by `pad`: an arc's ends and the points of its
// circle furthest across and up that it passes.
struct Box {
  double x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};
Box box_of(const Curve& k, double pad) {
  Box b{std::min(k.a.x, k.b.x), std::min(k.a.y, k.b.y), std::max(k.a.x, k.b.x), std::max(k.a.y, k.b.y)};
  if (k.arc) {
    const P start = polar(k.c, k.r, k.a0);
    b = {std::min(b.x0, start.x), std::min(b.y0, start.y), std::max(b.x1, start.x), std::max(b.y1, start.y)};
    for (int q = 0; q < 4; ++q) {
      const double a = q * kTwoPi / 4;
      if (turn_from(k.a0, a, k.ccw) > k.span) continue;
      const P p = polar(k.c, k.r, a);
      b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
  }
  return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// The entities by the cells of a grid their grown boxes cover, so that the
// entities near one element are found without looking at all of them.
class Grid {
 public:
  explicit Grid(std::vector<Box> all) : boxes_(std::move(all)), stamp_(boxes_.size(), 0) {
    const std::vector<Box>& boxes = boxes_;
    if (boxes.empty()) return;
    // Cells about as large as an entity's box on average.
    double size = 0;
    origin_ = {boxes[0].x0, boxes[0].y0};
    for (const Box& b : boxes) {
      size += (b.x1 - b.x0) + (b.y1 - b.y0);
      origin_ = {std::min(origin_.x, b.x0), std::min(origin_.y, b.y0)};
    }
    cell_ = std::max(size / (2.0 * static_cast<double>(boxes.size())), 1e-9);
    // An entity far larger than most (a long diagonal line among short
    // ones) is looked at for every element instead.
    for (size_t k = 0; k < boxes.size(); ++k) {
      if (cells_of(boxes[k]) > kMostCells) {
        big_.push_back(static_cast<int>(k));
        continue;
      }
      each_cell(boxes[k], [&](int64_t key) { cells_[key].push_back(static_cast<int>(k)); });
    }
  }

  // The entities whose boxes meet b, each once, in row order.
  void near(const Box& b, std::vector<int>& out) const {
    out.clear();
    ++round_;
    for (int k : big_)
      if (boxes_[static_cast<size_t>(k)].meets(b)) out.push_back(k);
    // An element far larger than the cells is held against every entity.
    if (cells_of(b) > kMostCells) {
      for (size_t k = 0; k < boxes_.size(); ++k)
        if (boxes_[k].meets(b) && cells_of(boxes_[k]) <= kMostCells) out.push_back(static_cast<int>(k));
      std::sort(out.begin(), out.end());
      return;
    }
    each_cell(b, [&](int64_t key) {
      const auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (int k : it->second) {
        if (stamp_[static_cast<size_t>(k)] == round_ || !boxes_[static_cast<size_t>(k)].meets(b)) continue;
        stamp_[static_cast<size_t>(k)] = round_;
        out.push_back(k);
      }
    });
    std::sort(out.begin(), out.end());
  }

 private:
  template <class F>
  void each_cell(const Box& b, F f) const {
    // A box beyond the grid's cells is clamped to them: it meets no entity there.
    const auto index = [&](double v, double o) {
      return static_cast<int64_t>(std::clamp(std::floor((v - o) / cell_), -1.0, 4e6));
    };
    const int64_t i0 = index(b.x0, origin_.x), i1 = index(b.x1, origin_.x);
    const int64_t j0 = index(b.y0, origin_.y), j1 = index(b.y1, origin_.y);
    for (int64_t i = i0; i <= i1; ++i)
      for (int64_t j = j0; j <= j1; ++j) f(i * 8000003 + j);
  }
  double cells_of(const Box& b) const { return ((b.x1 - b.x0) / cell_ + 1) * ((b.y1 - b.y0) / cell_ + 1); }

  static constexpr double kMostCells = 1024;
  std::vector<Box> boxes_;
  std::vector<int> big_;
  P origin_;
  double cell_ = 1;
  std::unordered_map<int64_t, std::vector<int>> cells_;
  mutable std::vector<uint64_t> stamp_;
  mutable uint64_t round_ = 0;
};

// The entities by their boxes in a packed R-tree, for the entities near a
// point of a lead at any distance.  Each box holds every point an entity's
// distance from a point is measured to (nearest()): its ends, the points
// of its circle it passes, the point of that circle at its end's angle
// (a drawn arc's end may lie a little off the circle of its start), grown
// by twice the tolerance (an arc counts a point up to the tolerance past
// its end as beside it).
class BoxIndex {
 public:
  explicit BoxIndex(const std::vector<Box>& boxes) {
    std::vector<Value> values;
    values.reserve(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k)
      values.emplace_back(BBox(BPoint(boxes[k].x0, boxes[k].y0), BPoint(boxes[k].x1, boxes[k].y1)),
                          static_cast<int>(k));
    // Built from all the boxes at once: the packing algorithm.
    tree_ = Tree(values.begin(), values.end());
  }

  // Every entity whose box meets the square of half-side r about q, so
  // every entity whose box lies within r of q.
  void within(P q, double r, std::vector<int>& out) const {
    out.clear();
    tree_.query(boost::geometry::index::intersects(BBox(BPoint(q.x - r, q.y - r), BPoint(q.x + r, q.y + r))),
                boost::make_function_output_iterator([&out](const Value& v) { out.push_back(v.second); }));
  }

 private:
  using BPoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
  using BBox = boost::geometry::model::box<BPoint>;
  using Value = std::pair<BBox, int>;
  using Tree = boost::geometry::index::rtree<Value, boost::geometry::index::quadratic<16>>;
  Tree tree_;
};

// Where on an entity the point nearest to q lies: within it (0), or at its
// start (-1) or end (+1); `slack` along the entity still counts as within.
struct Nearest {
  double d = 0;
  int where = 0;
};

Nearest nearest(const Curve& k, P q, double slack) {
  if (!k.arc) {
    const double len = norm(k.b - k.a);
    if (len == 0) return {norm(q - k.a), -1};
    const P u = (k.b - k.a) * (1 / len);
    const double t = dot(q - k.a, u);
    if (t < -slack) return {norm(q - k.a), -1};
    if (t > len + slack) return {norm(q - k.b), +1};
    return {norm(q - (k.a + u * std::clamp(t, 0.0, len))), 0};
  }
  const double rq = norm(q - k.c);
  if (rq == 0 || k.r == 0) return {std::fabs(rq - k.r), 0};
  const double along = turn_from(k.a0, angle_of(q - k.c), k.ccw) * k.r;
  if (along <= k.span * k.r + slack || kTwoPi * k.r - along <= slack) return {std::fabs(rq - k.r), 0};
  const double da = norm(q - k.a), db = norm(q - k.b);
  return da <= db ? Nearest{da, -1} : Nearest{db, +1};
}

// The side of an entity q lies on, in the placement's terms: +1 right of
// the way it was walked, -1 left, 0 on it.
int side_of(const Curve& k, P q) {
  if (!k.arc) {
    const double c = cross(k.b - k.a, q - k.a);
    return c > 0 ? -1 : (c < 0 ? 1 : 0);
  }
  const double off = norm(q - k.c) - k.r;
  const int out = off > 0 ? 1 : (off < 0 ? -1 : 0);
  return k.ccw ? out : -out;  // right of a counter-clockwise arc is its outside
}

// The fractions along `e` where it meets the curves on which the distance
// from entity `k` equals `offset`: the entity's two offsets and the circles
// of that radius about its ends.
void crossings(const Curve& e, const Curve& k, double offset, std::vector<double>& out) {
  const auto keep = [&](P p) {
    double s = 0;
    if (e.arc) {
      if (e.span <= 0) return;
      s = turn_from(e.a0, angle_of(p - e.c), e.ccw) / e.span;
    } else {
      const P d = e.b - e.a;
      const double dd = dot(d, d);
      if (dd == 0) return;
      s = dot(p - e.a, d) / dd;
    }
    if (s > 0 && s < 1) out.push_back(s);
  };
  // With the line through p along w.
  const auto with_line = [&](P p, P w) {
    if (norm(w) == 0) return;
    w = unit(w);
    if (!e.arc) {
      const P d = e.b - e.a;
      const double den = cross(w, d);
      if (std::fabs(den) <= 1e-12 * norm(d)) return;  // along it
      keep(e.a + d * (cross(w, p - e.a) / den));
      return;
    }
    const double h = cross(w, e.c - p);  // the centre's distance from the line
    if (std::fabs(h) > e.r) return;
    const P foot = e.c - P{-w.y, w.x} * h;
    const double half = std::sqrt(std::max(0.0, e.r * e.r - h * h));
    keep(foot + w * half);
    keep(foot - w * half);
  };
  // With the circle about c of radius r.
  const auto with_circle = [&](P c, double r) {
    if (r <= 0) return;
    if (!e.arc) {
      const P d = e.b - e.a, f = e.a - c;
      const double A = dot(d, d), B = 2 * dot(f, d), C = dot(f, f) - r * r;
      if (A == 0) return;
      const double disc = B * B - 4 * A * C;
      if (disc < 0) return;
      const double root = std::sqrt(disc);
      keep(e.a + d * ((-B - root) / (2 * A)));
      keep(e.a + d * ((-B + root) / (2 * A)));
      return;
    }
    const double dc = norm(c - e.c);
    if (dc == 0 || dc > e.r + r || dc < std::fabs(e.r - r)) return;  // one centre, or apart
    const double along = (dc * dc + e.r * e.r - r * r) / (2 * dc);
    const double half = std::sqrt(std::max(0.0, e.r * e.r - along * along));
    const P u = (c - e.c) * (1 / dc), mid = e.c + u * along, n{-u.y, u.x};
    keep(mid + n * half);
    keep(mid - n * half);
  };
  if (k.arc) {
    with_circle(k.c, k.r + offset);
    with_circle(k.c, k.r - offset);
  } else {
    const P w = k.b - k.a, n = unit(P{-w.y, w.x});
    with_line(k.a + n * offset, w);
    with_line(k.a - n * offset, w);
  }
  with_circle(k.a, offset);
  with_circle(k.b, offset);
}

// The contour with what the verdict on one point needs.
class Contour {
 public:
  Contour(const std::vector<toolpath::ContourLeg>& legs, double offset, int side, double tol, bool closed,
          bool lead = false)
      : offset_(offset), side_(side), tol_(tol), closed_(closed), lead_(lead) {
    for (const auto& leg : legs) legs_.push_back(leg_curve(leg, offset));
    // A corner whose outside is the side of the path: there the tool goes
    // round the common point; at an inside corner it never does.  Corner k
    // lies between legs k and k + 1; a closed contour's last corner is
    // where its last leg meets its first.
    const size_t n = legs_.size();
    for (size_t k = 0; k + 1 < n || (closed && k < n); ++k) {
      const double turn = cross(legs_[k].tangent(true), legs_[(k + 1) % n].tangent(false));
      outside_.push_back(std::fabs(turn) <= 1e-9 || turn * side > 0);
    }
    if (lead) {
      // A lead is cut by every entity's offset and judged by the entities
      // near each point of it, however far off: an index of their boxes.
      all_.resize(n);
      for (size_t k = 0; k < n; ++k) all_[k] = static_cast<int>(k);
      std::vector<Box> reach;
      reach.reserve(n);
      for (const Curve& k : legs_) reach.push_back(reach_box(k, 2 * tol));
      index_ = std::make_unique<BoxIndex>(reach);
      return;
    }
    for (const Curve& k : legs_) boxes_.push_back(box_of(k, offset + 2 * tol));
    grid_ = std::make_unique<Grid>(boxes_);
  }

  const Curve& leg(int k) const { return legs_[static_cast<size_t>(k)]; }
  double offset() const { return offset_; }

  // The entities whose offset may cross an element in box b: those whose
  // offset may reach the box.  A lead is cut where it crosses any
  // entity's offset, however far off (its points are judged by the
  // entities near each, which clear_at and keeps_offset find).
  void near(const Box& b, std::vector<int>& out) const {
    if (!lead_) return grid_->near(b, out);
    out = all_;
  }

  // Whether the tool centre at q is no nearer than the offset to any
  // entity, less the tolerance.  `near`: the entities near() gave.
  bool keeps_offset(P q, const std::vector<int>& near) const {
    if (!lead_) return keeps_offset_among(q, near.data(), near.size());
    if (const auto& search = toolpath::lead_entity_search()) {
      search(static_cast<int>(legs_.size()), q.x, q.y, found_);
      return keeps_offset_among(q, found_.data(), found_.size());
    }
    // An entity the offset less the tolerance or further from q is no
    // nearer: the ones found about a point near q, taken nearest first,
    // are asked until the next may lie no nearer than that (beyond()).
    make_cache_reach(q, offset_);
    const double delta = norm(q - cache_at_);
    size_t n = 0;
    while (n < cache_.size() && !beyond(cache_dist_[n], delta, offset_ - tol_)) ++n;
    last_looked_ = n;
    return keeps_offset_among(q, cache_.data(), n);
  }

  // Whether the tool centre at q keeps clear: no nearer than the offset to
  // any entity (less the tolerance), and, of the entities nearest to it, one
  // it lies beside on the path's side or one whose corner it goes round
  // outside.  Round a free end, or round the outside of an inside corner, it
  // is on no side of the contour the path was placed on (beyond a free end
  // a lead may come in: there it keeps clear when it keeps the offset).
  bool clear_at(P q, const std::vector<int>& near) const {
    if (!lead_) return clear_among(q, near.data(), near.size());
    if (const auto& search = toolpath::lead_entity_search()) {
      search(static_cast<int>(legs_.size()), q.x, q.y, found_);
      return clear_among(q, found_.data(), found_.size());
    }
    // The entities found about a point near q, nearest first, until the
    // next lies beyond both what could come nearer than the offset and the
    // nearest distance with the tolerance: no entity further off decides.
    // They hold every such entity only while q lies well within their
    // reach; else they are found about q itself.
    make_cache_reach(q, offset_);
    for (bool again = true;; again = false) {
      const double delta = norm(q - cache_at_);
      double least = std::numeric_limits<double>::infinity();
      near_.clear();
      size_t n = 0;
      for (; n < cache_.size(); ++n) {
        if (beyond(cache_dist_[n], delta, std::max(least + tol_, offset_ - tol_))) break;
        const int k = cache_[n];
        near_.push_back(nearest(leg(k), q, tol_));
        if (near_.back().d + leg(k).spread < offset_ - tol_) return false;  // too near, whatever the rest
        least = std::min(least, near_.back().d);
      }
      last_looked_ = n;
      if (reaches(q, least + tol_) || !again) return beside(q, cache_.data(), n, least);
      refill(q);
    }
  }

 private:
  // The box an entity's distance from any point is measured to (nearest()),
  // grown by pad: box_of's, with the point of an arc's circle at the angle
  // of its end.
  static Box reach_box(const Curve& k, double pad) {
    Box b = box_of(k, pad);
    if (k.arc) {
      const P p = polar(k.c, k.r, k.a0 + (k.ccw ? 1 : -1) * k.span);
      b = {std::min(b.x0, p.x - pad), std::min(b.y0, p.y - pad), std::max(b.x1, p.x + pad),
           std::max(b.y1, p.y + pad)};
    }
    return b;
  }

  // Whether an entity `dist` from cache_at_ (as nearest() measures, less
  // the entity's spread) lies further than `bound` from a point `delta`
  // from it (a hair more, for the rounding of the sums).  What nearest()
  // measures is no less than the distance to the arc grown by the
  // tolerance along its circle, with its two ends (which may lie the
  // spread off the circle), and no more than that and the tolerance and
  // the spread: moving the point by delta moves it by no more than delta,
  // the tolerance and the spread.
  bool beyond(double dist, double delta, double bound) const {
    return dist - delta - tol_ > bound + 1e-9 * (1 + reach_);
  }

  // Whether the tool centre at q keeps the offset from the entities
  // ids[0..n), less the tolerance.
  bool keeps_offset_among(P q, const int* ids, size_t n) const {
    for (size_t i = 0; i < n; ++i)
      if (nearest(leg(ids[i]), q, tol_).d + leg(ids[i]).spread < offset_ - tol_) return false;
    return true;
  }

  // clear_at's verdict by the entities ids[0..n).
  bool clear_among(P q, const int* ids, size_t n) const {
    near_.clear();
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
      near_.push_back(nearest(leg(ids[i]), q, tol_));
      if (near_.back().d + leg(ids[i]).spread < offset_ - tol_) return false;
      least = std::min(least, near_.back().d);
    }
    return beside(q, ids, n, least);
  }

  // Of the entities ids[0..n), measured into near_, whether one within the
  // tolerance of the least distance shows q on the path's side.
  bool beside(P q, const int* ids, size_t count, double least) const {
    const int corners = static_cast<int>(outside_.size());
    for (size_t n = 0; n < count; ++n) {
      if (near_[n].d > least + tol_) continue;
      const int k = ids[n];
      if (near_[n].where == 0) {
        if (side_of(leg(k), q) == side_) return true;
        continue;
      }
      // Between legs corner and corner + 1; a closed contour's first leg
      // starts at its last corner, an open one's at a free end.
      int corner = near_[n].where < 0 ? k - 1 : k;
      if (closed_ && corner < 0) corner = corners - 1;
      if (corner >= 0 && corner < corners && outside_[static_cast<size_t>(corner)]) return true;
      if ((corner < 0 || corner >= corners) && lead_) return true;
    }
    return false;
  }

  // Whether the entities found about cache_at_ hold every entity whose box
  // lies within `r` of q: all those within reach_ of cache_at_ are there,
  // and such a box lies within r + |q - cache_at_| of it.
  bool reaches(P q, double r) const {
    return has_cache_ && r + norm(q - cache_at_) + 1e-9 * (1 + reach_) <= reach_;
  }

  // The entities found about a point hold every one whose box lies within
  // r of q: those found last while q lies well within their reach, else
  // those found about q itself.  They are found about q afresh too when
  // the last point judged by them, a quarter of r or more away from the
  // point they were found about, had to look at more than a few: the
  // nearer q lies to that point, the fewer an entity's distance from it
  // leaves in doubt.
  void make_cache_reach(P q, double r) const {
    if (!reaches(q, r) || (last_looked_ > kFewLooked && norm(q - cache_at_) > r / 4)) refill(q);
  }
  static constexpr size_t kFewLooked = 8;

  // Finds the entities about q anew: every one whose box lies within half
  // as much again as the offset or the nearest distance with the
  // tolerance, whichever is more, so that the points judged next, which
  // lie near q, are mostly answered from them; nearest first.
  void refill(P q) const {
    // The nearest distance: the least to the entities whose boxes lie
    // within r, once it is no more than r (every other entity is further).
    double r = std::max({offset_, tol_, 1e-9});
    double least = std::numeric_limits<double>::infinity();
    for (;;) {
      index_->within(q, r, cache_);
      for (int k : cache_) least = std::min(least, nearest(leg(k), q, tol_).d);
      if (least <= r || cache_.size() == legs_.size()) break;
      r = std::isfinite(least) ? least : 2 * r;
    }
    reach_ = 1.5 * std::max(offset_, least + tol_);
    index_->within(q, reach_, cache_);
    order_.clear();
    for (int k : cache_) order_.emplace_back(nearest(leg(k), q, tol_).d - leg(k).spread, k);
    std::sort(order_.begin(), order_.end());
    cache_dist_.clear();
    cache_.clear();
    for (const auto& [dist, k] : order_) cache_dist_.push_back(dist), cache_.push_back(k);
    cache_at_ = q;
    has_cache_ = true;
  }

  std::vector<Curve> legs_;
  std::vector<char> outside_;
  std::vector<Box> boxes_;
  std::unique_ptr<Grid> grid_;
  std::vector<int> all_;
  std::unique_ptr<BoxIndex> index_;
  double offset_;
  int side_;
  double tol_;
  bool closed_;
  bool lead_;
  mutable std::vector<Nearest> near_;
  mutable std::vector<int> found_;
  // The entities found last through the index, about cache_at_: every one
  // whose box lies within reach_ of it, nearest first (cache_dist_ the
  // distance of each from cache_at_, as nearest() measures).
  mutable std::vector<int> cache_;
  mutable std::vector<double> cache_dist_;
  mutable std::vector<std::pair<double, int>> order_;
  mutable P cache_at_;
  mutable double reach_ = 0;
  mutable bool has_cache_ = false;
  mutable size_t last_looked_ = 0;  // the entities the last point judged looked at
};

// The part of element e from fraction s0 to s1, its own ends kept exactly.
// An arc's points are taken on the circle of its start; an arc that keeps
// its end has its new start put on the circle of that end, so that both
// ends of what is left lie on one circle.
toolpath::OffsetElement part_of(const toolpath::OffsetElement& e, const Curve& k, double s0, double s1) {
  toolpath::OffsetElement out = e;
  if (s0 > 0) {
    const P p = k.at(s0);
    out.x0 = static_cast<float>(p.x), out.y0 = static_cast<float>(p.y);
    if (k.arc && s1 >= 1) Tesk37_B::onto_arc_circle(e.x1, e.y1, e.xc, e.yc, out.x0, out.y0);
  }
  if (s1 < 1) {
    const P p = k.at(s1);
    out.x1 = static_cast<float>(p.x), out.y1 = static_cast<float>(p.y);
  }
  return out;
}

// What of element e keeps clear of the contour, appended to `kept`: e
// itself when all of it does.
void keep_clear_part(const Contour& contour, const toolpath::OffsetElement& e, double tol,
                     std::vector<toolpath::OffsetElement>& kept) {
  const Curve k = element_curve(e);
  std::vector<int> near;
  contour.near(box_of(k, 0), near);
  std::vector<double> cuts{0.0, 1.0};
  for (int n : near) crossings(k, contour.leg(n), contour.offset(), cuts);
  std::sort(cuts.begin(), cuts.end());
  // Each stretch between two cuts is clear or not as its middle is: no
  // entity's distance passes the offset within it.  Its ends are asked
  // too: an entity the stretch comes nearer to than the offset, by less
  // than the tolerance at its middle, may still be deeper at an end.
  double from = -1;  // the start of the clear stretch being followed
  bool whole = true;
  std::vector<std::pair<double, double>> clear;
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    const double s0 = cuts[c], s1 = cuts[c + 1];
    if (s1 - s0 <= 1e-12) continue;
    if (contour.clear_at(k.at((s0 + s1) / 2), near) && contour.keeps_offset(k.at(s0), near) &&
        contour.keeps_offset(k.at(s1), near)) {
      if (from < 0) from = s0;
      continue;
    }
    whole = false;
    if (from >= 0) clear.emplace_back(from, s0);
    from = -1;
  }
  if (whole) {
    kept.push_back(e);
    return;
  }
  if (from >= 0) clear.emplace_back(from, 1.0);
  // A stretch no longer than the tolerance is where the tool only
  // touches the offset of another entity.
  for (const auto& [s0, s1] : clear)
    if ((s1 - s0) * k.length() > tol) kept.push_back(part_of(e, k, s0, s1));
}

}  // namespace

namespace toolpath {

std::vector<OffsetElement> keep_clear_of_contour(const std::vector<OffsetElement>& pass,
                                                 const std::vector<ContourLeg>& legs, double offset, int side,
                                                 double tol, bool closed) {
  if (legs.empty() || side == 0) return pass;
  const Contour contour(legs, offset, side, tol, closed);
  std::vector<OffsetElement> kept;
  for (const OffsetElement& e : pass) keep_clear_part(contour, e, tol, kept);
  return kept;
}

std::vector<std::vector<OffsetElement>> keep_leads_clear_of_contour(const std::vector<OffsetElement>& leads,
                                                                    const std::vector<ContourLeg>& legs,
                                                                    double offset, int side, double tol,
                                                                    bool closed) {
  std::vector<std::vector<OffsetElement>> kept(leads.size());
  if (legs.empty() || side == 0) {
    for (size_t k = 0; k < leads.size(); ++k) kept[k] = {leads[k]};
    return kept;
  }
  const Contour contour(legs, offset, side, tol, closed, true);
  for (size_t k = 0; k < leads.size(); ++k) keep_clear_part(contour, leads[k], tol, kept[k]);
  return kept;
}

LeadEntitySearch& lead_entity_search() {
  static LeadEntitySearch* p = support::module_instance<LeadEntitySearch>();
  return *p;
}

bool keeps_clear_of_contour(const std::vector<OffsetElement>& pass, const std::vector<ContourLeg>& legs,
                            double offset, int side, double tol, bool closed) {
  // An arc drawn with its ends at radii a little apart leaves its offset
  // that much in doubt, and the corners beside it with it.
  double spread = 0;
  for (const ContourLeg& leg : legs) spread = std::max(spread, leg_curve(leg, offset).spread);
  const std::vector<OffsetElement> kept = keep_clear_of_contour(pass, legs, offset, side, tol + spread, closed);
  return kept.size() == pass.size() &&
         std::equal(kept.begin(), kept.end(), pass.begin(), [](const OffsetElement& a, const OffsetElement& b) {
           return a.type == b.type && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
                  a.xc == b.xc && a.yc == b.yc;
         });
}

}  // namespace toolpath
