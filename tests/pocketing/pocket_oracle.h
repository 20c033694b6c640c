#pragma once
// An independent judge of pocket roughing, for the property tests of every
// pocketing style.
//
// (a) A seeded generator of random pockets as a machinist draws them:
//     rounded rectangles, L and U shapes with sharp and filleted corners,
//     stars, circles drawn as two arcs, polygons whose edges bulge into
//     non-tangent arcs of both directions, full circles; with 0 to 5 islands
//     of the same kinds.  Outlines are written as drawing rows in shuffled
//     order, each entity in a random direction, coordinates to 5 decimals.
//
// (b) Measures worked with Boost.Geometry alone, never with the program's
//     own contours:
//     - the least distance of a cut or link (a line or an arc) from the
//       pocket wall and the islands.  Arcs are flattened twice, with chords
//       inside the arc and with tangents outside it, at a sagitta of
//       kClearanceChord (1e-7 in); the true arc lies between the two
//       polylines, so the distance to the nearer of them is never more than
//       the true distance and at most kClearanceChord less (twice that
//       where the move is an arc too);
//     - the region the tool centre may reach: the wall's inward offset less
//       the islands' outward offsets, at tool radius + roughing clearance
//       (arcs flattened at a sagitta of kRegionChord, 1e-4 in);
//     - the fraction of that region the tool sweeps: the union of the tool
//       discs along every cut and link, laid over the region.
//
// An arc is what the program cuts: the circle about its centre through its
// start point, from the start's angle to the end's, closed by the end point
// itself (the two may differ by the 5-decimal rounding of the drawing).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Boost.Geometry's buffer trips gcc's may-be-uninitialized analysis inside
// its own headers, and Boost 1.74 notes a deprecated header of its own.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "model/geom_rows.h"
#include "model/tables.h"

