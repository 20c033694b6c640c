/*
 * Draws lines, boxes, circles, arcs and text into an off-screen image, which paint events then
 * copy to the widget. The drawing methods turn user units into pixels and share one painter,
 * opened on first use by painter_for and left open between calls. Code that reads, replaces or
 * clears the image calls end_painting first, and the next drawing call opens a new painter. The
 * rest handles input: focus across a short disabling, the window's cursor, and wheel turns passed
 * on as whole notches.
 */
#include "display/gui/picture_widget.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "display/view_commands.h"
#include "platform/clip.h"

namespace display {

namespace {
// Red is the lowest byte, then green, then blue: 255 is pure red, 16711680 pure blue.
QColor to_qcolor(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Clips the segment to the rectangle [lo, hi] (Liang-Barsky); false when
// nothing of it lies inside.  Keeps far-away coordinates out of the rasterizer.
bool clip(double& x0, double& y0, double& x1, double& y1, double lox, double loy, double hix, double hiy) {
  double t0, t1;
  if (!platform::clip_segment(x0, y0, x1, y1, lox, loy, hix, hiy, t0, t1)) return false;
  const double dx = x1 - x0, dy = y1 - y0;
  // The new start waits in nx0 and ny0 because the new end is still measured from the old start.
  // From 0 to 100 with t0 0.25 and t1 0.5, the result is 25 to 50.
  double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  return true;
}

constexpr double kTwoPi = 6.283185307179586;
}  // namespace

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // At least one pixel each way, since a painter cannot open on a null image.
  resize_image(std::max(width(), 1), std::max(height(), 1));
}

// The painter has to end before the image it paints on is destroyed.
PictureWidget::~PictureWidget() { end_painting(); }

// Const so that SaveImage and Pixels can call it; does nothing when no painter is open.
void PictureWidget::end_painting() const {
  auto& self = const_cast<PictureWidget&>(*this);
  if (self.painter_) {
    self.painter_->end();
    self.painter_.reset();
  }
}

const QImage& PictureWidget::image() {
  end_painting();
  return image_;
}

// Keeps the old picture at the top left and fills new area with white. Going from 100x80 to 120x60
// adds 20 white columns and drops the bottom 20 rows. An unchanged size leaves the image and the
// open painter alone.
void PictureWidget::resize_image(int w, int h) {
  if (w == image_.width() && h == image_.height()) return;
  end_painting();
  QImage next(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

void PictureWidget::Resize(int pixel_width, int pixel_height) {
  resize(pixel_width, pixel_height);
  // Qt may hold back the resize event of a hidden widget, so the image is resized at once; the
  // later event then finds the size unchanged.
  resize_image(pixel_width, pixel_height);
}

void PictureWidget::resizeEvent(QResizeEvent* event) {
  resize_image(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
  emit resized();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  end_painting();
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void PictureWidget::SetEnabled(bool on) {
  if (on == isEnabled()) return;
  if (!on) {
    // A redraw disables the picture for a moment; the keyboard focus it
    // had (Enter is a click there) comes back with the mouse input.  The
    // focus within the main window counts, also while a dialog or a menu
    // is active over it.
    had_focus_ = window()->focusWidget() == this;
    setEnabled(false);
    // Read after disabling, which can move the focus. If the same widget still has it on enabling,
    // nothing else took it meanwhile.
    focus_moved_to_ = window()->focusWidget();
    return;
  }
  setEnabled(true);
  if (had_focus_ && window()->focusWidget() == focus_moved_to_.data()) setFocus(Qt::OtherFocusReason);
  had_focus_ = false;
}

void PictureWidget::TakeFocus() {
  if (isEnabled()) {
    setFocus(Qt::OtherFocusReason);
    return;
  }
  // Disabled by a redraw: the focus comes when it takes input again, unless
  // something else takes the focus meanwhile.
  had_focus_ = true;
  focus_moved_to_ = window()->focusWidget();
}

// The cursor is set on the whole window, and the number is kept so that SetMouseIcon can show a
// newly loaded icon while 99 is in force.
void PictureWidget::SetMousePointer(int pointer) {
  pointer_ = pointer;
  QWidget* w = window();
  if (pointer == 11)
    w->setCursor(Qt::WaitCursor);
  else if (pointer == 13)
    w->setCursor(Qt::BusyCursor);
  else if (pointer == 99)
    w->setCursor(icon_cursor_);
  else
    w->unsetCursor();
}

bool PictureWidget::SetMouseIcon(const std::string& file) {
  const QPixmap icon(QString::fromStdString(file));
  // A file that gives no picture leaves the earlier icon in use.
  if (icon.isNull()) return false;
  icon_cursor_ = QCursor(icon);  // the hot spot in the middle
  if (pointer_ == 99) window()->setCursor(icon_cursor_);
  return true;
}

void PictureWidget::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  wheel_rest_ += delta.y() != 0 ? delta.y() : delta.x();  // Alt turns some wheels sideways
  // Fine-grained wheels send parts of a notch, 120 units being a whole one. Three events of 50 add
  // up to 150: one notch goes out and 30 stays. Division truncates toward zero, so turning back
  // works alike.
  const int notches = wheel_rest_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_rest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return event->accept();
  const Qt::MouseButtons b = event->buttons();
  const Qt::KeyboardModifiers m = event->modifiers();
  const auto button = static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                                           (b & Qt::MiddleButton ? 4 : 0));
  const auto shift = static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                          (m & Qt::AltModifier ? 4 : 0));
  // Limited before the cast, so a far-off position stops at the 16-bit range instead of wrapping
  // round.
  auto to16 = [](double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); };
  bool handled = false;
  frmMain::MouseWheel1_MouseWheel(notches, button, shift, to16(event->position().x()), to16(event->position().y()),
                                  handled);
  event->setAccepted(handled);
}

bool PictureWidget::SaveImage(const std::string& path) const {
  end_painting();
  // The format is given outright, so the file is a BMP whatever its extension.
  return image_.save(QString::fromStdString(path), "BMP");
}

platform::RgbImage PictureWidget::Pixels() const {
  end_painting();
  const QImage rgb = image_.convertToFormat(QImage::Format_RGB888);
  platform::RgbImage out;
  out.width = rgb.width();
  out.height = rgb.height();
  // Output rows are packed: a width of 5 takes 15 bytes, while Qt pads the image line to 16.
  const std::size_t row = std::size_t(3) * rgb.width();
  out.rgb.resize(row * rgb.height());
  for (int y = 0; y < rgb.height(); ++y)  // image lines may be padded
    std::copy_n(rgb.constScanLine(y), row, out.rgb.data() + row * y);
  return out;
}

QPainter& PictureWidget::painter_for(int32_t color) {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    // Impossible values make the first call set mode and pen. Later calls touch the painter only
    // when a setting differs.
    pen_color_ = -1;
    pen_mode_ = pen_style_ = pen_width_ = -1;
  }
  int mode = DrawMode(), style = DrawStyle(), width = DrawWidth();
  if (mode != pen_mode_) {
    // In mode 10 a channel becomes (not source) xor destination: black on white gives 0, and
    // drawing black again gives 255, the white that was there.
    painter_->setCompositionMode(mode == 10 ? QPainter::RasterOp_NotSourceXorDestination
                                            : QPainter::CompositionMode_SourceOver);
    pen_mode_ = mode;
  }
  if (color != pen_color_ || style != pen_style_ || width != pen_width_) {
    QPen pen(to_qcolor(color));
    pen.setWidth(width <= 1 ? 0 : width);  // 0: the one-pixel cosmetic pen
    Qt::PenStyle line = Qt::SolidLine;
    // Wider pens stay solid whatever the style.
    if (width <= 1 && style == 1) line = Qt::DashLine;
    if (width <= 1 && style == 2) line = Qt::DotLine;
    pen.setStyle(line);
    pen.setCapStyle(Qt::SquareCap);
    painter_->setPen(pen);
    pen_color_ = color;
    pen_style_ = style;
    pen_width_ = width;
  }
  return *painter_;
}

