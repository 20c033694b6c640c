#pragma once
// The drawing table or the path table seen as geometry: per row a type and
// three points (start, end, centre).  A routine that treats a drawing entity
// and a path element alike (meeting another row, trimming, dragging a shared
// vertex, the window and nearest-end tests) reads and writes through this
// view, so one routine serves both tables; where the tables' rules differ
// (which types exist, which rows take part) it asks `paths`.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/tables.h"

namespace model {

// The angle an arc of `type` (SEG_CW_ARC or SEG_CCW_ARC) turns through from
// (x0, y0) to (x1, y1) about (xc, yc), its own way round, in double: 0 to
// 2 pi, 2 pi where its ends are one point.
inline double arc_turn(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc) {
  constexpr double kTurn = 2 * std::numbers::pi;
  if (x0 == x1 && y0 == y1) return kTurn;
  const double a0 = std::atan2(static_cast<double>(y0) - yc, static_cast<double>(x0) - xc);
  const double a1 = std::atan2(static_cast<double>(y1) - yc, static_cast<double>(x1) - xc);
  const double a = std::fmod((type == SEG_CCW_ARC ? 1 : -1) * (a1 - a0), kTurn);
  return a < 0 ? a + kTurn : a;
}

// One row's geometry by value: a line by its ends, an arc by its direction
// (its type), centre and ends.
struct RowGeom {
  int32_t type;
  float x0, y0, x1, y1, xc, yc;
};

struct RowTable {
  bool paths;  // the path table, else the drawing table

  int count() const { return paths ? tables().pathcount : tables().segcount; }
  int32_t type(int i) const { return paths ? tables().pstype[i] : tables().sgtype[i]; }
  // Hidden path rows take no part in picks and searches; drawing rows always do.
  bool takes_part(int i) const { return !paths || tables().psvisible[i] != 0; }
  float& x0(int i) const { return paths ? tables().psx0[i] : tables().x0[i]; }
  float& y0(int i) const { return paths ? tables().psy0[i] : tables().y0[i]; }
  float& x1(int i) const { return paths ? tables().psx1[i] : tables().x1[i]; }
  float& y1(int i) const { return paths ? tables().psy1[i] : tables().y1[i]; }
  float& xc(int i) const { return paths ? tables().psxc[i] : tables().xc[i]; }
  float& yc(int i) const { return paths ? tables().psyc[i] : tables().yc[i]; }
  RowGeom geom(int i) const { return {type(i), x0(i), y0(i), x1(i), y1(i), xc(i), yc(i)}; }
  bool arc(int i) const { return type(i) == SEG_CW_ARC || type(i) == SEG_CCW_ARC; }

  // The angle row i turns through from its start to its end, its own way
  // round, in double: 0 to 2 pi, 2 pi where its ends are one point; 0 for
  // a line.
  double turn(int i) const { return arc(i) ? arc_turn(type(i), x0(i), y0(i), x1(i), y1(i), xc(i), yc(i)) : 0; }

  // After row i, which turned through `before`, had an end cut back to
  // where a neighbour crosses it (or touches it, which may lie a hair
  // beyond the end).  Beside an arc shorter than the crossing's reach (as
  // on the offset of a flattened curve) the crossing may lie past its
  // other end, or on it, and cut there the arc turns the long way round: a
  // whole circle less a hair, which the tool would cut through the part.
  // Such an arc is left as the line between its ends, the hair it is.
  void keep_cut_short(int i, double before) const {
    if (!arc(i) || !(turn(i) > before + std::numbers::pi)) return;
    if (paths)
      tables().pstype[i] = SEG_LINE;
    else
      tables().sgtype[i] = SEG_LINE;
    xc(i) = 0, yc(i) = 0;
  }
};

inline constexpr RowTable kDrawingRows{false};
inline constexpr RowTable kPathRows{true};

}  // namespace model
