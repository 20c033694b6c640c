#pragma once
// The View commands: zoom in and out by 2, full view, centre on the marker
// point, redraw and the four display switches, plus the relay of
// mouse-wheel turns to the text tool while text is being placed.  Each
// command reports its own failures; all of them end with a redraw.  Zoom
// window and pan mode, which put the editing state aside, are the editing
// layer's (editing/view_modes.h).
#include <cstdint>
#include <functional>

namespace frmMain {

// Zoom in (half the view size) or out (twice), keeping the centre when
// (cx, cy) is (0, 0), else centring there.  Nothing while text is being
// placed (display::main_fields().PlacingText); zooming in stops at 64 times
// the full view.
void Zoom_In(double cx = 0, double cy = 0);
void Zoom_out(double cx = 0, double cy = 0);

void mnuViewReDraw_Click();
// Centres the view on the marker point (the last clicked point).
void mnuViewCenter_Click();
void mnuViewZoomIn_Click();
void mnuViewZoomOut_Click();
// The full view of the stock.
void mnuViewFullView_Click();
// The Full View tool: the extents of what is drawn, or the full view of the
// stock when there is neither an entity nor a path element; either way the
// view is first fitted to the picture's present shape.
void FullViewTool();
void mnuViewShowEndMark_Click();
void mnuViewShowPartTemp_Click();
void mnuViewShowToolPath_Click();
void mnuViewToolRadOutline_Click();

// --- for the drawing's mouse handlers -------------------------------------
// Moves the view by (dx, dy) drawing units the other way (the grabbed point
// follows the pointer) and redraws.
void pan_view(double dx, double dy);
// The pan pointer (99) from "pansmall.ico" in the program folder; false and
// the pointer unchanged when there is no such picture.
bool show_pan_pointer();

// --- the mouse wheel ------------------------------------------------------
// The main window's own wheel event: Scroll (notches, positive away from the
// user), Button and Shift (mouse buttons and modifier keys held, 1 Shift,
// 2 Ctrl, 4 Alt), the pointer position X, Y, and the flag a listener sets
// when it used the turn.  The text tool listens; an empty function stops
// listening.
using MouseWheelListener =
    std::function<void(int32_t Scroll, int16_t Button, int16_t Shift, float X, float Y, bool& handled)>;
void set_MouseWheel_listener(MouseWheelListener listener);
// Every wheel turn on the drawing arrives here.  While text is being placed
// it raises the main window's wheel event, at most once every 0.05 s;
// otherwise the wheel does nothing.  `flag` is handed to the listener.
void MouseWheel1_MouseWheel(int32_t Scroll, int16_t Button, int16_t Shift, int16_t X, int16_t Y, bool& flag);

}  // namespace frmMain
