// The docked bands of the real main window: tool windows put in when their
// band opens and unloaded when it closes, the clicks that open or close a
// band kept from the drawing, the snap menu, the statistics boxes and the
// view after the window or its bands change size.
#include "shell/bands.h"

#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/view.h"
#include "document/settings.h"
#include "editing/mouse_input.h"
#include "editing/state.h"
#include "model/records.h"
#include "shell/frm_statistics.h"
#include "shell/gui/shell_fixture.h"
#include "support/clock.h"

namespace {

class BandsTest : public shell_test::ShellFixture {
 protected:
  QDockWidget* dock(const char* name) { return qobject_cast<QDockWidget*>(w().abMain().band(name)); }
  // Lets queued band events and deferred deletes run.
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
};

TEST_F(BandsTest, ToolWindowOpensOnceAndClosesCleanly) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& ab = w().abMain();
  QPointer<QWidget> first = ab.hosted_window("barStatistics");
  ASSERT_NE(first, nullptr) << "the built-in layout opens the statistics band";
  EXPECT_EQ(first->objectName(), "frmStatistics");

  // Opening an open band changes nothing.
  ab.set_band_visible("barStatistics", true);
  settle();
  EXPECT_EQ(ab.hosted_window("barStatistics"), first);

  // The close box: the window is unloaded, the view refitted.
  auto& s = document::settings();
  const float size = s.viewsize, cx = s.viewcenterx, cy = s.viewcentery;
  display::main_fields().TaskQueueState = display::TQ_IDLE;
  dock("barStatistics")->close();
  settle();
  EXPECT_EQ(first, nullptr) << "unloaded";
  EXPECT_EQ(ab.hosted_window("barStatistics"), nullptr);
  EXPECT_FALSE(ab.band_open("barStatistics"));
  EXPECT_NE(display::main_fields().TaskQueueState, display::TQ_IDLE) << "the view was fitted again";
  EXPECT_EQ(s.viewsize, size);
  EXPECT_EQ(s.viewcenterx, cx);
  EXPECT_EQ(s.viewcentery, cy);

  // Opened again: a new window that shows the figures of now at once, and
  // (the side holding no other band) the view fitted to the narrower space.
  ab.set_band_visible("barProperties", false);
  settle();
  model::tables().segcount = 3;
  support::shell().update_status_bar();
  display::main_fields().TaskQueueState = display::TQ_IDLE;
  ab.set_band_visible("barStatistics", true);
  settle();
  EXPECT_NE(display::main_fields().TaskQueueState, display::TQ_IDLE) << "the view was fitted again";
  EXPECT_EQ(s.viewsize, size);
  auto* again = qobject_cast<frmStatistics*>(ab.hosted_window("barStatistics"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->lblEntities->text(), "3");
  EXPECT_EQ(w().lblEntities(), again->lblEntities);
}

TEST_F(BandsTest, AWindowThatSizesItsBandIsHostedOnceAndSizedOnce) {
  int made = 0;
  shell::set_tool_window("barText", "frmText",
                         [&made] {
                           ++made;
                           auto* w = new QWidget;
                           w->resize(333, 222);
                           return w;
                         },
                         true);
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& ab = w().abMain();
  EXPECT_EQ(made, 1) << "the layout load attaches the window, though its band is closed";
  ab.set_band_visible("barText", true);
  settle();
  EXPECT_EQ(made, 1) << "the band hosts it already";

  // Closing unloads the window; the next opening makes a new one and sizes
  // the band to it.
  ab.set_band_visible("barText", false);
  settle();
  EXPECT_EQ(ab.hosted_window("barText"), nullptr);
  ab.set_band_visible("barText", true);
  settle();
  EXPECT_EQ(made, 2);
  ASSERT_NE(ab.hosted_window("barText"), nullptr);
  EXPECT_EQ(ab.hosted_window("barText")->objectName(), "frmText");
  // Docked along the bottom, the band takes the window's height.
  EXPECT_EQ(dock("barText")->height(), 222);
  w().resizeDocks({dock("barText")}, {150}, Qt::Vertical);
  settle();
  const int height = dock("barText")->height();
  frmMain::abMain_BandOpen("barText");  // opened again without a close between
  settle();
  EXPECT_EQ(made, 2) << "no second copy";
  EXPECT_EQ(dock("barText")->height(), height) << "not sized again";
  EXPECT_NE(height, 222);
  shell::set_tool_window("barText", "frmText", nullptr, true);
}

// The user's own opening and closing of a band (its close box, floating
// it) reach the drawing's click block as one opening or closing each.
TEST_F(BandsTest, TheCloseBoxBlocksClicksAndFloatingABandDoesNot) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  settle();
  auto& m = editing::mouse_fields();
  support::set_fixed_timer(500);
  dock("barStatistics")->close();
  settle();
  EXPECT_EQ(m.ClickBlockTime, 500.0f) << "closed by its close box";
  EXPECT_EQ(m.IgnoreNextClick, 0);

