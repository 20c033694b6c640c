// The View commands, printing and blinking driven through the real main
// window (offscreen) on the shipped sample plate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/test_support.h"
#include "window_fixture.h"
#include "display/blink.h"
#include "display/manual_blink_clock.h"
#include "display/draw.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/view_commands.h"
#include "display/zoom.h"
#include "document/settings.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/extents.h"
#include "support/clock.h"
#include "model/tables.h"
#include "platform/gui/printer_settings.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/shell_hooks.h"
#include "toolpath/gui/dlgEditPath.h"

namespace {

using namespace display_window_test;

TEST_F(ViewWindowTest, ZoomInOutCenterAndFullViewFromTheirTools) {
  open_plate();
  auto& s = document::settings();
  const float full = s.viewsize;
  const QString full_zoom = w().lblZoomLevel()->text();
  EXPECT_EQ(full_zoom.toStdString(), " 1");

  click("miZoomIn");
  EXPECT_FLOAT_EQ(s.viewsize, full / 2);
  EXPECT_EQ(w().lblZoomLevel()->text().toStdString(), " 2");
  EXPECT_NEAR(world().width(), 2 * full * s.aspectx / 2, 1e-4);
  for (int k = 0; k < 8; ++k) click("miZoomIn");  // stops at 64
  EXPECT_FLOAT_EQ(ratio(), 64);
  EXPECT_EQ(w().lblZoomLevel()->text().toStdString(), " 64");

  click("miFullView");  // with a drawing: its extents
  click("miZoomOut");
  const float extents_size = s.viewsize / 2;
  EXPECT_NEAR(ratio(), full / (2 * extents_size), 1e-5);

  click("miFullView");
  s.viewsize = full;
  click("miZoomOut");
  EXPECT_EQ(w().lblZoomLevel()->text().toStdString(), "1 / 2");

  display::markers().markerx = 1.25f;
  display::markers().markery = 0.5f;
  click("miCenter");
  EXPECT_FLOAT_EQ(s.viewcenterx, 1.25f);
  EXPECT_FLOAT_EQ(s.viewcentery, 0.5f);
  EXPECT_NEAR(world().center().x(), 1.25, 1e-4);
  EXPECT_NEAR(world().center().y(), 0.5, 1e-4);
}

TEST_F(ViewWindowTest, ZoomExtentsAndFullViewShowTheWholeDrawingWithAMargin) {
  open_plate();
  float xmin, ymin, xmax, ymax;
  ASSERT_TRUE(Utilities::GetDrawingExtents(xmin, ymin, xmax, ymax));
  click("miZoomExtents");
  const QRectF shown = world();
  const double dx = xmax - xmin, dy = ymax - ymin;
  EXPECT_TRUE(
      shown.contains(QRectF(xmin - 0.05 * dx, ymin - 0.05 * dy, 1.1 * dx, 1.1 * dy).adjusted(1e-4, 1e-4, -1e-4, -1e-4)));
  // The limiting axis is filled exactly.
  EXPECT_TRUE(std::fabs(shown.width() - 1.1 * dx) < 1e-4 || std::fabs(shown.height() - 1.1 * dy) < 1e-4);
  EXPECT_NEAR(shown.center().x(), (xmin + xmax) / 2.0, 1e-4);

  // Every entity pixel of the plate lies inside the picture: nothing touches the border.
  const QImage img = image();
  const QRgb ink = rgb_of(document::settings().drawcolor);
  for (int x = 0; x < img.width(); ++x) {
    EXPECT_NE(img.pixel(x, 0) & 0xffffff, ink & 0xffffff);
    EXPECT_NE(img.pixel(x, img.height() - 1) & 0xffffff, ink & 0xffffff);
  }
  const QRectF by_tool = world();
  click("miZoomIn");
  click("miFullView");
  // The same view, up to a rounding in the last place that some picture
  // sizes give (a millionth of the view, far below a pixel).
  const QRectF again = world();
  const double still = 1e-6 * by_tool.width();
  EXPECT_NEAR(again.left(), by_tool.left(), still);
  EXPECT_NEAR(again.right(), by_tool.right(), still);
  EXPECT_NEAR(again.top(), by_tool.top(), still);
  EXPECT_NEAR(again.bottom(), by_tool.bottom(), still);

  // With nothing drawn the Full View tool shows the stock again.
  click("miNew");
  settle();
  auto& s = document::settings();
  EXPECT_FLOAT_EQ(s.viewsize, s.fullviewsize);
  click("miZoomIn");
  click("miFullView");
  settle();
  EXPECT_FLOAT_EQ(s.viewsize, s.fullviewsize);
  EXPECT_EQ(w().lblZoomLevel()->text().toStdString(), " 1");
}

TEST_F(ViewWindowTest, ZoomWindowArmsThePickAndTheViewFitsTheRectangle) {
  open_plate();
  auto& st = editing::AppState();
  st.DrawMode(editing::dmSelect);
  click("miZoomWindow");
  EXPECT_EQ(st.pendingaction(), editing::paZoomWindow);
  EXPECT_EQ(w().panel(2)->text().toStdString(), "Select zoom window with mouse.");
  // What the drawing's mouse handlers do at the release.
  st.pendingaction(editing::paNone);
  frmMain::zoomwindow(1, 1, 2, 1.5);
  frmMain::restore_after_zoom_window();
  EXPECT_EQ(st.DrawMode(), editing::dmSelect);
  EXPECT_TRUE(tool("miSelect")->isChecked());
  const QRectF shown = world();
  EXPECT_TRUE(shown.contains(QRectF(1, 1, 1, 0.5)));
  EXPECT_NEAR(std::min(shown.width(), 2 * shown.height()), 1.0, 1e-4);
  EXPECT_EQ(shown.center(), QPointF(1.5, 1.25));
}

TEST_F(ViewWindowTest, PanModeShowsItsPointerAndDragsTheView) {
  open_plate();
  auto& st = editing::AppState();
  click("miPan");
  EXPECT_TRUE(tool("miPan")->isChecked());
  EXPECT_EQ(st.pendingaction(), editing::paPan);
  EXPECT_EQ(w().panel(2)->text().toStdString(), "Click spot to Pan to with mouse.");
  EXPECT_EQ(w().cursor().shape(), Qt::BitmapCursor);  // the shipped pansmall.ico
  const QPointF before = world().center();
  frmMain::pan_view(0.5, -0.25);
  EXPECT_EQ(w().cursor().shape(), Qt::BitmapCursor);
  EXPECT_NEAR(world().center().x(), before.x() - 0.5, 1e-4);
  EXPECT_NEAR(world().center().y(), before.y() + 0.25, 1e-4);
  click("miPan");
  EXPECT_FALSE(tool("miPan")->isChecked());
  EXPECT_EQ(st.pendingaction(), editing::paNone);
  EXPECT_EQ(w().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewWindowTest, TheFourSwitchesShowAndHideWhatTheyNameOnThePicture) {
  open_plate();
  auto& s = document::settings();
  const QRgb stock = rgb_of(s.stockcolor), marker = rgb_of(s.markercolor);
  const QRgb path = rgb_of(model::tools().toolpathcolor[model::tables().psattr[1] % 100]);
  struct Case {
    const char* tool;
    int16_t* value;
    QRgb colour;
  } cases[] = {
      {"miShowPartTemplate", &s.parttemplate, stock},
      {"miShowEndMarkers", &s.endmarkers, marker},
      {"miShowToolPaths", &s.showtoolpaths, path},
      {"miToolRadiusOutline", &s.tooloutline, path},
  };
  s.showtoolpaths = 1, s.parttemplate = 1, s.endmarkers = 0, s.tooloutline = 0;
  frmMain::Update_menu_checks();
  frmMain::redrawscreen();
  for (const auto& c : cases) {
    const int before = count(image(), c.colour);
    const int16_t was = *c.value;
    click(c.tool);
    EXPECT_EQ(*c.value, 1 - was) << c.tool;
    EXPECT_EQ(tool(c.tool)->isChecked(), *c.value == 1) << c.tool;
    const int after = count(image(), c.colour);
    if (*c.value == 1)
      EXPECT_GT(after, before + 20) << c.tool;
    else
      EXPECT_LT(after, before / 4) << c.tool;
    click(c.tool);
    EXPECT_EQ(*c.value, was) << c.tool;
    EXPECT_EQ(count(image(), c.colour), before) << c.tool;
  }

  // Redraw wipes what the picture holds beyond the drawing.
  const QImage clean = image();
  picture().Line(0, 0, 1, 1, 255);
  ASSERT_NE(image(), clean);
  click("miReDraw");
  EXPECT_EQ(image(), clean);
}

TEST_F(ViewWindowTest, WheelTurnsOnThePictureReachTheListenerOnlyWhilePlacingText) {
  open_plate();
  std::vector<std::pair<int, int>> turns;  // scroll, shift
  frmMain::set_MouseWheel_listener([&](int32_t scroll, int16_t, int16_t shift, float, float, bool& handled) {
    turns.push_back({scroll, shift});
    handled = true;
  });
  // Mouse input on the picture comes back 125 ms after a redraw.
  ASSERT_TRUE(QTest::qWaitFor([&] { return picture().isEnabled(); }, 1000));
  auto turn = [&](int delta, Qt::KeyboardModifiers mods) {
    const QPointF at(20, 20);
    QWheelEvent e(at, picture().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&picture(), &e);
    return e.isAccepted();
  };
  const float size = document::settings().viewsize;
  turn(120, Qt::NoModifier);  // not placing text: the wheel does nothing
  EXPECT_TRUE(turns.empty());
  EXPECT_FLOAT_EQ(document::settings().viewsize, size);

  editing::AppState().pendingaction(editing::paPlaceText);
  support::set_fixed_timer(10);
  EXPECT_TRUE(turn(-120, Qt::ControlModifier));
  support::set_fixed_timer(11);
  EXPECT_TRUE(turn(60, Qt::NoModifier));  // half a notch: kept for the next
  EXPECT_TRUE(turn(60, Qt::ShiftModifier));
  EXPECT_THAT(turns, ::testing::ElementsAre(std::pair{-1, 2}, std::pair{1, 1}));
}

TEST_F(ViewWindowTest, PathEditorBlinksTheElementItShowsOnTheScreen) {
  open_plate();
  auto& t = model::tables();
  const QRgb path = rgb_of(model::tools().toolpathcolor[t.psattr[1] % 100]) & 0xffffff;
  const QRgb white = qRgb(255, 255, 255) & 0xffffff, grey = rgb_of(7) & 0xffffff;
  // The middle of path row 1, which the editor shows first; hidden, so the
  // redraw leaves it out and the blink ends in light grey.
  const float mx = (t.psx0[1] + t.psx1[1]) / 2, my = (t.psy0[1] + t.psy1[1]) / 2;
  ASSERT_EQ(t.pstype[1], model::PATH_LINE);
  t.psvisible[1] = 0;
  frmMain::redrawscreen();
  auto at_row1 = [&] {
    return picture().image().pixel(static_cast<int>(std::lround(picture().PixelX(mx))),
                                   static_cast<int>(std::lround(picture().PixelY(my)))) &
           0xffffff;
  };
  std::vector<QRgb> seen;
  bool running_at_end = true;
  dlgEditPath& editor = dlgEditPath::instance();
  // The blink's later draws wait on a clock stepped here instead of the
  // window's timers, so each draw is seen however slowly the test runs.
  display_test::ManualBlinkClock clock;
  // Looked at while the editor is up: the first draw (erasing) at once, the
  // second (the tool colour) one pause later, erased again after the next,
  // and left grey after the third.
  when_modal<QWidget>([&](QWidget*) {
    seen.push_back(at_row1());
    while (clock.tick()) seen.push_back(at_row1());
    running_at_end = display::blink_running();
    editor.close();
  });
  frmMain::mnuCAMEditPathCycle_Click();
  EXPECT_THAT(seen, ::testing::ElementsAre(white, path, white, grey));
  EXPECT_THAT(clock.pauses, ::testing::ElementsAre(100, 100, 100));
  EXPECT_FALSE(running_at_end);
  ASSERT_FALSE(support::shell().blinks().empty());
  EXPECT_EQ(support::shell().blinks()[0].row_or_group, 1);
}

}  // namespace