namespace pocket_oracle {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Pt = bg::model::d2::point_xy<double>;
using Poly = bg::model::polygon<Pt>;  // clockwise, closed (bg::correct puts rings right)
using Region = bg::model::multi_polygon<Poly>;
using Line = bg::model::linestring<Pt>;
using Lines = bg::model::multi_linestring<Line>;
using Seg = bg::model::segment<Pt>;
using Box = bg::model::box<Pt>;

constexpr double kPi = std::numbers::pi;
constexpr double kClearanceChord = 1e-7;  // sagitta of the clearance measure's polylines
constexpr double kRegionChord = 1e-4;     // sagitta of the regions' outlines
constexpr int kCirclePoints = 720;        // points of a full turn in offsets and tool discs

// One entity of an outline or one path element: a line (type 1), or an arc
// (2 clockwise, 3 counter-clockwise) about (xc, yc); an arc whose ends
// coincide is a full circle.
struct Edge {
  int type = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
};
using Outline = std::vector<Edge>;  // a closed outline, entities in walking order

// ---------------------------------------------------------------------------
// Arcs and polylines

inline bool is_full_circle(const Edge& e) { return e.type != 1 && e.x0 == e.x1 && e.y0 == e.y1; }

// The signed sweep of an arc (positive counter-clockwise), +-2 pi for a
// full circle.
inline double sweep_of(const Edge& e) {
  if (is_full_circle(e)) return e.type == 3 ? 2 * kPi : -2 * kPi;
  const double a0 = std::atan2(e.y0 - e.yc, e.x0 - e.xc), a1 = std::atan2(e.y1 - e.yc, e.x1 - e.xc);
  double s = a1 - a0;
  if (e.type == 3) {
    while (s <= 0) s += 2 * kPi;
    while (s > 2 * kPi) s -= 2 * kPi;
  } else {
    while (s >= 0) s -= 2 * kPi;
    while (s < -2 * kPi) s += 2 * kPi;
  }
  return s;
}

// The points of an edge from its start, its end left out (the next edge
// starts there).  An arc is divided into chords of sagitta at most `chord`;
// with `outside` the vertices lie on tangents instead, so that the polyline
// runs outside the circle, touching it at the middle of every piece.
inline void add_points(const Edge& e, double chord, bool outside, Line& out) {
  out.emplace_back(e.x0, e.y0);
  if (e.type == 1) return;
  const double r = std::hypot(e.x0 - e.xc, e.y0 - e.yc);
  if (r == 0) return;
  const double a0 = std::atan2(e.y0 - e.yc, e.x0 - e.xc), sweep = sweep_of(e);
  // sagitta r (1 - cos(step / 2)) <= chord
  const double step = 2 * std::acos(std::max(-1.0, 1 - chord / r));
  const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
  const double th = sweep / n;
  if (!outside) {
    for (int k = 1; k < n; ++k) out.emplace_back(e.xc + r * std::cos(a0 + th * k), e.yc + r * std::sin(a0 + th * k));
    // The circle's point at the end's angle; the end point itself follows.
    if (!is_full_circle(e)) {
      const double a1 = a0 + sweep;
      out.emplace_back(e.xc + r * std::cos(a1), e.yc + r * std::sin(a1));
    }
    return;
  }
  const double ro = r / std::cos(th / 2);  // the tangents at k th and (k + 1) th meet at (k + 1/2) th
  for (int k = 0; k < n; ++k)
    out.emplace_back(e.xc + ro * std::cos(a0 + th * (k + 0.5)), e.yc + ro * std::sin(a0 + th * (k + 0.5)));
  if (!is_full_circle(e)) {
    const double a1 = a0 + sweep;
    out.emplace_back(e.xc + r * std::cos(a1), e.yc + r * std::sin(a1));
  }
}

// The edge as one polyline, both ends included.
inline Line polyline(const Edge& e, double chord, bool outside = false) {
  Line l;
  add_points(e, chord, outside, l);
  l.emplace_back(e.x1, e.y1);
  return l;
}

// The outline as a polygon (chords inside its arcs).  The entities follow
// each other round the outline, each either way round: every entity keeps
// its own geometry (an arc its start point's radius) and is walked
// backwards where it meets the previous one at its end.
inline Poly polygon_of(const Outline& o, double chord = kRegionChord) {
  Line ring;
  const auto far = [](const Pt& p, const Line& l) { return bg::distance(p, l.front()) > bg::distance(p, l.back()); };
  for (size_t k = 0; k < o.size(); ++k) {
    Line l = polyline(o[k], chord);
    if (k == 0 && o.size() > 1) {
      // The first entity runs on into the second.
      const Line next = polyline(o[1], chord);
      if (std::min(bg::distance(l.front(), next.front()), bg::distance(l.front(), next.back())) <
          std::min(bg::distance(l.back(), next.front()), bg::distance(l.back(), next.back())))
        std::reverse(l.begin(), l.end());
    } else if (k > 0 && far(ring.back(), l)) {
      std::reverse(l.begin(), l.end());
    }
    ring.insert(ring.end(), l.begin() + (k == 0 ? 0 : 1), l.end());
  }
  Poly p;
  p.outer().assign(ring.begin(), ring.end());
  if (!bg::equals(p.outer().front(), p.outer().back())) p.outer().push_back(ring.front());
  bg::correct(p);
  return p;
}

// ---------------------------------------------------------------------------
// Random pockets

// The value to 5 decimals, in single precision as the drawing holds it.
// The float is kept in a volatile: gcc 12 may otherwise vectorise several
// of these into double arithmetic and skip the rounding to float (its
// excess precision is "fast" in C++), and then the builds draw apart.
inline double round5(double v) {
  const volatile float f = static_cast<float>(std::round(v * 1e5) / 1e5);
  return f;
}

inline Edge line_edge(Pt a, Pt b) { return {1, a.x(), a.y(), b.x(), b.y(), 0, 0}; }

// The arc from a to b whose middle lies h off the chord, to the right of
// a -> b for h > 0 (counter-clockwise), to the left for h < 0.
inline Edge bulged_edge(Pt a, Pt b, double h) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y(), c = std::hypot(dx, dy);
  const double nx = dy / c, ny = -dx / c;  // right of a -> b
  const double R = (c * c / 4 + h * h) / (2 * std::fabs(h));
  const double s = h - (h > 0 ? R : -R);
  return {h > 0 ? 3 : 2, a.x(), a.y(), b.x(), b.y(), (a.x() + b.x()) / 2 + s * nx, (a.y() + b.y()) / 2 + s * ny};
}

