#pragma once
// The real main window (offscreen) in a program folder of its own per test,
// started on the shipped sample plate, and what the display tests look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "common/test_support.h"
#include "display/draw.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/settings.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"

namespace display_window_test {

inline QRgb rgb_of(int32_t palette_or_value) {
  const int32_t c = Utilities::ColorValue(palette_or_value);
  return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

inline int count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
  return n;
}

using testing_support::when_modal;

class ViewWindowTest : public testing_support::MainWindowFixture {
 protected:
  void click(const char* name) {
    ASSERT_TRUE(tool(name)->isEnabled()) << name;
    tool(name)->trigger();
  }
  display::PictureWidget& picture() { return *w().picDrawing(); }
  QImage image() { return picture().image().copy(); }
  support::ScriptedUi& ui() { return testing_support::ui(); }

  // Starts the program on the sample plate and lets the staged redraw end.
  void open_plate() {
    start_on_sample_plate();
    settle();
    ASSERT_GT(model::tables().segcount, 0);
    ASSERT_GT(model::tables().pathcount, 0);
  }
  void settle() {
    QApplication::processEvents();
    for (int i = 0; i < 10 && frmMain::TaskQueueState() != display::TQ_IDLE; ++i) frmMain::tmrTaskQueue_Timer();
    frmMain::tmrTaskQueue_Timer();
    QApplication::processEvents();
  }
  // The world window the picture shows.
  QRectF world() {
    return QRectF(picture().ScaleLeft(), picture().ScaleTop() + picture().ScaleHeight(), picture().ScaleWidth(),
                  -picture().ScaleHeight());
  }
  float ratio() { return document::settings().fullviewsize / document::settings().viewsize; }
};

}  // namespace display_window_test
