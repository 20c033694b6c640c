// Gestures on the real main window's drawing: zoom window and pan give the
// editing state back, Ctrl+drag pans, rubber bands and previews vanish
// without a trace, measuring, and the pointer moved onto the snapped point.
#include "editing/gui/mouse_fixture.h"

#include <QCursor>
#include <functional>
#include <vector>

#include "editing/pending.h"
#include "common/display_server.h"
#include "display/main_window_events.h"
#include "model/geom_rows.h"
#include "support/clock.h"

namespace {

using mouse_test::MouseWindowTest;

}  // namespace

TEST_F(MouseWindowTest, ZoomWindowGivesBackThePendingActionAndDrawMode) {
  start_empty();
  struct Case {
    const char* mode_tool;  // nullptr: no mode
    int32_t pending_after, mode_after;
  };
  const Case cases[] = {
      {"miLine", editing::paNone, editing::dmLine},
      {"miSelect", editing::paSelect, editing::dmSelect},
      {nullptr, editing::paNone, editing::dmNone},
  };
  auto& st = editing::AppState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode_tool ? c.mode_tool : "no mode");
    tool("miFullView");
    if (c.mode_tool) {
      tool(c.mode_tool);
    } else {
      st.pendingaction(0);
      st.DrawMode(0);
    }
    const float before = document::settings().viewsize;
    tool("miZoomWindow");
    EXPECT_EQ(prompt(), "Select zoom window with mouse.");
    drag(2, 1, 4, 2);
    EXPECT_EQ(st.pendingaction(), c.pending_after);
    EXPECT_EQ(st.DrawMode(), c.mode_after);
    EXPECT_LT(document::settings().viewsize, before / 2);
    EXPECT_NEAR(document::settings().viewcenterx, 3, 0.05);
    EXPECT_NEAR(document::settings().viewcentery, 1.5, 0.05);
    EXPECT_EQ(model::tables().segcount, 0) << "the drag draws nothing";
  }
}

TEST_F(MouseWindowTest, PanModeDragsTheViewAndStaysUntilSwitchedOff) {
  start_empty();
  tool("miCircleC+1P");
  tool("miPan");
  EXPECT_EQ(prompt(), "Click spot to Pan to with mouse.");
  // The pointer goes down on (4, 3) and is dragged 65 pixels right and
  // down in two steps; the grabbed point stays under it.
  const QPoint p0 = px(4, 3), p1 = p0 + QPoint(30, 40), p2 = p0 + QPoint(65, 65);
  press_px(p0);
  move_px(p1);  // each step redraws; the picture is deaf until the timer
  settle();
  move_px(p2);
  settle();
  release_px(p2);
  settle();
  EXPECT_NEAR(picture().UserX(p2.x()), 4, 1.5 * unit());
  EXPECT_NEAR(picture().UserY(p2.y()), 3, 1.5 * unit());
  EXPECT_EQ(editing::AppState().pendingaction(), editing::paPan);
  EXPECT_EQ(model::tables().segcount, 0);

  // A move that reports no button (the release was lost while the picture
  // was deaf) finishes the drag.
  press_px(p0);
  move_px(p1);
  settle();
  const auto& view = document::settings();
  const float kept_x = view.viewcenterx, kept_y = view.viewcentery;
  held_ = Qt::NoButton;
  move_px(p1);
  EXPECT_EQ(editing::main_fields().MouseIsDown, 0);
  settle();
  // Unmoved: the redraw may round the centre in its last place, which is
  // far less than a pixel.
  const float still = 0.01f * unit();
  EXPECT_NEAR(view.viewcenterx, kept_x, still);
  EXPECT_NEAR(view.viewcentery, kept_y, still);
  release_px(p1);  // the late release then moves nothing
  settle();
  EXPECT_NEAR(view.viewcenterx, kept_x, still);
  EXPECT_NEAR(view.viewcentery, kept_y, still);

  tool("miPan");  // off: the circle mode comes back
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(editing::AppState().DrawMode(), editing::dmCircleC1P);
}

TEST_F(MouseWindowTest, CtrlDragPansInADrawModeAndDrawsNothing) {
  start_empty();
  tool("miLine");
  auto& s = document::settings();
  const float cx = s.viewcenterx, cy = s.viewcentery;
  press(4, 3, Qt::LeftButton, Qt::ControlModifier);
  move(5, 3.5f, Qt::ControlModifier);
  EXPECT_EQ(picture().MousePointer(), 99) << "the pan pointer while the drawing moves";
  settle();
  EXPECT_NEAR(s.viewcenterx, cx - 1, 2 * unit());
  EXPECT_NEAR(s.viewcentery, cy - 0.5f, 2 * unit());
  release(5, 3.5f, Qt::LeftButton, Qt::ControlModifier);
  settle();
  EXPECT_EQ(picture().MousePointer(), 0);
  EXPECT_EQ(model::tables().segcount, 0);
  EXPECT_EQ(editing::AppState().DrawMode(), editing::dmLine);
  EXPECT_EQ(editing::main_fields().MouseIsDown, 0);
}

