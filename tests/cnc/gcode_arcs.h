#pragma once
// A small G-code reader of the tests' own (never the writer's state): it
// follows a program as a control does and gives every move in drawing
// coordinates, each arc with the centre and the turn a control takes from
// its words.  Words are modal as a control keeps them.  An arc's centre
// comes from I and J (K on the lathe) relative to the point the arc starts
// from, or absolute (a centre word left out is then the start's own
// value), or from its R word: the centre on the side that makes the arc
// turn less than half a turn for R above 0, more for R below.  An arc whose
// end is where it starts is a whole turn.
//
// A mill line's X and Y are the drawing's; a lathe line's X is the
// drawing's Y and its Z the drawing's X, its I the centre along the
// drawing's Y and its K along the drawing's X.
#include <cmath>
#include <numbers>
#include <optional>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace gcode_arcs {

constexpr double kTurn = 2 * std::numbers::pi;

struct Reader {
  bool lathe = false;
  bool abscenter = false;
};

struct Move {
  int g = 0;                  // 0 to 3
  double x0 = 0, y0 = 0;      // where it starts (drawing coordinates)
  double x1 = 0, y1 = 0;      // where it ends
  double z = 0;               // the mill's depth at its end
  double xc = 0, yc = 0;      // an arc's centre
  double turn = 0;            // an arc's turn, in (0, 2 pi]
  int line = 0;               // the program's line it was read from (from 1)
  std::string text;
  bool arc() const { return g == 2 || g == 3; }
  double radius() const { return std::hypot(x0 - xc, y0 - yc); }
};

// The turn from (x0, y0) to (x1, y1) about (xc, yc), clockwise for g 2,
// counter-clockwise for g 3, in (0, 2 pi]; a whole turn when the ends are
// one point.
inline double turn_of(int g, double x0, double y0, double x1, double y1, double xc, double yc) {
  if (x0 == x1 && y0 == y1) return kTurn;
  const double a0 = std::atan2(y0 - yc, x0 - xc), a1 = std::atan2(y1 - yc, x1 - xc);
  double t = g == 3 ? a1 - a0 : a0 - a1;
  while (t <= 0) t += kTurn;
  while (t > kTurn) t -= kTurn;
  return t;
}

// The moves of the program, from the first that sets both axes of the
// plane.  Lines that do not start with G are passed over, and so are G
// words other than 0 to 3 (cycles, units, modes).
inline std::vector<Move> read(const std::string& program, Reader how = {}) {
  std::vector<Move> out;
  std::istringstream in(program);
  std::string line;
  int number = 0, g = -1;
  std::optional<double> px, py;  // drawing coordinates reached
  double pz = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] != 'G') continue;
    std::istringstream words(line);
    std::string w;
    std::optional<double> wx, wy, wz, wi, wj, wk, wr;
    int gword = -1;
    while (words >> w) {
      const double v = w.size() > 1 ? std::stod(w.substr(1)) : 0;
      switch (w[0]) {
        case 'G': gword = static_cast<int>(v); break;
        case 'X': wx = v; break;
        case 'Y': wy = v; break;
        case 'Z': wz = v; break;
        case 'I': wi = v; break;
        case 'J': wj = v; break;
        case 'K': wk = v; break;
        case 'R': wr = v; break;
        default: break;
      }
    }
    if (gword < 0 || gword > 3) continue;
    g = gword;
    // The drawing's axes as this line gives them.
    std::optional<double> dx = how.lathe ? wz : wx, dy = how.lathe ? wx : wy;
    std::optional<double> di = how.lathe ? wk : wi, dj = how.lathe ? wi : wj;
    if (!how.lathe && wz) pz = *wz;
    if (!px || !py) {
      if (dx) px = dx;
      if (dy) py = dy;
      continue;
    }
    Move m;
    m.g = g, m.line = number, m.text = line;
    m.x0 = *px, m.y0 = *py;
    m.x1 = dx.value_or(*px), m.y1 = dy.value_or(*py), m.z = pz;
    if (m.arc()) {
      if (wr) {
        const double mx = (m.x0 + m.x1) / 2, my = (m.y0 + m.y1) / 2;
        const double c = std::hypot(m.x1 - m.x0, m.y1 - m.y0);
        const double h = std::sqrt(std::max(0.0, *wr * *wr - c * c / 4));
        // Left of the way from start to end for a counter-clockwise arc of
        // less than half a turn.
        const double lx = -(m.y1 - m.y0) / c, ly = (m.x1 - m.x0) / c;
        const double side = ((g == 3) == (*wr > 0)) ? 1 : -1;
        m.xc = mx + side * h * lx, m.yc = my + side * h * ly;
      } else if (how.abscenter) {
        m.xc = di.value_or(m.x0), m.yc = dj.value_or(m.y0);
      } else {
        m.xc = m.x0 + di.value_or(0), m.yc = m.y0 + dj.value_or(0);
      }
      m.turn = turn_of(g, m.x0, m.y0, m.x1, m.y1, m.xc, m.yc);
    } else if (m.x0 == m.x1 && m.y0 == m.y1) {
      continue;  // up or down where it stands
    }
    out.push_back(m);
    px = m.x1, py = m.y1;
  }
  return out;
}