// A polygon (vertices counter-clockwise) with the corner at vertex k
// rounded by a tangent arc of radius fillet[k] (0: sharp): convex corners
// get counter-clockwise arcs, concave ones clockwise arcs.  A fillet too
// big for its edges is made smaller.
inline Outline filleted(const std::vector<Pt>& v, std::vector<double> fillet) {
  const size_t n = v.size();
  std::vector<double> len(n);
  for (size_t k = 0; k < n; ++k) len[k] = bg::distance(v[k], v[(k + 1) % n]);  // edge k: v[k] -> v[k + 1]
  std::vector<Pt> in(n), out(n), centre(n);
  std::vector<int> type(n, 0);
  for (size_t k = 0; k < n; ++k) {
    const Pt& p = v[(k + n - 1) % n];
    const Pt& q = v[k];
    const Pt& r = v[(k + 1) % n];
    const double ux = (q.x() - p.x()) / len[(k + n - 1) % n], uy = (q.y() - p.y()) / len[(k + n - 1) % n];
    const double wx = (r.x() - q.x()) / len[k], wy = (r.y() - q.y()) / len[k];
    const double cross = ux * wy - uy * wx, dot = ux * wx + uy * wy;
    const double phi = std::fabs(std::atan2(cross, dot));
    double rho = fillet[k];
    double t = rho * std::tan(phi / 2);
    const double room = 0.45 * std::min(len[k], len[(k + n - 1) % n]);
    if (t > room) {
      t = room;
      rho = t / std::tan(phi / 2);
    }
    if (rho <= 1e-3 || phi < 1e-3) {
      in[k] = out[k] = q;
      continue;
    }
    in[k] = Pt(q.x() - ux * t, q.y() - uy * t);
    out[k] = Pt(q.x() + wx * t, q.y() + wy * t);
    const double side = cross > 0 ? 1 : -1;  // left turn: the centre lies left of the walk
    centre[k] = Pt(in[k].x() - side * uy * rho, in[k].y() + side * ux * rho);
    type[k] = cross > 0 ? 3 : 2;
  }
  Outline o;
  for (size_t k = 0; k < n; ++k) {
    if (type[k] != 0)
      o.push_back({type[k], in[k].x(), in[k].y(), out[k].x(), out[k].y(), centre[k].x(), centre[k].y()});
    o.push_back(line_edge(out[k], in[(k + 1) % n]));
  }
  return o;
}

// The outline turned by `angle` about the origin and moved to (cx, cy),
// every coordinate rounded to 5 decimals as the drawing holds it (a point
// two entities share stays one point).
inline Outline placed(const Outline& o, double angle, double cx, double cy) {
  const double c = std::cos(angle), s = std::sin(angle);
  const auto tx = [&](double x, double y) { return round5(cx + c * x - s * y); };
  const auto ty = [&](double x, double y) { return round5(cy + s * x + c * y); };
  Outline out;
  for (const Edge& e : o)
    out.push_back({e.type, tx(e.x0, e.y0), ty(e.x0, e.y0), tx(e.x1, e.y1), ty(e.x1, e.y1),
                   e.type == 1 ? 0 : tx(e.xc, e.yc), e.type == 1 ? 0 : ty(e.xc, e.yc)});
  return out;
}

// A closed wavy outline about (cx, cy) of n entities between the points at
// radius r + wave sin(lobes a), every third entity an arc bulging gently
// outward (its centre on the chord's bisector, inside, four chords away:
// many short entities and small arcs, as a machinist's spline comes out of
// a drawing program), counter-clockwise, in single precision as the drawing
// holds it.
inline Outline wavy_outline(double cx, double cy, double r, double wave, int lobes, int n) {
  const auto at = [&](int k) {
    const double a = 2 * kPi * (k % n) / n, rr = r + wave * std::sin(lobes * a);
    return Pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
  };
  const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  Outline o;
  for (int k = 0; k < n; ++k) {
    const Pt a = at(k), b = at(k + 1);
    Edge e{1, single(a.x()), single(a.y()), single(b.x()), single(b.y()), 0, 0};
    if (k % 3 == 0) {
      e.type = 3;
      e.xc = single((a.x() + b.x()) / 2 - 4 * (b.y() - a.y()));
      e.yc = single((a.y() + b.y()) / 2 + 4 * (b.x() - a.x()));
    }
    o.push_back(e);
  }
  return o;
}

// The kinds of outline the generator draws.
enum class Kind { RoundedRect, LShape, UShape, Star, TwoArcCircle, BulgedPolygon, Circle, Count };

inline const char* kind_name(Kind k) {
  static const char* names[] = {"rounded rectangle", "L", "U", "star", "circle of two arcs", "bulged polygon",
                                "circle"};
  return names[static_cast<int>(k)];
}

