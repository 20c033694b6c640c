/*
 * Zooms the view to a rectangle given by two opposite corners, or to the drawing's extents plus a
 * margin; set_view_center then centres, updates the zoom factor and redraws.
 */
#include "display/zoom.h"

#include <cmath>

#include "display/view.h"
#include "document/view_settings.h"
#include "model/extents.h"
#include "support/errors.h"

namespace frmMain {

void zoomwindow(double MouseDownX, double MouseDownY, double MouseMoveX, double MouseMoveY, bool allowZoomOut) {
  auto& s = document::view_settings();
  try {
    const double width = 2.0 * s.viewsize * s.aspectx, height = 2.0 * s.viewsize * s.aspecty;
    if (!(width > 0) || !(height > 0)) return;
    const double dx = std::fabs(MouseMoveX - MouseDownX), dy = std::fabs(MouseMoveY - MouseDownY);
    const double rx = dx > 0 ? std::fabs(width / dx) : 1, ry = dy > 0 ? std::fabs(height / dy) : 1;
    // The smaller ratio wins so that the whole rectangle fits: in a 20 by 10 view, a 5 by 5 window
    // gives ratios 4 and 2, and the view size is halved. A side of no length counts as ratio 1.
    const double factor = rx < ry ? 1 / rx : 1 / ry;
    if (factor > 1 && !allowZoomOut) return;
    s.viewsize = static_cast<float>(s.viewsize * factor);
    if (s.fullviewsize / s.viewsize > 64.0f) s.viewsize = s.fullviewsize / 64;
    float cx = static_cast<float>((MouseDownX + MouseMoveX) / 2);
    float cy = static_cast<float>((MouseDownY + MouseMoveY) / 2);
    Tesk37_A::set_view_center(&cx, &cy);
  } catch (...) {
    HuntERR31::PassOn("frmMain.zoomwindow(MouseDownX,MouseDownY,MouseMoveX,MouseMoveY)",
                      {MouseDownX, MouseDownY, MouseMoveX, MouseMoveY});
  }
}

void mnuViewZoomExtents() {
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  if (!Utilities::GetDrawingExtents(xmin, ymin, xmax, ymax)) return;
  // Five percent is added on each side: 0 to 100 becomes -5 to 105.
  const float mx = std::fabs(xmax - xmin) * 0.05f, my = std::fabs(ymax - ymin) * 0.05f;
  zoomwindow(xmin - mx, ymin - my, xmax + mx, ymax + my, true);
}

}  // namespace frmMain
