#include "editing/document_reactions.h"

#include "display/draw.h"
#include "display/state.h"
#include "display/view.h"
#include "display/zoom.h"
#include "document/drawing_reactions.h"
#include "editing/state.h"

namespace editing {

void connect_document_reactions() {
  auto& r = document::drawing_reactions();
  r.unselect_all = [] { AppState().UnselectAll(); };
  r.refresh_properties = [] {
    AppState().SetUpdatePropertyFlag(-1);
    AppState().UpdatePropertyWindow();
  };
  // The marker cross is drawn by inverting pixels: drawn again where it is
  // it goes, drawn at the origin it shows there.
  r.reset_marker = [] {
    auto& m = display::markers();
    Tesk37_G::DrawPointMarker(m.markerx, m.markery);
    m.markerx = 0;
    m.markery = 0;
    Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  };
  r.full_view = [] { Tesk37_A::full_view(0); };
  r.zoom_extents = [] { frmMain::mnuViewZoomExtents(); };
  // The point the cursor read-out shows is the same point of the part in
  // the new units; the picture and its mapping follow in the full view.
  r.units_converted = [](float factor) {
    auto& f = main_fields();
    f.cursorx *= factor;
    f.cursory *= factor;
    Tesk37_A::full_view(0);
  };
}

}  // namespace editing
