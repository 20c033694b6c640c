#include "model/chains.h"

#include "model/geometry.h"
#include "model/tables.h"

using Tesk37_B::points_coincide;

namespace Tesk37_A {

namespace {
// The first row from 1 up that take() accepts and that has an end point at
// (x, y); (ox, oy) its other end.
template <class Take>
int16_t first_connected(float x, float y, float& ox, float& oy, Take take) {
  const auto& t = model::tables();
  for (int32_t i = 1; i <= t.segcount; ++i) {
    if (!take(i)) continue;
    if (points_coincide(x, y, t.x0[i], t.y0[i])) {
      ox = t.x1[i];
      oy = t.y1[i];
      return static_cast<int16_t>(i);
    }
    if (points_coincide(x, y, t.x1[i], t.y1[i])) {
      ox = t.x0[i];
      oy = t.y0[i];
      return static_cast<int16_t>(i);
    }
  }
  return 0;
}
}  // namespace

void find_connected_seg(int32_t skip, float x, float y, int16_t& idx, float& ox, float& oy) {
  const auto& t = model::tables();
  idx = first_connected(x, y, ox, oy, [&](int32_t i) { return i != skip && t.sgattr[i] > 30000; });
  if (idx == 0) idx = first_connected(x, y, ox, oy, [&](int32_t i) { return i != skip; });
}

void find_connected_tagged(int16_t skip, float x, float y, int16_t& idx, float& ox, float& oy, int16_t tag) {
  const auto& t = model::tables();
  idx = first_connected(x, y, ox, oy, [&](int32_t i) { return i != skip && t.sgattr[i] == tag; });
}

int16_t find_seg_by_ends(float x0, float y0, float x1, float y1) {
  const auto& t = model::tables();
  for (int32_t i = 1; i <= t.segcount; ++i) {
    if ((points_coincide(t.x0[i], t.y0[i], x0, y0) && points_coincide(t.x1[i], t.y1[i], x1, y1)) ||
        (points_coincide(t.x0[i], t.y0[i], x1, y1) && points_coincide(t.x1[i], t.y1[i], x0, y0))) {
      return static_cast<int16_t>(i);
    }
  }
  return 0;
}

}  // namespace Tesk37_A
