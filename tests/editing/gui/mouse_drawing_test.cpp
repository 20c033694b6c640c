// Drawing with the mouse on the real main window: line chains, the click on
// the marker, the right button, rectangles, circles and arcs, a profile
// placed on the sample by three clicks and written out.
#include "editing/gui/mouse_fixture.h"

#include "cnc/make_cnc.h"
#include "editing/pending.h"
#include "model/geometry.h"
#include "model/tools.h"

namespace {

using mouse_test::MouseWindowTest;

// Clicks land on the cursor grid, so the entities' points are exact.
void grid(float step) {
  auto& s = document::settings();
  s.cursorgrid = step;
  s.cursorgridf = 1;
}

}  // namespace

TEST_F(MouseWindowTest, LineChainByClicksAndAClickOnTheMarkerMakesNothing) {
  start_empty();
  grid(0.25f);
  tool("miLine");
  click(1, 1, Qt::RightButton);  // the chain starts here
  EXPECT_EQ(display::markers().markerx, 1);
  EXPECT_EQ(display::markers().markery, 1);
  click(3, 1.02f);
  click(3, 2);
  click(1.98f, 2);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 3);
  const float want[3][4] = {{1, 1, 3, 1}, {3, 1, 3, 2}, {3, 2, 2, 2}};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.sgtype[r], 1);
    EXPECT_EQ(t.sgattr[r], 8);
    EXPECT_EQ(t.x0[r], want[r - 1][0]);
    EXPECT_EQ(t.y0[r], want[r - 1][1]);
    EXPECT_EQ(t.x1[r], want[r - 1][2]);
    EXPECT_EQ(t.y1[r], want[r - 1][3]);
  }
  EXPECT_EQ(w().panel(3)->text().toStdString(), "X: 2.0000");
  keep_window_picture("line_chain");

  click(2, 2);  // on the marker: nothing
  EXPECT_EQ(t.segcount, 3);

  // The second press of a quick double click is a click of its own.
  QTest::mouseClick(&picture(), Qt::LeftButton, {}, px(1, 2));
  settle();  // the picture takes the mouse again after the redraw
  QTest::mouseDClick(&picture(), Qt::LeftButton, {}, px(1, 3));
  QTest::mouseRelease(&picture(), Qt::LeftButton, {}, px(1, 3));
  settle();
  ASSERT_EQ(t.segcount, 5);
  EXPECT_EQ(t.y1[5], 3);
  tool("miUndo");
  tool("miUndo");
  EXPECT_TRUE(w().abMain().tool("miUndo")->isEnabled());
  tool("miUndo");
  EXPECT_EQ(t.segcount, 2);
}

TEST_F(MouseWindowTest, RightButtonMovesTheMarkerWithoutActionAndCancelsAnAction) {
  start_empty();
  grid(0.5f);
  tool("miArc3P");
  click(1, 1, Qt::RightButton);
  click(2, 0);  // the intermediate point of the arc
  EXPECT_EQ(display::markers().clickcount, 1);
  click(3, 3, Qt::RightButton);  // the marker moves and the arc starts afresh
  EXPECT_EQ(display::markers().markerx, 3);
  EXPECT_EQ(display::markers().markery, 3);
  EXPECT_EQ(display::markers().prevmarkerx, 1);
  EXPECT_EQ(display::markers().clickcount, 0);
  EXPECT_EQ(model::tables().segcount, 0);

  tool("miDelete");
  EXPECT_EQ(prompt(), "Click near item to delete.");
  click(1, 1, Qt::RightButton);
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(display::markers().markerx, 3);  // cancelling leaves the marker
}

