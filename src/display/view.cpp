#include "display/view.h"

#include <cmath>

#include "display/redraw.h"
#include "display/targets.h"
#include "document/title_block.h"
#include "document/view_settings.h"
#include "support/errors.h"

namespace {
float sgn(int v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Fits the aspect factors and the fit scale to the picture; keepView 0 also
// resets the view to the full view.  False when the picture has no size.
bool fit(int16_t keepView) {
  auto& s = document::view_settings();
  auto& tb = document::title_block();
  auto& screen = display::ScreenProxy();
  // The window lays the picture out in the room its bars leave; its size in
  // pixels is read here (32 bits: wide windows pass 32767 pixels).
  s.picwidth = static_cast<int32_t>(std::lround(screen.Width()));
  s.picheight = static_cast<int32_t>(std::lround(screen.Height()));
  float wx = 0.9f * s.picwidth - 0.1f * s.picwidth;
  float wy = 0.9f * s.picheight - 0.1f * s.picheight;
  if (wx == 0 || wy == 0) return false;  // no room to fit into: nothing to show yet
  float sx = tb.partdimx / wx;
  float sy = tb.partdimy / wy;
  float limit;
  if (std::fabs(sy) < std::fabs(sx)) {
    s.aspectx = 1;
    s.aspecty = static_cast<float>(s.picheight) / static_cast<float>(s.picwidth);
    limit = tb.partdimx;
    s.viewscaley = tb.partdimy * wy;
    s.viewscalex = s.viewscaley;
  } else {
    s.aspecty = 1;
    s.aspectx = static_cast<float>(s.picwidth) / static_cast<float>(s.picheight);
    limit = tb.partdimy;
    s.viewscalex = tb.partdimx * wx;
    s.viewscaley = s.viewscalex;
  }
  if (keepView == 0) {
    s.viewsize = std::fabs(limit * 0.65f);
    s.fullviewsize = s.viewsize;
    if (tb.roundstock != 0) {
      s.fullviewcenterx = 0;
      s.fullviewcentery = 0;
    } else {
      s.fullviewcenterx = sgn(tb.xorigin) * tb.partdimx / 2;
      s.fullviewcentery = sgn(tb.yorigin) * tb.partdimy / 2;
    }
    s.viewcenterx = s.fullviewcenterx;
    s.viewcentery = s.fullviewcentery;
  }
  return true;
}
}  // namespace

void Tesk37_A::full_view(int16_t keepView) {
  try {
    if (fit(keepView)) frmMain::SetTaskQueueState(1);
  } catch (...) {
    // A full view that cannot be made leaves the view as far as it got.
  }
}

bool Tesk37_A::fit_view_to_picture() {
  try {
    return fit(-1);
  } catch (...) {
    return false;
  }
}

void Tesk37_A::set_view_center(float* cx, float* cy) {
  auto& s = document::view_settings();
  if (cx == nullptr) cx = &s.viewcenterx;
  if (cy == nullptr) cy = &s.viewcentery;
  s.viewcenterx = *cx;
  s.viewcentery = *cy;
  s.zoomfactor = s.fullviewsize / s.viewsize;
  frmMain::redrawscreen(nullptr, true, true, true);
}

void frmMain::recover() {
  try {
    auto& s = document::view_settings();
    auto& screen = display::ScreenProxy();
    s.picwidth = static_cast<int32_t>(std::lround(screen.ScaleWidth()));
    s.picheight = static_cast<int32_t>(std::lround(screen.ScaleHeight()));
    s.zoomfactor = 1;
  } catch (...) {
    HuntERR31::PassOn("frmMain.recover");
  }
}

double frmMain::PixelsPerInchX() {
  try {
    return display::ScreenProxy().ScaleX(1, display::kScaleUser, display::kScalePixels);
  } catch (...) {
    HuntERR31::PassOn("frmMain.PixelsPerInchX");
  }
}

double frmMain::PixelsPerInchY() {
  try {
    return display::ScreenProxy().ScaleY(1, display::kScaleUser, display::kScalePixels);
  } catch (...) {
    HuntERR31::PassOn("frmMain.PixelsPerInchY");
  }
}
