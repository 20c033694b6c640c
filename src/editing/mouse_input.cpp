/*
 * Turns button and pointer events on the drawing picture into rubber bands, snapped points, pans,
 * window selections and clicks. A left press that is accepted sets MouseIsDown and puts both band
 * ends at the press point; a move erases the band at its old end and draws it at the new one; the
 * release completes the gesture according to the pending action. MouseIsDown also decides what
 * follows: a gesture that clears it during the release is finished, one that leaves it set goes on
 * to hand_off_click. The position between events lives in MouseFields and the main window's cursor
 * fields, so the handlers rely on the order down, move, up. Keyboard clicks run through the same
 * three handlers with the cursor held.
 */
#include "editing/mouse_input.h"

#include <cmath>
#include <memory>
#include <string>

#include "display/draw.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/zoom.h"
#include "document/view_settings.h"
#include "editing/arc_preview.h"
#include "editing/csegment.h"
#include "editing/input_dialogs.h"
#include "editing/origin_scale.h"
#include "editing/pending.h"
#include "editing/selection.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "editing/view_modes.h"
#include "display/main_window_events.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/clock.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace editing {

// The pointer is looked up on the first call and kept, so the handlers, the band functions and the
// timer work on the same fields.
MouseFields& mouse_fields() {
  static MouseFields* p = support::module_instance<MouseFields>();
  return *p;
}

DrawingInputHooks& drawing_input_hooks() {
  static DrawingInputHooks* p = support::module_instance<DrawingInputHooks>();
  return *p;
}

namespace {

// The drag routines are empty functions until set_vertex_drag supplies them, which is why the
// handlers test each one before calling it.
struct Listeners {
  VertexDrag drag;
};
Listeners& listeners() {
  static Listeners* p = support::module_instance<Listeners>();
  return *p;
}

}  // namespace

// Replaces the three routines together; a member left empty in the new set switches that step off.
void set_vertex_drag(VertexDrag drag) { listeners().drag = std::move(drag); }

// The flag outlasts the time limit: however late the next left press or release comes, it is still
// dropped once.
void band_opened() {
  auto& m = mouse_fields();
  m.IgnoreNextClick = -1;
  m.ClickBlockTime = support::Timer();
}

// Clears the flag a band may have left on opening, so after closing just the short time limit
// blocks clicks.
void band_closed() {
  auto& m = mouse_fields();
  m.IgnoreNextClick = 0;
  m.ClickBlockTime = support::Timer();
}

void set_grid_snap_timer(bool on) {
  auto& m = mouse_fields();
  // A call that changes nothing does not reach the window. Switching on a timer that is already on
  // therefore does not restart its count; the caller has to switch it off first, as the move
  // handler does.
  if (m.tmrGridSnap_Enabled == on) return;
  m.tmrGridSnap_Enabled = on;
  if (drawing_input_hooks().grid_snap_timer) drawing_input_hooks().grid_snap_timer(on);
}

void grid_snap(float& x, float& y) {
  const auto& s = document::view_settings();
  if (s.cursorgridf == 0) return;
  const float g = s.cursorgrid;
  // A grid step read from a damaged file must never turn a pick into a
  // point that is not a number.
  if (!(g > 0) || !std::isfinite(g)) return;
  // With a step of 0.25, 0.4 gives floor(1.6 + 0.5) = 2 and so 0.5. Half steps go towards the
  // larger number for negative values too: -0.375 gives floor(-1.5 + 0.5) = -1 and so -0.25. If
  // the division overflows because the step is tiny, the coordinate stays as it was.
  auto snap = [g](float v) {
    const float r = static_cast<float>(std::floor(v / g + 0.5f)) * g;
    return std::isfinite(r) ? r : v;
  };
  x = snap(x);
  y = snap(y);
}

}  // namespace editing

