#pragma once
// A lathe program replayed on the stock's cross-section, by a G-code reader
// of the tests' own (never the writer's state).
//
// The program's Z runs along the axis (the drawing's X), its X is the
// radius (the drawing's Y); the replay works in drawing coordinates.  The
// stock is the bar between the axis and its radius; the tool, seen in that
// plane, is a disc of its radius about the path.  Every move at a feed
// (G01, G02, G03, and a cycle, read as a move at its feed to its X and Z)
// takes away the metal its disc sweeps; a rapid move (G00) must not meet
// metal left, and no cut may reach into the part beyond the clearance it is
// to keep.  The program starts where its header's start line
// ("{X Start}" the radius, "{Z Start}" along the axis) puts the tool; a
// program without one starts wherever the tool stands, and its first move
// must end with the tool clear of the stock.  The last move before the
// program ends must leave the tool clear of the stock.  Every tool change
// (M06) must stand both the tool taken out and the one put in clear of the
// stock, and the return to the control's reference point (G28, which runs
// the tool along the axis) must find the tool in the spindle clear of the
// stock's outside.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pocket_oracle.h"

namespace lathe_program {

using pocket_oracle::Line;
using pocket_oracle::Poly;
using pocket_oracle::Pt;
using pocket_oracle::Region;
namespace bg = boost::geometry;

// One move of the program: its way in drawing coordinates, whether it is a
// rapid, and the program line (number and text) it was read from.
struct Move {
  bool rapid = false;
  bool first = false;  // starts wherever the tool stood: its way is not known
  int tool = 0;        // the tool loaded by the last M06 before it
  Line path;
  int number = 0;
  std::string text;
};

// A place where the program stops moving the tool along its path: a tool
// change (M06, tool `from` taken out, `to` put in) or the return to the
// reference point (G28, `from` = `to` = the tool in the spindle).
struct Stop {
  int number = 0;
  std::string text;
  int from = 0, to = 0;
  bool known = false;  // where the tool stands is known
  Pt at{0, 0};         // drawing coordinates: (Z, X)
};

struct Reading {
  std::vector<Move> moves;
  std::vector<Stop> changes;        // every M06, in order
  std::vector<Stop> home;           // the G28, when the program has one
  std::vector<std::string> faults;  // lines the reader cannot follow
};

// Adds to `path` the inner points of the arc from `from` about `centre` to
// `to`, counter-clockwise (G03) or clockwise (G02) in the drawing's plane
// (a whole circle where its ends are one point), in chords of sagitta 1e-6.
inline void arc_points(Line& path, bool ccw, const Pt& from, const Pt& centre, const Pt& to) {
  const double cx = centre.x(), cy = centre.y();
  const double r = std::hypot(from.x() - cx, from.y() - cy);
  const double a0 = std::atan2(from.y() - cy, from.x() - cx), a1 = std::atan2(to.y() - cy, to.x() - cx);
  const bool full = to.x() == from.x() && to.y() == from.y();
  double sweep = a1 - a0;
  if (ccw) {
    while (sweep <= 0) sweep += 2 * pocket_oracle::kPi;
    if (full) sweep = 2 * pocket_oracle::kPi;
  } else {
    while (sweep >= 0) sweep -= 2 * pocket_oracle::kPi;
    if (full) sweep = -2 * pocket_oracle::kPi;
  }
  const double step = 2 * std::acos(std::max(-1.0, 1 - 1e-6 / std::max(r, 1e-9)));
  const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
  for (int s = 1; s < n; ++s) path.emplace_back(cx + r * std::cos(a0 + sweep * s / n), cy + r * std::sin(a0 + sweep * s / n));
}

// The start the header names: its line "... {X Start}: x ... {Z Start}: z"
// as (Z, X) in drawing coordinates; false when there is none.
inline bool header_start(const std::string& line, Pt& at) {
  const auto xs = line.find("{X Start}:"), zs = line.find("{Z Start}:");
  if (xs == std::string::npos || zs == std::string::npos) return false;
  try {
    at = Pt(std::stod(line.substr(zs + 10)), std::stod(line.substr(xs + 10)));
  } catch (...) {
    return false;
  }
  return true;
}

// Whether the end of the arc from `from` about `centre` to `to` lies off
// the circle of its start by more than the rounding of the program's words
// explains: a control stops on such an arc, or cuts another curve.
inline bool arc_ends_apart(const Pt& from, const Pt& centre, const Pt& to) {
  const double r0 = std::hypot(from.x() - centre.x(), from.y() - centre.y());
  const double r1 = std::hypot(to.x() - centre.x(), to.y() - centre.y());
  return std::fabs(r0 - r1) > 0.001;
}

// Reads the moves of a lathe program.  Words are modal as a control keeps
// them; arcs take their centre from I (radius) and K (along the axis)
// relative to their start, and are followed in chords of sagitta 1e-6.  An
// arc whose end lies off the circle of its start is a fault.
inline Reading read(const std::string& program) {
  Reading out;
  std::istringstream in(program);
  std::string line;
  int number = 0, g = -1, tool = 0;
  bool known_x = false, known_z = false;
  double x = 0, z = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Pt start;
    if (out.moves.empty() && !(known_x && known_z) && header_start(line, start)) {
      z = start.x(), x = start.y();
      known_x = known_z = true;
      continue;
    }
    if (line.rfind("M06 T", 0) == 0) {
      const int next = std::stoi(line.substr(5));
      out.changes.push_back({number, line, tool, next, known_x && known_z, Pt(z, x)});
      tool = next;
    }
    // The control's return to its reference point (the post-processor's
    // trailer may give one): the program's own moves have ended.
    if (line.find("G28") != std::string::npos) {
      out.home.push_back({number, line, tool, tool, known_x && known_z, Pt(z, x)});
      break;
    }
    if (line.empty() || line[0] != 'G') continue;
    std::istringstream words(line);
    std::string w;
    double nx = x, nz = z, i = 0, k = 0;
    bool moves = false, new_x = false, new_z = false, radius_word = false;
    while (words >> w) {
      const double v = w.size() > 1 ? std::stod(w.substr(1)) : 0;
      switch (w[0]) {
        case 'G': g = static_cast<int>(v); break;
        case 'X': nx = v, moves = new_x = true; break;
        case 'Z': nz = v, moves = new_z = true; break;
        case 'I': i = v; break;
        case 'K': k = v; break;
        case 'R': radius_word = true; break;
        default: break;
      }
    }
    if (g == 70 || g == 71 || g == 90 || g == 75) continue;
    const bool cycle = g >= 73 && g <= 89;
    if (!moves && !cycle) continue;
    if (g != 0 && g != 1 && g != 2 && g != 3 && !cycle) {
      out.faults.push_back("line " + std::to_string(number) + " (" + line + "): a G word not read");
      continue;
    }
    if (radius_word) {
      out.faults.push_back("line " + std::to_string(number) + " (" + line + "): R words are not read");
      continue;
    }
    const bool first = !(known_x && known_z);
    if (first && out.moves.empty() && !(new_x && new_z)) {
      out.faults.push_back("line " + std::to_string(number) + " (" + line + "): the first move leaves an axis unknown");
      continue;
    }
    Move m{g == 0, first, tool, {}, number, line};
    // Drawing coordinates: (Z, X).
    m.path.emplace_back(z, x);
    if ((g == 2 || g == 3) && !first) {
      if (arc_ends_apart(Pt(z, x), Pt(z + k, x + i), Pt(nz, nx)))
        out.faults.push_back("line " + std::to_string(number) + " (" + line +
                             "): the arc's end lies off the circle of its start");
      arc_points(m.path, g == 3, Pt(z, x), Pt(z + k, x + i), Pt(nz, nx));
    }
    m.path.emplace_back(nz, nx);
    if (first) m.path.erase(m.path.begin());  // where it came from is not known
    out.moves.push_back(std::move(m));
    x = nx, z = nz;
    known_x = known_x || new_x;
    known_z = known_z || new_z;
  }
  return out;
}