// A pocket and its islands as drawn.
struct RandomPocket {
  Kind kind = Kind::RoundedRect;
  Outline wall;
  std::vector<Outline> islands;
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}
  std::mt19937& rng() { return rng_; }
  double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  double between(double a, double b) { return a + (b - a) * unit(); }
  int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // One outline of the kind, about `size` across, centred near the origin
  // (not yet turned, moved or rounded).
  Outline shape(Kind kind, double size) {
    switch (kind) {
      case Kind::RoundedRect: {
        const double w = size * between(0.6, 1.0), h = size * between(0.4, 1.0);
        const double rho = below(4) == 0 ? 0 : between(0.05, 0.5) * std::min(w, h);
        std::vector<double> f(4, rho);
        if (below(3) == 0)
          for (double& x : f) x = below(2) ? 0 : between(0.05, 0.5) * std::min(w, h);
        return filleted({Pt(-w / 2, -h / 2), Pt(w / 2, -h / 2), Pt(w / 2, h / 2), Pt(-w / 2, h / 2)}, f);
      }
      case Kind::LShape: {
        const double w = size * between(0.7, 1.0), h = size * between(0.6, 1.0);
        const double a = w * between(0.3, 0.6), b = h * between(0.3, 0.6);
        std::vector<Pt> v{Pt(0, 0), Pt(w, 0), Pt(w, h - b), Pt(w - a, h - b), Pt(w - a, h), Pt(0, h)};
        for (Pt& p : v) p = Pt(p.x() - w / 2, p.y() - h / 2);
        return filleted(v, corner_fillets(v.size(), 0.15 * std::min(a, b)));
      }
      case Kind::UShape: {
        const double w = size * between(0.7, 1.0), h = size * between(0.6, 1.0);
        const double arm = w * between(0.2, 0.35), base = h * between(0.25, 0.5);
        std::vector<Pt> v{Pt(0, 0),        Pt(w, 0),    Pt(w, h),    Pt(w - arm, h),
                          Pt(w - arm, base), Pt(arm, base), Pt(arm, h), Pt(0, h)};
        for (Pt& p : v) p = Pt(p.x() - w / 2, p.y() - h / 2);
        return filleted(v, corner_fillets(v.size(), 0.2 * std::min(arm, base)));
      }
      case Kind::Star: {
        const int n = 4 + below(5);
        const double r = size / 2, inner = r * between(0.45, 0.75);
        std::vector<Pt> v;
        for (int k = 0; k < 2 * n; ++k) {
          const double a = kPi * k / n, rr = k % 2 ? inner : r;
          v.emplace_back(rr * std::cos(a), rr * std::sin(a));
        }
        return bulge_some(v, 0.3);
      }
      case Kind::TwoArcCircle: {
        // Split at two random points, so that neither arc's ends need lie
        // at its lowest point.
        const double r = size / 2, a = between(0, 2 * kPi), b = a + between(0.5, 2 * kPi - 0.5);
        const Pt p(r * std::cos(a), r * std::sin(a)), q(r * std::cos(b), r * std::sin(b));
        return {{3, p.x(), p.y(), q.x(), q.y(), 0, 0}, {3, q.x(), q.y(), p.x(), p.y(), 0, 0}};
      }
      case Kind::BulgedPolygon: {
        const int n = 3 + below(6);
        std::vector<Pt> v;
        for (int k = 0; k < n; ++k) {
          const double a = 2 * kPi * (k + 0.15 + 0.7 * unit()) / n, rr = size / 2 * between(0.6, 1.0);
          v.emplace_back(rr * std::cos(a), rr * std::sin(a));
        }
        return bulge_some(v, 0.6);
      }
      case Kind::Circle:
      default: {
        const double r = size / 2, a = between(0, 2 * kPi);
        const Pt p(r * std::cos(a), r * std::sin(a));
        return {{3, p.x(), p.y(), p.x(), p.y(), 0, 0}};
      }
    }
  }

  // A pocket of a random kind, `size` across, with 0 to max_islands islands
  // placed inside it, apart from the wall and from each other.
  RandomPocket pocket(double size, int max_islands = 5) {
    for (;;) {
      RandomPocket p;
      p.kind = static_cast<Kind>(below(static_cast<int>(Kind::Count) - 1));  // a lone circle: islands only ...
      if (below(12) == 0) p.kind = Kind::Circle;                              // ... and now and then a pocket
      // One draw after another in a fixed order (the order a call's
      // arguments are worked out in is the compiler's choice), so that a
      // seed draws the same pockets in every build.
      const double cy = round5(between(-2, 2)), cx = round5(between(-2, 2)), turn = between(0, 2 * kPi);
      p.wall = placed(shape(p.kind, size), turn, cx, cy);
      const Poly wall = polygon_of(p.wall);
      if (!bg::is_valid(wall)) continue;
      const int wanted = below(max_islands + 1);
      std::vector<Poly> placed_islands;
      Box box;
      bg::envelope(wall, box);
      for (int tries = 0; tries < 40 && static_cast<int>(p.islands.size()) < wanted; ++tries) {
        const Kind k = static_cast<Kind>(below(static_cast<int>(Kind::Count)));
        const double s = size * between(0.08, 0.3);
        const double iy = round5(between(box.min_corner().y(), box.max_corner().y()));
        const double ix = round5(between(box.min_corner().x(), box.max_corner().x()));
        const double iturn = between(0, 2 * kPi);
        Outline isl = placed(shape(k, s), iturn, ix, iy);
        const Poly ip = polygon_of(isl);
        if (!bg::is_valid(ip) || !bg::within(ip, wall)) continue;
        const double gap = between(0.01, 0.1) * size;
        Line ring(wall.outer().begin(), wall.outer().end());
        bool apart = bg::distance(ip, ring) >= gap;
        for (const Poly& q : placed_islands) apart = apart && bg::distance(ip, q) >= gap;
        if (!apart) continue;
        placed_islands.push_back(ip);
        p.islands.push_back(std::move(isl));
      }
      return p;
    }
  }

  // Appends the outline's entities as drawing rows with attribute `attr`
  // (30008: selected), in shuffled order, each in a random direction.
  // Returns the rows written.
  std::vector<int> write_rows(const Outline& o, int16_t attr = 30008) {
    Outline rows = o;
    std::shuffle(rows.begin(), rows.end(), rng_);
    std::vector<int> out;
    for (Edge e : rows) {
      if (below(2) == 0) {
        std::swap(e.x0, e.x1);
        std::swap(e.y0, e.y1);
        if (e.type != 1) e.type = 5 - e.type;
      }
      out.push_back(geom_test::seg(e.type, static_cast<float>(e.x0), static_cast<float>(e.y0),
                                   static_cast<float>(e.x1), static_cast<float>(e.y1), static_cast<float>(e.xc),
                                   static_cast<float>(e.yc), attr));
    }
    return out;
  }

 private:
  std::mt19937 rng_;

  std::vector<double> corner_fillets(size_t n, double biggest) {
    std::vector<double> f(n, 0);
    if (below(3) == 0) return f;
    for (double& x : f)
      if (below(2)) x = between(0.1, 1.0) * biggest;
    return f;
  }

  // The closed polygon with some edges bulged into non-tangent arcs,
  // outward or inward.
  Outline bulge_some(const std::vector<Pt>& v, double chance) {
    Outline o;
    for (size_t k = 0; k < v.size(); ++k) {
      const Pt& a = v[k];
      const Pt& b = v[(k + 1) % v.size()];
      if (unit() < chance) {
        const double c = bg::distance(a, b);
        double h = between(-0.3, 0.45) * c;
        if (std::fabs(h) < 0.05 * c) h = 0.05 * c;
        o.push_back(bulged_edge(a, b, h));
      } else {
        o.push_back(line_edge(a, b));
      }
    }
    return o;
  }
};