void PictureWidget::Cls() {
  end_painting();
  image_.fill(Qt::white);
}

void PictureWidget::Line(float x0, float y0, float x1, float y1, int32_t color) {
  double px0 = std::round(PixelX(x0)), py0 = std::round(PixelY(y0));
  double px1 = std::round(PixelX(x1)), py1 = std::round(PixelY(y1));
  // Cutting a little outside the picture keeps the cut ends of long lines out of sight.
  const double margin = 16;
  if (!clip(px0, py0, px1, py1, -margin, -margin, image_.width() + margin, image_.height() + margin)) return;
  QPainter& p = painter_for(color);
  p.drawLine(QLineF(std::round(px0), std::round(py0), std::round(px1), std::round(py1)));
}

void PictureWidget::Box(float x0, float y0, float x1, float y1, int32_t color, bool filled) {
  // A far corner is pulled to just outside the picture, so its edge stays hidden and the cast
  // stays in range: at width 100, 5000 becomes 102.
  auto clamp = [](double v, int hi) { return static_cast<int>(std::clamp(std::round(v), -2.0, hi + 2.0)); };
  int ax = clamp(PixelX(x0), image_.width()), ay = clamp(PixelY(y0), image_.height());
  int bx = clamp(PixelX(x1), image_.width()), by = clamp(PixelY(y1), image_.height());
  int left = std::min(ax, bx), top = std::min(ay, by), right = std::max(ax, bx), bottom = std::max(ay, by);
  QPainter& p = painter_for(color);
  if (filled) {
    // This QRect includes both corners, so 10 to 20 fills 11 columns, as many as the one-pixel
    // outline below spans.
    p.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), to_qcolor(color));
  } else {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(left, top, right - left, bottom - top));
  }
}