namespace {

using editing::AppState;
using editing::main_fields;
using editing::mouse_fields;
using editing::pick_fields;

display::PictureBoxProxy& screen() { return display::ScreenProxy(); }

void pen(int mode, int style) {
  screen().SetDrawMode(mode);
  screen().SetDrawStyle(style);
}
// Goes back to ordinary drawing after a band. Without it, whatever is drawn next would be combined
// with the picture by the not-xor pen.
void copy_pen() { pen(display::kPenCopy, display::kStyleSolid); }

void full_redraw() { frmMain::redrawscreen(nullptr, true, true, true); }

bool cursor_grid_on() { return document::view_settings().cursorgridf != 0; }

// Seconds since the clicks were blocked; a time of day that went back has
// passed midnight.
float since_block() {
  // Example across midnight: blocked at 86399.9 and asked at 0.1, the difference is -86399.8, and
  // adding 86400 gives 0.2 seconds.
  float elapsed = support::Timer() - mouse_fields().ClickBlockTime;
  if (elapsed < 0) elapsed += 86400;
  return elapsed;
}

// The cursor is held (the pointer is not where the pick is meant) after a
// keyboard click, a pointer warp or a typed position.
bool cursor_held() { return mouse_fields().HoldCursor != 0 || pick_fields().KeyboardPositioned != 0; }

// ---- rubber bands (not-xor: drawn again they are gone) --------------------

// The dashed window box of select, unselect and zoom window.  A box with no
// extent is never drawn: the first move erases a box the press never drew,
// and on a surface that shows such a box as a point that would stay.
void window_box(float x0, float y0, float x1, float y1) {
  if (x0 == x1 && y0 == y1) return;
  pen(display::kPenNotXor, display::kStyleDashed);
  screen().TraceLine(x0, y0, x1, y1, std::nullopt, 1);
  copy_pen();
}
// Called in pairs around a change of the band end: the first call erases the old box, the second
// draws the new one. The end must not change between drawing a box and erasing it.
void window_box_to_end() {
  const auto& m = mouse_fields();
  window_box(m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY);
}

// The measuring line with its arrowheads from the band start to the band
// end, drawn only when the two differ (so drawing and erasing stay paired).
void measuring_figure() {
  // Leaves the not-xor pen set when it has drawn something, so callers finish with copy_pen.
  const auto& m = mouse_fields();
  if (m.BandStartX == m.BandEndX && m.BandStartY == m.BandEndY) return;
  pen(display::kPenNotXor, display::kStyleSolid);
  screen().TraceLine(m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY);
  frmMain::TraceArrowhead(m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY);
}

void show_measuring_text() {
  const auto& m = mouse_fields();
  support::shell().set_prompt(frmMain::measuring_text(m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY));
}

// The band of draw mode `mode` to the band end (the caller has set the
// not-xor pen).  The three-point previews show only once their intermediate
// click is made.
void draw_mode_band(int32_t mode) {
  // Both drawing and erasing go through here, and the shape depends on the marker, the click
  // count, the band end and, for some modes, further pick fields. These must be the same at the
  // erasing call as at the drawing call, or a trace of the band remains.
  auto& m = mouse_fields();
  const auto& mk = display::markers();
  auto& p = pick_fields();
  switch (mode) {
    case editing::dmLine: screen().TraceLine(mk.markerx, mk.markery, m.BandEndX, m.BandEndY); break;
    case editing::dmRectangle: screen().TraceLine(mk.markerx, mk.markery, m.BandEndX, m.BandEndY, std::nullopt, 1); break;
    case editing::dmCircleC1P:
      // The radius is stored as a side effect, so WorkRadius matches the circle drawn last. With
      // the marker at (0, 0) and the band end at (3, 4) it is 5.
      p.WorkRadius = Tesk37_B::dist(mk.markerx, mk.markery, m.BandEndX, m.BandEndY);
      screen().TraceCircle(mk.markerx, mk.markery, p.WorkRadius);
      break;
    case editing::dmCircle3P:
      if (mk.clickcount == 1) frmMain::draw_circle3p(m.BandEndX, m.BandEndY, p.ArcValid);
      break;
    case editing::dmArc3P:
      if (mk.clickcount == 1) frmMain::draw_arc3p(m.BandEndX, m.BandEndY, p.ArcValid);
      break;
    case editing::dmArcC2P:
      if (mk.clickcount == 1) frmMain::draw_arcc2p(m.BandEndX, m.BandEndY, p.ArcValid);
      break;
    default: break;
  }
}

// Answers for the mode alone. The three-point modes count as having a band even before their
// intermediate click, when draw_mode_band still draws nothing.
bool has_band(int32_t mode) {
  return mode == editing::dmLine || mode == editing::dmRectangle || mode == editing::dmCircleC1P ||
         mode == editing::dmCircle3P || mode == editing::dmArc3P || mode == editing::dmArcC2P;
}

// ---- snapping -------------------------------------------------------------

// The object-snap point of the entity nearest to (x, y), or none.
std::shared_ptr<CFeaturePoint> feature_point_at(float x, float y, bool with_reference, bool force) {
  // The search covers the features of one entity, the nearest. With a reference the marker is
  // passed along as a second point; the press of the measuring gesture goes without it, since its
  // start does not depend on the marker.
  CSegment seg;
  seg.SegmentNumber(Tesk37_B::nearest_seg(x, y));
  if (!with_reference) return seg.GetClosetFeaturePoint(x, y, std::nullopt, std::nullopt, force ? -1 : 0);
  const auto& mk = display::markers();
  return seg.GetClosetFeaturePoint(x, y, mk.markerx, mk.markery, force ? -1 : 0);
}

// The snap point while a button is held: none during the gestures that pick
// no point, none while Shift suspends object snap, else the nearest one.
void follow_snap(float x, float y, bool force, bool all_actions) {
  auto& state = AppState();
  const int32_t pa = state.pendingaction();
  const bool no_snap_action = pa == editing::paTrimEntity || pa == editing::paTrimWith || pa == editing::paPlacePath ||
                              pa == editing::paPathDirection || pa == editing::paPathFinishRef ||
                              pa == editing::paSelect || pa == editing::paUnselect || pa == editing::paZoomWindow ||
                              pa == editing::paPan;
  // Shift works against the setting: with object snap on, force drops the snap point; with it off,
  // force is passed on to the search as -1. The list of actions that pick no point is skipped when
  // all_actions is set, as it is for the right button.
  if ((!all_actions && no_snap_action) || (document::view_settings().osnapenabled != 0 && force))
    state.FeaturePoint(nullptr);
  else
    state.FeaturePoint(feature_point_at(x, y, true, force));
}

// Compares at 6 decimals, so a difference in the last bits of a float does not count as movement.
// The previous position must still be the one of the last event, so the handlers store the new one
// at their end.
bool moved_since_last(float x, float y) {
  const auto& m = mouse_fields();
  return Tesk37_X::RoundTo(x, 6) != Tesk37_X::RoundTo(m.PrevRawMouseX, 6) ||
         Tesk37_X::RoundTo(y, 6) != Tesk37_X::RoundTo(m.PrevRawMouseY, 6);
}

// One pan step: the grabbed point goes under (x, y).
void pan_step(float x, float y) {
  auto& m = mouse_fields();
  // With the centre at 10, the grab at 4 and the pointer now at 6, the new centre is 10 - (6 - 4)
  // = 8. In the moved view the same pointer place reads 4 again, so PanStart stays fixed and only
  // the centre is carried to the next step.
  const double cx = m.PanCenterX - (x - m.PanStartX);
  const double cy = m.PanCenterY - (y - m.PanStartY);
  float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
  Tesk37_A::set_view_center(&fx, &fy);
  m.PanCenterX = fx;
  m.PanCenterY = fy;
}

// The centre comes from the view settings at the press, so a pan starts from the view on the
// screen and not from the last step of an earlier pan.
void take_pan_start(float x, float y) {
  auto& m = mouse_fields();
  const auto& s = document::view_settings();
  m.PanStartX = x;
  m.PanStartY = y;
  m.PanCenterX = s.viewcenterx;
  m.PanCenterY = s.viewcentery;
}

// ---- the release, by pending action ----------------------------------------

void release_window_selection(int32_t pa, int16_t Shift) {
  auto& m = mouse_fields();
  // Erases the box before the selection changes the picture.
  window_box_to_end();
  const double w = std::fabs(static_cast<double>(m.BandStartX) - m.BandEndX) * frmMain::PixelsPerInchX();
  const double h = std::fabs(static_cast<double>(m.BandStartY) - m.BandEndY) * frmMain::PixelsPerInchY();
  // Either side reaching 10 pixels makes it a window; a long flat box is enough. At 96 pixels per
  // unit a box 0.05 wide measures 4.8, and if its height is as small, MouseIsDown stays set and
  // the release goes on to hand_off_click as a pick of a single point.
  if (std::fabs(w) >= 10 || std::fabs(h) >= 10) {
    main_fields().MouseIsDown = 0;
    const bool select = pa == editing::paSelect;
    // Whichever modifier key is held at the release sets this flag, not just Shift.
    const bool inside = Shift != 0;
    if (main_fields().EditPaths != 0)
      frmMain::SelectWindowPaths(select, m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY, inside);
    else
      frmMain::SelectWindow(select, m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY, inside);
  }
  support::ui().process_events();
}

void release_zoom_window() {
  auto& m = mouse_fields();
  window_box_to_end();
  // The action and the button state are cleared before events are processed, so a mouse event
  // handled in that call does not find the zoom gesture still open.
  AppState().pendingaction(editing::paNone);
  main_fields().MouseIsDown = 0;
  support::ui().process_events();
  frmMain::zoomwindow(m.BandStartX, m.BandStartY, m.BandEndX, m.BandEndY, false);
  frmMain::restore_after_zoom_window();
}

// Takes the band off the screen but does not create the entity: MouseIsDown is left set, so
// picDrawing_MouseUp hands the click on after it has updated the cursor.
void release_draw_mode(float X, float Y) {
  auto& m = mouse_fields();
  auto& p = pick_fields();
  const auto& mk = display::markers();
  const int32_t mode = AppState().DrawMode();
  pen(display::kPenNotXor, display::kStyleSolid);
  switch (mode) {
    case editing::dmLine:
    case editing::dmRectangle:
    case editing::dmCircleC1P: draw_mode_band(mode); break;
    case editing::dmCircle3P:
      if (mk.clickcount == 1) {
        m.BandEndX = X, m.BandEndY = Y;
        frmMain::draw_circle3p(X, Y, p.ArcValid);
      }
      break;
    case editing::dmArc3P:
      if (mk.clickcount == 1) {
        m.BandEndX = X, m.BandEndY = Y;
        frmMain::draw_arc3p(X, Y, p.ArcValid);
      }
      break;
    case editing::dmArcC2P:
      if (mk.clickcount == 1) frmMain::draw_arcc2p(m.BandEndX, m.BandEndY, p.ArcValid);
      break;
    default: break;
  }
  copy_pen();
  // With no band left, a Ctrl drag may pan again; picDrawing_MouseMove refuses it while BandKind
  // is not 0.
  m.BandKind = 0;
  full_redraw();
}

}  // namespace