// ---------------------------------------------------------------------------
// Reading what the program wrote

// The entities of one closed outline, in any order and direction, put in
// order round the outline from the first (ends meeting within `gap`), each
// left as it runs.  Entities that do not join the chain are left out.
inline Outline in_walking_order(Outline rest, double gap = 1e-6) {
  Outline out;
  if (rest.empty()) return out;
  out.push_back(rest.front());
  rest.erase(rest.begin());
  Pt at(out.back().x1, out.back().y1);
  while (!rest.empty()) {
    auto next = rest.end();
    for (auto it = rest.begin(); it != rest.end() && next == rest.end(); ++it)
      if (bg::distance(Pt(it->x0, it->y0), at) <= gap || bg::distance(Pt(it->x1, it->y1), at) <= gap) next = it;
    if (next == rest.end()) break;
    at = bg::distance(Pt(next->x0, next->y0), at) <= gap ? Pt(next->x1, next->y1) : Pt(next->x0, next->y0);
    out.push_back(*next);
    rest.erase(next);
  }
  return out;
}

// The drawing rows as edges, in the rows' order (as the table holds them
// now: after Rough Cut Pocket has rounded the drawing, the outlines it
// measured).  A circle entity (type 5) is a counter-clockwise full turn.
inline Outline rows_as_edges(const std::vector<int>& rows) {
  const auto& t = model::tables();
  Outline o;
  for (int i : rows) {
    if (t.sgtype[i] == 5)
      o.push_back({3, t.x0[i], t.y0[i], t.x0[i], t.y0[i], t.xc[i], t.yc[i]});
    else
      o.push_back({t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]});
  }
  return o;
}

