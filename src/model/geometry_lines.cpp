#include "model/geometry_lines.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/tables.h"
#include "support/helpers.h"

using model::kPi;

namespace Utilities {

bool WithinTol(float x0, float y0, float x1, float y1, float tol) {
  return std::fabs(x0 - x1) < tol && std::fabs(y0 - y1) < tol;
}

void LineAngleLength(float x0, float y0, float x1, float y1, float& angle, float& length) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  float a;
  if (dy == 0) {
    a = dx >= 0 ? 0.0f : kPi;
  } else if (dx == 0) {
    a = dy > 0 ? kPi / 2 : -kPi / 2;
  } else {
    a = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
    if ((a > 0 && dx < 0 && dy < 0) || (a < 0 && dx < 0 && dy > 0)) a += kPi;
  }
  angle = Tesk37_X::RoundTo(static_cast<float>(180.0 / kPi * a), 4);
  length = Tesk37_X::RoundTo(
      static_cast<float>(std::pow(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy, 0.5)), 4);
}

void LineMidSlope(float x0, float y0, float x1, float y1, float& xm, float& ym, float& slope) {
  xm = static_cast<float>((static_cast<double>(x0) + x1) / 2);
  ym = static_cast<float>((static_cast<double>(y0) + y1) / 2);
  const float run = x1 - x0;
  slope = run == 0 ? 999999.0f : static_cast<float>((static_cast<double>(y1) - y0) / run);
}

void PointAlongLine(float x0, float y0, float x1, float y1, float d, float& x, float& y) {
  float angle, length;
  LineAngleLength(x0, y0, x1, y1, angle, length);
  const double rad = angle * static_cast<double>(kPi) / 180;
  x = static_cast<float>(x0 + d * std::cos(rad));
  y = static_cast<float>(y0 + d * std::sin(rad));
}

namespace {
bool is_selected(int32_t i) { return model::tables().sgattr[i] >= 30000; }
bool is_line(int32_t i) { return model::tables().sgtype[i] == model::SEG_LINE; }
bool is_arc(int32_t i) {
  const int32_t t = model::tables().sgtype[i];
  return t == model::SEG_CW_ARC || t == model::SEG_CCW_ARC;
}

// How far the rays must reach from M to pass every selected line and arc.
double reach_from(float xm, float ym) {
  const auto& t = model::tables();
  double reach = 0;
  for (int32_t i = 1; i <= t.segcount; ++i) {
    if (!is_selected(i)) continue;
    if (is_line(i)) {
      reach = std::max({reach, static_cast<double>(Tesk37_B::dist(xm, ym, t.x0[i], t.y0[i])),
                        static_cast<double>(Tesk37_B::dist(xm, ym, t.x1[i], t.y1[i]))});
    } else if (is_arc(i)) {
      reach = std::max(reach, static_cast<double>(Tesk37_B::dist(xm, ym, t.xc[i], t.yc[i])) +
                                  Tesk37_B::dist(t.xc[i], t.yc[i], t.x0[i], t.y0[i]));
    }
  }
  return reach;
}

// Crossings of the ray (M, R) with selected row i.
int crossings(int32_t i, float xm, float ym, float rx, float ry) {
  const auto& t = model::tables();
  float x1, y1, x2, y2;
  if (is_line(i)) {
    return Tesk37_B::intersect_line_line(t.x0[i], t.y0[i], t.x1[i], t.y1[i], xm, ym, rx, ry, x1, y1) == 1 ? 1 : 0;
  }
  const int16_t mask = Tesk37_B::intersect_line_arc(xm, ym, rx, ry, t.sgtype[i], t.xc[i], t.yc[i], t.x0[i], t.y0[i],
                                                    t.x1[i], t.y1[i], x1, y1, x2, y2);
  if (mask == 3) return 2;
  return mask == 1 || mask == 2 ? 1 : 0;
}
}  // namespace

int16_t FindInsideSide(float x0, float y0, float x1, float y1) {
  float xm, ym, slope;
  LineMidSlope(x0, y0, x1, y1, xm, ym, slope);

  // Two rays from M along the left normal and the right normal of the line,
  // reaching past every selected entity so that a large outline is crossed
  // too.  A line of zero length is taken as pointing along +X.
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double lx = len > 0 ? -dy / len : 0.0;
  const double ly = len > 0 ? dx / len : 1.0;
  const double reach = reach_from(xm, ym) + 1;
  const float r1x = static_cast<float>(xm + reach * lx), r1y = static_cast<float>(ym + reach * ly);
  const float r2x = static_cast<float>(xm - reach * lx), r2y = static_cast<float>(ym - reach * ly);

  // Both counts start at -1: the line itself, when it is (part of) a selected
  // entity, is crossed by both rays at M.
  int16_t c1 = -1, c2 = -1;
  const auto& t = model::tables();
  for (int32_t i = 1; i <= t.segcount; ++i) {
    if (!is_selected(i) || !(is_line(i) || is_arc(i))) continue;
    c1 = static_cast<int16_t>(c1 + crossings(i, xm, ym, r1x, r1y));
    c2 = static_cast<int16_t>(c2 + crossings(i, xm, ym, r2x, r2y));
  }
  if (c1 & 1) return -1;
  if (c2 & 1) return 1;
  if (c1 > c2) return -1;
  if (c2 > c1) return 1;
  return 0;
}

}  // namespace Utilities
