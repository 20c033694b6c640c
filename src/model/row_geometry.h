#pragma once
// The drawing table or the path table seen as geometry: per row a type and
// three points (start, end, centre).  A routine that treats a drawing entity
// and a path element alike (meeting another row, trimming, dragging a shared
// vertex, the window and nearest-end tests) reads and writes through this
// view, so one routine serves both tables; where the tables' rules differ
// (which types exist, which rows take part) it asks `paths`.
#include <cstdint>

#include "model/tables.h"

namespace model {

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
};

inline constexpr RowTable kDrawingRows{false};
inline constexpr RowTable kPathRows{true};

}  // namespace model