// The outline of the rows, in walking order.
inline Outline outline_of_rows(const std::vector<int>& rows) { return in_walking_order(rows_as_edges(rows)); }

// Appends the edges to the drawing as entities of pen 8, each one whose
// `reversed` is set drawn from its end (an arc then turns the other way).
inline void draw_edges(const std::vector<Edge>& edges, const std::vector<bool>& reversed) {
  for (size_t k = 0; k < edges.size(); ++k) {
    Edge e = edges[k];
    if (reversed[k]) {
      std::swap(e.x0, e.x1), std::swap(e.y0, e.y1);
      if (e.type != 1) e.type = 5 - e.type;
    }
    geom_test::seg(e.type, static_cast<float>(e.x0), static_cast<float>(e.y0), static_cast<float>(e.x1),
                   static_cast<float>(e.y1), static_cast<float>(e.xc), static_cast<float>(e.yc));
  }
}

// Path rows first..last as edges (machine cycles left out).
inline std::vector<Edge> path_edges(int first, int last) {
  const auto& t = model::tables();
  std::vector<Edge> out;
  for (int i = first; i <= last; ++i)
    if (t.pstype[i] >= 1 && t.pstype[i] <= 3)
      out.push_back({t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]});
  return out;
}

// ---------------------------------------------------------------------------
// Measures

// The least distance of a move from what a set of outlines holds (a
// pocket's wall and islands, or the entities a profile runs beside),
// capped at keep + 1: never more than the true distance, at most
// kClearanceChord less for a line and twice that for an arc (which is
// flattened too).
class Nearness {
 public:
  Nearness(const std::vector<Outline>& outlines, double keep) : keep_(keep) {
    std::vector<Seg> segs;
    for (const Outline& o : outlines)
      for (const Edge& e : o)
        for (bool outside : {false, true}) {
          const Line l = polyline(e, kClearanceChord, outside);
          for (size_t k = 0; k + 1 < l.size(); ++k) segs.emplace_back(l[k], l[k + 1]);
          if (e.type == 1) break;
        }
    tree_ = Tree(segs.begin(), segs.end());  // packed
  }

  double distance(const Edge& move) const {
    double best = keep_ + 1;
    if (move.type == 1) return std::min(best, nearest(Seg(Pt(move.x0, move.y0), Pt(move.x1, move.y1))));
    // Only spans that come near the keep are flattened at the fine sagitta.
    each_span(move, kCoarseChord, [&](const Seg& chord, const Edge& span) {
      const double coarse = nearest(chord) - kCoarseChord;
      best = std::min(best, coarse >= keep_ + 1e-3 ? coarse : finely(span));
      return true;
    });
    return std::min(best, end_gap(move));
  }

  // Whether the move keeps `need` from every piece, as distance() measures:
  // an arc's spans are flattened finely only where their chord, less the
  // span's sagitta, comes nearer than `need` (a move that runs `need` from
  // an outline along its length is told quickly).
  bool keeps(const Edge& move, double need) const {
    if (move.type == 1) return nearest(Seg(Pt(move.x0, move.y0), Pt(move.x1, move.y1))) >= need;
    bool kept = true;
    each_span(move, kKeepChord, [&](const Seg& chord, const Edge& span) {
      kept = nearest(chord) - kKeepChord >= need || finely(span) >= need;
      return kept;
    });
    return kept && end_gap(move) >= need;
  }

 private:
  using Tree = bgi::rtree<Seg, bgi::quadratic<16>>;
  static constexpr double kCoarseChord = 1e-4;
  static constexpr double kKeepChord = 1e-5;

  // The distance from the segment to the nearest piece.
  double nearest(const Seg& s) const {
    std::vector<Seg> found;
    tree_.query(bgi::nearest(s, 1), std::back_inserter(found));
    return found.empty() ? keep_ + 1 : bg::distance(s, found.front());
  }

