#include "pocketing/spiral.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/redraw.h"
#include "document/machining.h"
#include "document/undo.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "document/view_switches.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/coverage.h"
#include "pocketing/gouge.h"
#include "pocketing/linking.h"
#include "pocketing/path_room.h"
#include "pocketing/piece_index.h"
#include "pocketing/rough_cut.h"
#include "pocketing/scan.h"
#include "pocketing/verify.h"
#include "support/helpers.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_groups.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace pocketing {

namespace {

// The middle of a piece and the unit direction of travel there.
void middle(const Piece& p, double& x, double& y, double& ux, double& uy) {
  if (p.type == model::SEG_LINE) {
    x = (p.x0 + p.x1) / 2, y = (p.y0 + p.y1) / 2;
    const double len = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
    ux = len > 0 ? (p.x1 - p.x0) / len : 1, uy = len > 0 ? (p.y1 - p.y0) / len : 0;
    return;
  }
  const double sweep = arc_sweep(p), r = arc_radius(p);
  const double a = std::atan2(p.y0 - p.yc, p.x0 - p.xc) + sweep / 2;
  x = p.xc + r * std::cos(a), y = p.yc + r * std::sin(a);
  const double turn = sweep > 0 ? 1 : -1;
  ux = -turn * std::sin(a), uy = turn * std::cos(a);
}

// A point of outline c (the middle of one of its pieces) that lies on no
// other outline, where there is one; else the start of its first piece.
void point_alone(const Clearance& all, size_t c, double& x, double& y) {
  const double touch = std::max(static_cast<double>(model::aperture()), 1e-6);
  const auto& pieces = all.outlines[c].pieces;
  x = pieces.front().x0, y = pieces.front().y0;
  std::vector<PieceRef> near;
  for (const Piece& p : pieces) {
    double px, py, ux, uy;
    middle(p, px, py, ux, uy);
    near.clear();
    all.index().near_box(px, py, px, py, touch, near);
    const bool alone = std::none_of(near.begin(), near.end(), [&](const PieceRef& ref) {
      return static_cast<size_t>(ref.contour) != c &&
             distance_to_piece(all.outlines[ref.contour].pieces[ref.piece], px, py) <= touch;
    });
    if (alone) {
      x = px, y = py;
      return;
    }
  }
}

}  // namespace

AuxOutlines verified_outlines(float offset) {
  const auto& t = model::tables();
  std::vector<int> rows;
  for (int i = 1; i <= t.segcount; ++i) {
    const int type = t.sgtype[i];
    if (t.sgattr[i] == model::kVerifiedSelected && (type == 1 || type == 2 || type == 3 || type == model::SEG_CIRCLE))
      rows.push_back(i);
  }
  // Chains: rows joined where their end points meet.  Where more than two
  // ends meet, two outlines may touch (an island's corner on the wall):
  // there rows are joined only when their outline does not close without
  // that point.
  std::vector<size_t> parent(rows.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  {
    // The rows meeting each end, from the index of end points.
    std::vector<size_t> at(t.segcount + 1, rows.size());
    for (size_t k = 0; k < rows.size(); ++k) at[rows[k]] = k;
    const auto verified = [&](int32_t j) { return j >= 1 && j <= t.segcount && at[j] < rows.size(); };
    model::ChainSearchScope chain_index;
    // How many ends of row j lie at (x, y).
    const auto ends_at = [&](int32_t j, float x, float y) {
      return static_cast<int>(Tesk37_B::points_coincide(x, y, t.x0[j], t.y0[j])) +
             static_cast<int>(Tesk37_B::points_coincide(x, y, t.x1[j], t.y1[j]));
    };
    struct Meeting {
      size_t row;
      std::vector<int32_t> others;
      float x, y;
    };
    std::vector<Meeting> crowded;  // more than two ends at one point
    for (size_t a = 0; a < rows.size(); ++a) {
      const int i = rows[a];
      for (const auto& [x, y] : {std::pair{t.x0[i], t.y0[i]}, std::pair{t.x1[i], t.y1[i]}}) {
        std::vector<int32_t> there = model::rows_with_end_at(x, y, verified);
        int ends = 0;
        for (int32_t j : there) ends += ends_at(j, x, y);
        if (ends <= 2)
          for (int32_t j : there) parent[root(a)] = root(at[j]);
        else
          crowded.push_back({a, std::move(there), x, y});
      }
    }
    // An outline left open at a crowded point goes on through it.
    for (const Meeting& m : crowded) {
      int own_ends = 0;
      for (int32_t j : m.others)
        if (root(at[j]) == root(m.row)) own_ends += ends_at(j, m.x, m.y);
      if (own_ends % 2 == 0) continue;
      for (int32_t j : m.others) parent[root(m.row)] = root(at[j]);
    }
  }
  AuxOutlines aux;
  aux.offset = offset;
  std::vector<size_t> chain_of(rows.size());
  std::vector<size_t> roots;
  for (size_t k = 0; k < rows.size(); ++k) {
    const size_t r = root(k);
    auto at = std::find(roots.begin(), roots.end(), r);
    if (at == roots.end()) {
      roots.push_back(r);
      aux.sources.emplace_back();
      at = roots.end() - 1;
    }
    aux.sources[static_cast<size_t>(at - roots.begin())].rows.push_back(rows[k]);
  }
  // An outline inside an odd number of others is an island.  It is told
  // at a point of the outline that lies on no other: an island may touch
  // the wall, and a point where they meet is on both.
  const Clearance all(aux);
  for (size_t c = 0; c < aux.sources.size() && c < all.outlines.size(); ++c) {
    double x, y;
    point_alone(all, c, x, y);
    int around = 0;
    for (size_t k = 0; k < all.outlines.size(); ++k)
      if (k != c && inside_region({all.outlines[k]}, x, y)) ++around;
    aux.sources[c].island = around % 2 == 1;
  }
  return aux;
}

AuxOutlines pocket_of(const AuxOutlines& verified, size_t picked) {
  AuxOutlines out;
  out.offset = verified.offset;
  const Clearance all(verified);
  if (picked >= verified.sources.size() || picked >= all.outlines.size()) return out;
  std::vector<std::pair<double, double>> at(all.outlines.size());
  for (size_t c = 0; c < at.size(); ++c) point_alone(all, c, at[c].first, at[c].second);
  const auto holds = [&](size_t outer, size_t inner) {
    return outer != inner && inside_region({ContourPieces{false, all.outlines[outer].pieces}}, at[inner].first,
                                           at[inner].second);
  };
  const auto box_area = [&](size_t c) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Piece& p : all.outlines[c].pieces) {
      double a, b, e, d;
      piece_box(p, a, b, e, d);
      x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, e), y1 = std::max(y1, d);
    }
    return (x1 - x0) * (y1 - y0);
  };
  // The pocket: the picked outline, or the smallest pocket outline round
  // the picked island.
  size_t pocket = picked;
  if (verified.sources[picked].island) {
    bool found = false;
    for (size_t c = 0; c < at.size(); ++c)
      if (!verified.sources[c].island && holds(c, picked) && (!found || box_area(c) < box_area(pocket)))
        pocket = c, found = true;
    if (!found) return out;
  }
  out.sources.push_back(verified.sources[pocket]);
  for (size_t c = 0; c < at.size(); ++c)
    if (verified.sources[c].island && holds(pocket, c)) out.sources.push_back(verified.sources[c]);
  return out;
}

}  // namespace pocketing