// Every rubber band and preview is drawn with the not-xor pen: moved on and
// back, the picture is pixel for pixel what it was with the band at the
// first place.  The snap marker comes and goes the same way.
TEST_F(MouseWindowTest, RubberBandsAndPreviewsDrawnTwiceLeaveNoTrace) {
  start_empty();
  geom_test::line(6, 1, 7, 1);  // an end point at (6, 1) to snap to
  auto& s = document::settings();
  s.osnapenabled = -1;
  s.osnapfeatures[editing::osEndpoint] = -1;
  editing::AppState().RevertOSnapFeatures();
  settle();
  struct Case {
    const char* name;
    std::function<void()> arm;
    Qt::KeyboardModifiers second = {};  // modifiers of the second move
  };
  auto mode = [this](const char* t, bool with_second_click) {
    return [this, t, with_second_click] {
      tool(t);
      click(1, 1, Qt::RightButton);
      if (with_second_click) click(3, 1.5f);
    };
  };
  const Case cases[] = {
      {"line", mode("miLine", false)},
      {"rectangle", mode("miRectangle", false)},
      {"circle by centre", mode("miCircleC+1P", false)},
      {"circle through three points", mode("miCircle3P", true)},
      {"arc through three points", mode("miArc3P", true)},
      {"arc by centre, Shift on the way", mode("miArcC+2P", true), Qt::ShiftModifier},
      {"select window", [this] { tool("miSelect"); }},
      {"zoom window", [this] { tool("miZoomWindow"); }},
      {"measuring", [this] { tool("miMeasureDist"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arm();
    const QImage plain = image();
    press(2, 2.5f);
    move(2.4f, 3);
    const QImage first = image();
    EXPECT_GT(mouse_test::differing_pixels(plain, first), 10) << "a band shows";
    move(6.02f, 1.02f, c.second);  // near the end point: the snap marker too
    move(4, 4, c.second);
    move(2.4f, 3);
    EXPECT_EQ(mouse_test::differing_pixels(first, image()), 0);
    // Out of the mode, the release makes nothing.
    editing::AppState().pendingaction(0);
    editing::AppState().DrawMode(0);
    release(2.4f, 3);
    settle();
  }
}

TEST_F(MouseWindowTest, MeasuringShowsStartEndAndDistanceWhileDragging) {
  start_empty();
  geom_test::line(1, 1, 4, 1);
  auto& s = document::settings();
  s.cursorgrid = 0.5f;
  s.cursorgridf = 1;
  s.osnapenabled = -1;
  s.osnapfeatures[editing::osEndpoint] = -1;
  frmMain::redrawscreen();
  settle();
  tool("miMeasureDist");
  EXPECT_EQ(prompt(), "Click on start-point and drag to end-point.  ");
  const QImage plain = image();
  press(1.03f, 1.02f);  // snaps to the end point (1, 1)
  move(3.1f, 2.9f);     // no feature point: the grid (3, 3)
  EXPECT_EQ(prompt(),
            "Click on start-point and drag to end-point.    Start (X=1, Y=1),  End (X=3, Y=3),  Distance = 2.8284");
  move(3.97f, 1.02f);  // the far end point
  EXPECT_EQ(prompt(), "Click on start-point and drag to end-point.    Start (X=1, Y=1),  End (X=4, Y=1),  Distance = 3");
  release(3.97f, 1.02f);
  settle();
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  EXPECT_EQ(mouse_test::differing_pixels(plain, image()), 0) << "the redraw took the figure away";
}

TEST_F(MouseWindowTest, GridSnapTimerPutsThePointerOnTheSnappedPoint) {
  start_empty();
  auto& s = document::settings();
  s.cursorgrid = 1;
  s.cursorgridf = 1;
  tool("miLine");
  testing_support::move_pointer_to(&picture(), px(2.3f, 2.2f));  // the pointer over the drawing
  press(2.1f, 2.2f);
  move(2.3f, 2.2f);
  EXPECT_TRUE(editing::mouse_fields().tmrGridSnap_Enabled);
  EXPECT_EQ(editing::main_fields().cursorx, 2);
  EXPECT_EQ(editing::main_fields().cursory, 2);
  QTest::qWait(450);  // the 375 ms one shot fires
  EXPECT_FALSE(editing::mouse_fields().tmrGridSnap_Enabled);
  EXPECT_EQ(picture().mapFromGlobal(QCursor::pos()), px(2, 2));
  release(2, 2);
  settle();
  EXPECT_EQ(model::tables().segcount, 1);
  EXPECT_EQ(model::tables().x1[1], 2);
  EXPECT_EQ(model::tables().y1[1], 2);
}

// Text placement and the vertex drag are done by their own routines; the
// mouse hands them the pointer through one listener each.
TEST_F(MouseWindowTest, TextPlacementAndVertexDragGetThePointer) {
  start_empty();
  struct Listener : frmMain::MainWindowEvents {
    std::vector<std::string> heard;
    void MouseMove(int16_t b, int16_t, float, float) override { heard.push_back("move " + std::to_string(b)); }
    void MouseUp(int16_t b, int16_t, float, float) override { heard.push_back("up " + std::to_string(b)); }
  } text;
  frmMain::set_event_listener(&text);
  editing::AppState().pendingaction(editing::paPlaceText);
  editing::main_fields().KeyboardCaptured = -1;
  move(2, 2);
  press(2, 2);
  EXPECT_EQ(editing::main_fields().KeyboardCaptured, 0);
  release(2, 2);
  settle();
  EXPECT_EQ(text.heard, (std::vector<std::string>{"move 0", "up 1"}));
  EXPECT_EQ(model::tables().segcount, 0);
  frmMain::set_event_listener(nullptr);

  std::vector<std::string> heard;
  heard.clear();
  editing::set_vertex_drag({[&](float, float) { heard.push_back("grab"); },
                            [&](float, float) { heard.push_back("band"); },
                            [&](float, float) { heard.push_back("drop"); }});
  editing::AppState().pendingaction(editing::paMoveEndpoint);
  press(2, 2);
  move(3, 3);
  release(3, 3);
  settle();
  EXPECT_EQ(heard, (std::vector<std::string>{"grab", "band", "band", "drop"}));
  EXPECT_EQ(editing::AppState().pendingaction(), 0);
  editing::set_vertex_drag({});
}
