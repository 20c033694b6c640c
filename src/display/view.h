#pragma once
// The view: which rectangle of the drawing the picture shows (the view
// fields of document::settings()), the full view that fits the stock into
// the picture, re-centring, and the drawing-unit / pixel conversions.
#include <cstdint>

namespace Tesk37_A {
// Fits the picture and the stock: sets the aspect factors and the fit
// scale; keepView 0 also resets the view size and centre to the full view.
// Then queues the staged redraw.  A picture of no size changes nothing more
// and queues nothing.
void full_view(int16_t keepView);
// The fitting part of full_view(-1) alone: aspect factors and fit scale
// follow the picture's size, view size and centre stay, nothing is queued.
// False when the picture has no size.
bool fit_view_to_picture();
// Re-centres the view (a null coordinate keeps the current one and gets it
// written back), recomputes the zoom factor and redraws.
void set_view_center(float* cx = nullptr, float* cy = nullptr);
}  // namespace Tesk37_A

namespace frmMain {
// Stores the picture's scale size as picwidth and picheight.
void recover();
// Pixels per drawing unit at the current view, horizontally and vertically
// (the vertical one negative, Y growing upward).
double PixelsPerInchX();
double PixelsPerInchY();
}  // namespace frmMain