TEST_F(MouseWindowTest, RectangleAndCirclesDrawnByMouse) {
  start_empty();
  grid(0.5f);
  tool("miRectangle");
  click(1, 1, Qt::RightButton);
  click(3, 2);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 4);
  EXPECT_EQ(t.x0[1], 1);
  EXPECT_EQ(t.y0[1], 1);
  EXPECT_EQ(t.x1[1], 3);
  EXPECT_EQ(t.y1[3], 2);

  tool("miCircleC+1P");  // about the marker (1, 1) through the click
  click(2, 1);
  ASSERT_EQ(t.segcount, 5);
  EXPECT_EQ(t.sgtype[5], 2);
  EXPECT_EQ(t.xc[5], 1);
  EXPECT_EQ(t.yc[5], 1);
  EXPECT_EQ(t.x0[5], 2);

  tool("miCircle3P");  // through the marker, (5, 1) and (4, 2)
  click(4, 1, Qt::RightButton);
  click(5, 2);
  click(4, 3);
  ASSERT_EQ(t.segcount, 6);
  EXPECT_FLOAT_EQ(t.xc[6], 4);
  EXPECT_FLOAT_EQ(t.yc[6], 2);
  keep_window_picture("rectangle_circles");
}

// The arc between two points about a picked centre is exactly the arc the
// preview showed while the button was held, with Shift (the other arc) as
// without it.
TEST_F(MouseWindowTest, ArcByCentreMakesExactlyTheArcThePreviewShowed) {
  start_empty();
  tool("miArcC+2P");
  const auto& t = model::tables();
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
    grid(0.25f);
    // Both arcs between the ends lie about the middle of the first view,
    // in the picture whatever its shape.
    click(1, 2, Qt::RightButton);  // first end
    click(3, 2);                   // second end
    // The centre is picked off the grid: the release is where the last
    // move was, so the arc is made from the very point the preview used.
    document::settings().cursorgridf = 0;
    const int before = t.segcount;
    const QImage plain = image();
    // Centre picked below the chord.
    press(2, 1.5f);
    move(2, 1.6f, m);
    move(2, 1.5f, m);
    const QImage preview = image();
    const auto& p = editing::pick_fields();
    // A point halfway along the previewed sweep, and one halfway along the
    // other arc between the same ends.
    const float mid = (p.ArcDrawStart + p.ArcDrawEnd) / 2 + (p.ArcDrawEnd < p.ArcDrawStart ? model::kPi : 0);
    const float cx = p.ArcCenterX, cy = p.ArcCenterY, r = p.WorkRadius;
    const float sx = cx + r * std::cos(mid), sy = cy + r * std::sin(mid);
    const float ox = cx - r * std::cos(mid), oy = cy - r * std::sin(mid);
    ASSERT_TRUE(picture().rect().contains(px(sx, sy)) && picture().rect().contains(px(ox, oy))) << "both arcs in view";
    EXPECT_TRUE(mouse_test::changed_near(plain, preview, px(sx, sy)));   // shown
    EXPECT_FALSE(mouse_test::changed_near(plain, preview, px(ox, oy)));  // not shown
    release(2, 1.5f, Qt::LeftButton, m);
    settle();
    ASSERT_EQ(t.segcount, before + 1);
    const int n = t.segcount;
    EXPECT_EQ(t.x0[n], 1);
    EXPECT_EQ(t.x1[n], 3);
    EXPECT_FLOAT_EQ(t.xc[n], cx);
    EXPECT_FLOAT_EQ(t.yc[n], cy);
    // The made arc passes through the point the preview showed, not
    // through the other one.
    const float a0 = Tesk37_B::get_angle(cx, cy, t.x0[n], t.y0[n]), a1 = Tesk37_B::get_angle(cx, cy, t.x1[n], t.y1[n]);
    EXPECT_TRUE(Tesk37_B::angle_in_arc(Tesk37_B::get_angle(cx, cy, sx, sy), a0, a1, t.sgtype[n]));
    EXPECT_FALSE(Tesk37_B::angle_in_arc(Tesk37_B::get_angle(cx, cy, ox, oy), a0, a1, t.sgtype[n]));
    // Centre below the chord: the short arc runs clockwise over the top.
    EXPECT_EQ(t.sgtype[n], shift ? 3 : 2);
  }
  keep_window_picture("arc_by_centre");
}