namespace {

using pocketing::Clearance;
using pocketing::Piece;
using pocketing::middle;

constexpr const char* kTitle = "Rough Cut Pocket";

// Drawing row `seg` as a piece (a circle as a full counter-clockwise arc).
bool seg_piece(int seg, Piece& p) {
  const auto& t = model::tables();
  if (t.sgtype[seg] == model::SEG_CIRCLE) {
    p = {model::SEG_CCW_ARC, t.x0[seg], t.y0[seg], t.x0[seg], t.y0[seg], t.xc[seg], t.yc[seg]};
    return true;
  }
  return pocketing::piece_of_row(seg, p);
}

// +1 when the area to rough (inside a pocket outline, outside the islands)
// lies right of the entity's own direction, start to end; -1 left; 0 when
// that cannot be told.
int area_side(int seg, const Clearance& walls) {
  Piece p;
  if (!seg_piece(seg, p)) return 0;
  double x, y, ux, uy;
  middle(p, x, y, ux, uy);
  for (double eps : {1e-3, 1e-4, 1e-5}) {
    const bool right = pocketing::inside_region(walls.outlines, x + eps * uy, y - eps * ux);
    const bool left = pocketing::inside_region(walls.outlines, x - eps * uy, y + eps * ux);
    if (right != left) return right ? 1 : -1;
  }
  return 0;
}

// Outlines and how near a piece comes to them, worked out only against the
// outline pieces round it, so that a contour costs in proportion to its own
// pieces, not to the whole drawing.
class OutlineIndex {
 public:
  explicit OutlineIndex(const std::vector<pocketing::ContourPieces>& outlines) : outlines_(outlines), index_(outlines) {}
  // True when no piece of the outlines comes nearer to p than d.
  bool keeps(const Piece& p, double d) const {
    double x0, y0, x1, y1;
    pocketing::piece_box(p, x0, y0, x1, y1);
    found_.clear();
    index_.near_box(x0, y0, x1, y1, d, found_);
    for (const pocketing::PieceRef& r : found_)
      if (pocketing::piece_distance(p, outlines_[r.contour].pieces[r.piece]) < d) return false;
    return true;
  }
  // How much nearer than d the outlines come to (x, y): d less the nearest
  // piece's distance, 0 when no piece comes nearer.  A piece's distance
  // bounds the answer, and only the pieces whose boxes lie within the bound
  // are asked then: the bound is the distance to the piece nearest to the
  // point asked before (points asked one after another along a contour
  // mostly share it), or else to the piece of the nearest box.
  double shortfall(double x, double y, double d) const {
    double nearest = last_.contour >= 0 ? distance_to(last_, x, y) : std::numeric_limits<double>::infinity();
    if (nearest > d) {
      pocketing::PieceRef r;
      if (!index_.nearest_box(x, y, r)) return 0;
      nearest = std::min(d, distance_to(r, x, y));
      last_ = r;
    }
    found_.clear();
    index_.within(x, y, nearest, found_);
    for (const pocketing::PieceRef& q : found_) {
      const double dq = distance_to(q, x, y);
      if (dq < nearest) nearest = dq, last_ = q;
    }
    return d - nearest;
  }

 private:
  double distance_to(const pocketing::PieceRef& r, double x, double y) const {
    return pocketing::distance_to_piece(outlines_[r.contour].pieces[r.piece], x, y);
  }

