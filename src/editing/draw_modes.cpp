#include "editing/draw_modes.h"

#include <initializer_list>

#include "display/add_seg.h"
#include "display/draw.h"
#include "display/state.h"
#include "document/undo.h"
#include "editing/arc_preview.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/number_field.h"
#include "support/ui.h"

namespace {

using editing::pick_fields;

float cx() { return editing::main_fields().cursorx; }
float cy() { return editing::main_fields().cursory; }

void mark_undo(int16_t available) {
  Utilities::undo_history().undoavailable = available;
  editing::undo_tools_updated();
}

// Whether a drawing holds every value of a new entity; otherwise the user is
// told and nothing is drawn (a click far out on a view zoomed out far, or
// the centre of an arc through three points almost in line).
bool new_entity_holds(std::initializer_list<float> values) {
  for (float v : values) {
    if (support::drawing_holds(v)) continue;
    support::msg_box(support::beyond_drawing_message("Drawing here", "the new entity"), support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, "Draw");
    return false;
  }
  return true;
}

// Appends a line and draws it; its "A" record opens an undo action when
// `start`.  False when the table is full (the user was told).
bool add_line(float x0, float y0, float x1, float y1, bool start, display::DrawingTarget& target) {
  auto& t = model::tables();
  const int before = t.segcount;
  frmMain::AddSegLine(model::SEG_LINE, model::kDrawPen, y0, x0, y1, x1, target);
  if (t.segcount == before) return false;
  Utilities::RecordSegmentUndo(t.segcount, "A", start);
  return true;
}

// Writes an arc or circle straight into a new last row, as one undo action.
// Returns the row, 0 when the table is full.
int add_arc(int32_t type, float x0, float y0, float x1, float y1, float xc, float yc) {
  auto& t = model::tables();
  if (!new_entity_holds({x0, y0, x1, y1, xc, yc})) return 0;
  if (!Tesk37_A::grow_seg_arrays(t.segcount + 1)) return 0;
  ++t.segcount;
  Tesk37_A::set_seg(t.segcount, type, model::kDrawPen, x0, y0, x1, y1, xc, yc);
  Utilities::RecordSegmentUndo(t.segcount, "A", true);
  mark_undo(1);
  return t.segcount;
}

bool is_arc_type(int16_t type) { return type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC; }

void line_mode(display::DrawingTarget& target) {
  auto& m = display::markers();
  // Refused: the marker stays where the line would have started.
  if (!new_entity_holds({m.markerx, m.markery, cx(), cy()})) return;
  m.clickcount = 0;
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  const bool added = add_line(m.markerx, m.markery, cx(), cy(), true, target);
  Tesk37_A::remember_click();
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  if (added) mark_undo(1);
}

// Modes 2, 3 and 5: the first click is the second point, the next one makes
// the entity and moves the marker to the second point.
void three_point_mode(int32_t mode) {
  auto& m = display::markers();
  auto& p = pick_fields();
  ++m.clickcount;
  if (m.clickcount == 1) {
    m.secondclickx = cx(), m.secondclicky = cy();
    Tesk37_G::DrawPointMarker(m.secondclickx, m.secondclicky);
    return;
  }
  m.clickcount = 0;
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  Tesk37_G::DrawPointMarker(m.secondclickx, m.secondclicky);
  p.PickX0 = m.markerx, p.PickY0 = m.markery;
  p.PickX1 = m.secondclickx, p.PickY1 = m.secondclicky;
  if (mode == editing::dmArc3P) {
    frmMain::draw_arc3p(cx(), cy(), p.ArcValid);
    if (is_arc_type(p.ArcType) && p.ArcValid != 0)
      add_arc(p.ArcType, m.markerx, m.markery, m.secondclickx, m.secondclicky, p.ArcCenterX, p.ArcCenterY);
    else
      support::ui().beep();
  } else if (mode == editing::dmArcC2P) {
    frmMain::draw_arcc2p(cx(), cy(), p.ArcValid);
    if (is_arc_type(p.ArcType))
      add_arc(p.ArcType, p.PickX0, p.PickY0, p.PickX1, p.PickY1, p.ArcCenterX, p.ArcCenterY);
    else
      support::ui().beep();
  } else {
    frmMain::draw_circle3p(cx(), cy(), p.ArcValid);
    if (p.ArcValid != 0)
      add_arc(model::SEG_CW_ARC, p.PickX0, p.PickY0, p.PickX0, p.PickY0, p.ArcCenterX, p.ArcCenterY);
  }
  m.prevmarkerx = m.markerx, m.prevmarkery = m.markery;
  m.markerx = m.secondclickx, m.markery = m.secondclicky;
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
}

void rectangle_mode(display::DrawingTarget& target) {
  auto& m = display::markers();
  auto& p = pick_fields();
  m.clickcount = 0;
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
  p.RectX0 = m.markerx, p.RectY0 = m.markery;
  p.RectX1 = cx(), p.RectY1 = cy();
  const float x0 = p.RectX0, y0 = p.RectY0, x1 = p.RectX1, y1 = p.RectY1;
  bool added = false;
  if (!new_entity_holds({x0, y0, x1, y1})) {
    // Nothing drawn: no side of it, either.
  } else if (x1 != x0 && y1 != y0) {
    // Four sides or none: a drawing too full for all of them gets no
    // open rectangle (the user is told).
    added = Tesk37_A::room_for_segs(4) && add_line(x0, y0, x1, y0, true, target) &&
            add_line(x1, y0, x1, y1, false, target) && add_line(x1, y1, x0, y1, false, target) &&
            add_line(x0, y1, x0, y0, false, target);
  } else {
    added = add_line(x0, y0, x1, y1, true, target);
  }
  if (added) mark_undo(4);
  Tesk37_G::DrawPointMarker(m.markerx, m.markery);
}

void centre_circle_mode(display::DrawingTarget& target) {
  auto& m = display::markers();
  m.clickcount = 0;
  const float xc = m.markerx, yc = m.markery;
  if (cx() != xc || cy() != yc) {
    const int row = add_arc(model::SEG_CW_ARC, cx(), cy(), cx(), cy(), xc, yc);
    if (row > 0) frmMain::DrawSegment(row, target);
  }
  m.prevmarkerx = m.markerx, m.prevmarkery = m.markery;
}

}  // namespace

namespace frmMain {

void draw_Action(display::DrawingTarget& target) {
  try {
    const int32_t mode = editing::AppState().DrawMode();
    switch (mode) {
      case editing::dmLine: line_mode(target); break;
      case editing::dmArc3P:
      case editing::dmArcC2P:
      case editing::dmCircle3P: three_point_mode(mode); break;
      case editing::dmRectangle: rectangle_mode(target); break;
      case editing::dmCircleC1P: centre_circle_mode(target); break;
      default: break;
    }
    editing::AppState().RevertOSnapFeatures();
  } catch (...) {
    HuntERR31::Report("frmMain.draw_Action(target)", {HuntERR31::ParamValue::Object("PictureBoxProxy")});
  }
}

}  // namespace frmMain
