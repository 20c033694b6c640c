#include "editing/transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "display/add_seg.h"
#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/undo.h"
#include "editing/pending.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/module_data.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

namespace {

// The geometry an entity carries by its type: type 0 and codes of 80 and up
// only a start point, arcs and circles start, end and centre, the rest
// (lines, rectangles) start and end.
enum class Carries { Start, Ends, EndsAndCentre };
Carries carries(int32_t type) {
  if (type == 0 || type >= 80) return Carries::Start;
  if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE)
    return Carries::EndsAndCentre;
  return Carries::Ends;
}

using PointMap = std::function<void(float&, float&)>;

// The attribute of a copy: an unselected source passes its own on; a
// selected one gives its pen, so the copy is a plain unselected entity
// (also for a selected verified boundary, whose code less the selection
// mark would be no valid attribute).
int16_t copy_attr(int16_t source) {
  return source < model::kSelectedMark ? source : model::unselect_seg_attr(source);
}

// An entity as the transform leaves it.
struct Moved {
  int row = 0;  // the source
  int32_t type = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, xc = 0, yc = 0;
};

// Row i through `map`; arcs change direction when `flip_arcs`.
Moved moved(int i, const PointMap& map, bool flip_arcs) {
  const auto& t = model::tables();
  Moved m{i, t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
  const Carries what = carries(m.type);
  map(m.x0, m.y0);
  if (what != Carries::Start) map(m.x1, m.y1);
  if (what == Carries::EndsAndCentre) map(m.xc, m.yc);
  if (flip_arcs && (m.type == model::SEG_CW_ARC || m.type == model::SEG_CCW_ARC)) m.type = 5 - m.type;
  return m;
}

// The copies a copy pass adds, in row order: none lands on an entity of the
// drawing or on an earlier copy, which would only double it.  Counted
// before anything is added, so that a drawing too full for all of them
// gets none.
std::vector<Moved> copies_to_add(const std::vector<Moved>& images) {
  std::vector<Moved> copies;
  for (const Moved& m : images) {
    if (Tesk37_A::find_seg_by_ends(m.x0, m.y0, m.x1, m.y1) > 0) continue;
    const bool doubled = std::any_of(copies.begin(), copies.end(), [&m](const Moved& c) {
      return Tesk37_A::same_ends(c.x0, c.y0, c.x1, c.y1, m.x0, m.y0, m.x1, m.y1);
    });
    if (!doubled) copies.push_back(m);
  }
  return copies;
}

bool holds(const Moved& m) {
  return support::drawing_holds(m.x0) && support::drawing_holds(m.y0) && support::drawing_holds(m.x1) &&
         support::drawing_holds(m.y1) && support::drawing_holds(m.xc) && support::drawing_holds(m.yc);
}

void refuse(const std::string& text) {
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation);
}

// Moves or copies every taking part entity of rows 1..segcount (as the count
// stands now: copies are not visited) through `map`; arcs change direction
// when `flip_arcs`.  One undo action; the screen is redrawn.  Copies the
// drawing cannot hold all of are not added at all (the user is told), and
// neither is anything when one entity would leave the range a drawing
// holds (`doing` names the transform in that message).
void transform_pass(const PointMap& map, bool flip_arcs, bool copy, bool selected_only, const char* doing) {
  auto& t = model::tables();
  std::vector<Moved> images;
  for (int i = 1; i <= t.segcount; ++i)
    if (!selected_only || t.sgattr[i] >= model::kSelectedMark) images.push_back(moved(i, map, flip_arcs));
  // Far-out entities about a far-out point land beyond any single, or
  // beyond what Open reads back: the whole transform is refused.
  if (const auto out = std::find_if_not(images.begin(), images.end(), holds); out != images.end()) {
    refuse(support::beyond_drawing_message(doing, "entity " + std::to_string(out->row)));
    return;
  }
  bool first = true;
  if (!copy) {
    // One change of the rows: undone, they come back in their order.
    std::vector<int> rows;
    for (const Moved& m : images) rows.push_back(m.row);
    Utilities::RecordRowsChanged(rows, true, [&] {
      for (const Moved& m : images) {
        const int i = m.row;
        t.sgtype[i] = m.type;
        t.x0[i] = m.x0, t.y0[i] = m.y0, t.x1[i] = m.x1, t.y1[i] = m.y1, t.xc[i] = m.xc, t.yc[i] = m.yc;
      }
    });
    first = rows.empty();
  } else if (const std::vector<Moved> copies = copies_to_add(images); Tesk37_A::room_for_segs(copies.size())) {
    for (const Moved& m : copies) {
      frmMain::AddSeg(static_cast<int16_t>(m.type), copy_attr(t.sgattr[m.row]), m.x0, m.y0, m.x1, m.y1, m.xc, m.yc,
                      display::ScreenProxy());
      Utilities::RecordSegmentUndo(t.segcount, "A", first);
      first = false;
    }
  }
  if (!first) {
    model::drawing_rows_changed();
    t.drawingsaved = 0;
    editing::undo_tools_updated();
  }
  frmMain::redrawscreen(nullptr, true, true, true);
}