// The disc of radius r swept along the way (a point when the way is one).
inline Region swept(const Line& path, double r) {
  namespace bs = bg::strategy::buffer;
  Region out;
  if (r <= 0) return out;
  Line way = path;
  if (way.size() == 1) way.push_back(way.front());
  bool moves = false;
  for (size_t k = 1; k < way.size(); ++k) moves = moves || !bg::equals(way[k], way[0]);
  const bs::point_circle circle(1440);
  if (!moves) {
    bg::buffer(way.front(), out, bs::distance_symmetric<double>(r), bs::side_straight(), bs::join_round(1440),
               bs::end_round(1440), circle);
  } else {
    bg::buffer(way, out, bs::distance_symmetric<double>(r), bs::side_straight(), bs::join_round(1440),
               bs::end_round(1440), circle);
  }
  return out;
}

inline double area_in(const Region& a, const Region& b) {
  Region both;
  bg::intersection(a, b, both);
  return bg::area(both);
}

// The rectangle x0..x1 by y0..y1.
inline Region rect(double x0, double y0, double x1, double y1) {
  Poly p;
  for (const Pt& q : {Pt(x0, y0), Pt(x0, y1), Pt(x1, y1), Pt(x1, y0), Pt(x0, y0)}) p.outer().push_back(q);
  bg::correct(p);
  return Region{p};
}

