/*
 * Draws through the global screen proxy and the program's own drawing functions, then reads pixels
 * back from the widget's image to check pen modes, arc directions, colours, line styles and
 * redraws. The fixture registers its widget as the screen picture, so functions that take no
 * target also draw into it. Settings, tables and redraw state are global, so a test sets the
 * values it depends on before it redraws. The last test also needs the Qt event loop, because its
 * second redraw is driven by timers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "display/draw.h"
#include "display/gui/picture_widget.h"
#include "display/gui/redraw_timers.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "display/view.h"
#include "document/settings.h"
#include "model/tables.h"

using ::testing::ElementsAre;

namespace {

// A 1000 x 500 picture showing (0, 0) to (10, 5): 100 pixels per unit, Y up.
class PictureTest : public ::testing::Test {
 protected:
  display::PictureWidget widget;

  void SetUp() override {
    widget.Resize(1000, 500);
    display::set_screen_picture(&widget);
    QB::SetWorldWindow(0, 0, 10, 5, screen());
    auto& s = document::settings();
    s.drawcolor = 1;
    s.selectcolor = 12;
    s.markercolor = 9;
    s.gridcolor = 8;
    s.stockcolor = 14;
  }
  // GoogleTest calls this before the fixture and its widget are destroyed, so the global pointer
  // never outlives the widget.
  void TearDown() override { display::set_screen_picture(nullptr); }

  display::PictureBoxProxy& screen() { return display::ScreenProxy(); }
  // A deep copy, so a picture kept for comparison does not change with later drawing.
  QImage image() { return widget.image().copy(); }
  // The pixel under a user point.
  QRgb at(float x, float y) {
    // There is no bounds check here, so the point must lie inside the picture.
    return widget.image().pixel(static_cast<int>(std::lround(widget.PixelX(x))),
                                static_cast<int>(std::lround(widget.PixelY(y))));
  }
  // True when some pixel within d pixels of the user point is not white.
  bool inked_near(float x, float y, int d = 1) {
    const QImage& img = widget.image();
    int px = static_cast<int>(std::lround(widget.PixelX(x))), py = static_cast<int>(std::lround(widget.PixelY(y)));
    // Searches a square of 2d + 1 pixels a side, 3 x 3 for d = 1 and 7 x 7 for d = 3. Pixels off
    // the image are skipped, so a point far outside counts as blank. A larger d makes an
    // EXPECT_FALSE stricter.
    for (int j = py - d; j <= py + d; ++j)
      for (int i = px - d; i <= px + d; ++i)
        if (img.valid(i, j) && img.pixel(i, j) != qRgb(255, 255, 255)) return true;
    return false;
  }

  void some_drawing() {
    screen().SetDrawMode(display::kPenCopy);
    screen().TraceLine(1, 1, 2, 1, Utilities::ColorValue(12), 2);
    screen().TraceCircle(5, 2.5f, 1, Utilities::ColorValue(1));
    screen().SetDrawStyle(display::kStyleDotted);
    screen().TraceLine(0, 0, 10, 5, Utilities::ColorValue(10));
    screen().SetDrawStyle(display::kStyleSolid);
  }
};

}  // namespace

TEST_F(PictureTest, NotXorTwiceRestoresEveryPixel) {
  some_drawing();
  const QImage before = image();
  // Not-xor gives ~(pen ^ pixel): a white 255 under pen 0 becomes 0, and the second pass turns 0
  // back to 255. Two of the lines share their end points, so overlapping marks must cancel too.
  auto marks = [&] {
    screen().SetDrawMode(display::kPenNotXor);
    screen().TraceLine(0.5f, 0.5f, 9.5f, 4.2f, Utilities::ColorValue(4));
    screen().TraceLine(1.5f, 0.5f, 2.5f, 1.5f, Utilities::ColorValue(0), 1);
    screen().TraceLine(1.5f, 0.5f, 2.5f, 1.5f, Utilities::ColorValue(14), 2);
    screen().TraceCircle(5, 2.5f, 1.3f, Utilities::ColorValue(9));
    screen().TraceCircle(4, 2, 0.7f, Utilities::ColorValue(2), 5.5f, 1.0f);
  };
  marks();
  EXPECT_NE(image(), before);
  marks();
  EXPECT_EQ(image(), before);

  Tesk37_G::DrawPointMarker(1, 1);
  EXPECT_NE(image(), before);
  Tesk37_G::DrawPointMarker(1, 1);
  frmMain::TraceArrowhead(1, 1, 4, 3);
  frmMain::TraceArrowhead(1, 1, 4, 3);
  EXPECT_EQ(image(), before);
}

TEST_F(PictureTest, ClockwiseAndCounterClockwiseArcsFromTheSamePointsLieOnOppositeSides) {
  // From (6, 2.5) to (4, 2.5) about (5, 2.5): counter-clockwise passes over
  // the top (5, 3.5), clockwise under the bottom (5, 1.5).
  frmMain::DrawArc(3, 6, 2.5f, 4, 2.5f, 5, 2.5f, 0, screen());
  EXPECT_TRUE(inked_near(5, 3.5f));
  EXPECT_FALSE(inked_near(5, 1.5f, 3));
  // Without this the first arc's ink at the top would fail the check that the clockwise arc stays
  // away from it.
  screen().Cls();
  frmMain::DrawArc(2, 6, 2.5f, 4, 2.5f, 5, 2.5f, 0, screen());
  EXPECT_TRUE(inked_near(5, 1.5f));
  EXPECT_FALSE(inked_near(5, 3.5f, 3));
  // A quarter counter-clockwise from 0 to pi/2 stays in the upper right.
  screen().Cls();
  frmMain::DrawArc(3, 6, 2.5f, 5, 3.5f, 5, 2.5f, 0, screen());
  // 0.7071 is the cosine and sine of 45 degrees, the middle of the quarter arc of radius 1. The
  // two points checked next lie on the three quarters that an arc drawn the wrong way round would
  // cover.
  EXPECT_TRUE(inked_near(5 + 0.7071f, 2.5f + 0.7071f));
  EXPECT_FALSE(inked_near(5 - 0.7071f, 2.5f + 0.7071f, 3));
  EXPECT_FALSE(inked_near(5 + 0.7071f, 2.5f - 0.7071f, 3));
}

TEST_F(PictureTest, PaletteColoursLineStylesAndYUp) {
  screen().TraceLine(1, 1, 2, 2, Utilities::ColorValue(12), 2);
  // (1.5, 3.5) is the mirror image of (1.5, 1.5) in a picture 5 units high, so it would be red if
  // Y ran down.
  EXPECT_EQ(at(1.5f, 1.5f), qRgb(255, 0, 0));
  EXPECT_EQ(at(1.5f, 3.5f), qRgb(255, 255, 255));
  // User (1, 1) is 100 pixels from the left and 100 from the bottom.
  EXPECT_EQ(widget.image().pixel(150, 350), qRgb(255, 0, 0));

  screen().SetDrawStyle(display::kStyleDotted);
  screen().TraceLine(0, 4, 10, 4, Utilities::ColorValue(0));
  screen().SetDrawStyle(display::kStyleSolid);
  screen().TraceLine(0, 4.5f, 10, 4.5f, Utilities::ColorValue(0));
  int dotted = 0, solid = 0;
  // y = 4 falls on pixel row (5 - 4) * 100 = 100 and y = 4.5 on row 50. Ten columns are left out
  // at each end, which leaves 980 to count.
  for (int i = 10; i < 990; ++i) {
    dotted += widget.image().pixel(i, 100) == qRgb(0, 0, 0);
    solid += widget.image().pixel(i, 50) == qRgb(0, 0, 0);
  }
  EXPECT_EQ(solid, 980);
  EXPECT_GT(dotted, 200);
  EXPECT_LT(dotted, 800);
}

TEST_F(PictureTest, RoundStockIsAFilledDisc) {
  auto& s = document::settings();
  s.parttemplate = 1;
  s.roundstock = -1;
  s.partdimx = 2;
  s.viewcenterx = 0;
  s.viewcentery = 0;
  s.viewsize = 2.5f;
  s.aspectx = 2;
  s.aspecty = 1;
  frmMain::redrawscreen();
  // The disc has radius 2 / 2 = 1 about (0, 0). The first two points are 0.71 and 0.9 from the
  // centre, inside it; the third is 1.44 away, outside.
  EXPECT_EQ(at(0.5f, 0.5f), qRgb(255, 255, 0));
  EXPECT_EQ(at(0, -0.9f), qRgb(255, 255, 0));
  EXPECT_EQ(at(1.2f, 0.8f), qRgb(255, 255, 255));
}

TEST_F(PictureTest, StagedRedrawOnTheTimerDrawsTheFullRedrawsImage) {
  auto& s = document::settings();
  s.parttemplate = 1;
  s.partdimx = 8;
  s.partdimy = 3;
  s.xorigin = 1;
  s.yorigin = 1;
  s.visualgridf = 1;
  s.visualgrid = 1;
  s.endmarkers = 1;
  s.showtoolpaths = 1;
  auto& t = model::tables();
  t.segcount = 3;
  t.sgtype[1] = 1, t.sgattr[1] = 8, t.x0[1] = 1, t.y0[1] = 1, t.x1[1] = 6, t.y1[1] = 2;
  t.sgtype[2] = 3, t.sgattr[2] = 30008, t.x0[2] = 7, t.y0[2] = 1.5f, t.x1[2] = 5, t.y1[2] = 1.5f, t.xc[2] = 6,
  t.yc[2] = 1.5f;
  t.sgtype[3] = 6, t.sgattr[3] = 8, t.x0[3] = 0.5f, t.y0[3] = 0.5f, t.x1[3] = 2, t.y1[3] = 2.5f;
  t.pathcount = 1;
  t.pstype[1] = 1, t.psattr[1] = 101, t.psvisible[1] = -1, t.psx0[1] = 1, t.psy0[1] = 2.5f, t.psx1[1] = 7,
  t.psy1[1] = 2.5f;
  model::tools().toolpathcolor[1] = 4;

  Tesk37_A::full_view(0);
  // Clears whatever stage full_view left, so the direct redraw that makes the reference picture
  // starts from state 0.
  display::main_fields().TaskQueueState = 0;
  frmMain::redrawscreen();
  const QImage full = image();
  // Blanks the picture, so the match at the end can only come from the staged redraw.
  widget.Cls();
  ASSERT_NE(image(), full);

  // Must exist before the second full_view call, which is expected to start tmrTaskQueue.
  display::RedrawTimers timers;
  std::vector<int> states;
  // Qt runs slots in the order they were connected, so this one comes after any connected while
  // timers was constructed.
  QObject::connect(&timers.tmrTaskQueue, &QTimer::timeout, [&] { states.push_back(frmMain::TaskQueueState()); });
  Tesk37_A::full_view(0);
  ASSERT_TRUE(timers.tmrTaskQueue.isActive());
  QElapsedTimer clock;
  clock.start();
  // Timeouts are delivered only inside processEvents. The 5 second limit turns a timer that never
  // stops into a failed check instead of a hang.
  while ((timers.tmrTaskQueue.isActive() || timers.tmrEventEnable.isActive()) && clock.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_THAT(states, ElementsAre(2, 3, 4, 0, 0));
  EXPECT_FALSE(timers.tmrTaskQueue.isActive());
  EXPECT_TRUE(widget.isEnabled());  // the re-enable timer fired
  EXPECT_EQ(image(), full);
}
