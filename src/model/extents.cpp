/*
 * Computes bounding boxes for the whole drawing, a range of drawing rows or a single entity. Each
 * query starts an empty box, feeds it the points that bound each row's shape, then copies the
 * limits out. Arcs from both tables share one routine that adds the quadrant points the arc
 * passes. The drawing and range queries give a box only when it has width and height; the
 * single-entity query has no such test.
 */
#include "model/extents.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "model/tables.h"

namespace Utilities {

namespace {

struct Box {
  // Marks that no point has been taken yet, so the zero limits never count as a point at the
  // origin.
  bool empty = true;
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;

  void add(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;  // an overflowed value never enters the box
    if (empty) {
      xmin = xmax = x;
      ymin = ymax = y;
      empty = false;
      return;
    }
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  // Strict on both axes: a lone horizontal line from (0,5) to (10,5) has ymin equal to ymax and so
  // no area.
  bool has_area() const { return !empty && xmin < xmax && ymin < ymax; }
};

void add_circle(Box& box, float xc, float yc, float r) {
  box.add(xc - r, yc - r);
  box.add(xc + r, yc + r);
}

// An arc of direction dir: its ends and the quadrant points it passes.
void add_arc(Box& box, int32_t dir, float x0, float y0, float x1, float y1, float xc, float yc) {
  float r, sa, ea;
  Tesk37_B::arc_from_center(x0, y0, x1, y1, xc, yc, r, sa, ea);
  // Equal angles mean a full turn, which the end points alone would not bound.
  if (sa == ea) {
    add_circle(box, xc, yc, Tesk37_B::dist(x0, y0, xc, yc));
    return;
  }
  box.add(x0, y0);
  box.add(x1, y1);
  // A counterclockwise half circle about (0,0) from (5,0) to (-5,0) passes (0,5); without that
  // point its box would have no height.
  const struct {
    float angle, x, y;
  } quadrants[] = {{0.0f, xc + r, yc}, {model::kHalfPi, xc, yc + r}, {model::kPi, xc - r, yc},
                   {model::kThreeHalfPi, xc, yc - r}};
  for (const auto& q : quadrants) {
    if (Tesk37_B::angle_in_arc(q.angle, sa, ea, dir)) box.add(q.x, q.y);
  }
}

void add_drawing_row(Box& box, int32_t i) {
  const auto& t = model::tables();
  switch (t.sgtype[i]) {
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
      // The row type doubles as the direction, here and for path rows, so the arc codes of both
      // tables must agree on it.
      add_arc(box, t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]);
      break;
    case model::SEG_CIRCLE:
      add_circle(box, t.xc[i], t.yc[i], Tesk37_B::dist(t.x0[i], t.y0[i], t.xc[i], t.yc[i]));
      break;
    default:  // lines, rectangles (two opposite corners) and anything else
      box.add(t.x0[i], t.y0[i]);
      box.add(t.x1[i], t.y1[i]);
  }
}

void add_path_row(Box& box, int32_t i) {
  const auto& t = model::tables();
  switch (t.pstype[i]) {
    case model::PATH_LINE:
      box.add(t.psx0[i], t.psy0[i]);
      box.add(t.psx1[i], t.psy1[i]);
      break;
    case model::PATH_CW_ARC:
    case model::PATH_CCW_ARC:
      add_arc(box, t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]);
      break;
    default:  // machine cycles: the hole
      box.add(t.psx0[i], t.psy0[i]);
  }
}

// On false the four outputs are left as the caller set them.
bool write_if_area(const Box& box, float& xmin, float& ymin, float& xmax, float& ymax) {
  if (!box.has_area()) return false;
  xmin = box.xmin;
  ymin = box.ymin;
  xmax = box.xmax;
  ymax = box.ymax;
  return true;
}

}  // namespace

bool GetDrawingExtents(float& xmin, float& ymin, float& xmax, float& ymax) {
  const auto& t = model::tables();
  Box box;
  for (int32_t i = 1; i <= t.segcount; ++i) add_drawing_row(box, i);
  for (int32_t i = 1; i <= t.pathcount; ++i) add_path_row(box, i);
  return write_if_area(box, xmin, ymin, xmax, ymax);
}

bool GetSegmentRangeExtents(int32_t first, int32_t last, float& xmin, float& ymin, float& xmax, float& ymax) {
  const auto& t = model::tables();
  if (t.segcount <= 0 || first > last || first > t.segcount) return false;
  // Only live rows: a range reaching past the table never reads stale rows.
  Box box;
  // With 10 rows, a request for -3 to 99 runs over 1 to 10.
  for (int32_t i = std::max<int32_t>(first, 1); i <= std::min<int32_t>(last, t.segcount); ++i) add_drawing_row(box, i);
  return write_if_area(box, xmin, ymin, xmax, ymax);
}

// The outputs pair by axis here (xmin, xmax, ymin, ymax), unlike the other two queries. A
// horizontal line still gets its flat box.
void EntityExtents(int16_t seg, float& xmin, float& xmax, float& ymin, float& ymax) {
  const auto& t = model::tables();
  if (seg < 1 || seg > t.segcount) return;  // not a live row: nothing to bound
  Box box;
  add_drawing_row(box, seg);
  xmin = box.xmin;
  xmax = box.xmax;
  ymin = box.ymin;
  ymax = box.ymax;
}

}  // namespace Utilities