// An arc of the path table: type 2 clockwise, 3 counter-clockwise, a
// whole circle when its ends are one point.
struct RowArc {
  int type = 2;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
  double turn() const { return turn_of(type, x0, y0, x1, y1, xc, yc); }
};

// The point halfway round an arc of `g` from (x0, y0) about (xc, yc)
// turning `turn`.
inline void halfway(int g, double x0, double y0, double xc, double yc, double turn, double& x, double& y) {
  const double r = std::hypot(x0 - xc, y0 - yc);
  const double a = std::atan2(y0 - yc, x0 - xc) + (g == 3 ? turn / 2 : -turn / 2);
  x = xc + r * std::cos(a), y = yc + r * std::sin(a);
}

// The arcs of the program that cut no row's arc: each must start, end and
// pass halfway where an arc row does, turning its way and as far (along
// the rim), all within `within` (an R word fixes the centre of a short arc
// only loosely, so the centre is judged by where the arc passes); and the
// rows longer than `within` that no arc of the program cuts.
inline std::vector<std::string> arcs_off_their_rows(const std::vector<Move>& moves, const std::vector<RowArc>& rows,
                                                    double within) {
  std::vector<std::string> out;
  std::vector<bool> cut(rows.size(), false);
  const auto near = [&](double ax, double ay, double bx, double by) {
    return std::fabs(ax - bx) <= within && std::fabs(ay - by) <= within;
  };
  for (const Move& m : moves) {
    if (!m.arc()) continue;
    double mx = 0, my = 0;
    halfway(m.g, m.x0, m.y0, m.xc, m.yc, m.turn, mx, my);
    // A row not cut yet first: the levels of a path repeat its rows.
    bool found = false;
    for (const bool again : {false, true})
      for (size_t k = 0; k < rows.size() && !found; ++k) {
        const RowArc& r = rows[k];
        if (cut[k] != again || r.type != m.g || !near(m.x1, m.y1, r.x1, r.y1) || !near(m.x0, m.y0, r.x0, r.y0))
          continue;
        double rx = 0, ry = 0;
        halfway(r.type, r.x0, r.y0, r.xc, r.yc, r.turn(), rx, ry);
        if (!near(mx, my, rx, ry) || std::fabs(m.turn - r.turn()) * m.radius() > 2 * within) continue;
        found = cut[k] = true;
      }
    if (!found) {
      std::ostringstream what;
      what << "line " << m.line << " (" << m.text << "): an arc from (" << m.x0 << ", " << m.y0 << ") about ("
           << m.xc << ", " << m.yc << ") turning " << m.turn * 180 / std::numbers::pi
           << " degrees, which no row cuts";
      out.push_back(what.str());
    }
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    const RowArc& r = rows[k];
    if (cut[k] || r.turn() * std::hypot(r.x0 - r.xc, r.y0 - r.yc) <= within) continue;
    std::ostringstream what;
    what << "the arc row from (" << r.x0 << ", " << r.y0 << ") to (" << r.x1 << ", " << r.y1 << ") is not cut";
    out.push_back(what.str());
  }
  return out;
}

}  // namespace gcode_arcs