std::string marker_label() {
  const auto& m = display::markers();
  return "(" + vb::Format(m.markerx, "0.0###") + ", " + vb::Format(m.markery, "0.0###") + ")";
}

float number(const std::string& text) { return static_cast<float>(vb::Val(text)); }

// A numeric point field whose number a drawing does not hold is refused
// naming the field, in the words of every number box.
bool point_field_holds(const std::string& text, const char* field) {
  if (support::drawing_holds(vb::Val(text))) return true;
  refuse(support::refused_number_message(field, text, support::NumberNeed::Any, {}, support::NumberRange::Drawing));
  return false;
}

}  // namespace

namespace frmMirror {

float MirrorCoordinate(float p, float c) { return 2 * c - p; }

void Load(Values& v) {
  const auto& m = display::markers();
  v.lblMarkerXY = marker_label();
  v.txtMirrorX = vb::CStr(m.markerx);
  v.txtMirrorY = vb::CStr(m.markery);
  v.cx = m.markerx, v.cy = m.markery;
}

std::string OK(Values& v) {
  if (!vb::IsNumeric(v.txtMirrorX) || !vb::IsNumeric(v.txtMirrorY)) {
    refuse("Mirror Point X, Y coordinates must be numeric.");
    return "txtMirrorX";
  }
  if (!point_field_holds(v.txtMirrorX, "Mirror Point X")) return "txtMirrorX";
  if (!point_field_holds(v.txtMirrorY, "Mirror Point Y")) return "txtMirrorY";
  v.cx = number(v.txtMirrorX), v.cy = number(v.txtMirrorY);
  const bool across_x = v.direction != Direction::Vertically;  // Horizontally or Both
  const bool across_y = v.direction != Direction::Horizontally;
  const float cx = v.cx, cy = v.cy;
  transform_pass(
      [&](float& x, float& y) {
        if (across_x) x = MirrorCoordinate(x, cx);
        if (across_y) y = MirrorCoordinate(y, cy);
      },
      v.direction != Direction::Both, v.copy, v.selected_only, "Mirroring");
  return "";
}

}  // namespace frmMirror

namespace frmRotate {

void RotatePoint(float cx, float cy, float& px, float& py, float delta) {
  float angle = 0, length = 0;
  Utilities::LineAngleLength(cx, cy, px, py, angle, length);
  const float a = (angle + delta) * (3.1415927f / 180);
  px = cx + length * std::cos(a);
  py = cy + length * std::sin(a);
}

namespace {
struct RotateState {
  float rotateangle = 0;
};
}  // namespace

float& rotateangle() {
  static RotateState* s = support::module_instance<RotateState>();
  return s->rotateangle;
}

void Load(Values& v) {
  if (rotateangle() <= 0) rotateangle() = 45;
  v.txtDegrees = vb::CStr(rotateangle());
  const auto& m = display::markers();
  v.lblMarkerXY = marker_label();
  v.txtRotateX = vb::CStr(m.markerx);
  v.txtRotateY = vb::CStr(m.markery);
  v.cx = m.markerx, v.cy = m.markery;
}

std::string OK(Values& v) {
  if (!vb::IsNumeric(v.txtDegrees)) {
    refuse("Degrees must be numeric.");
    return "txtDegrees";
  }
  const double degrees = vb::Val(v.txtDegrees);
  if (degrees < 0 || degrees > 360) {
    refuse("Degrees must be between 0 and 360.");
    return "txtDegrees";
  }
  if (!vb::IsNumeric(v.txtRotateX) || !vb::IsNumeric(v.txtRotateY)) {
    refuse("Rotation Point X, Y coordinates must be numeric.");
    return "txtRotateX";
  }
  if (!point_field_holds(v.txtRotateX, "Rotation Point X")) return "txtRotateX";
  if (!point_field_holds(v.txtRotateY, "Rotation Point Y")) return "txtRotateY";
  v.cx = number(v.txtRotateX), v.cy = number(v.txtRotateY);
  const float delta = static_cast<float>(v.clockwise ? -degrees : degrees);
  const float cx = v.cx, cy = v.cy;
  transform_pass([&](float& x, float& y) { RotatePoint(cx, cy, x, y, delta); }, false, v.copy, v.selected_only,
                 "Rotating");
  return "";
}

void Unload(const Values& v) { rotateangle() = number(v.txtDegrees); }

}  // namespace frmRotate