  const std::vector<pocketing::ContourPieces>& outlines_;
  pocketing::PieceIndex index_;
  mutable std::vector<pocketing::PieceRef> found_;
  mutable pocketing::PieceRef last_{-1, -1};
};

// A point of a loop: the middle of its first piece.
void loop_point(const std::vector<Piece>& loop, double& x, double& y) {
  double ux, uy;
  middle(loop.front(), x, y, ux, uy);
}

// True when the contour runs against Seg's own direction: conventional
// milling keeps the area right of the tool, climb milling left of it; any
// other mode follows the entity.
bool against_entity(int side, int mode) { return (side == 1 && mode == 2) || (side == -1 && mode == 1); }

// The piece run the other way.
Piece reversed(Piece p) {
  std::swap(p.x0, p.x1);
  std::swap(p.y0, p.y1);
  if (p.type != model::SEG_LINE) p.type = 5 - p.type;
  return p;
}

// The direction of travel along a piece at its start or its end.
void heading(const Piece& p, bool at_start, double& ux, double& uy) {
  if (p.type == model::SEG_LINE) {
    ux = p.x1 - p.x0, uy = p.y1 - p.y0;
  } else {
    const double x = at_start ? p.x0 : p.x1, y = at_start ? p.y0 : p.y1;
    const double turn = p.type == model::SEG_CCW_ARC ? 1 : -1;
    ux = -turn * (y - p.yc), uy = turn * (x - p.xc);
  }
  const double len = std::hypot(ux, uy);
  if (len > 0) ux /= len, uy /= len;
}

// Of the verified rows `rows` with an end at (x, y), the point a walk reached
// along `in` (a piece in the direction of travel), the one that goes on round the
// same outline: the first met turning from the way back along `in` through
// the side away from the area to rough (`area` +1: the area lies right of
// the walk, -1 left).  Another outline touching this one there (an island
// whose corner lies on the wall) lies in the area, so its entities are met
// only after the outline's own.
int16_t next_on_outline(const Piece& in, float x, float y, const std::vector<int32_t>& rows, int area) {
  const auto& t = model::tables();
  double bx, by;
  heading(in, false, bx, by);
  bx = -bx, by = -by;
  int16_t best = 0;
  double best_turn = 0;
  for (int32_t row : rows) {
    Piece p;
    if (!seg_piece(row, p)) continue;
    double ux, uy;
    heading(Tesk37_B::points_coincide(x, y, t.x0[row], t.y0[row]) ? p : reversed(p), true, ux, uy);
    // How far the way out lies from the way back, turning through the
    // side away from the area: counter-clockwise when the area lies left.
    double turn = std::atan2(bx * uy - by * ux, bx * ux + by * uy);
    if (area > 0) turn = -turn;
    if (turn <= 0) turn += 2 * std::numbers::pi;
    if (best == 0 || turn < best_turn) best = static_cast<int16_t>(row), best_turn = turn;
  }
  return best;
}

// The outline through Seg as it is walked round from Seg's start (from its
// end when `backward`), the way profile placement walks a verified outline:
// each entity a piece in the direction of travel, as drawn; `radius` gets
// each arc's radius as drawn (the distance of its drawing start from its
// centre; 0 for a line).  `area`: the side of the walk the area to rough
// lies on (+1 right, -1 left), which tells the outline's own entity from
// another outline's where two touch.  Empty when the walk does not come
// back to where it began.
std::vector<Piece> walk_outline(int16_t Seg, bool backward, int area, std::vector<double>& radius) {
  const auto& t = model::tables();
  std::vector<Piece> walk;
  radius.clear();
  const auto take = [&](int row, bool forward) {
    Piece p;
    if (!seg_piece(row, p)) return false;
    radius.push_back(p.type == model::SEG_LINE ? 0 : pocketing::arc_radius(p));
    walk.push_back(forward ? p : reversed(p));
    return true;
  };
  if (!take(Seg, !backward)) return {};
  const float sx = backward ? t.x1[Seg] : t.x0[Seg], sy = backward ? t.y1[Seg] : t.y0[Seg];
  float ex = backward ? t.x0[Seg] : t.x1[Seg], ey = backward ? t.y0[Seg] : t.y1[Seg];
  std::vector<char> used(t.segcount + 1, 0);
  used[Seg] = 1;
  model::ChainSearchScope chain_index;
  int16_t prev = Seg;
  while (!Tesk37_B::points_coincide(ex, ey, sx, sy)) {
    const std::vector<int32_t> rows = model::rows_with_end_at(
        ex, ey, [&](int32_t r) { return r != prev && t.sgattr[r] == model::kVerifiedSelected; });
    const int16_t next = rows.size() > 1 ? next_on_outline(walk.back(), ex, ey, rows, area)
                                         : static_cast<int16_t>(rows.empty() ? 0 : rows.front());
    if (next == 0 || used[next]) return {};
    used[next] = 1;
    const bool from_start = Tesk37_B::points_coincide(ex, ey, t.x0[next], t.y0[next]);
    if (!take(next, from_start)) return {};
    prev = next;
    ex = from_start ? t.x1[next] : t.x0[next], ey = from_start ? t.y1[next] : t.y0[next];
  }
  return walk;
}

// The walked outline made one chain whose pieces meet exactly: each piece
// starts where the one before ends; a line ends at its drawn end, an arc
// keeps its centre with the radius of the point it starts at and ends where
// the ray to its drawn end meets that circle.  The chain closes on a line
// where there is one; an outline of arcs alone closes on its last arc, its
// centre moved onto the middle line of its two ends.  Drawn end points meet
// only within the aperture and seldom lie on their arc's circle; `moved`
// gets how far the chain may lie from the outline as drawn (each arc the
// circle about its centre through its drawing start, closed by a line to
// its drawn end), so that an offset that much further keeps its distance
// from the drawing.
std::vector<Piece> exact_walk(const std::vector<Piece>& walk, const std::vector<double>& radius, double& moved) {
  const size_t n = walk.size();
  moved = 0;
  // Worked round from the piece after the last line, so that a line closes
  // the chain; the pieces come back in the walk's order.
  size_t from = 0;
  for (size_t k = 0; k < n; ++k)
    if (walk[k].type == model::SEG_LINE) from = (k + 1) % n;
  std::vector<Piece> out(n);
  for (size_t q = 0; q < n; ++q) {
    const size_t k = (from + q) % n, prev = (k + n - 1) % n, first = from;
    Piece& p = out[k];
    const Piece& drawn = walk[k];
    p = drawn;
    if (q > 0) p.x0 = out[prev].x1, p.y0 = out[prev].y1;
    const bool last = q + 1 == n;
    const double tx = last ? out[first].x0 : drawn.x1, ty = last ? out[first].y0 : drawn.y1;
    if (p.type == model::SEG_LINE) {
      p.x1 = tx, p.y1 = ty;
    } else if (n == 1 && pocketing::full_circle(drawn)) {
      p.x1 = p.x0, p.y1 = p.y0;  // a circle on its own
    } else {
      if (last && !Tesk37_B::points_coincide(static_cast<float>(p.x0), static_cast<float>(p.y0),
                                               static_cast<float>(tx), static_cast<float>(ty))) {
        // The centre onto the middle line of the arc's two ends.
        const double mx = (p.x0 + tx) / 2, my = (p.y0 + ty) / 2;
        const double ux = tx - p.x0, uy = ty - p.y0, len2 = ux * ux + uy * uy;
        const double along = ((p.xc - mx) * ux + (p.yc - my) * uy) / len2;
        const double cx = p.xc - along * ux, cy = p.yc - along * uy;
        moved = std::max(moved, std::hypot(cx - p.xc, cy - p.yc));
        p.xc = cx, p.yc = cy;
      }
      const double r = std::hypot(p.x0 - p.xc, p.y0 - p.yc);
      const double d = std::hypot(tx - p.xc, ty - p.yc);
      if (d > 0) p.x1 = p.xc + (tx - p.xc) * r / d, p.y1 = p.yc + (ty - p.yc) * r / d;
      if (last) p.x1 = tx, p.y1 = ty;
    }
    const double grown = p.type == model::SEG_LINE ? 0 : std::fabs(std::hypot(p.x0 - p.xc, p.y0 - p.yc) - radius[k]);
    moved = std::max({moved, std::hypot(p.x0 - drawn.x0, p.y0 - drawn.y0) + grown,
                      std::hypot(p.x1 - drawn.x1, p.y1 - drawn.y1) + grown});
  }
  return out;
}

// The arc of radius D about (cx, cy) from (px, py) to (qx, qy), turning the
// shorter way round.
Piece short_arc(double cx, double cy, double px, double py, double qx, double qy) {
  const double cross = (px - cx) * (qy - cy) - (py - cy) * (qx - cx);
  return {cross > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC, px, py, qx, qy, cx, cy};
}

// The piece moved by D to side s of its travel (+1 right, -1 left), added
// to out: a line shifted, an arc's radius changed.  An arc whose radius D
// passes toward its centre bounds the area only at its ends (every point of
// the area nearer to the arc's middle lies within D of it): its offset is
// the circle of radius D about its start, up to where that circle meets the
// one about its end, and then that one.
void offset_piece(const Piece& p, int s, double D, std::vector<Piece>& out, std::vector<double>& turns) {
  Piece o = p;
  if (p.type == model::SEG_LINE) {
    double ux, uy;
    heading(p, true, ux, uy);
    o.x0 += s * D * uy, o.y0 -= s * D * ux;
    o.x1 += s * D * uy, o.y1 -= s * D * ux;
    out.push_back(o);
    turns.push_back(0);
    return;
  }
  const double r = pocketing::arc_radius(p);
  // Right of a counter-clockwise arc lies outside its circle.
  const double r2 = r + (p.type == model::SEG_CCW_ARC ? s : -s) * D;
  if (r <= 0) return;
  if (r2 > 1e-12 * (1 + r)) {
    const double k = r2 / r;
    o.x0 = p.xc + (p.x0 - p.xc) * k, o.y0 = p.yc + (p.y0 - p.yc) * k;
    o.x1 = p.xc + (p.x1 - p.xc) * k, o.y1 = p.yc + (p.y1 - p.yc) * k;
    out.push_back(o);
    turns.push_back(0);
    return;
  }
  // Toward the centre, D from each end.
  const double px = p.x0 + (p.xc - p.x0) * D / r, py = p.y0 + (p.yc - p.y0) * D / r;
  const double qx = p.x1 + (p.xc - p.x1) * D / r, qy = p.y1 + (p.yc - p.y1) * D / r;
  const double mx = (p.x0 + p.x1) / 2, my = (p.y0 + p.y1) / 2;
  const double half = std::hypot(p.x1 - p.x0, p.y1 - p.y0) / 2;
  if (half <= 1e-12) return;  // a whole circle: nothing of the area lies D from it
  // Where the two circles meet, on the centre's side of the chord.
  double vx = p.xc - mx, vy = p.yc - my;
  double len = std::hypot(vx, vy);
  if (len <= 1e-12 * (1 + r)) {
    const double turn = p.type == model::SEG_CCW_ARC ? 1 : -1;  // a half turn: the centre lies on the chord
    vx = -turn * (p.y1 - p.y0), vy = turn * (p.x1 - p.x0);
    len = std::hypot(vx, vy);
  }
  const double h = std::sqrt(std::max(0.0, D * D - half * half));
  const double xx = mx + h * vx / len, xy = my + h * vy / len;
  const auto turn_about = [](double cx, double cy, double ax, double ay, double bx, double by) {
    return std::atan2((ax - cx) * (by - cy) - (ay - cy) * (bx - cx), (ax - cx) * (bx - cx) + (ay - cy) * (by - cy));
  };
  out.push_back(short_arc(p.x0, p.y0, px, py, xx, xy));
  turns.push_back(turn_about(p.x0, p.y0, px, py, xx, xy));
  out.push_back(short_arc(p.x1, p.y1, xx, xy, qx, qy));
  turns.push_back(turn_about(p.x1, p.y1, xx, xy, qx, qy));
}

// The offset at D of the walked outline to side s, before it is parted into
// loops: every entity's offset, and between each two an arc of radius D
// about their common point turning as the outline turns there.  Where the
// outline turns toward side s the arc and the pieces beside it fold over
// into a small loop the parting removes; everywhere else this is the
// outline's offset exactly.
std::vector<Piece> raw_offset(const std::vector<Piece>& walk, int s, double D) {
  std::vector<Piece> out;
  std::vector<double> turns;  // how far each arc about a corner turns, signed; 0 for other pieces
  const size_t n = walk.size();
  for (size_t k = 0; k < n; ++k) {
    offset_piece(walk[k], s, D, out, turns);
    // The join at the end of entity k: from its offset end to the next
    // entity's offset start, both D from the corner.
    const Piece& a = walk[k];
    const Piece& b = walk[(k + 1) % n];
    double ax, ay, bx, by;
    heading(a, false, ax, ay);
    heading(b, true, bx, by);
    const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    const double vx = a.x1, vy = a.y1;
    const double px = vx + s * D * ay, py = vy - s * D * ax;
    const double qx = vx + s * D * by, qy = vy - s * D * bx;
    // Where the outline runs on smoothly the two already meet: an arc
    // whose ends meet would be a whole circle.
    if (std::hypot(qx - px, qy - py) <= 1e-7) continue;
    out.push_back({turn > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC, px, py, qx, qy, vx, vy});
    turns.push_back(turn);
  }
  // Arcs about one corner that follow each other (a join and the circle
  // about the end of an arc the offset passed) are one arc: turning out and
  // back over itself would only fold the contour there, across far more of
  // the pocket than it spans.
  std::vector<Piece> merged;
  std::vector<double> merged_turns;
  const auto about_same_corner = [](const Piece& a, double ta, const Piece& b, double tb) {
    return ta != 0 && tb != 0 && a.xc == b.xc && a.yc == b.yc && std::hypot(a.x1 - b.x0, a.y1 - b.y0) <= 1e-9;
  };
  for (size_t k = 0; k < out.size(); ++k) {
    if (!merged.empty() && about_same_corner(merged.back(), merged_turns.back(), out[k], turns[k])) {
      Piece& m = merged.back();
      double& t = merged_turns.back();
      t += turns[k];
      m.x1 = out[k].x1, m.y1 = out[k].y1;
      m.type = t > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC;
      if (std::hypot(m.x1 - m.x0, m.y1 - m.y0) <= 1e-7) merged.pop_back(), merged_turns.pop_back();
      continue;
    }
    merged.push_back(out[k]);
    merged_turns.push_back(turns[k]);
  }
  if (merged.size() > 1 && about_same_corner(merged.back(), merged_turns.back(), merged.front(), merged_turns.front())) {
    const double t = merged_turns.back() + merged_turns.front();
    Piece m = merged.back();
    m.x1 = merged.front().x1, m.y1 = merged.front().y1;
    m.type = t > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC;
    merged.pop_back();
    merged.erase(merged.begin());
    if (std::hypot(m.x1 - m.x0, m.y1 - m.y0) > 1e-7) merged.insert(merged.begin(), m);
  }
  return merged;
}

// The length of a piece of a loop of more than one along its way.  An arc
// whose ends lie this close is no arc to cut (a whole circle is a loop of
// its own).
double way_length(const Piece& p) {
  const double chord = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
  if (p.type == model::SEG_LINE || chord < 1e-9) return chord;
  return pocketing::arc_radius(p) * std::fabs(pocketing::arc_sweep(p));
}

// Where the piece before a run of pieces too short to cut (`a`, at its end)
// and the piece after it (`b`, at its start) are to meet once the run is
// taken out: two lines where their lines cross, when that lies within
// `tol` of both; a line where the arc beside it starts or ends, so that
// the arc keeps its circle; otherwise where `a` ends.
std::pair<double, double> meeting(const Piece& a, const Piece& b, double tol) {
  if (a.type == model::SEG_LINE && b.type == model::SEG_LINE) {
    const double dx = a.x1 - a.x0, dy = a.y1 - a.y0, ex = b.x1 - b.x0, ey = b.y1 - b.y0;
    const double denom = dx * ey - dy * ex;
    if (std::fabs(denom) > 1e-12 * std::hypot(dx, dy) * std::hypot(ex, ey)) {
      const double u = ((b.x0 - a.x0) * ey - (b.y0 - a.y0) * ex) / denom;
      const double x = a.x0 + u * dx, y = a.y0 + u * dy;
      if (std::hypot(x - a.x1, y - a.y1) <= tol && std::hypot(x - b.x0, y - b.y0) <= tol) return {x, y};
    }
  }
  if (a.type == model::SEG_LINE && b.type != model::SEG_LINE) return {b.x0, b.y0};
  return {a.x1, a.y1};
}

// The loop (each piece starting where the one before ends, the last ending
// where the first starts) without its pieces no longer than `tol`: the
// program writer takes the two ends of such a piece for one point, and a
// control would be sent a move to where the tool stands.  A run of them
// whose ends lie further apart than `tol` (many short pieces along a
// curve) becomes the line between its ends; any other run is taken out and
// the pieces on either side made to meet (see meeting), which moves them
// by no more than the run is long.  The loop keeps its order.  False when
// nothing of it is left to cut.
bool without_short_pieces(std::vector<Piece>& loop, double tol) {
  for (;;) {
    const size_t n = loop.size();
    if (n == 1) return loop.front().type != model::SEG_LINE;  // a whole circle
    std::vector<char> brief(n), dropped(n, 0);
    bool any = false, all = true;
    for (size_t k = 0; k < n; ++k) {
      brief[k] = way_length(loop[k]) <= tol;
      any = any || brief[k];
      all = all && brief[k];
    }
    if (!any) return true;
    if (all) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!brief[i] || brief[(i + n - 1) % n]) continue;  // not where a run begins
      size_t j = i;
      while (brief[(j + 1) % n]) j = (j + 1) % n;
      const size_t a = (i + n - 1) % n, b = (j + 1) % n;
      const double sx = loop[i].x0, sy = loop[i].y0, ex = loop[j].x1, ey = loop[j].y1;
      for (size_t k = i;; k = (k + 1) % n) {
        dropped[k] = 1;
        if (k == j) break;
      }
      if (std::hypot(ex - sx, ey - sy) > tol) {
        loop[i] = Piece{model::SEG_LINE, sx, sy, ex, ey, 0, 0};
        dropped[i] = 0;
      } else if (a == b) {
        // One piece is left: an arc that runs round to where it starts, or
        // nothing.
        loop[a].x1 = loop[a].x0, loop[a].y1 = loop[a].y0;
      } else {
        const auto [x, y] = meeting(loop[a], loop[b], 2 * tol);
        loop[a].x1 = x, loop[a].y1 = y;
        loop[b].x0 = x, loop[b].y0 = y;
      }
    }
    std::vector<Piece> rest;
    rest.reserve(n);
    for (size_t k = 0; k < n; ++k)
      if (!dropped[k]) rest.push_back(loop[k]);
    loop = std::move(rest);
  }
}