  support::set_fixed_timer(600);
  w().abMain().set_band_visible("barStatistics", true);
  EXPECT_EQ(m.ClickBlockTime, 600.0f);
  EXPECT_EQ(m.IgnoreNextClick, -1) << "the next press after an opening is dropped";
  m.IgnoreNextClick = 0;

  QPointer<QWidget> window = w().abMain().hosted_window("barStatistics");
  support::set_fixed_timer(700);
  dock("barStatistics")->setFloating(true);
  settle();
  dock("barStatistics")->setFloating(false);
  settle();
  EXPECT_EQ(m.ClickBlockTime, 600.0f) << "a band floated and docked again neither closed nor opened";
  EXPECT_EQ(m.IgnoreNextClick, 0);
  EXPECT_EQ(w().abMain().hosted_window("barStatistics"), window);
  EXPECT_NE(window, nullptr);
}

TEST_F(BandsTest, SnapMenuShowsWhatSnappingAllowsAndTheConfiguredKinds) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.osnapfeatures = {0, -1, 0, -1, 0, -1, 0};  // end points, midpoint, perpendicular
  s.osnapactive = {0, 0, -1, 0, 0, 0, 0};      // a single pick does not count
  auto* menu = qobject_cast<QMenu*>(w().abMain().band("OSnapMenu"));
  ASSERT_NE(menu, nullptr);
  const char* configured[] = {"miOSnapEndpoints", "miOSnapCenter", "miOSnapMidpoint", "miOSnapQuadrant",
                              "miOSnapPerpendicular"};
  const char* single[] = {"miOSnapEndpointsSingle", "miOSnapCenterSingle", "miOSnapMidpointSingle",
                          "miOSnapQuadrantSingle", "miOSnapPerpendicularSingle"};
  for (bool snapping : {false, true}) {
    tool("OSnap")->setChecked(snapping);
    emit menu->aboutToShow();
    for (const char* n : configured) EXPECT_EQ(tool(n)->isVisible(), snapping) << n;
    for (const char* n : single) EXPECT_EQ(tool(n)->isVisible(), !snapping) << n;
    emit menu->aboutToHide();
  }
  EXPECT_TRUE(tool("miOSnapEndpoints")->isChecked());
  EXPECT_FALSE(tool("miOSnapCenter")->isChecked());
  EXPECT_TRUE(tool("miOSnapMidpoint")->isChecked());
  EXPECT_FALSE(tool("miOSnapQuadrant")->isChecked());
  EXPECT_TRUE(tool("miOSnapPerpendicular")->isChecked());
}

TEST(Statistics, BoxesStandSideBySideWhenThreeFitAndStackOtherwise) {
  frmStatistics stats;
  stats.show();
  const int width = stats.fraStats[0]->width();
  EXPECT_GT(width, stats.fraStats[1]->width()) << "the first box is slightly wider";
  stats.resize(3 * width, 100);
  EXPECT_EQ(stats.fraStats[1]->pos(), QPoint(stats.fraStats[0]->width(), 0));
  EXPECT_EQ(stats.fraStats[2]->pos(), QPoint(stats.fraStats[0]->width() + stats.fraStats[1]->width(), 0));
  stats.resize(3 * width - 1, 100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stats.fraStats[i]->pos(), QPoint(0, i * stats.fraStats[i]->height())) << i;
  EXPECT_EQ(stats.lblEntities->text(), "0");
  EXPECT_EQ(stats.lblToolPaths->text(), "0");
  EXPECT_EQ(stats.lblZoomLevel->text(), "0");
}

// At a far zoom the figure is longer than its box leaves beside the
// caption: it is shown whole (a figure cut at its left, "11627776" for
// "1 / 11627776", would read as a zoom in), and the caption gives way.
TEST(Statistics, AFigureTooLongForItsBoxIsShownWholeAndTheCaptionGivesWay) {
  frmStatistics stats;
  stats.resize(stats.fraStats[0]->width(), 100);
  stats.show();
  for (const char* zoom : {" 1", "1 / 2", "1 / 11627776", "1 / 134217728"}) {
    SCOPED_TRACE(zoom);
    stats.set_figures("14", "28", zoom);
    stats.fraStats[2]->layout()->activate();
    const QLabel* value = stats.lblZoomLevel;
    EXPECT_GE(value->width(), value->sizeHint().width()) << "the figure is cut";
    EXPECT_LE(value->geometry().right(), stats.fraStats[2]->contentsRect().right()) << "it runs out of its box";
  }
}

