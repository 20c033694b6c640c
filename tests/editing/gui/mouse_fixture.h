#pragma once
// The real main window (offscreen) with the mouse and keys on its drawing
// picture: presses, moves and releases at drawing points, the redraw timers
// run by hand, and what the picture and the status bar show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/main_window_fixture.h"
#include "common/placing.h"
#include "common/test_support.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/settings.h"
#include "editing/mouse_input.h"
#include "editing/state.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"

namespace mouse_test {

namespace fs = std::filesystem;

class MouseWindowTest : public testing_support::MainWindowFixture {
 protected:
  // An empty drawing, the first view drawn.
  void start_empty() {
    ASSERT_TRUE(frmMain::Form_Initialize(""));
    testing_support::await_window_manager(&w());
    settle();
  }
  // A copy of the shipped sample plate, the first view drawn.
  void start_on_sample() {
    start_on_sample_plate();
    settle();
  }
  // The staged redraw run to its end, and the picture taking mouse input
  // again (the timers' work, done at once).
  void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    for (int i = 0; i < 10 && frmMain::TaskQueueState() != display::TQ_IDLE; ++i) frmMain::tmrTaskQueue_Timer();
    frmMain::tmrEventEnable_Timer();
    QApplication::processEvents();
  }

  display::PictureWidget& picture() { return *w().picDrawing(); }
  QImage image() { return picture().image().copy(); }
  std::string prompt() { return w().panel(2)->text().toStdString(); }
  support::ScriptedUi& ui() { return testing_support::ui(); }

  void tool(const char* name) {
    QAction* t = w().abMain().tool(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->isEnabled()) << name;
    t->trigger();
    settle();
  }

  // The pixel of a drawing point at the current view.
  QPoint px(float x, float y) {
    return QPoint(static_cast<int>(std::lround(picture().PixelX(x))),
                  static_cast<int>(std::lround(picture().PixelY(y))));
  }
  // Drawing units per pixel of the current view.
  float unit() { return std::fabs(picture().ScaleWidth()) / picture().PixelWidth(); }

  // Mouse events on the picture, at drawing points.  Presses and releases
  // are QtTest's; moves carry the buttons held and the modifier keys.
  void press(float x, float y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    press_px(px(x, y), b, m);
  }
  void release(float x, float y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    release_px(px(x, y), b, m);
  }
  // At pixels, for gestures that move the view under the pointer.
  void press_px(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(&picture(), b, m, at);
    held_ |= b;
  }
  void release_px(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    held_ &= ~Qt::MouseButtons(b);
    QTest::mouseRelease(&picture(), b, m, at);
  }
  void move(float x, float y, Qt::KeyboardModifiers m = {}) { move_px(px(x, y), m); }
  void move_px(QPoint at, Qt::KeyboardModifiers m = {}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(picture().mapTo(&w(), at)),
                  QPointF(picture().mapToGlobal(at)), Qt::NoButton, held_, m);
    QApplication::sendEvent(&picture(), &e);
  }
  // A click: press, a move onto the point, release; then the redraw ends.
  void click(float x, float y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    press(x, y, b, m);
    move(x, y, m);
    release(x, y, b, m);
    settle();
  }
  // Press at one point, moves on the way, release at the other.
  void drag(float x0, float y0, float x1, float y1, Qt::KeyboardModifiers m = {}) {
    press(x0, y0, Qt::LeftButton, m);
    move((x0 + x1) / 2, (y0 + y1) / 2, m);
    move(x1, y1, m);
    release(x1, y1, Qt::LeftButton, m);
    settle();
  }
  // Place One Path Segment chosen by its tool and given its three clicks
  // with the mouse (the prompts and picks checked on the way).
  void place_one(testing_support::ClickAt start, testing_support::ClickAt direction, testing_support::ClickAt side) {
    testing_support::place_one_by_three_clicks([this] { tool("miPlaceOnePathSegment"); },
                                               [this](float x, float y) { click(x, y); }, [this] { return prompt(); },
                                               start, direction, side);
  }

  Qt::MouseButtons held_;
};

// Pixels that differ between two images of the same size.
inline int differing_pixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// True when a pixel within two pixels of `at` differs between the images.
inline bool changed_near(const QImage& a, const QImage& b, QPoint at) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (a.valid(p) && a.pixel(p) != b.pixel(p)) return true;
    }
  return false;
}

}  // namespace mouse_test
