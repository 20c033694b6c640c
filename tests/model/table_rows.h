/*
 * Lets the model tests read, write, compare and print a row of the drawing or path table as one
 * value, although its fields lie in separate column arrays. The fill functions grow the arrays
 * first, write samples to rows 1..n and then set the count. They leave drawingsaved alone, so a
 * test can still see whether the operation it calls changes the flag.
 */
#pragma once
// Whole-row views of the two tables for the model tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "model/records.h"
#include "model/tables.h"

namespace table_rows {

// The field types have to fit the columns, since seg() fills this by brace initialisation, which
// rejects narrowing. Comparison is exact, floats included.
struct Seg {
  int32_t type;
  int16_t attr;
  float x0, y0, x1, y1, xc, yc;
  bool operator==(const Seg&) const = default;
};

struct Path {
  int16_t type;
  int32_t attr;
  float x0, y0, x1, y1, xc, yc, z, feed;
  int16_t visible;
  bool operator==(const Path&) const = default;
};

// gtest finds this through the argument's namespace and prints readable rows when a comparison
// fails.
inline std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "{" << s.type << "," << s.attr << "," << s.x0 << "," << s.y0 << "," << s.x1 << "," << s.y1 << ","
            << s.xc << "," << s.yc << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Path& p) {
  return os << "{" << p.type << "," << p.attr << "," << p.x0 << "," << p.y0 << "," << p.x1 << "," << p.y1 << ","
            << p.xc << "," << p.yc << "," << p.z << "," << p.feed << "," << p.visible << "}";
}

inline Seg seg(int i) {
  auto& t = model::tables();
  return {t.sgtype[i], t.sgattr[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
}
inline void put_seg(int i, const Seg& s) {
  auto& t = model::tables();
  t.sgtype[i] = s.type, t.sgattr[i] = s.attr;
  t.x0[i] = s.x0, t.y0[i] = s.y0, t.x1[i] = s.x1, t.y1[i] = s.y1, t.xc[i] = s.xc, t.yc[i] = s.yc;
}
// A distinct row for number k.
inline Seg sample_seg(int k) {
  // For k = 4 this gives type 2, attr 12 and coordinates from 4 to 6.5 in steps of a half.
  float f = static_cast<float>(k);
  return {1 + k % 3, static_cast<int16_t>(8 + k), f, f + 0.5f, f + 1, f + 1.5f, f + 2, f + 2.5f};
}
// Fills the drawing with rows sample_seg(1..n), written directly.
inline void fill_segs(int n) {
  // A failed ASSERT leaves just this function; the calling test goes on.
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
  for (int k = 1; k <= n; ++k) put_seg(k, sample_seg(k));
  model::tables().segcount = static_cast<int16_t>(n);
}

inline Path path(int i) {
  auto& t = model::tables();
  return {t.pstype[i], t.psattr[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i],
          t.psxc[i],   t.psyc[i],   t.psz[i],  t.psfeed[i], t.psvisible[i]};
}
inline void put_path(int i, const Path& p) {
  auto& t = model::tables();
  t.pstype[i] = p.type, t.psattr[i] = p.attr;
  t.psx0[i] = p.x0, t.psy0[i] = p.y0, t.psx1[i] = p.x1, t.psy1[i] = p.y1;
  t.psxc[i] = p.xc, t.psyc[i] = p.yc, t.psz[i] = p.z, t.psfeed[i] = p.feed, t.psvisible[i] = p.visible;
}
inline Path sample_path(int k) {
  // For k = 3 this gives type 1, attr 303, z -3, feed 30 and visible -1.
  float f = static_cast<float>(k);
  return {static_cast<int16_t>(1 + k % 3), 100 * k + k, f, f + 0.25f, f + 1, f + 1.25f, f + 2, f + 2.25f,
          -f,   10 * f,                     static_cast<int16_t>(k % 2 ? -1 : 0)};
}
// Fills the path table with rows sample_path(attrs...) whose psattr are given.
inline void fill_paths(std::initializer_list<int32_t> attrs) {
  // A braced list picks this overload: fill_paths({3}) makes one row with psattr 3, while
  // fill_paths(3) makes three sample rows.
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(static_cast<int>(attrs.size())));
  int k = 0;
  for (int32_t a : attrs) {
    ++k;
    Path p = sample_path(k);
    p.attr = a;
    put_path(k, p);
  }
  model::tables().pathcount = static_cast<int16_t>(k);
}
inline void fill_paths(int n) {
  ASSERT_TRUE(Tesk37_A::grow_path_arrays(n));
  for (int k = 1; k <= n; ++k) put_path(k, sample_path(k));
  model::tables().pathcount = static_cast<int16_t>(n);
}

}  // namespace table_rows
