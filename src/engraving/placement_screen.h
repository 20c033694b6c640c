#pragma once
// What the text placement needs of the main window besides the drawing
// picture's scale: the picture's auto-redraw switch with the device context
// bits are copied onto, and the main window's input switch.
//
// With auto-redraw on, the picture shows its persistent image (everything
// drawn goes there).  Switched off, the screen keeps showing what it showed,
// and transfers onto hDC() change only the screen; switched on again, the
// screen shows the persistent image as it is by then.
//
// The Qt layer installs the real one over the drawing picture; until then
// (and in tests) a headless one keeps the screen as a bitmap of its own.
#include <memory>

#include "platform/raster.h"

namespace engraving {

class PlacementScreen {
 public:
  virtual ~PlacementScreen() = default;
  virtual void SetAutoRedraw(bool on) = 0;
  virtual bool AutoRedraw() const = 0;
  // The device context of the picture: the screen while auto-redraw is
  // off, the persistent image while it is on.
  virtual platform::DeviceContext* hDC() = 0;
  // Mouse and key input of the main window.
  virtual void SetMainWindowEnabled(bool on) = 0;
  virtual bool MainWindowEnabled() const = 0;
};

// The headless screen: a bitmap of the screen picture's size, filled from
// the picture's pixels (white when it keeps none) when auto-redraw goes off.
class HeadlessPlacementScreen : public PlacementScreen {
 public:
  void SetAutoRedraw(bool on) override;
  bool AutoRedraw() const override { return auto_redraw_; }
  platform::DeviceContext* hDC() override;
  void SetMainWindowEnabled(bool on) override { enabled_ = on; }
  bool MainWindowEnabled() const override { return enabled_; }
  // The screen as it shows now (nullptr while auto-redraw is on).
  platform::MemoryDC* screen() { return auto_redraw_ ? nullptr : &screen_; }
  // Back to the start: auto-redraw on, input enabled.
  void reset();

 private:
  bool auto_redraw_ = true;
  bool enabled_ = true;
  platform::MemoryDC screen_;
  platform::MemoryDC persistent_;
  void copy_picture(platform::MemoryDC& into);
};

PlacementScreen& placement_screen();
// Installs a screen; nullptr restores the headless one.  The caller keeps
// ownership.
void set_placement_screen(PlacementScreen* screen);

}  // namespace engraving
