#pragma once
// Test rows written straight into the tables (no record operations), so the
// geometry tests depend on nothing but the table layout.
#include <cstdint>

#include "model/tables.h"

namespace geom_test {

inline void ensure_rows(int32_t n) {
  auto& t = model::tables();
  if (static_cast<int32_t>(t.x0.size()) > n) return;
  const size_t size = static_cast<size_t>(n) + 20;
  t.sgtype.resize(size), t.sgattr.resize(size), t.x0.resize(size), t.y0.resize(size), t.x1.resize(size),
      t.y1.resize(size), t.xc.resize(size), t.yc.resize(size);
  t.pstype.resize(size), t.psattr.resize(size), t.psx0.resize(size), t.psy0.resize(size), t.psx1.resize(size),
      t.psy1.resize(size), t.psxc.resize(size), t.psyc.resize(size), t.psz.resize(size), t.psfeed.resize(size),
      t.psvisible.resize(size);
}

// Appends a drawing row; returns its row number.
inline int32_t seg(int32_t type, float x0, float y0, float x1, float y1, float xc = 0, float yc = 0,
                   int16_t attr = 8) {
  auto& t = model::tables();
  const int32_t i = t.segcount + 1;
  ensure_rows(i);
  t.sgtype[i] = type, t.sgattr[i] = attr;
  t.x0[i] = x0, t.y0[i] = y0, t.x1[i] = x1, t.y1[i] = y1, t.xc[i] = xc, t.yc[i] = yc;
  t.segcount = static_cast<int16_t>(i);
  return i;
}
inline int32_t line(float x0, float y0, float x1, float y1, int16_t attr = 8) {
  return seg(model::SEG_LINE, x0, y0, x1, y1, 0, 0, attr);
}

// Appends a path row (visible unless told); returns its row number.
inline int32_t path(int16_t type, float x0, float y0, float x1, float y1, float xc = 0, float yc = 0,
                    int32_t attr = 100, int16_t visible = -1) {
  auto& t = model::tables();
  const int32_t i = t.pathcount + 1;
  ensure_rows(i);
  t.pstype[i] = type, t.psattr[i] = attr;
  t.psx0[i] = x0, t.psy0[i] = y0, t.psx1[i] = x1, t.psy1[i] = y1, t.psxc[i] = xc, t.psyc[i] = yc;
  t.psvisible[i] = visible;
  t.pathcount = static_cast<int16_t>(i);
  return i;
}

}  // namespace geom_test
