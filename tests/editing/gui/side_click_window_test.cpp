// The side click of Place One Path Segment on the real main window's
// picture, zoomed in on the sample plate: pressed and released 3 pixels
// below the plate's bottom edge it lies on the edge (the tool's centre on
// it), 7 pixels below it lies beside it (one tool radius off).
#include <gtest/gtest.h>

#include "mouse_fixture.h"
#include "model/tools.h"

namespace {

using mouse_test::MouseWindowTest;

TEST_F(MouseWindowTest, TheSideClickIsMeasuredInThePixelsOfTheZoomShown) {
  start_on_sample();
  auto& s = document::settings();
  s.cursorgridf = 0;  // every click where it is pressed
  s.finishpasses = 1;
  s.connectpocketingpaths = 0;
  model::tools().selectedtool = 0;  // the 1/4 end mill
  tool("miZoomIn");
  tool("miZoomIn");
  // The pocket's bottom edge runs from (1.25, 1) to (2.75, 1), on the
  // picture at four times the full view of the plate.
  ASSERT_LT(unit(), 0.01f) << "zoomed in: more than 100 pixels to the inch";
  for (const int pixels_below : {3, 7}) {
    SCOPED_TRACE(testing::Message() << pixels_below << " pixels below the edge");
    tool("miClearAllPaths");
    int clicks = 0;
    testing_support::place_one_by_three_clicks(
        [this] { tool("miPlaceOnePathSegment"); },
        [this, pixels_below, &clicks](float x, float y) {
          if (++clicks < 3) {
            click(x, y);
            return;
          }
          // The side click: straight below (2, 1) on the screen.
          const QPoint at = px(x, y) + QPoint(0, pixels_below);
          press_px(at);
          move_px(at);
          release_px(at);
          settle();
        },
        [this] { return prompt(); }, {1.3f, 1.05f}, {2, 1.01f}, {2, 1});
    const auto& t = model::tables();
    ASSERT_GE(t.pathcount, 1);
    const float y = pixels_below == 3 ? 1.0f : 0.875f;
    EXPECT_EQ(t.psy0[1], y);
    EXPECT_EQ(t.psy1[1], y);
    EXPECT_EQ(t.psx0[1], 1.25f);
    EXPECT_EQ(t.psx1[1], 2.75f);
  }
}

}  // namespace
