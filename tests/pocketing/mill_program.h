#pragma once
// A mill program replayed on the material, by a G-code reader of the
// tests' own (never the writer's state), with the geometry of the lathe
// replay (lathe_program.h): the tool seen from above is a disc of its
// radius about the path.
//
// The stock's top is at Z 0.  A move at a feed (G01, G02, G03) whose tool
// tip goes below the top takes away the metal its disc sweeps, from the
// top down to the lowest Z of the move; it must not reach into the part
// (the region of the drawing that stays, to its full height).  A rapid
// move (G00) whose tip goes below the top must find only what cuts at
// least that deep took away.  The first move is made from wherever the
// tool stands: until X and Y are known the tool must stay above the top,
// and the program must end with it above the top.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lathe_program.h"

namespace mill_program {

using lathe_program::area_in;
using lathe_program::listed;
using lathe_program::swept;
using lathe_program::Verdict;
using pocket_oracle::Line;
using pocket_oracle::Pt;
using pocket_oracle::Region;
namespace bg = boost::geometry;

// One move: its way seen from above, the lowest Z its tip reaches, the
// Z it ends at, whether it is a rapid, and the program line it was read
// from.
struct Move {
  bool rapid = false;
  Line path;
  double low = 0, z = 0;
  int number = 0;
  std::string text;
};

struct Reading {
  std::vector<Move> moves;
  std::vector<std::string> faults;  // lines the reader cannot follow
};

// Reads the moves of a mill program.  Words are modal as a control keeps
// them; arcs take their centre from I and J relative to their start and
// are followed in chords of sagitta 1e-6; an arc whose end lies off the
// circle of its start is a fault.
inline Reading read(const std::string& program) {
  Reading out;
  std::istringstream in(program);
  std::string line;
  int number = 0, g = -1;
  bool known_xy = false;
  double x = 0, y = 0, z = 0;
  bool known_z = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("G28") != std::string::npos) break;
    if (line.empty() || line[0] != 'G') continue;
    std::istringstream words(line);
    std::string w;
    double nx = x, ny = y, nz = z, i = 0, j = 0;
    bool moves = false, new_x = false, new_y = false, new_z = false, radius_word = false, centre = false;
    while (words >> w) {
      const double v = w.size() > 1 ? std::stod(w.substr(1)) : 0;
      switch (w[0]) {
        case 'G': g = static_cast<int>(v); break;
        case 'X': nx = v, moves = new_x = true; break;
        case 'Y': ny = v, moves = new_y = true; break;
        case 'Z': nz = v, moves = new_z = true; break;
        case 'I': i = v, centre = true; break;
        case 'J': j = v, centre = true; break;
        case 'R': radius_word = true; break;
        default: break;
      }
    }
    if (g == 70 || g == 71 || g == 90 || g == 75) continue;
    // An arc back to where it starts (a whole circle) gives its centre alone.
    if (!moves && !((g == 2 || g == 3) && centre)) continue;
    const auto fault = [&](const std::string& what) {
      out.faults.push_back("line " + std::to_string(number) + " (" + line + "): " + what);
    };
    if (g != 0 && g != 1 && g != 2 && g != 3) {
      fault("a G word not read");
      continue;
    }
    if (radius_word) {
      fault("R words are not read");
      continue;
    }
    if (!known_xy && !(new_x && new_y)) {
      // Where the tool stands is not known: it may only move up or down
      // above the stock.
      if (new_x || new_y) fault("the first move leaves an axis unknown");
      if (new_z && nz < 0) fault("the tool goes into the stock where it stands");
      z = nz, known_z = known_z || new_z;
      continue;
    }
    Move m{g == 0, {}, std::min(z, nz), nz, number, line};
    if (!known_xy) {
      // The first move across: from wherever the tool stands, at its Z.
      if (!known_z || z < 0 || nz < 0) fault("the first move ends in the stock");
      m.path.emplace_back(nx, ny);
      out.moves.push_back(std::move(m));
      x = nx, y = ny, z = nz, known_xy = true;
      continue;
    }
    m.path.emplace_back(x, y);
    if (g == 2 || g == 3) {
      if (lathe_program::arc_ends_apart(Pt(x, y), Pt(x + i, y + j), Pt(nx, ny)))
        fault("the arc's end lies off the circle of its start");
      lathe_program::arc_points(m.path, g == 3, Pt(x, y), Pt(x + i, y + j), Pt(nx, ny));
    }
    m.path.emplace_back(nx, ny);
    out.moves.push_back(std::move(m));
    x = nx, y = ny, z = nz;
  }
  return out;
}

// Replays the program on `stock` (seen from above, its top at Z 0) with a
// tool of radius r.  A rapid whose disc, less `tol`, meets metal left at
// the depth it goes to fails; so does a cut below the top whose disc,
// grown by `keep` less `tol`, meets the part.
inline Verdict replay(const std::string& program, const Region& stock, const Region& part, double r, double keep,
                      double tol = 0.001) {
  Verdict v;
  const Reading reading = read(program);
  v.faults = reading.faults;
  const double slack = 1e-10;  // areas below this are the clipping's own rounding
  // What each cut took away, with the depth it reached.
  std::vector<std::pair<double, Region>> cuts;
  const auto fault = [&](const Move& m, const std::string& what) {
    v.faults.push_back("line " + std::to_string(m.number) + " (" + m.text + "): " + what);
  };
  // The metal left down to depth z: the stock less what cut at least that deep.
  const auto metal_at = [&](double z) {
    Region metal = stock;
    for (const auto& [depth, region] : cuts) {
      if (depth > z) continue;
      Region rest;
      bg::difference(metal, region, rest);
      metal = std::move(rest);
    }
    return metal;
  };
  for (size_t k = 0; k < reading.moves.size(); ++k) {
    const Move& m = reading.moves[k];
    if (k == 0) continue;  // from wherever the tool stood, checked when read
    if (m.rapid) {
      ++v.rapids;
      if (m.low < 0 && area_in(swept(m.path, r - tol), metal_at(m.low)) > slack) fault(m, "a rapid move meets metal");
      continue;
    }
    ++v.feeds;
    if (m.low >= 0) continue;  // above the stock
    if (area_in(swept(m.path, r + keep - tol), part) > slack) fault(m, "a cut reaches into the part");
    cuts.emplace_back(m.low, swept(m.path, r));
  }
  if (!reading.moves.empty() && reading.moves.back().z < 0)
    fault(reading.moves.back(), "the program ends with the tool in the stock");
  if (reading.moves.empty()) v.faults.push_back("no move read");
  return v;
}

}  // namespace mill_program