  // The arc in spans of sagitta `chord`: a span lies within that of its
  // chord, so the chord's distance less the sagitta bounds the span's from
  // below.  f(chord, span) is called for each until it answers false.
  template <class F>
  static void each_span(const Edge& move, double chord, F f) {
    const double r = std::hypot(move.x0 - move.xc, move.y0 - move.yc);
    const double a0 = std::atan2(move.y0 - move.yc, move.x0 - move.xc), sweep = sweep_of(move);
    const double step = 2 * std::acos(std::max(-1.0, 1 - chord / std::max(r, 1e-9)));
    const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
    const double th = sweep / n;
    for (int k = 0; k < n; ++k) {
      const Pt p = arc_point(move, a0 + th * k), q = arc_point(move, a0 + th * (k + 1));
      if (!f(Seg(p, q), Edge{move.type, p.x(), p.y(), q.x(), q.y(), move.xc, move.yc})) return;
    }
  }
  static Pt arc_point(const Edge& move, double a) {
    const double r = std::hypot(move.x0 - move.xc, move.y0 - move.yc);
    return Pt(move.xc + r * std::cos(a), move.yc + r * std::sin(a));
  }
  // The least distance of a span flattened at the fine sagitta, inside and
  // outside.
  double finely(const Edge& span) const {
    double best = keep_ + 1;
    for (bool outside : {false, true}) {
      const Line l = polyline(span, kClearanceChord, outside);
      for (size_t j = 0; j + 1 < l.size(); ++j) best = std::min(best, nearest(Seg(l[j], l[j + 1])));
    }
    return best;
  }
  // From the arc's end on its circle to its end point, where rounding may
  // have left it off the circle.
  double end_gap(const Edge& move) const {
    if (is_full_circle(move)) return keep_ + 1;
    const double a1 = std::atan2(move.y0 - move.yc, move.x0 - move.xc) + sweep_of(move);
    return nearest(Seg(arc_point(move, a1), Pt(move.x1, move.y1)));
  }

  double keep_;
  Tree tree_;
};

class Judge {
 public:
  // The pocket's wall and islands, each in walking order; `keep` is the
  // distance every cut and link must keep from them (tool radius +
  // roughing clearance).
  Judge(const Outline& wall, const std::vector<Outline>& islands, double keep)
      : keep_(keep), near_(with(wall, islands), keep) {
    wall_ = polygon_of(wall);
    for (const Outline& o : islands) islands_.push_back(polygon_of(o));
  }

  double keep() const { return keep_; }

  // The least distance from the move to the wall or an island, capped at
  // keep + 1 (Nearness); -1 when the move lies outside the wall or inside
  // an island.
  double clearance(const Edge& move) const {
    const double best = near_.distance(move);
    // Clear of every boundary, the move lies wholly on one side of each:
    // its start tells which.
    if (best > 1e-9 && !inside(Pt(move.x0, move.y0))) return -1;
    return best;
  }

  // Inside the wall and outside every island (points on a boundary either way).
  bool inside(const Pt& p) const {
    if (!bg::within(p, wall_)) return false;
    for (const Poly& q : islands_)
      if (bg::within(p, q)) return false;
    return true;
  }

  // The region the tool centre may reach: the wall moved in by keep, less
  // the islands moved out by keep.
  const Region& centre_region() const {
    if (!region_built_) {
      namespace bs = bg::strategy::buffer;
      const bs::join_round join(kCirclePoints);
      const bs::end_round end(kCirclePoints);
      const bs::point_circle circle(kCirclePoints);
      const bs::side_straight side;
      // Boost.Geometry's buffer first simplifies what it buffers, to a
      // thousandth of the distance, and the flattened arcs and circles lose
      // a little more: a corner of the region may lie that much nearer.
      const double slack = keep_ / 1000 + 1e-4;
      const Line ring(wall_.outer().begin(), wall_.outer().end());
      const auto boundary_distance = [&](const Pt& p) {
        double d = bg::distance(p, ring);
        for (const Poly& q : islands_) d = std::min(d, bg::distance(p, q));
        return d;
      };
      Region region;
      bg::buffer(wall_, region, bs::distance_symmetric<double>(-keep_), side, join, end, circle);
      // Each island grown on its own and taken out in turn (Boost.Geometry
      // can lose an island that several buffered or taken out at once
      // should have holed).
      for (const Poly& q : islands_) {
        Region one, rest;
        bg::buffer(q, one, bs::distance_symmetric<double>(keep_), side, join, end, circle);
        // A hole of the grown island lies keep from it all round (the bay
        // of a U); the buffer can come back with one running along the
        // island itself, which is none.
        for (Poly& part : one) {
          auto& holes = part.inners();
          holes.erase(std::remove_if(holes.begin(), holes.end(),
                                     [&](const auto& hole) {
                                       for (const Pt& p : hole)
                                         if (bg::distance(p, q) < keep_ - slack) return true;
                                       return false;
                                     }),
                      holes.end());
        }
        bg::difference(region, one, rest);
        region = std::move(rest);
      }
      // The inward buffer of a pocket narrower than twice keep everywhere
      // can come back with a part running along the wall itself: a point
      // inside it lies nearer to the wall, and it is none of the region.
      // Every corner of every other part lies keep from the wall and the
      // islands (less the slack); a part that does not is a buffer no
      // roughing can be judged by, and the judge says so rather than leave
      // the part out (a region left empty passes every roughing).
      for (Poly& part : region) {
        Pt inner;
        bg::point_on_surface(part, inner);
        if (boundary_distance(inner) < keep_ - slack) continue;
        for (const Pt& p : part.outer())
          if (boundary_distance(p) < keep_ - slack)
            throw std::logic_error("the centre region has a corner " + std::to_string(boundary_distance(p)) +
                                   " from the wall or an island, keep " + std::to_string(keep_));
        region_.push_back(std::move(part));
      }
      region_built_ = true;
    }
    return region_;
  }