// The bar from the axis out to its radius, from x0 to x1 along the axis.
inline Region bar(double x0, double x1, double radius) { return rect(x0, 0, x1, radius); }

// What the replay found: its faults, one text each (empty when the program
// keeps to every rule), and how many rapid and fed moves it followed.
struct Verdict {
  std::vector<std::string> faults;
  int rapids = 0, feeds = 0;
  Region left;  // the metal left when the program ends
};

// Replays the program on `stock`, each tool number with its radius.  A
// rapid whose disc, less `tol`, meets metal left fails; so does a cut whose
// disc, grown by `keep` less `tol`, meets the part (`keep`: the clearance
// the cuts are to keep from it).
inline Verdict replay(const std::string& program, const Region& stock, const Region& part,
                      const std::map<int, double>& radii, double keep, double tol = 0.001) {
  Verdict v;
  Reading reading = read(program);
  v.faults = reading.faults;
  Region metal = stock;
  const double slack = 1e-10;  // areas below this are the clipping's own rounding
  auto fault = [&](const Move& m, const std::string& what) {
    v.faults.push_back("line " + std::to_string(m.number) + " (" + m.text + "): " + what);
  };
  auto radius_of = [&](int tool) {
    const auto it = radii.find(tool);
    return it != radii.end() ? it->second : radii.begin()->second;
  };
  auto radius = [&](const Move& m) { return radius_of(m.tool); };
  auto clear_of_stock = [&](const Pt& p, double r) { return bg::distance(p, stock) >= r - tol; };
  for (const Move& m : reading.moves) {
    const double r = radius(m);
    if (m.first && !clear_of_stock(m.path.back(), r)) fault(m, "the first move ends in the stock");
    if (m.first) continue;
    if (m.rapid) {
      ++v.rapids;
      if (area_in(swept(m.path, r - tol), metal) > slack) fault(m, "a rapid move meets metal");
      continue;
    }
    ++v.feeds;
    if (area_in(swept(m.path, r + keep - tol), part) > slack) fault(m, "a cut reaches into the part");
    Region rest;
    bg::difference(metal, swept(m.path, r), rest);
    metal = std::move(rest);
  }
  if (!reading.moves.empty() && !clear_of_stock(reading.moves.back().path.back(), radius(reading.moves.back())))
    fault(reading.moves.back(), "the program ends with the tool in the stock");
  auto stop_fault = [&](const Stop& s, const std::string& what) {
    v.faults.push_back("line " + std::to_string(s.number) + " (" + s.text + "): " + what);
  };
  for (const Stop& c : reading.changes) {
    if (!c.known) continue;
    for (const int t : {c.from, c.to})
      if (t > 0 && !clear_of_stock(c.at, radius_of(t)))
        stop_fault(c, "tool " + std::to_string(t) + " stands in the stock at the change");
  }
  if (!reading.home.empty() && reading.home[0].known) {
    // Along the axis, either way, the tool's edge must pass over the
    // stock's outside.
    bg::model::box<Pt> box;
    bg::envelope(stock, box);
    const Stop& h = reading.home[0];
    if (h.at.y() - radius_of(h.from) < box.max_corner().y() - tol)
      stop_fault(h, "the return to the reference point runs tool " + std::to_string(h.from) +
                        " along the stock");
  }
  if (reading.moves.empty()) v.faults.push_back("no move read");
  v.left = std::move(metal);
  return v;
}

// The same with one tool radius for the whole program.
inline Verdict replay(const std::string& program, const Region& stock, const Region& part, double r, double keep,
                      double tol = 0.001) {
  return replay(program, stock, part, std::map<int, double>{{0, r}}, keep, tol);
}

// The faults as one text, for a failing check's message.
inline std::string listed(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += f + "\n";
  return out;
}

}  // namespace lathe_program
