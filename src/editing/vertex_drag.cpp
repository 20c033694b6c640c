#include "editing/vertex_drag.h"

#include "display/draw.h"
#include "display/targets.h"
#include "document/undo.h"
#include "document/view_settings.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/row_geometry.h"
#include "model/tables.h"
#include "support/module_data.h"

namespace {

// One of the two tables as the drag sees it: the rows, their type, their
// three points, and the undo record of a row.  Path rows that are hidden
// take no part.
struct Rows : model::RowTable {
  bool is_arc(int i) const { return type(i) == model::SEG_CW_ARC || type(i) == model::SEG_CCW_ARC; }
  bool is_line(int i) const { return type(i) == model::SEG_LINE; }
  void record(int i, const char* kind, bool start) const {
    if (paths)
      Utilities::RecordPathUndo(i, kind, start);
    else
      Utilities::RecordSegmentUndo(i, kind, start);
  }
};
constexpr Rows kDrawing{model::kDrawingRows}, kPaths{model::kPathRows};

// The list in its slot layout: slots 0..5 to begin with, entries from slot
// 1, grown to count + 5 when the entries reach the last slot.
void find_at_point(const Rows& rows, float x, float y, std::vector<int16_t>& list) {
  list.assign(6, 0);
  int n = 0;
  for (int i = 1; i <= rows.count(); ++i) {
    if (!rows.takes_part(i)) continue;
    if ((rows.x0(i) == x && rows.y0(i) == y) || (rows.x1(i) == x && rows.y1(i) == y)) {
      list[static_cast<size_t>(++n)] = static_cast<int16_t>(i);
      if (n >= static_cast<int>(list.size()) - 1) list.resize(static_cast<size_t>(n) + 6, 0);
    }
  }
}

// The new centre of arc row i when its end opposite (fx, fy) moves to
// (nx, ny), keeping its radius: of the centres of the two circles of that
// radius through both points, the one nearer to the present centre (the
// first on a tie).  False when the points are more than a diameter apart.
bool refit_arc(const Rows& rows, int i, float fx, float fy, float nx, float ny, float& cx, float& cy) {
  const float r = Tesk37_B::dist(rows.x0(i), rows.y0(i), rows.xc(i), rows.yc(i));
  float ax = 0, ay = 0, bx = 0, by = 0;
  const int16_t code = Tesk37_G::IntersectArcs(model::SEG_CCW_ARC, fx, fy, fx + r, fy, fx + r, fy, model::SEG_CCW_ARC,
                                               nx, ny, nx + r, ny, nx + r, ny, ax, ay, bx, by);
  switch (code) {
    case 1: cx = ax, cy = ay; return true;
    case 2: cx = bx, cy = by; return true;
    case 3: {
      const bool first = Tesk37_B::dist(ax, ay, rows.xc(i), rows.yc(i)) <= Tesk37_B::dist(bx, by, rows.xc(i), rows.yc(i));
      cx = first ? ax : bx, cy = first ? ay : by;
      return true;
    }
    default: return false;
  }
}

void rubber_band(const Rows& rows, float vx, float vy, float px, float py, const std::vector<int16_t>& list) {
  auto& screen = display::ScreenProxy();
  screen.SetDrawMode(display::kPenNotXor);
  screen.SetDrawStyle(display::kStyleSolid);
  const int32_t colour = document::view_settings().drawcolor;
  for (size_t k = 1; k < list.size(); ++k) {
    const int i = list[k];
    if (i <= 0 || i > rows.count()) continue;
    const bool start = Tesk37_B::points_coincide(rows.x0(i), rows.y0(i), vx, vy);
    if (!start && !Tesk37_B::points_coincide(rows.x1(i), rows.y1(i), vx, vy)) continue;
    // The end that stays.
    const float fx = start ? rows.x1(i) : rows.x0(i), fy = start ? rows.y1(i) : rows.y0(i);
    float cx, cy;
    if (rows.is_line(i)) {
      screen.TraceLine(fx, fy, px, py);
    } else if (rows.is_arc(i) && refit_arc(rows, i, fx, fy, px, py, cx, cy)) {
      if (start)
        frmMain::DrawArc(rows.type(i), px, py, fx, fy, cx, cy, colour, screen);
      else
        frmMain::DrawArc(rows.type(i), fx, fy, px, py, cx, cy, colour, screen);
    }
  }
}

void drag_endpoint(const Rows& rows, float vx, float vy, float nx, float ny) {
  bool started = false;
  for (int i = rows.count(); i >= 1; --i) {
    if (!rows.takes_part(i)) continue;
    // The arc's new centre, found once before either end moves.
    bool refitted = false;
    float cx = 0, cy = 0;
    if (rows.is_arc(i)) {
      if (Tesk37_B::points_coincide(rows.x0(i), rows.y0(i), vx, vy))
        refitted = refit_arc(rows, i, rows.x1(i), rows.y1(i), nx, ny, cx, cy);
      else if (Tesk37_B::points_coincide(rows.x1(i), rows.y1(i), vx, vy))
        refitted = refit_arc(rows, i, rows.x0(i), rows.y0(i), nx, ny, cx, cy);
    }
    const bool moves = rows.is_line(i) || refitted;
    bool touched = false;
    for (const bool end : {false, true}) {
      float& x = end ? rows.x1(i) : rows.x0(i);
      float& y = end ? rows.y1(i) : rows.y0(i);
      if (!Tesk37_B::points_coincide(x, y, vx, vy)) continue;
      rows.record(i, "D", !started);
      started = true;
      touched = true;
      if (moves) x = nx, y = ny;
      if (refitted) rows.xc(i) = cx, rows.yc(i) = cy;
      rows.record(i, "A", false);
    }
    // A line the drop shrank to a point goes: exactly this row, recorded so
    // that Undo brings it back and Redo takes it away again.
    if (touched && rows.is_line(i) && Tesk37_B::points_coincide(rows.x0(i), rows.y0(i), rows.x1(i), rows.y1(i))) {
      rows.record(i, "D", false);
      if (rows.paths)
        Tesk37_A::delete_path_seg(i);
      else
        Tesk37_A::delete_seg(i);
    }
  }
  model::tables().drawingsaved = 0;
  if (started) editing::undo_tools_updated();
}

Rows edit_target() { return Rows{{editing::main_fields().EditPaths != 0}}; }

}  // namespace

