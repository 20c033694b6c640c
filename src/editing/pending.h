#pragma once
// The pending-action engine: one click on the drawing completes one step of
// the command waiting in AppState().pendingaction(), and the mouse-up
// handler's share around it.  The click point is always
// editing::main_fields().cursorx / cursory, so the engine runs the same for
// a mouse release, the Enter key or a test.
#include <cstdint>

#include "display/drawing_target.h"

namespace editing {

// The main window's pick fields that the steps of a multi-click command,
// the draw modes and the arc previews keep between clicks.
struct PickFields {
  // First and second picked point (join, join with arc; the arc's ends for
  // the draw modes; scratch start/end in flip and change radius).  The
  // start point of a path placement and the vertex of remove vertex are in
  // PickX0, PickY0.
  float PickX0 = 0, PickY0 = 0, PickX1 = 0, PickY1 = 0;
  // Centre and direction (2 clockwise, 3 counter-clockwise, 0 none) of the
  // arc being made, and whether it exists.
  float ArcCenterX = 0, ArcCenterY = 0;
  int16_t ArcType = 0;
  int16_t ArcValid = 0;
  // Radius of Change Radius and of the fillet (the one last used), and the
  // smallest radius the radius dialog offers.
  float ArcRadius = 0, MinRadius = 0;
  // Radius found by the arc previews, their angles, and the Shift state of
  // the last mouse move in the arc-by-centre mode (which shows and makes the
  // other arc between the two ends).
  float WorkRadius = 0;
  float ArcStartAngle = 0, ArcEndAngle = 0, ArcDrawStart = 0, ArcDrawEnd = 0;
  int16_t ArcShift = 0;
  // Trim's picked entity and its pick point, the trimming entity; the first
  // line of a fillet.
  int16_t PickedSeg = 0, TrimmerSeg = 0;
  float TrimPickX = 0, TrimPickY = 0;
  // Offset of move profile and set origin.
  float MoveDX = 0, MoveDY = 0;
  // The scratch point: the break point, and the typed position of Enter
  // Position.
  float ScratchX = 0, ScratchY = 0;
  // Status of the last break, trim or join.
  int16_t Result = 0;
  // Path placement: the start entity and the direction point on it.
  int16_t PathStartSeg = 0;
  float PathDirX = 0, PathDirY = 0;
  // The rectangle's corners.
  float RectX0 = 0, RectY0 = 0, RectX1 = 0, RectY1 = 0;
  // -1 after Enter Position: the next click is the typed position, not the
  // mouse position.
  int16_t KeyboardPositioned = 0;
};
PickFields& pick_fields();

// "miUndo" (also the Edit menu's Undo) enabled and "miRedo" disabled.
void undo_tools_updated();

// The codes that stay active after their click (their rows say so: 1, 24,
// 25, 29, 31, 32).
bool pending_stays(int32_t code);

}  // namespace editing

namespace Tesk37_A {
// The previous marker := the marker; the marker := the cursor position.
void remember_click();
}  // namespace Tesk37_A

namespace frmMain {

// One click of the pending action: the step its row of
// editing::pick_commands() names (codes without a step do nothing).  A step that needs another click leaves the negative code of
// the next step.  Failures are reported ("frmMain.do_pending"); what was
// changed before them stays.
void do_pending();

// The mouse-up handler's hand-off of a left click on the drawing: with no
// pending action, draw_Action(target) (not for a click on the marker
// itself) and the status bar; with 10, the end of the end-point drag;
// otherwise do_pending, then the code is cleared unless it stays active or
// asks for the next step, the screen is redrawn, and a next step's negative
// code becomes positive (its prompt shows).
void hand_off_click(display::DrawingTarget& target);

// The tool "miGougeAvoidance": with one path group, its gouges are checked
// at once and the screen redrawn; with several, the next click picks the
// group (pending action 41).  Nothing with an empty tool path.
void GougeAvoidanceTool();

}  // namespace frmMain