namespace frmMain {

// The distance is worked out from the unrounded points and rounded afterwards, so it can differ in
// the last place from one computed with the coordinates shown. From (0, 0) to (3, 4) it is 5.
std::string measuring_text(float x0, float y0, float x1, float y1) {
  auto num = [](float v) { return vb::CStr(Tesk37_X::RoundTo(v, 4)); };
  return Tesk37_A::pending_prompt() + "  Start (X=" + num(x0) + ", Y=" + num(y0) + "),  " + "End (X=" + num(x1) +
         ", Y=" + num(y1) + "),  " + "Distance = " + num(Tesk37_B::dist(x0, y0, x1, y1));
}

void picDrawing_MouseDown(int16_t Button, int16_t Shift, float& X, float& Y) {
  try {
    auto& m = mouse_fields();
    auto& f = main_fields();
    auto& state = AppState();
    // This press does not set MouseIsDown, so its release completes no gesture. The comparison is
    // exact: Ctrl together with Shift is handled as an ordinary press.
    if (Button == editing::mbLeft && Shift == editing::ssCtrl) {
      take_pan_start(X, Y);
      return;
    }
    if (Button == editing::mbRight) {
      if (Shift != editing::ssCtrl) m.RightIsDown = -1;
      return;
    }
    if (Button != editing::mbLeft) return;
    // Tested after the Ctrl and right-button cases, so the block does not affect those presses.
    if (since_block() < 0.2f || m.IgnoreNextClick != 0) {
      m.IgnoreNextClick = 0;
      // An earlier gesture whose release was lost ends here: the release of
      // this ignored press must not complete it.
      f.MouseIsDown = 0;
      return;
    }
    f.MouseIsDown = -1;
    m.BandStartX = m.BandEndX = X;
    m.BandStartY = m.BandEndY = Y;
    switch (state.pendingaction()) {
      case editing::paNone: {
        const int32_t mode = state.DrawMode();
        pen(display::kPenNotXor, display::kStyleSolid);
        // The arc by centre shows, and makes, the other arc while Shift is
        // held, from the press on.
        if (mode == editing::dmArcC2P && display::markers().clickcount == 1) pick_fields().ArcShift = Shift;
        // Draws the band once at the press, because the first move begins by erasing it at this
        // same end.
        draw_mode_band(mode);
        if (has_band(mode)) m.BandKind = mode;
        copy_pen();
        break;
      }
      case editing::paMoveEndpoint:
        if (editing::listeners().drag.grab) editing::listeners().drag.grab(X, Y);
        // The grab routine has drawn its preview to this point, and the first move erases it
        // there.
        m.BandEndX = X, m.BandEndY = Y;
        break;
      case editing::paPan: take_pan_start(X, Y); break;
      // Releases the keyboard from an edit field, so the command keys work again while the text is
      // placed.
      case editing::paPlaceText: f.KeyboardCaptured = 0; break;
      case editing::paMeasure: {
        // The start goes to a snap point if there is one, otherwise to the grid. X and Y are
        // overwritten as well, so a keyboard click carries the snapped start into its move.
        state.FeaturePoint(feature_point_at(X, Y, false, false));
        if (const auto& fp = state.FeaturePoint()) {
          X = fp->X();
          Y = fp->Y();
        } else {
          editing::grid_snap(X, Y);
        }
        m.BandStartX = m.BandEndX = X;
        m.BandStartY = m.BandEndY = Y;
        break;
      }
      default: break;
    }
  } catch (...) {
    HuntERR31::Report("frmMain.picDrawing_MouseDown(Button,Shift,X,Y)", {Button, Shift, X, Y});
  }
}

void picDrawing_MouseMove(int16_t Button, int16_t Shift, float& X, float& Y) {
  try {
    auto& m = mouse_fields();
    auto& f = main_fields();
    auto& state = AppState();
    const int32_t pa = state.pendingaction();
    const int32_t mode = state.DrawMode();

    editing::set_grid_snap_timer(Button != 0 && Shift == 0);

    // Refused while a band is on the screen: moving the view under it would leave the band where
    // the erasing call no longer reaches it. The early return also keeps a pan from moving the
    // cursor.
    if (Button == editing::mbLeft && Shift == editing::ssCtrl && pa == editing::paNone && m.BandKind == 0) {
      pan_step(X, Y);
      show_pan_pointer();
      return;
    }

    bool force = false;
    if (Button != 0 && Shift == editing::ssShift) {
      if (pa == editing::paNone)
        force = has_band(mode) || Button == editing::mbRight;
      else if (pa == editing::paMoveEndpoint || pa == editing::paMeasure)
        force = true;
    }

    if (pa == editing::paPlaceText) RaiseMouseMove(Button, Shift, X, Y);

    if (f.MouseIsDown != 0) {
      follow_snap(X, Y, force, false);
      switch (pa) {
        case editing::paSelect:
        case editing::paUnselect:
        case editing::paZoomWindow:
          window_box_to_end();
          m.BandEndX = X, m.BandEndY = Y;
          window_box_to_end();
          break;
        case editing::paMoveEndpoint:
          if (editing::listeners().drag.rubber_band) {
            // Erase at the old end, then draw at the new one; BandEnd is updated after both, so
            // the next move erases what was drawn here.
            editing::listeners().drag.rubber_band(m.BandEndX, m.BandEndY);
            editing::listeners().drag.rubber_band(X, Y);
          }
          m.BandEndX = X, m.BandEndY = Y;
          break;
        case editing::paMeasure: {
          const auto fp = state.FeaturePoint();
          if (!fp) editing::grid_snap(X, Y);
          measuring_figure();
          // A snap point equal to the start is ignored, since the line would collapse to nothing
          // near the place where it began. The end then follows the pointer itself.
          const bool on_start = fp && fp->X() == m.BandStartX && fp->Y() == m.BandStartY;
          if (fp && !on_start)
            m.BandEndX = fp->X(), m.BandEndY = fp->Y();
          else
            m.BandEndX = X, m.BandEndY = Y;
          measuring_figure();
          copy_pen();
          show_measuring_text();
          break;
        }
        case editing::paPan:
          // A pan move with no button held means the release never arrived, so it is completed
          // here. MouseIsDown is cleared again afterwards because the release handler can return
          // early under the click block.
          if (Button == 0) {
            picDrawing_MouseUp(editing::mbLeft, 0, X, Y);
            f.MouseIsDown = 0;
            return;
          }
          if (!Tesk37_B::points_coincide(X, Y, m.BandEndX, m.BandEndY)) pan_step(X, Y);
          m.BandEndX = X, m.BandEndY = Y;
          break;
        case editing::paNone: {
          pen(display::kPenNotXor, display::kStyleSolid);
          draw_mode_band(mode);  // erases the band drawn last
          m.BandEndX = X, m.BandEndY = Y;
          // The arc by centre shows the other arc while Shift is held.  The
          // old preview was erased with the state it was drawn with.
          if (mode == editing::dmArcC2P && display::markers().clickcount == 1) pick_fields().ArcShift = Shift;
          draw_mode_band(mode);
          // Draw mode 0 is stored as -1, so that pressing Ctrl in the middle of an ordinary drag
          // does not turn it into a pan.
          m.BandKind = mode != 0 ? mode : -1;
          copy_pen();
          break;
        }
        default: break;
      }
    } else if (m.RightIsDown != 0) {
      follow_snap(X, Y, force, true);
    }

    // The cursor follows the pointer unless someone else put it where the
    // pick is meant.
    m.RawMouseX = X;
    m.RawMouseY = Y;
    const bool moved = moved_since_last(X, Y);
    // The cursor first takes the unsnapped position, then the snapped one if the grid changes it:
    // with a step of 0.5 a pointer at 1.3 ends as a cursor at 1.5. Both need real movement and a
    // cursor that is not held, so a typed position survives a repeated event at the same place.
    if (moved && !cursor_held()) {
      f.cursorx = X;
      f.cursory = Y;
    }
    editing::grid_snap(X, Y);
    if ((X != f.cursorx || Y != f.cursory) && moved && !cursor_held()) {
      f.cursorx = X;
      f.cursory = Y;
      if (Button != 0 && cursor_grid_on()) {
        // Off and on again, so that the count restarts with this step and the pointer is not
        // pulled while it is still moving.
        editing::set_grid_snap_timer(false);
        editing::set_grid_snap_timer(true);
      }
    }
    Tesk37_A::show_xyz();
    // The hold lasts for one move. KeyboardPositioned ends only when the pointer has really moved.
    m.HoldCursor = 0;
    if (moved) pick_fields().KeyboardPositioned = 0;
    m.PrevRawMouseX = m.RawMouseX;
    m.PrevRawMouseY = m.RawMouseY;
    if (pa != editing::paPlaceText) display::screen_picture().Refresh();
  } catch (...) {
    HuntERR31::Report("frmMain.picDrawing_MouseMove(Button,Shift,X,Y)", {Button, Shift, X, Y});
  }
}

void picDrawing_MouseUp(int16_t Button, int16_t Shift, float& X, float& Y) {
  try {
    auto& m = mouse_fields();
    auto& f = main_fields();
    auto& state = AppState();
    auto& pic = display::screen_picture();

    if (!(support::shell().tool_checked("miPan") && pic.MousePointer() == 99)) pic.SetMousePointer(0);
    // Dropping a release leaves the gesture's fields untouched. Setting the time to 0 measures the
    // next event from midnight and no longer from the band.
    if (since_block() < 0.3f || m.IgnoreNextClick != 0) {
      m.IgnoreNextClick = 0;
      m.ClickBlockTime = 0;
      return;
    }
    editing::position_cursor().UseExactPosition = 0;
    // The snap point replaces the release position for what follows. Wherever one exists the grid
    // is skipped below, because rounding to the grid would pull the pick off the feature.
    if (const auto& fp = state.FeaturePoint()) {
      X = fp->X();
      Y = fp->Y();
    }

    // A gesture is finished only by the release of a press that was taken:
    // a press dropped by the click block, or a Ctrl press that only starts a
    // pan, leaves the window, zoom, pan and drag of an earlier gesture alone.
    const int32_t pa = state.pendingaction();
    if (Button == editing::mbLeft && (f.MouseIsDown != 0 || pa == editing::paPlaceText)) {
      switch (pa) {
        case editing::paZoomWindow: release_zoom_window(); break;
        case editing::paPan: {
          const auto& s = document::view_settings();
          // The last step of the pan, counted from the press point and the current centre. If the
          // moves have already brought the grabbed point under the pointer, the difference is 0
          // and the view stays.
          float cx = s.viewcenterx - (X - m.BandStartX), cy = s.viewcentery - (Y - m.BandStartY);
          Tesk37_A::set_view_center(&cx, &cy);
          f.MouseIsDown = 0;
          break;
        }
        case editing::paPlaceText:
          RaiseMouseUp(Button, Shift, X, Y);
          f.MouseIsDown = 0;
          return;
        case editing::paSelect:
        case editing::paUnselect: release_window_selection(pa, Shift); break;
        case editing::paMoveEndpoint:
          // The vertex lands on the snap point or the grid, though the preview followed the raw
          // pointer. The full redraw then removes the preview, so no erasing call is needed.
          if (!state.FeaturePoint()) editing::grid_snap(X, Y);
          if (editing::listeners().drag.drop) editing::listeners().drag.drop(X, Y);
          state.SetUpdatePropertyFlag();
          full_redraw();
          break;
        case editing::paMeasure:
          if (!state.FeaturePoint()) editing::grid_snap(X, Y);
          measuring_figure();
          if (const auto& fp = state.FeaturePoint())
            m.BandEndX = fp->X(), m.BandEndY = fp->Y();
          else
            m.BandEndX = X, m.BandEndY = Y;
          measuring_figure();
          copy_pen();
          show_measuring_text();
          break;
        case editing::paNone: release_draw_mode(X, Y); break;
        default: break;
      }
    }

    // Every button: the snapped release point becomes the cursor.
    if (!state.FeaturePoint()) editing::grid_snap(X, Y);
    X = Tesk37_X::RoundTo(X, 6);
    Y = Tesk37_X::RoundTo(Y, 6);
    m.RawMouseX = X;
    m.RawMouseY = Y;
    // For a keyboard click the cursor is held, so the position it was made at is kept and not
    // replaced by the rounded one.
    if (moved_since_last(X, Y) && !cursor_held()) {
      f.cursorx = X;
      f.cursory = Y;
    }
    Tesk37_A::show_xyz();

    // The cursor is up to date by now, which matters because the call passes no coordinates.
    // MouseIsDown is cleared after it, so a later release without a press hands nothing on.
    if (Button == editing::mbLeft && f.MouseIsDown != 0) hand_off_click(screen());
    if (Button == editing::mbLeft) f.MouseIsDown = 0;

    if (Button == editing::mbRight) {
      m.RightIsDown = 0;
      if (state.pendingaction() == editing::paNone) {
        // The draw chain ends and starts again from the cursor.
        auto& mk = display::markers();
        Tesk37_A::erase_marker();
        Tesk37_G::DrawPointMarker(mk.markerx, mk.markery);
        Tesk37_A::remember_click();
        Tesk37_G::DrawPointMarker(mk.markerx, mk.markery);
      } else {
        state.pendingaction(editing::paNone);
      }
      state.RevertOSnapFeatures();
    }

    // Dropped at the end of the release, so that the next click does not land on a feature point
    // of this one.
    if (state.FeaturePoint()) {
      state.FeaturePoint(nullptr);
      full_redraw();
    }
    state.UpdatePropertyWindow();
    // Asks for the pending action again, since the steps above may have changed it.
    if (state.pendingaction() == editing::paSelect && f.EditPaths == 0) {
      // The picked entity becomes the property window's current one.
      const int16_t n = Tesk37_B::nearest_seg(f.cursorx, f.cursory);
      // In an empty drawing segcount is 0, so no number passes the test and the property window is
      // left alone.
      if (n >= 1 && n <= model::tables().segcount) support::shell().select_property_entity(n);
    }
    m.PrevRawMouseX = m.RawMouseX;
    m.PrevRawMouseY = m.RawMouseY;
    pick_fields().KeyboardPositioned = 0;
  } catch (...) {
    HuntERR31::Report("frmMain.picDrawing_MouseUp(Button,Shift,X,Y)", {Button, Shift, X, Y});
  }
}

void synthetic_click(int16_t b) {
  auto& m = mouse_fields();
  const auto& f = main_fields();
  float X = f.cursorx, Y = f.cursory;
  picDrawing_MouseDown(b, 0, X, Y);
  // The hold is set twice because the move handler clears it. After the release it remains set
  // until the next move, which then does not take the cursor from the pointer.
  m.HoldCursor = -1;
  picDrawing_MouseMove(b, 0, X, Y);
  m.HoldCursor = -1;
  picDrawing_MouseUp(b, 0, X, Y);
}

void tmrGridSnap_Timer() {
  try {
    // Switched off before anything that can fail, so an error is reported once and not again with
    // each tick.
    editing::set_grid_snap_timer(false);
    const auto& hooks = editing::drawing_input_hooks();
    if (hooks.pointer_over_drawing && hooks.pointer_over_drawing()) {
      const auto& f = main_fields();
      if (editing::pointer_hooks().msetpos) editing::pointer_hooks().msetpos(f.cursorx, f.cursory);
      display::screen_picture().Refresh();
    }
  } catch (...) {
    HuntERR31::Report("frmMain.tmrGridSnap_Timer");
  }
}

}  // namespace frmMain
