#pragma once
// The placement screen of the Qt build: while the drawing picture's
// auto-redraw is off, a layer of the picture's size lies over it showing the
// screen image that transfers go to, starting as a copy of the picture; with
// auto-redraw on again the layer hides and the picture shows its persistent
// image.  The layer lets the mouse through to the picture.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "engraving/placement_screen.h"

namespace display {
class PictureWidget;
}

namespace engraving {

class ScreenLayer : public QWidget, public PlacementScreen, public platform::DeviceContext {
 public:
  // picture: the drawing picture; window: the window whose input the commit
  // switches off.
  ScreenLayer(display::PictureWidget* picture, QWidget* window);
  ~ScreenLayer() override;

  void SetAutoRedraw(bool on) override;
  bool AutoRedraw() const override { return auto_redraw_; }
  platform::DeviceContext* hDC() override { return this; }
  void SetMainWindowEnabled(bool on) override;
  bool MainWindowEnabled() const override;

  platform::PixelRows pixels() override;
  void changed(int x, int y, int w, int h) override;

  // What the screen shows now.
  const QImage& screen_image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<display::PictureWidget> picture_;
  QPointer<QWidget> window_;
  QImage image_;
  bool auto_redraw_ = true;

  void take_picture();
};

}  // namespace engraving
