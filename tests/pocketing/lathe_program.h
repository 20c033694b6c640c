#pragma once
// Reading a written lathe program back: its rapid moves in drawing
// coordinates (the program's Z is the drawing's X, its X the radius, the
// drawing's Y), and whether one takes the tool's centre through the part.
#include <sstream>
#include <string>
#include <vector>

#include "pocket_oracle.h"

namespace lathe_program {

using pocket_oracle::Line;
using pocket_oracle::Pt;
using pocket_oracle::Region;

// Every G00 move of the program after its first (which starts wherever the
// tool stands, so its way is not known).
inline std::vector<Line> rapids(const std::string& program) {
  std::vector<Line> out;
  std::istringstream in(program);
  std::string line;
  bool known = false;
  int g = 0;
  double x = 0, z = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] != 'G' && line[0] != 'X' && line[0] != 'Z')) continue;  // no movement
    std::istringstream words(line);
    std::string w;
    double nx = x, nz = z;
    bool moves = false;
    while (words >> w) {
      if (w[0] == 'G') g = std::stoi(w.substr(1));
      if (w[0] == 'X') nx = std::stod(w.substr(1)), moves = true;
      if (w[0] == 'Z') nz = std::stod(w.substr(1)), moves = true;
    }
    if (!moves) continue;
    if (g == 0 && known) out.push_back(Line{Pt(z, x), Pt(nz, nx)});
    x = nx, z = nz, known = true;
  }
  return out;
}

// The part of a lathe drawing: the bar from the axis up to the stock's
// outside, X -100..100, less the pocket.
inline Region part(const pocket_oracle::Poly& pocket, double stock) {
  namespace bg = boost::geometry;
  pocket_oracle::Poly bar;
  for (const Pt& q : {Pt(-100, 0), Pt(-100, stock), Pt(100, stock), Pt(100, 0), Pt(-100, 0)}) bar.outer().push_back(q);
  bg::correct(bar);
  Region whole{bar}, out;
  bg::difference(whole, pocket, out);
  return out;
}

// How far the move runs inside the part (touching its outline is not
// inside).
inline double length_inside(const Line& move, const Region& part) {
  namespace bg = boost::geometry;
  namespace bs = bg::strategy::buffer;
  Region deep;
  bg::buffer(part, deep, bs::distance_symmetric<double>(-1e-6), bs::side_straight(), bs::join_miter(),
             bs::end_flat(), bs::point_square());
  bg::model::multi_linestring<Line> through;
  bg::intersection(move, deep, through);
  return bg::length(through);
}

}  // namespace lathe_program