// The loops of the offset at D of the outline walked in `walk` (the exact
// chain, `moved` from the drawing), to side s, that may be cut: those
// running round as `turn` says (a loop running the other way is where the
// offset folded over a neck or a corner narrower than D) that hold no
// stretch of a fold (one coming nearer to their own outline than D), keep
// `keep` from every wall and island once written as single-precision rows,
// and lie in the pocket.  Each loop's pieces join
// end to start in single precision.
std::vector<std::vector<Piece>> cuttable_loops(const std::vector<Piece>& walk, int s, double D, double moved,
                                               double keep, double tool_radius, int turn,
                                               const OutlineIndex& walls_index, const Clearance& walls) {
  // The clearance is kept to a millionth of an inch: the rows' own
  // single-precision rounding.
  constexpr double kPromise = 1e-6;
  // The offset is worked in double precision from the walked outline
  // itself: its own stretches keep their distance from it to far less than
  // this, and where the parting cannot tell a fold from the rest, the
  // stretches that keep it are joined first.
  constexpr double kKeeps = 1e-9;
  // A stretch whose middle comes nearer to the walked outline than the
  // offset, less this (what single-precision offsets and drawings leave:
  // an offset of half a pocket's width is a single-precision number), lies
  // in a fold, and so does any loop it belongs to.
  constexpr double kFold = 1e-6;
  const double offset = D + moved;
  const std::vector<pocketing::ContourPieces> own{{false, walk}};
  const OutlineIndex own_index(own);
  const auto fold_depth = [&](const Piece& p) {
    double x, y, ux, uy;
    middle(p, x, y, ux, uy);
    return own_index.shortfall(x, y, offset - kKeeps);
  };
  std::vector<std::vector<Piece>> kept;
  for (auto& loop : pocketing::contour_loops(raw_offset(walk, s, offset), turn, fold_depth, kFold - kKeeps)) {
    // What is left where the offset folds at a corner the drawing all but
    // rounds is a loop too small, or a line there and back too short, to
    // cut anything the next contour does not: the line down a pocket's
    // middle is kept when it is at least a tool radius long.
    double perimeter = 0;
    for (const Piece& p : loop)
      perimeter += p.type == model::SEG_LINE ? std::hypot(p.x1 - p.x0, p.y1 - p.y0)
                                             : pocketing::arc_radius(p) * std::fabs(pocketing::arc_sweep(p));
    if (perimeter < 1e-4 || (pocketing::thin_loop(loop) && perimeter < 2 * tool_radius)) continue;
    // Every row longer than the aperture, with a millionth to spare for the
    // rounding to single precision below.
    if (!without_short_pieces(loop, static_cast<double>(model::aperture()) + 1e-6)) continue;
    // As the rows will hold it.
    for (size_t k = 0; k < loop.size(); ++k) {
      Piece& p = loop[k];
      p.x0 = static_cast<float>(k > 0 ? loop[k - 1].x1 : p.x0), p.y0 = static_cast<float>(k > 0 ? loop[k - 1].y1 : p.y0);
      p.x1 = static_cast<float>(p.x1), p.y1 = static_cast<float>(p.y1);
      p.xc = static_cast<float>(p.xc), p.yc = static_cast<float>(p.yc);
    }
    loop.back().x1 = loop.front().x0, loop.back().y1 = loop.front().y0;
    // What rounding left of no length goes; an arc too short to keep its
    // way round once rounded is cut as the line it then is.
    if (loop.size() > 1) {
      std::vector<Piece> rows;
      for (Piece p : loop) {
        const double chord = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
        if (chord == 0) continue;
        if (p.type != model::SEG_LINE && chord < 1e-5) p.type = model::SEG_LINE, p.xc = p.yc = 0;
        rows.push_back(p);
      }
      if (rows.empty()) continue;
      loop = std::move(rows);
    }
    bool clear = true;
    for (const Piece& p : loop) {
      clear = walls_index.keeps(p, keep - kPromise);
      if (!clear) break;
    }
    double x, y;
    loop_point(loop, x, y);
    if (clear && pocketing::inside_region(walls.outlines, x, y)) kept.push_back(std::move(loop));
  }
  return kept;
}

