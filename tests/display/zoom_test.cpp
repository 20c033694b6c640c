#include "display/zoom.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"

namespace {
// A full view of a 10 x 5 world window about (5, 2.5): viewsize 5, aspect 1 and 0.5.
void view() {
  auto& s = document::settings();
  s.viewsize = s.fullviewsize = 5;
  s.aspectx = 1;
  s.aspecty = 0.5f;
  s.viewcenterx = 5;
  s.viewcentery = 2.5f;
  s.zoomfactor = 1;
}
void line(int i, float x0, float y0, float x1, float y1) {
  auto& t = model::tables();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(i));
  t.sgtype[i] = 1;
  t.x0[i] = x0; t.y0[i] = y0; t.x1[i] = x1; t.y1[i] = y1;
  t.segcount = static_cast<int16_t>(i);
}
}  // namespace

TEST(ZoomWindow, FitsTheRectangleWithinTheLimits) {
  auto& s = document::settings();
  struct Case {
    double x0, y0, x1, y1;
    bool out;
    float viewsize, cx, cy;
  } cases[] = {
      {1, 1, 3, 2, false, 1, 2, 1.5f},       // 2 x 1 in 10 x 5: a fifth
      {0, 0, 40, 1, false, 5, 5, 2.5f},      // larger than the view: no zoom out unasked
      {0, 0, 40, 1, true, 20, 20, 0.5f},     // ... but with the flag
      {3, 3, 3, 3, false, 5, 3, 3},          // a point: size kept, centred
      {0, 0, 0.01, 0.01, false, 5.0f / 64, 0.005f, 0.005f},  // stops at 64 times
  };
  for (const auto& c : cases) {
    view();
    frmMain::zoomwindow(c.x0, c.y0, c.x1, c.y1, c.out);
    EXPECT_FLOAT_EQ(s.viewsize, c.viewsize) << c.x1;
    EXPECT_FLOAT_EQ(s.viewcenterx, c.cx) << c.x1;
    EXPECT_FLOAT_EQ(s.viewcentery, c.cy) << c.x1;
  }
}

TEST(ZoomExtents, DrawingWithMarginOrNothing) {
  auto& s = document::settings();
  view();
  frmMain::mnuViewZoomExtents();  // empty drawing
  EXPECT_FLOAT_EQ(s.viewsize, 5);
  line(1, 0, 2, 5, 2);  // no height
  frmMain::mnuViewZoomExtents();
  EXPECT_FLOAT_EQ(s.viewsize, 5);
  // 20 x 4 with 5 % on each side: 22 x 4.4 in the 10 x 5 view; X decides.
  line(2, 0, 0, 20, 4);
  frmMain::mnuViewZoomExtents();
  EXPECT_FLOAT_EQ(s.viewsize, 11);
  EXPECT_FLOAT_EQ(s.viewcenterx, 10);
  EXPECT_FLOAT_EQ(s.viewcentery, 2);
  EXPECT_FLOAT_EQ(s.zoomfactor, 5.0f / 11);
}
