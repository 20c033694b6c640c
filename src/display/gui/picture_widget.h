#pragma once
// The drawing picture on the screen: a widget showing a persistent image
// that every drawing operation goes to.  Drawing is aliased; pen mode 10 is
// the exact raster operation NOT (pen XOR pixel), so a figure drawn twice
// leaves every pixel as it was.  User coordinates map to pixels through the
// picture's scale (Y up when ScaleHeight is negative), and arcs keep their
// counter-clockwise sense in user coordinates whatever the axes' signs.
#include <QCursor>
#include <QPointer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "platform/picture.h"

namespace display {

class PictureWidget : public QWidget, public platform::Picture {
  Q_OBJECT

 public:
  explicit PictureWidget(QWidget* parent = nullptr);
  ~PictureWidget() override;

  // The persistent image, complete up to the last drawing call.
  const QImage& image();

  int PixelWidth() const override { return image_.width(); }
  int PixelHeight() const override { return image_.height(); }
  void Resize(int pixel_width, int pixel_height) override;

  void Cls() override;
  void Line(float x0, float y0, float x1, float y1, int32_t color) override;
  void Box(float x0, float y0, float x1, float y1, int32_t color, bool filled) override;
  void Circle(float x, float y, float r, int32_t color) override;
  void Arc(float x, float y, float r, int32_t color, float start, float end) override;
  void PrintText(float x, float y, const std::string& text) override;

  void Refresh() override { update(); }
  void SetUpdatesEnabled(bool on) override { setUpdatesEnabled(on); }
  bool Enabled() const override { return isEnabled(); }
  void SetEnabled(bool on) override;
  // Gives the picture the keyboard focus, at once or, while a redraw
  // keeps it disabled, as soon as it takes input again.
  void TakeFocus();
  int MousePointer() const override { return pointer_; }
  void SetMousePointer(int pointer) override;
  bool SetMouseIcon(const std::string& file) override;
  bool SaveImage(const std::string& path) const override;
  platform::RgbImage Pixels() const override;

 signals:
  // The widget took a new size and its image has followed (what is drawn
  // from now on maps onto the new size).
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Wheel turns go to the main window's wheel relay, in whole notches.
  void wheelEvent(QWheelEvent* event) override;

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;  // open between drawing calls, closed before the image is read
  int pointer_ = 0;
  QCursor icon_cursor_{Qt::OpenHandCursor};  // pointer 99
  // Where disabling moved the keyboard focus (the picture takes it back when
  // it is enabled again and the focus is still there).
  QPointer<QWidget> focus_moved_to_;
  bool had_focus_ = false;
  int wheel_rest_ = 0;  // part of a notch turned so far (high-resolution wheels)
  // The pen the open painter holds, to set it only when it changes.
  int32_t pen_color_ = -1;
  int pen_mode_ = -1, pen_style_ = -1, pen_width_ = -1;

  QPainter& painter_for(int32_t color);
  void end_painting() const;
  void resize_image(int w, int h);
};

}  // namespace display