// Appends the loops as path rows at depth Z with Feed in the new group,
// each recorded for undo.  False when the table was full (the user was
// told).
bool append_loops(const std::vector<std::vector<Piece>>& loops, float Z, float Feed, int32_t attr) {
  auto& t = model::tables();
  for (const auto& loop : loops)
    for (const Piece& p : loop) {
      if (!Tesk37_B::add_path_seg(static_cast<int16_t>(p.type), static_cast<float>(p.x0), static_cast<float>(p.y0),
                                  static_cast<float>(p.x1), static_cast<float>(p.y1), static_cast<float>(p.xc),
                                  static_cast<float>(p.yc), Z, Feed, attr))
        return false;
      Utilities::RecordPathUndo(t.pathcount, "A", false);
    }
  return true;
}

// Two row ends the program writer takes for one point (within the aperture
// in both coordinates) that are not one: it would cut on from where the
// tool stands, not from where the row starts.
bool taken_for_joined(int end_row, int start_row) {
  const auto& t = model::tables();
  const float ax = t.psx1[end_row], ay = t.psy1[end_row], bx = t.psx0[start_row], by = t.psy0[start_row];
  return (ax != bx || ay != by) && Tesk37_B::points_coincide(ax, ay, bx, by);
}

// RemoveTinyPathSegments over the rows first..last, except that a tiny row
// stays where taking it out would leave the rows round it apart by no more
// than the aperture: a short move of its own is cut as it is, a gap that
// small would be taken for none.  Rows before `floor` belong to no row
// before them.  Returns how many rows went.
int remove_tiny_rows(int floor, int first, int last) {
  const auto& t = model::tables();
  int removed = 0;
  for (int i = std::min(last, static_cast<int>(t.pathcount)); i >= std::max(first, 1); --i) {
    if (i > floor && i < t.pathcount && taken_for_joined(i - 1, i + 1)) continue;
    removed += pocketing::remove_tiny_path_rows(i, i);
  }
  return removed;
}

