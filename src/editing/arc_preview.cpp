/*
 * Turns the marker, the second click and the pointer into a circle or arc, leaves it in the shared
 * pick fields and traces it on the screen. Each routine finds a centre first; the two arc routines
 * then settle ArcType before arc_angles, which depends on both. The fields outlive the call, so a
 * later call that finds no centre still draws from what the previous one left.
 */
#include "editing/arc_preview.h"

#include <cmath>
#include <utility>

#include "display/draw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/view_settings.h"
#include "editing/pending.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/errors.h"

namespace {

using editing::pick_fields;

// The marker and the second click into the pick fields.
void take_ends() {
  // Only draw_circle3p and draw_arcc2p come through here; draw_arc3p reads the markers directly
  // and leaves PickX0..PickY1 as they were.
  auto& p = pick_fields();
  const auto& m = display::markers();
  p.PickX0 = m.markerx, p.PickY0 = m.markery;
  p.PickX1 = m.secondclickx, p.PickY1 = m.secondclicky;
}

int32_t draw_colour() { return display::QBColor(document::view_settings().drawcolor); }

// The arc of the fields, drawn counter-clockwise from ArcDrawStart to ArcDrawEnd.
void show_arc() {
  const auto& p = pick_fields();
  display::ScreenProxy().TraceCircle(p.ArcCenterX, p.ArcCenterY, p.WorkRadius, draw_colour(), p.ArcDrawStart,
                                     p.ArcDrawEnd);
}

// Radius and end angles from the ends and the centre; the angles handed to
// the preview cover the arc of ArcType.
void arc_angles(float x0, float y0, float x1, float y1) {
  // ArcCenterX, ArcCenterY and ArcType must be set before this call. ArcStartAngle and ArcEndAngle
  // keep the order of the ends, while the draw pair is swapped for a clockwise arc: one from 90 to
  // 0 degrees is traced counter-clockwise from 0 to 90.
  auto& p = pick_fields();
  Tesk37_B::arc_from_center(x0, y0, x1, y1, p.ArcCenterX, p.ArcCenterY, p.WorkRadius, p.ArcStartAngle,
                            p.ArcEndAngle);
  p.ArcDrawStart = p.ArcStartAngle;
  p.ArcDrawEnd = p.ArcEndAngle;
  if (p.ArcType == model::SEG_CW_ARC) std::swap(p.ArcDrawStart, p.ArcDrawEnd);
}

}  // namespace

namespace frmMain {

void draw_circle3p(float MouseX, float MouseY, int16_t& valid) {
  try {
    auto& p = pick_fields();
    take_ends();
    valid = Tesk37_B::center_3p(p.PickX0, p.PickY0, p.PickX1, p.PickY1, MouseX, MouseY, p.ArcCenterX, p.ArcCenterY)
                ? -1
                : 0;
    // Runs for collinear points too, measuring from the kept centre to the pointer.
    p.WorkRadius = Tesk37_B::dist(MouseX, MouseY, p.ArcCenterX, p.ArcCenterY);
    display::ScreenProxy().TraceCircle(p.ArcCenterX, p.ArcCenterY, p.WorkRadius, draw_colour());
  } catch (...) {
    HuntERR31::Report("frmMain.draw_circle3p(MouseX,MouseY,valid%)", {MouseX, MouseY, valid});
  }
}

void draw_arc3p(float MouseX, float MouseY, int16_t& valid) {
  try {
    auto& p = pick_fields();
    const auto& m = display::markers();
    valid = Tesk37_B::center_3p(m.markerx, m.markery, m.secondclickx, m.secondclicky, MouseX, MouseY, p.ArcCenterX,
                                p.ArcCenterY)
                ? -1
                : 0;
    if (valid != 0) {
      const float sa = Tesk37_B::get_angle(p.ArcCenterX, p.ArcCenterY, m.markerx, m.markery);
      const float ea = Tesk37_B::get_angle(p.ArcCenterX, p.ArcCenterY, m.secondclickx, m.secondclicky);
      const float probe = Tesk37_B::get_angle(p.ArcCenterX, p.ArcCenterY, MouseX, MouseY);
      // Stays 0 if neither test accepts the pointer; arc_angles then leaves the angles unswapped.
      // The counter-clockwise test comes last, so it wins when both hold.
      p.ArcType = 0;
      if (Tesk37_B::angle_in_arc(probe, sa, ea, model::SEG_CW_ARC)) p.ArcType = model::SEG_CW_ARC;
      if (Tesk37_B::angle_in_arc(probe, sa, ea, model::SEG_CCW_ARC)) p.ArcType = model::SEG_CCW_ARC;
      arc_angles(m.markerx, m.markery, m.secondclickx, m.secondclicky);
      // Equal angles would span nothing, so one turn is added to the end.
      if (p.ArcDrawStart == p.ArcDrawEnd) p.ArcDrawEnd += 2 * model::kPi;
    }
    // Outside the check on purpose: with collinear points the previous arc's radius and angles are
    // traced again.
    show_arc();
  } catch (...) {
    HuntERR31::Report("frmMain.draw_arc3p(MouseX!,MouseY!,valid%)", {MouseX, MouseY, valid});
  }
}

void draw_arcc2p(float MouseX, float MouseY, int16_t& valid) {
  try {
    auto& p = pick_fields();
    take_ends();
    const float d1 = Tesk37_B::dist(p.PickX0, p.PickY0, MouseX, MouseY);
    const float d2 = Tesk37_B::dist(p.PickX1, p.PickY1, MouseX, MouseY);
    p.WorkRadius = (d1 + d2) / 2;
    float ax, ay, bx, by;
    if (!Tesk37_B::arc_centers_2p_radius(p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.WorkRadius, ax, ay, bx, by)) {
      // The mean distance is never below half the chord but for rounding:
      // the centre is then the chord's middle.
      ax = bx = (p.PickX0 + p.PickX1) / 2;
      ay = by = (p.PickY0 + p.PickY1) / 2;
    }
    // With ends (0,0) and (4,0) and the pointer at (2,1), the radius is about 2.236 and the
    // centres are (2,1) and (2,-1); the first is nearer.
    const bool first = Tesk37_B::dist(ax, ay, MouseX, MouseY) < Tesk37_B::dist(bx, by, MouseX, MouseY);
    p.ArcCenterX = first ? ax : bx;
    p.ArcCenterY = first ? ay : by;
    valid = -1;
    // The shorter arc runs counter-clockwise when the centre lies left of
    // the chord from the first end to the second.
    const double side = (static_cast<double>(p.PickX1) - p.PickX0) * (static_cast<double>(p.ArcCenterY) - p.PickY0) -
                        (static_cast<double>(p.PickY1) - p.PickY0) * (static_cast<double>(p.ArcCenterX) - p.PickX0);
    p.ArcType = side < 0 ? model::SEG_CW_ARC : model::SEG_CCW_ARC;
    // The directions are 2 and 3, so subtracting from 5 exchanges them. This must precede
    // arc_angles, which orders the drawn angles by ArcType.
    if (p.ArcShift != 0) p.ArcType = static_cast<int16_t>(5 - p.ArcType);
    arc_angles(p.PickX0, p.PickY0, p.PickX1, p.PickY1);
    show_arc();
  } catch (...) {
    HuntERR31::Report("frmMain.draw_arcc2p(MouseX,MouseY,valid%)", {MouseX, MouseY, valid});
  }
}

}  // namespace frmMain
