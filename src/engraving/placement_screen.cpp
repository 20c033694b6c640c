/*
 * Keeps track of the current placement screen and supplies a bitmap version that needs no window.
 * placement_screen() returns the installed screen or else the headless one, which is made on first
 * use and put back to its start by a module reset. The headless bitmaps are filled from the
 * display's screen picture.
 */
#include "engraving/placement_screen.h"

#include "display/targets.h"
#include "support/module_data.h"

namespace engraving {

void HeadlessPlacementScreen::copy_picture(platform::MemoryDC& into) {
  platform::Picture& pic = display::screen_picture();
  const platform::RgbImage img = pic.Pixels();
  const int w = img.empty() ? pic.PixelWidth() : img.width, h = img.empty() ? pic.PixelHeight() : img.height;
  into.CreateBitmap(w, h);
  platform::PixelRows rows = into.pixels();
  if (!rows.bits) return;
  for (int y = 0; y < rows.height; ++y)
    for (int x = 0; x < rows.width; ++x) {
      uint32_t c = 0xFFFFFF;
      if (!img.empty()) {
        const uint8_t* p = &img.rgb[3 * (static_cast<size_t>(y) * img.width + x)];
        c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      }
      rows.row(y)[x] = c;
    }
}

void HeadlessPlacementScreen::SetAutoRedraw(bool on) {
  // Only the change from on to off copies; copying on a repeated off would wipe the transfers made
  // since.
  if (!on && auto_redraw_) copy_picture(screen_);
  auto_redraw_ = on;
}

platform::DeviceContext* HeadlessPlacementScreen::hDC() {
  if (!auto_redraw_) return &screen_;
  // Copied anew at each call, so earlier transfers onto this bitmap do not last.
  copy_picture(persistent_);
  return &persistent_;
}

void HeadlessPlacementScreen::reset() {
  auto_redraw_ = true;
  enabled_ = true;
  screen_.CreateBitmap(1, 1);
  persistent_.CreateBitmap(1, 1);
}

namespace {
PlacementScreen* installed = nullptr;
HeadlessPlacementScreen& headless() {
  static HeadlessPlacementScreen* s = [] {
    auto* p = new HeadlessPlacementScreen();
    support::register_module_reset([p] { p->reset(); });
    return p;
  }();
  return *s;
}
}  // namespace

PlacementScreen& placement_screen() { return installed ? *installed : headless(); }
void set_placement_screen(PlacementScreen* screen) { installed = screen; }

}  // namespace engraving
