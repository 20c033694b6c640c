#pragma once
// Drawing and path rows as worked out by hand, and the check that the
// tables hold them: shared by the generator tests (profiles, pockets) that
// compare the rows a command wrote against expected geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "model/tables.h"

namespace elem_rows {

// A drawing or path element as worked out by hand (coordinates to 1e-5).
struct Elem {
  int type;
  float x0, y0, x1, y1, xc = 0, yc = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Elem& e) {
  return os << "{" << e.type << ", (" << e.x0 << "," << e.y0 << ")->(" << e.x1 << "," << e.y1 << ") c(" << e.xc
            << "," << e.yc << ")}";
}

inline bool near(float a, float b, float tol = 1e-5f) { return std::fabs(a - b) <= tol; }

inline bool same(const Elem& a, const Elem& b, float tol = 1e-5f) {
  return a.type == b.type && near(a.x0, b.x0, tol) && near(a.y0, b.y0, tol) && near(a.x1, b.x1, tol) &&
         near(a.y1, b.y1, tol) && near(a.xc, b.xc, tol) && near(a.yc, b.yc, tol);
}

inline Elem seg_elem(int i) {
  const auto& t = model::tables();
  return {t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
}

inline Elem path_elem(int i) {
  const auto& t = model::tables();
  return {t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
}

// Whether the centre of a line row is compared (a generator may leave any
// value there; an arc's centre is always compared).
enum class LineCentre { compared, ignored };

// Rows first.. of the drawing table (of the path table when `path`) are live
// and equal the expected elements, in order.
inline void expect_rows(int first, const std::vector<Elem>& want, bool path = false,
                        LineCentre line_centre = LineCentre::compared) {
  const auto& t = model::tables();
  ASSERT_GE(path ? t.pathcount : t.segcount, first + static_cast<int>(want.size()) - 1);
  for (size_t k = 0; k < want.size(); ++k) {
    const int row = first + static_cast<int>(k);
    Elem got = path ? path_elem(row) : seg_elem(row);
    if (line_centre == LineCentre::ignored && want[k].type == 1) got.xc = want[k].xc, got.yc = want[k].yc;
    EXPECT_TRUE(same(got, want[k])) << "row " << row << ": " << got << " want " << want[k];
  }
}

}  // namespace elem_rows