TEST_F(MouseWindowTest, ProfilePlacedOnTheSampleByThreeClicksIsWrittenByMakeCncFile) {
  std::vector<std::string> shown;
  cnc::make_cnc_hooks().show_program = [&](const std::string& path) { shown.push_back(path); };
  start_on_sample();
  tool("miClearAllPaths");
  testing_support::set_depths(0, 0.125f, 0.5f, 0.125f, 8, 10);
  document::settings().finishpasses = 1;
  document::settings().connectpocketingpaths = 0;  // each pass on its own, entered from above

  place_one({0.05f, 0.05f}, {2, 0.1f}, {2, -1});
  const auto& t = model::tables();
  ASSERT_EQ(t.pathcount, 4);
  const float radius = model::tools().toolradius[model::tools().selectedtool];
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.psy0[r], -radius);
    EXPECT_EQ(t.psx1[r], 4);
  }
  keep_window_picture("profile_by_mouse");

  ui().answers.push_back(support::MsgResult::No);  // not saved first
  tool("miMakeCNCFile");
  ASSERT_EQ(shown.size(), 1u);
  const std::string program = testing_support::read_file(shown[0]);
  EXPECT_NE(program.find("G01 Z-0.125 F40\r\nG01 X4.0 F80\r\n"), std::string::npos) << program;
  EXPECT_NE(program.find("G01 Z-0.5 F40\r\nG01 X4.0 F80\r\n"), std::string::npos) << program;
}

// A part drawn by mouse from nothing and pathed by three clicks: an outline
// of lines and an arc, then a profile along its bottom edge, outside it.
TEST_F(MouseWindowTest, APartDrawnByMouseIsPathedByThreeClicks) {
  start_empty();
  grid(0.25f);
  if (w().abMain().tool("OSnap")->isChecked()) tool("OSnap");  // the points are on the grid
  tool("miLine");
  click(0.5f, 0.5f, Qt::RightButton);
  click(3, 0.5f);
  click(3, 2);
  tool("miArcC+2P");  // from (3, 2) to (1, 2) about (2, 2): the top half
  click(1, 2);
  click(2, 2);
  tool("miLine");  // the chain goes on from the arc's far end
  click(0.5f, 2);
  click(0.5f, 0.5f);
  const auto& t = model::tables();
  ASSERT_EQ(t.segcount, 5);
  EXPECT_EQ(t.sgtype[3], 3);  // counter-clockwise over the top
  EXPECT_FLOAT_EQ(t.xc[3], 2);
  EXPECT_FLOAT_EQ(t.yc[3], 2);

  testing_support::set_depths(0, 0.125f, 0.25f, 0.125f, 8, 10);
  document::settings().finishpasses = 1;
  // Start at the corner, along the bottom, outside.
  place_one({0.52f, 0.52f}, {1.5f, 0.52f}, {1.5f, 0.1f});
  EXPECT_TRUE(ui().boxes.empty());
  // The bottom edge at two depths, below it by the tool radius; the shipped
  // setup connects the passes, so the first pass's end is linked back along
  // its own cut to the second pass's start.
  ASSERT_EQ(t.pathcount, 3);
  const float r = model::tools().toolradius[model::tools().selectedtool];
  const struct {
    float x0, x1, z;
  } rows[] = {{0.5f, 3, -0.125f}, {3, 0.5f, -0.125f}, {0.5f, 3, -0.25f}};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.pstype[i], 1);
    EXPECT_EQ(t.psx0[i], rows[i - 1].x0);
    EXPECT_EQ(t.psx1[i], rows[i - 1].x1);
    EXPECT_FLOAT_EQ(t.psy0[i], 0.5f - r);
    EXPECT_FLOAT_EQ(t.psy1[i], 0.5f - r);
    EXPECT_EQ(t.psz[i], rows[i - 1].z);
  }
  keep_window_picture("part_drawn_and_pathed");
}
