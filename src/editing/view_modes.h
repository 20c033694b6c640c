#pragma once
// The two View commands that put the editing state aside: zoom window and
// pan mode keep the pending action and draw mode in
// display::main_fields() and give them back.  The view itself moves
// through the display (frmMain::zoomwindow, frmMain::pan_view).
namespace frmMain {

// Arms the zoom window (pending action 28), keeping the editing state; the
// drawing's mouse handlers finish it with zoomwindow and
// restore_after_zoom_window.
void mnuViewZoomWindow_Click();
// Pan mode on or off, by the pressed state of the tool "miPan".  On: keeps
// the editing state, pending action 29, the pan pointer.  Off: the default
// pointer and the kept editing state back (when a draw mode was kept).
void mnuViewPan_Click();
// After a zoom window: the kept pending action comes back when a draw mode
// was kept, and the draw mode too unless the kept action is pan mode.
void restore_after_zoom_window();

}  // namespace frmMain
