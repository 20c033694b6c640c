#pragma once
// The mouse on the drawing: one state machine of three handlers (button
// down, move, button up) driven by the pending action and the draw mode of
// AppState().  While the left button is held they draw the rubber band of
// the gesture with the not-xor pen (drawn again, it is gone without a
// trace), snap the pointer to object-snap points and to the cursor grid,
// and keep the cursor read-out; the release finishes the window selection,
// zoom window, pan and measuring gestures itself and hands every other click
// to the pending-action engine or the draw modes (frmMain::hand_off_click).
// A right click cancels the pending action or, with none, moves the marker.
// While text is placed (pending action 30) the moves and the left release
// are raised as the main window's events (display/main_window_events.h):
// the move before any snapping, the release at the object-snap point.
//
// X and Y are drawing units of the current view.  They are passed by
// reference: the handlers overwrite them with the snapped point, and the
// synthetic clicks of the keyboard see that in their next call.
#include <cstdint>
#include <functional>
#include <string>

namespace editing {

// Fields of the main window the handlers keep between events (zero at start).
struct MouseFields {
  int16_t RightIsDown = 0;
  // Where the left button went down (after snapping), and where the current
  // rubber band was last drawn to.
  float BandStartX = 0, BandStartY = 0;
  float BandEndX = 0, BandEndY = 0;
  // Not 0 while a draw-mode rubber band is on the screen.
  int32_t BandKind = 0;
  // Where a pan drag grabbed the drawing, and the view centre after its
  // last step.
  double PanStartX = 0, PanStartY = 0;
  double PanCenterX = 0, PanCenterY = 0;
  // The pointer of this event and of the previous one, before grid snapping.
  float RawMouseX = 0, RawMouseY = 0;
  float PrevRawMouseX = 0, PrevRawMouseY = 0;
  // Set by whoever moves the pointer or clicks for the user: the next
  // pointer event must not take the cursor position from the pointer.
  int16_t HoldCursor = 0;
  // Time of day (support::Timer()) when a docked band opened or closed;
  // presses within 0.2 s and releases within 0.3 s after it are dropped.
  float ClickBlockTime = 0;
  // Set when a band opens, cleared when one closes or by the next press or
  // release on the drawing (which is dropped).
  int16_t IgnoreNextClick = 0;
  // tmrGridSnap: 375 ms, one shot, moves the pointer onto the snapped cursor.
  bool tmrGridSnap_Enabled = false;
};
MouseFields& mouse_fields();

// Mouse buttons and modifier keys as the handlers take them.
enum MouseButton : int16_t { mbLeft = 1, mbRight = 2, mbMiddle = 4 };
enum ShiftState : int16_t { ssShift = 1, ssCtrl = 2, ssAlt = 4 };

// What the window does for the handlers.
struct DrawingInputHooks {
  // tmrGridSnap switched on or off; switched off and on again, it counts
  // its 375 ms from the start.
  std::function<void(bool on)> grid_snap_timer;
  // True while the system pointer is over the drawing picture.
  std::function<bool()> pointer_over_drawing;
};
DrawingInputHooks& drawing_input_hooks();

// The end-point and vertex drag (pending action 10), done by its own
// routines: grab the vertex nearest to (x, y) and draw its preview to
// (x, y) once; draw the not-xor preview to (x, y) (drawn twice it is gone);
// move the grabbed vertex to (x, y).  Without them the gesture draws and
// moves nothing.
struct VertexDrag {
  std::function<void(float x, float y)> grab;
  std::function<void(float x, float y)> rubber_band;
  std::function<void(float x, float y)> drop;
};
void set_vertex_drag(VertexDrag drag);

// Block clicks on the drawing: a docked band has opened or closed.
void band_opened();
void band_closed();

// Switches tmrGridSnap and tells the window.
void set_grid_snap_timer(bool on);

// The cursor grid applied to (x, y) when it is on: each coordinate to the
// nearest multiple of the step, a half step rounding up.  A step that is not
// a number above 0 leaves the point alone.
void grid_snap(float& x, float& y);

}  // namespace editing

namespace frmMain {

void picDrawing_MouseDown(int16_t Button, int16_t Shift, float& X, float& Y);
void picDrawing_MouseMove(int16_t Button, int16_t Shift, float& X, float& Y);
void picDrawing_MouseUp(int16_t Button, int16_t Shift, float& X, float& Y);

// A click made by the keyboard with button b at the cursor position: down,
// move and up there, the cursor held (Enter is a left click, Insert a right
// click).
void synthetic_click(int16_t b);

// tmrGridSnap fired: it stops, and when the pointer is over the drawing it
// is moved onto the snapped cursor position.
void tmrGridSnap_Timer();

// The status text of the measuring gesture: the prompt, then start, end and
// distance, each rounded to 4 decimals.
std::string measuring_text(float x0, float y0, float x1, float y1);

}  // namespace frmMain