// Which verified outline holds drawing row `row`.
std::optional<size_t> outline_of(const pocketing::AuxOutlines& aux, int row) {
  for (size_t c = 0; c < aux.sources.size(); ++c)
    if (std::find(aux.sources[c].rows.begin(), aux.sources[c].rows.end(), row) != aux.sources[c].rows.end()) return c;
  return std::nullopt;
}

// Tells the user when the contours of the first level (rows from `first`
// at depth z, its links included) leave more than kLeftToTell of what the
// tool can reach in the pocket; the paths stay as they are.
void tell_what_is_left(const pocketing::AuxOutlines& pocket, int first, float z, float radius) {
  // Below this the rest is slivers in sharp corners and between contours.
  constexpr double kLeftToTell = 0.02;
  const auto& t = model::tables();
  if (pocket.sources.empty()) return;
  std::vector<Piece> moves;
  for (int i = first; i <= t.pathcount; ++i)
    if (t.psz[i] == z && t.pstype[i] >= model::PATH_LINE && t.pstype[i] <= model::PATH_CCW_ARC)
      moves.push_back({t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]});
  const Clearance walls(pocket);
  const double left = pocketing::uncut_share(walls, moves, radius);
  if (left <= kLeftToTell) return;
  const bool islands = pocket.sources.size() > 1;
  // A share under ten per cent to a tenth, so that what is told is never
  // the threshold itself.
  char share[16];
  std::snprintf(share, sizeof share, left < 0.0995 ? "%.1f" : "%.0f", left * 100);
  std::string text = "The parallel spiral leaves " + std::string(share) + " % of the pocket that the tool can reach uncut";
  if (islands)
    text += ": a contour that cannot pass an island keeping the tool radius and the roughing clearance (" +
            vb::CStr(pocket.offset) + ") from it is left out.  The paths placed stay; the Horizontal or Vertical "
            "style roughs round islands.";
  else
    text += ".  The paths placed stay.";
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
}

