/*
 * Covers the drawing picture with a widget that paints its own copy of the picture while
 * auto-redraw is off. SetAutoRedraw(false) takes the copy and shows the layer; pixels() hands the
 * copy's memory to transfers, and changed() repaints the rectangle they touched. Switching on
 * hides the layer and repaints the picture beneath.
 */
#include "engraving/gui/screen_layer.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>

#include "display/gui/picture_widget.h"

namespace engraving {

ScreenLayer::ScreenLayer(display::PictureWidget* picture, QWidget* window)
    : QWidget(picture), picture_(picture), window_(window) {
  setObjectName("picDrawingScreen");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  hide();
  picture->installEventFilter(this);
  set_placement_screen(this);
}

ScreenLayer::~ScreenLayer() {
  // Leaves a screen alone that was installed after this one.
  if (&placement_screen() == this) set_placement_screen(nullptr);
}

void ScreenLayer::take_picture() {
  if (!picture_) return;
  image_ = picture_->image().convertToFormat(QImage::Format_RGB32);
  setGeometry(picture_->rect());
}

void ScreenLayer::SetAutoRedraw(bool on) {
  if (on == auto_redraw_) return;
  auto_redraw_ = on;
  if (!on) {
    take_picture();
    show();
    raise();
  } else {
    hide();
    if (picture_) picture_->update();
  }
}

platform::PixelRows ScreenLayer::pixels() {
  if (auto_redraw_) take_picture();  // transfers then only reach a copy
  if (image_.isNull()) return {};
  // The stride is counted in pixels: RGB32 takes four bytes each, so 400 bytes per line give 100.
  return {reinterpret_cast<uint32_t*>(image_.bits()), image_.width(), image_.height(),
          static_cast<int>(image_.bytesPerLine() / 4)};
}

void ScreenLayer::changed(int x, int y, int w, int h) { update(QRect(x, y, w, h)); }

void ScreenLayer::SetMainWindowEnabled(bool on) {
  if (window_) window_->setEnabled(on);
}

bool ScreenLayer::MainWindowEnabled() const { return !window_ || window_->isEnabled(); }

void ScreenLayer::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

bool ScreenLayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::Resize) setGeometry(picture_->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace engraving
