#pragma once
// The drawing shown on the screen picture at a given number of pixels per
// drawing unit, as a zoom leaves it: what the picks that measure in screen
// pixels (the side click of a profile placement) read.
#include "display/redraw.h"
#include "display/targets.h"

namespace testing_support {

// The screen picture's world window: `pixels` pixels per drawing unit
// across and up, (cx, cy) in its middle.
inline void show_pixels_per_unit(double pixels, float cx = 0, float cy = 0) {
  auto& screen = display::ScreenProxy();
  const double half_w = screen.Width() / pixels / 2;
  const double half_h = screen.Height() / pixels / 2;
  QB::SetWorldWindow(static_cast<float>(cx - half_w), static_cast<float>(cy - half_h),
                     static_cast<float>(cx + half_w), static_cast<float>(cy + half_h), screen);
}

}  // namespace testing_support