std::string tool_diameter_question(float r0) {
  const auto& f = pocketing::fields();
  const auto& s = document::machining();
  return "The tool diameter or distance from center may be too big for the pocket selected.\r\n\r\n"
         "        Tool Diameter  =  " +
         vb::CStr(2 * r0) + "\r\n         Pocket X-Dim  =  " + vb::CStr(Tesk37_X::RoundTo(f.PocketXDim, 5)) +
         "\r\n         Pocket Y-Dim  =  " + vb::CStr(Tesk37_X::RoundTo(f.PocketYDim, 5)) +
         "\r\n    Dist from Center  =  " + vb::CStr(s.pocketdistancefromcenter) +
         "\r\n\r\nDo you want to continue anyway ?";
}

}  // namespace

namespace frmMain {

void rough_cut_pocket(int16_t Seg) {
  auto& t = model::tables();
  auto& s = document::machining();
  auto& vs = document::view_settings();
  auto& f = pocketing::fields();
  const int n = t.pathcount;
  const int32_t undo_from = Utilities::UndoCount();

  const auto tool = model::current_tool(kTitle);
  if (!tool) return;
  const auto levels = toolpath::depth_levels(kTitle);
  if (!levels) return;
  if (!pocketing::step_over_set(kTitle)) return;
  // What a refused roughing puts back, the group numbers as they were
  // before this one took its own.
  pocketing::RoughingRun run;
  f.RoughPassZ = levels->front().z;
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return;  // no group number left (the user was told)
  t.newpathgroup = group;
  const float r0 = document::tool_radius(*tool);

  if (Seg < 1 || Seg > t.segcount || t.sgattr[Seg] != model::kVerifiedSelected)
    Seg = Utilities::FirstVerifiedSelected();
  if (Seg <= 0) {
    support::msg_box("No Pocketing Segments have been selected.", support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, kTitle);
    return;
  }

  // Every contour is held to the verified outlines themselves: the tool
  // radius and the roughing clearance from the walls and the islands (the
  // tool radius alone for the finishing contour), inside the pocket.
  const float rough_keep = r0 + std::max(s.minimumroughingclearance, 0.0f);
  const pocketing::AuxOutlines walls_aux = pocketing::verified_outlines(rough_keep);
  const Clearance walls(walls_aux);
  const std::optional<size_t> own = outline_of(walls_aux, Seg);

  const float clearance = s.minimumroughingclearance + r0;
  float D = std::min(f.PocketXDim, f.PocketYDim) / 2 - s.pocketdistancefromcenter;
  // The accepted pocket's size leaves out arcs that bulge past their ends
  // (only the first entity's bulge counts): the first contour would start
  // short of the pocket's middle and leave it uncut.  The picked outline's
  // own size counts where it is larger.
  if (f.PocketXDim > 0 && f.PocketYDim > 0 && own) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Piece& p : walls.outlines[*own].pieces) {
      double a, b, c, d;
      pocketing::piece_box(p, a, b, c, d);
      x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
    }
    D = std::max(D, static_cast<float>(std::min(x1 - x0, y1 - y0) / 2) - s.pocketdistancefromcenter);
  }
  if (clearance > D) {
    if (support::msg_box(tool_diameter_question(r0), support::MsgButtons::YesNo, support::MsgIcon::Exclamation,
                         "Tool Diameter") != support::MsgResult::Yes)
      return;
    D = clearance;
  }
  // Two contours whose offsets differ by no more than this may pass within
  // the aperture of each other in both coordinates: the program writer
  // would take the move from one to the next for none and cut on from
  // where the tool stands.  A contour that near the one at the clearance
  // is that one; the one at the clearance that near the finishing contour
  // is left to it.
  const float hair = static_cast<float>(std::sqrt(2.0) * model::aperture() + 1e-6);
  const bool finish_near = s.autoplacefinishpath != 0 && clearance > r0 && clearance - r0 <= hair;
  int mode = s.cuttingmode;  // the finishing contour climbs; the setting stays
  bool finishing = false, finished = false;
  const auto settle = [&] {
    if (D < clearance + hair) D = clearance;
    if (D == clearance && finish_near) mode = 2, D = r0, finishing = true;
  };
  settle();

  const OutlineIndex index(walls.outlines);
  const bool island = own && walls_aux.sources[*own].island;
  const int side = area_side(Seg, walls);
  const float step = pocketing::step_over();
  const bool linked = s.connectpocketingpaths != 0;
  const int32_t attr = model::make_path_attr(group, *tool);
  if (side == 0) {
    support::msg_box("Which side of the picked outline is to be roughed cannot be told: pick another of its entities.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
    return;
  }

  // Whatever ends the run before it is done (the table full, a failing
  // step), nothing of it stays: no half roughing can reach a program.
  struct TakeBack {
    pocketing::RoughingRun& run;
    bool done = false;
    ~TakeBack() {
      if (!done && !run.refused()) run.take_back();
    }
  } unfinished{run};
  // The links are counted before the rows they join are copied.
  std::optional<pocketing::GapLinks> links;
  if (linked) links.emplace(walls_aux, r0);
  const pocketing::GapLinks* counted = links ? &*links : nullptr;

  while (D >= r0 && !finished) {
    const bool backward = against_entity(side, mode);
    std::vector<double> radii;
    const std::vector<Piece> walk = walk_outline(Seg, backward, backward ? -side : side, radii);
    if (walk.empty()) {
      support::msg_box("The outline through segment #" + std::to_string(Seg) +
                           " is not closed.  Select it and use Verify/Accept Pocket first.",
                       support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
      return;
    }
    const int s_side = backward ? -side : side;  // where the area lies from the walk
    const int first = t.pathcount + 1;
    double moved = 0;
    const std::vector<Piece> chain = exact_walk(walk, radii, moved);
    const auto loops = cuttable_loops(chain, s_side, D, moved, finishing ? r0 : rough_keep, r0,
                                      (s_side == 1) != island ? -1 : 1, index, walls);
    // Refused before any of it is placed when even its rows alone, on
    // every level, would not fit.
    size_t more = 0;
    for (const auto& loop : loops) more += loop.size();
    if (more > 0 && !pocketing::levels_fit(n + 1, levels->size(), counted, more)) return;
    if (!append_loops(loops, f.RoughPassZ, s.finishingfeedrate, attr)) return;  // the table is full (the user was told)
    if (t.pathcount >= first) {
      remove_tiny_rows(n + 1, first, t.pathcount);
      pocketing::remove_backtrack_path_rows(first, t.pathcount);
      if (t.pathcount >= first) Utilities::DiscardCrossingPaths(static_cast<int16_t>(first), "Path");
    }
    // Refused as soon as what is placed, copied to every level and linked,
    // would not fit.
    if (!pocketing::levels_fit(n + 1, levels->size(), counted)) return;
    if (D <= r0) finished = true;
    if (clearance >= D) {
      if (s.autoplacefinishpath == 0) {
        finished = true;
      } else {
        mode = 2;
        D = r0;
        finishing = true;
      }
    } else {
      D -= step;
      settle();
    }
  }

  if (t.pathcount == n) {
    // Nothing is ever left unsaid: a pocket the spiral cannot rough is
    // refused with its reason.
    pocketing::refuse_roughing(
        "The parallel spiral placed no path: no offset of the picked outline keeps the tool radius and the roughing "
        "clearance (" + vb::CStr(rough_keep) + ") from every wall and island.  An island too near the wall or the "
        "tool too wide for the pocket leaves the spiral no room; the Horizontal or Vertical style roughs round "
        "islands.");
    return;
  }
  // The deeper levels copy the contours (room for them is made sure of).
  if (t.pathcount > n)
    for (size_t k = 1; k < levels->size(); ++k) {
      f.RoughPassZ = (*levels)[k].z;
      Tesk37_A::repeat_last_path_group(group, f.RoughPassZ, (*levels)[k].feed);
    }
  if (links && t.pathcount > n) pocketing::link_path_gaps(n + 1, t.pathcount, *links);
  // A copy or a link the table refused (the user was told "Nothing was
  // added"): the guard takes the whole roughing back.
  if (run.table_refused()) return;
  unfinished.done = true;
  vs.showtoolpaths = 1;
  frmMain::Update_menu_checks();
  frmMain::redrawscreen(nullptr, true, true, true);
  Utilities::JoinUndoActions(undo_from);
  if (own) tell_what_is_left(pocketing::pocket_of(walls_aux, *own), n + 1, levels->front().z, r0);
}

}  // namespace frmMain