void PictureWidget::Circle(float x, float y, float r, int32_t color) {
  double cx = std::round(PixelX(x)), cy = std::round(PixelY(y));
  // The horizontal scale gives the radius in both directions, and its sign is dropped.
  double pr = std::fabs(ScaleX(r, 0, 3));
  QPainter& p = painter_for(color);
  if (FillStyle() == 0)
    p.setBrush(to_qcolor(FillColor()));
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(cx, cy), pr, pr);
  p.setBrush(Qt::NoBrush);
}

void PictureWidget::Arc(float x, float y, float r, int32_t color, float start, float end) {
  double cx = std::round(PixelX(x)), cy = std::round(PixelY(y));
  double pr = std::fabs(ScaleX(r, 0, 3));
  // The sweep counter-clockwise in user units, a full turn when end is a
  // full turn (or more) past start.
  double span = double(end) - double(start);
  // From 3pi/2 to pi/2 the difference is -pi, which becomes a sweep of pi. Equal angles give a
  // full turn, and the tolerance lets a turn rounded slightly short count as full.
  if (span < kTwoPi - 1e-6) {
    span = std::fmod(span, kTwoPi);
    if (span <= 0) span += kTwoPi;
  } else {
    span = kTwoPi;
  }
  // Qt measures angles counter-clockwise on the screen (Y down).  A user
  // angle a lands at screen angle atan2(-sy sin a, sx cos a), where sx, sy
  // are the signs of the pixel-per-unit factors; the sense flips unless
  // exactly one axis is flipped (the usual case: Y up).
  double sx = ScaleWidth() < 0 ? -1 : 1, sy = ScaleHeight() < 0 ? -1 : 1;
  double theta = std::atan2(-sy * std::sin(double(start)), sx * std::cos(double(start)));
  double sweep = (sx * sy < 0) ? span : -span;
  // Qt takes sixteenths of a degree. With Y up, a start of pi/2 and a sweep of pi give 1440 and
  // 2880; with neither axis flipped, -1440 and -2880.
  int a16 = static_cast<int>(std::lround(theta * 180.0 / M_PI * 16));
  int s16 = static_cast<int>(std::lround(sweep * 180.0 / M_PI * 16));
  QPainter& p = painter_for(color);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(cx - pr, cy - pr, 2 * pr, 2 * pr), a16, s16);
}

void PictureWidget::PrintText(float x, float y, const std::string& text) {
  QPainter& p = painter_for(ForeColor());
  QFont font("Arial");
  font.setPointSizeF(8.25);
  font.setBold(FontBold());
  // Save and restore keep the painter in step with the remembered pen and mode, which painter_for
  // relies on to skip settings. Text is painted over the picture even in mode 10.
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(font);
  p.setPen(to_qcolor(ForeColor()));
  // Qt places text by its baseline; adding the ascent makes y the top of the text.
  p.drawText(QPointF(std::round(PixelX(x)), std::round(PixelY(y)) + QFontMetricsF(font).ascent()),
             QString::fromStdString(text));
  p.restore();
}

}  // namespace display