TEST_F(BandsTest, RestoringKeepsTheViewDraggingTheBorderResetsIt) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  testing_support::await_window_manager(&w());
  settle();
  ASSERT_TRUE(w().isMaximized());
  auto& s = document::settings();
  s.viewsize = s.fullviewsize / 4;
  s.viewcenterx = 1.25f;
  s.viewcentery = -0.5f;
  w().showNormal();
  testing_support::await_window_manager(&w());
  settle();
  ASSERT_FALSE(w().isMaximized());
  EXPECT_EQ(s.viewsize, s.fullviewsize / 4) << "restoring keeps centre and size";
  EXPECT_EQ(s.viewcenterx, 1.25f);
  EXPECT_EQ(s.viewcentery, -0.5f);

  w().resize(w().width() - 40, w().height() - 30);
  testing_support::await_window_manager(&w());
  settle();
  EXPECT_EQ(s.viewsize, s.fullviewsize) << "dragging the border gives the full view";

  s.viewsize = s.fullviewsize / 2;
  w().showMinimized();
  testing_support::await_window_manager(&w());
  settle();
  EXPECT_EQ(s.viewsize, s.fullviewsize / 2) << "minimising changes nothing";
}

// Whatever a band does to the room left for the drawing (the text window
// opening or closing, a band closed, floated, docked on another side), the
// view is fitted to the picture's new shape: a drawing unit stays as many
// pixels across as up.  The Full View tool brings a distorted view back.
TEST_F(BandsTest, BandChangesKeepTheScaleEqualAcrossAndUp) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  w().showNormal();
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(2));
  Tesk37_A::set_seg(1, model::SEG_LINE, 8, 0, 0, 4, 0, 0, 0);
  Tesk37_A::set_seg(2, model::SEG_LINE, 8, 4, 0, 4, 2, 0, 0);
  model::tables().segcount = 2;
  // Band events settled, then the staged redraw they queued run through
  // at once (its timer would take a tick a stage).
  auto idle = [] {
    settle();
    for (int i = 0; i < 10 && frmMain::TaskQueueState() != display::TQ_IDLE; ++i) frmMain::tmrTaskQueue_Timer();
    ASSERT_EQ(frmMain::TaskQueueState(), display::TQ_IDLE);
  };
  auto expect_true_scale = [this](const char* after) {
    const double across = frmMain::PixelsPerInchX(), up = -frmMain::PixelsPerInchY();
    EXPECT_NEAR(across / up, 1.0, 1e-4) << after << ": " << across << " across, " << up << " up";
    EXPECT_EQ(w().picDrawing()->width(), document::settings().picwidth) << after;
    EXPECT_EQ(w().picDrawing()->height(), document::settings().picheight) << after;
  };
  idle();
  expect_true_scale("start");
  auto& ab = w().abMain();
  const struct {
    const char* step;
    std::function<void()> act;
  } steps[] = {
      {"the Text window opened", [this] { tool("miText")->trigger(); }},
      {"the Text window closed", [&ab] { ab.set_band_visible("barText", false); }},
      {"statistics closed", [this] { dock("barStatistics")->close(); }},
      {"statistics opened", [&ab] { ab.set_band_visible("barStatistics", true); }},
      {"properties floated", [this] { dock("barProperties")->setFloating(true); }},
      {"properties docked again", [this] { dock("barProperties")->setFloating(false); }},
      {"the Text window opened again", [this] { tool("miText")->trigger(); }},
      {"the Text window docked on the left",
       [this] { w().addDockWidget(Qt::LeftDockWidgetArea, dock("barText")); }},
      {"the Text window closed again", [&ab] { ab.set_band_visible("barText", false); }},
  };
  for (const auto& step : steps) {
    step.act();
    idle();
    expect_true_scale(step.step);
  }

  // A view left distorted (as one fitted to another shape) comes back true
  // with the Full View tool, here the extents of the two lines.
  auto& s = document::settings();
  s.aspectx *= 1.5f;
  frmMain::redrawscreen(nullptr, true, true, true);
  ASSERT_LT(frmMain::PixelsPerInchX() / -frmMain::PixelsPerInchY(), 0.8);
  tool("miFullView")->trigger();
  idle();
  expect_true_scale("Full View");
}

}  // namespace
