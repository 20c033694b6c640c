// Bounding boxes of the document, of a run of rows and of one entity.
// Arcs are bounded exactly by their ends and the quadrant points they pass.
#include <gtest/gtest.h>

#include "geom_rows.h"
#include "model/extents.h"

using namespace Utilities;
using geom_test::line;
using geom_test::path;
using geom_test::seg;

namespace {
constexpr float kH = 0.70710677f;  // sqrt(2)/2 in single precision (0.7071068)

struct Box {
  float xmin = 99, ymin = 99, xmax = 99, ymax = 99;
};
Box drawing_box(bool expected = true) {
  Box b;
  EXPECT_EQ(GetDrawingExtents(b.xmin, b.ymin, b.xmax, b.ymax), expected);
  return b;
}
void expect_box(const Box& b, float xmin, float ymin, float xmax, float ymax) {
  EXPECT_EQ(b.xmin, xmin);
  EXPECT_EQ(b.ymin, ymin);
  EXPECT_EQ(b.xmax, xmax);
  EXPECT_EQ(b.ymax, ymax);
}
}  // namespace

TEST(GetDrawingExtents, NoAreaNoBoxAndOutputsKept) {
  expect_box(drawing_box(false), 99, 99, 99, 99);  // empty document
  line(0, 2, 5, 2);
  expect_box(drawing_box(false), 99, 99, 99, 99);  // no height
  model::tables().segcount = 0;
  line(3, 0, 3, 5);
  drawing_box(false);  // no width
  model::tables().segcount = 0;
  path(81, 7, 7, 7, 7);
  drawing_box(false);  // a lone machine cycle
}

TEST(GetDrawingExtents, RowContributions) {
  struct Case {
    int32_t type;
    float x0, y0, x1, y1, xc, yc;
    float xmin, ymin, xmax, ymax;
    const char* what;
  } cases[] = {
      {model::SEG_RECT, 4, 1, 1, 3, 0, 0, 1, 1, 4, 3, "rectangle by two corners"},
      {model::SEG_CIRCLE, 0, 2, 0, 2, 0, 0, -2, -2, 2, 2, "circle: centre +- radius"},
      {model::SEG_CCW_ARC, 1, 0, -1, 0, 0, 0, -1, 0, 1, 1, "ccw 0..pi: its top"},
      {model::SEG_CCW_ARC, 1, 0, -kH, kH, 0, 0, -kH, 0, 1, 1, "ccw 0..3pi/4 reaches (0, 1)"},
      {model::SEG_CCW_ARC, kH, -kH, kH, kH, 0, 0, kH, -kH, 1, kH, "ccw 7pi/4..pi/4 through 0"},
      {model::SEG_CW_ARC, kH, kH, kH, -kH, 0, 0, kH, -kH, 1, kH, "the same arc clockwise"},
      {model::SEG_CCW_ARC, kH, kH, kH, -kH, 0, 0, -1, -1, kH, 1, "ccw pi/4..7pi/4: three quadrants"},
      {model::SEG_CW_ARC, 3, 2, 3, 2, 1, 2, -1, 0, 3, 4, "equal angles: the full circle"},
      {4, -1, -2, 3, 5, 0, 0, -1, -2, 3, 5, "another type: its two points"},
  };
  for (const auto& c : cases) {
    model::tables().segcount = 0;
    seg(c.type, c.x0, c.y0, c.x1, c.y1, c.xc, c.yc);
    Box b = drawing_box();
    EXPECT_EQ(b.xmin, c.xmin) << c.what;
    EXPECT_EQ(b.ymin, c.ymin) << c.what;
    EXPECT_EQ(b.xmax, c.xmax) << c.what;
    EXPECT_EQ(b.ymax, c.ymax) << c.what;
  }
}

TEST(GetDrawingExtents, PathRowsExtendTheDrawing) {
  path(model::PATH_CCW_ARC, 1, 0, 0, -1, 0, 0);  // 0..3pi/2: passes pi/2 and pi
  expect_box(drawing_box(), -1, -1, 1, 1);
  model::tables().pathcount = 0;
  line(0, 0, 1, 1);
  path(82, 7, 7, 7, 7);  // a drilling cycle by its hole
  expect_box(drawing_box(), 0, 0, 7, 7);
  path(79, -3, 2, 50, 50);  // a cycle 79 by its start only
  expect_box(drawing_box(), -3, 0, 7, 7);
  path(model::PATH_LINE, 1, 1, 2, 9);
  expect_box(drawing_box(), -3, 0, 7, 9);
}

TEST(GetSegmentRangeExtents, RunsOfRows) {
  Box b;
  path(model::PATH_LINE, 0, 0, 5, 5);
  EXPECT_FALSE(GetSegmentRangeExtents(1, 1, b.xmin, b.ymin, b.xmax, b.ymax));  // empty drawing, paths or not
  line(0, 0, 1, 1);
  line(10, 10, 12, 15);
  line(-4, 3, 20, 4);
  EXPECT_FALSE(GetSegmentRangeExtents(3, 2, b.xmin, b.ymin, b.xmax, b.ymax));
  EXPECT_FALSE(GetSegmentRangeExtents(4, 9, b.xmin, b.ymin, b.xmax, b.ymax));
  expect_box(b, 99, 99, 99, 99);
  EXPECT_TRUE(GetSegmentRangeExtents(2, 3, b.xmin, b.ymin, b.xmax, b.ymax));
  expect_box(b, -4, 3, 20, 15);
  // A range reaching past the table reads only live rows.
  EXPECT_TRUE(GetSegmentRangeExtents(2, 40, b.xmin, b.ymin, b.xmax, b.ymax));
  expect_box(b, -4, 3, 20, 15);
}

TEST(EntityExtents, OneRowWithoutAreaTest) {
  seg(model::SEG_CIRCLE, 3, 5, 3, 5, 3, 2);
  seg(model::SEG_CCW_ARC, 1, 0, -kH, kH, 0, 0);
  line(0, 2, 5, 2);
  Box b;
  EntityExtents(1, b.xmin, b.xmax, b.ymin, b.ymax);
  expect_box(b, 0, -1, 6, 5);
  EntityExtents(2, b.xmin, b.xmax, b.ymin, b.ymax);
  expect_box(b, -kH, 0, 1, 1);
  EntityExtents(3, b.xmin, b.xmax, b.ymin, b.ymax);  // no height: still written
  expect_box(b, 0, 2, 5, 2);
  Box kept;
  EntityExtents(4, kept.xmin, kept.xmax, kept.ymin, kept.ymax);  // not a live row
  expect_box(kept, 99, 99, 99, 99);
}