namespace frmMain {

VertexDragFields& vertex_drag() {
  static VertexDragFields* d = support::module_instance<VertexDragFields>();
  return *d;
}

void vertex_grab(float X, float Y) {
  auto& d = vertex_drag();
  const Rows rows = edit_target();
  if (rows.paths)
    Tesk37_B::nearest_path_endpoint(X, Y, d.DragVertexX, d.DragVertexY);
  else
    Tesk37_B::nearest_seg_endpoint(X, Y, d.DragVertexX, d.DragVertexY);
  find_at_point(rows, d.DragVertexX, d.DragVertexY, d.DragItems);
  vertex_rubber_band(X, Y);
}

void vertex_rubber_band(float X, float Y) {
  const auto& d = vertex_drag();
  rubber_band(edit_target(), d.DragVertexX, d.DragVertexY, X, Y, d.DragItems);
}

void vertex_drop(float X, float Y) {
  const auto& d = vertex_drag();
  if (edit_target().paths)
    Tesk37_A::drag_path_endpoint(d.DragVertexX, d.DragVertexY, X, Y);
  else
    Tesk37_A::drag_seg_endpoint(d.DragVertexX, d.DragVertexY, X, Y);
}

}  // namespace frmMain

namespace Utilities {

void FindSegmentsAtPoint(float x, float y, std::vector<int16_t>& list) { find_at_point(kDrawing, x, y, list); }
void FindPathItemsAtPoint(float x, float y, std::vector<int16_t>& list) { find_at_point(kPaths, x, y, list); }

void RubberBandSegments(float vx, float vy, float px, float py, const std::vector<int16_t>& list) {
  rubber_band(kDrawing, vx, vy, px, py, list);
}
void RubberBandPaths(float vx, float vy, float px, float py, const std::vector<int16_t>& list) {
  rubber_band(kPaths, vx, vy, px, py, list);
}

}  // namespace Utilities

namespace Tesk37_A {

void drag_seg_endpoint(float vx, float vy, float nx, float ny) { drag_endpoint(kDrawing, vx, vy, nx, ny); }
void drag_path_endpoint(float vx, float vy, float nx, float ny) { drag_endpoint(kPaths, vx, vy, nx, ny); }

}  // namespace Tesk37_A