  double centre_area() const { return bg::area(centre_region()); }

  // The fraction of the centre region within tool_radius of some move: the
  // part of what the tool may reach that the moves clear.  1 when the
  // region is empty.  With a tolerance, parts of the region left uncut
  // narrower on the whole than it (twice their area over their perimeter:
  // the width of a strip, the radius of a disc) count as cut: a pocket
  // wider than the tool and its clearance by less than the drawing's
  // tolerance is the tool's width, as far as the drawing tells.
  double cleared_fraction(const std::vector<Edge>& moves, double tool_radius, double tolerance = 0) const {
    const double total = centre_area();
    if (total <= 0) return 1;
    return std::max(0.0, 1 - bg::area(uncut(moves, tool_radius, tolerance)) / total);
  }

  // The parts of the centre region no move comes within tool_radius of
  // (with a tolerance, those as wide as it on the whole).
  Region uncut(const std::vector<Edge>& moves, double tool_radius, double tolerance = 0) const {
    Region left, kept;
    const Region cut = swept(moves, tool_radius);
    bg::difference(centre_region(), cut, left);
    for (Poly& part : left) {
      if (2 * bg::area(part) < tolerance * bg::perimeter(part)) continue;
      // The difference can come back with a hole of either operand as a
      // part of its own: a part is one only where a point inside it lies
      // in the region and out of the tool's reach.
      Pt p;
      bg::point_on_surface(part, p);
      if (bg::within(p, centre_region()) && !bg::within(p, cut)) kept.push_back(std::move(part));
    }
    return kept;
  }

  // The region within tool_radius of some move: what the tool sweeps.
  Region swept(const std::vector<Edge>& moves, double tool_radius) const {
    namespace bs = bg::strategy::buffer;
    const bs::join_round join(kCirclePoints);
    const bs::end_round end(kCirclePoints);
    const bs::point_circle circle(kCirclePoints);
    const bs::side_straight side;
    // One line string per run of moves end to end.  Each run is buffered
    // on its own: Boost.Geometry's buffer of many runs at once can come
    // back empty where they overlap (contours one step-over apart, links
    // along them); the swept regions are then merged pairwise.
    Lines runs;
    for (const Edge& e : moves) {
      const Line l = polyline(e, kRegionChord);
      if (!runs.empty() && bg::equals(runs.back().back(), l.front()))
        runs.back().insert(runs.back().end(), l.begin() + 1, l.end());
      else
        runs.push_back(l);
    }
    for (Line& l : runs)
      if (l.size() == 2 && bg::equals(l[0], l[1])) l[1] = Pt(l[1].x() + 1e-9, l[1].y());
    std::vector<Region> parts;
    for (const Line& l : runs) {
      Region one;
      bg::buffer(Lines{l}, one, bs::distance_symmetric<double>(tool_radius), side, join, end, circle);
      parts.push_back(std::move(one));
    }
    while (parts.size() > 1) {
      std::vector<Region> merged;
      for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        Region both;
        bg::union_(parts[k], parts[k + 1], both);
        merged.push_back(std::move(both));
      }
      if (parts.size() % 2 == 1) merged.push_back(std::move(parts.back()));
      parts = std::move(merged);
    }
    return parts.empty() ? Region{} : std::move(parts.front());
  }

 private:
  static std::vector<Outline> with(const Outline& wall, const std::vector<Outline>& islands) {
    std::vector<Outline> all{wall};
    all.insert(all.end(), islands.begin(), islands.end());
    return all;
  }

  double keep_;
  Nearness near_;
  Poly wall_;
  std::vector<Poly> islands_;
  mutable Region region_;
  mutable bool region_built_ = false;
};

}  // namespace pocket_oracle
