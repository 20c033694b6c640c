#include "editing/edits.h"

#include <cmath>

#include "display/add_seg.h"
#include "display/targets.h"
#include "document/undo.h"
#include "editing/pending.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/row_geometry.h"
#include "model/tables.h"
#include "support/number_field.h"
#include "support/ui.h"

namespace {

void changed_with_undo() {
  model::tables().drawingsaved = 0;
  editing::undo_tools_updated();
}

// The cut point of two candidates by the intersection code: 1 the first, 2
// the second, 3 the one nearer to the pick (the first on a tie); false for
// any other code.
bool cut_point(int16_t code, float i1x, float i1y, float i2x, float i2y, float px, float py, float& cx, float& cy) {
  switch (code) {
    case 1: cx = i1x, cy = i1y; return true;
    case 2: cx = i2x, cy = i2y; return true;
    case 3:
      if (Tesk37_B::dist(i1x, i1y, px, py) <= Tesk37_B::dist(i2x, i2y, px, py))
        cx = i1x, cy = i1y;
      else
        cx = i2x, cy = i2y;
      return true;
    default: return false;
  }
}

// The carrier of a line 200 times as long through the same midpoint.
void long_line(float x0, float y0, float x1, float y1, float& lx0, float& ly0, float& lx1, float& ly1) {
  const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const float dx = x1 - x0, dy = y1 - y0;
  lx0 = mx - 100 * dx, ly0 = my - 100 * dy;
  lx1 = mx + 100 * dx, ly1 = my + 100 * dy;
}

// True when the end point (x1, y1) of item e, not its start, is the end that
// moves to the cut point (cx, cy).  Extending, the end nearer to the cut
// moves; trimming, the end on the far side of the cut from the pick (px,
// py) stays.
bool moves_end(const model::RowGeom& e, bool extending, float cx, float cy, float px, float py) {
  using namespace Tesk37_B;
  if (extending) return dist(e.x1, e.y1, cx, cy) < dist(e.x0, e.y0, cx, cy);
  if (e.type == model::SEG_LINE) {
    float nx, ny;  // the line's point nearest to the pick
    dist_point_line(e.x0, e.y0, e.x1, e.y1, px, py, nx, ny);
    return point_in_box(nx, ny, cx, cy, e.x1, e.y1);
  }
  return angle_in_arc(get_angle(e.xc, e.yc, px, py), get_angle(e.xc, e.yc, cx, cy), get_angle(e.xc, e.yc, e.x1, e.y1),
                      e.type);
}

// trim_seg and trim_path_seg on either table.  A drawing arc is extended
// along its whole circle; a path arc is never extended.
int16_t trim_row(const model::RowTable& rows, int T, int B, float px, float py) {
  using namespace Tesk37_B;
  float i1x = 0, i1y = 0, i2x = 0, i2y = 0;
  int16_t code = intersect_table_rows(rows, T, B, i1x, i1y, i2x, i2y);
  const model::RowGeom e = rows.geom(T);
  bool extending = false;
  if (code == 0 && e.type == model::SEG_LINE) {
    // The long line is met without a row of its own, so a trim needs no
    // room in a full table.
    float lx0, ly0, lx1, ly1;
    long_line(e.x0, e.y0, e.x1, e.y1, lx0, ly0, lx1, ly1);
    code = intersect_rows({model::SEG_LINE, lx0, ly0, lx1, ly1, 0, 0}, rows.geom(B), i1x, i1y, i2x, i2y);
    extending = true;
  } else if (code == 0 && !rows.paths && (e.type == model::SEG_CW_ARC || e.type == model::SEG_CCW_ARC)) {
    // The arc's whole circle: an arc ending on its start.
    code = intersect_rows({e.type, e.x0, e.y0, e.x0, e.y0, e.xc, e.yc}, rows.geom(B), i1x, i1y, i2x, i2y);
    extending = true;
  }
  float cx, cy;
  if (!cut_point(code, i1x, i1y, i2x, i2y, px, py, cx, cy)) return kTrimNoCut;

  const bool end = moves_end(e, extending, cx, cy, px, py);
  const auto record = [&](const char* kind, bool start) {
    if (rows.paths)
      Utilities::RecordPathUndo(T, kind, start);
    else
      Utilities::RecordSegmentUndo(T, kind, start);
  };
  record("D", true);
  if (end)
    rows.x1(T) = cx, rows.y1(T) = cy;
  else
    rows.x0(T) = cx, rows.y0(T) = cy;
  record("A", false);
  model::tables().drawingsaved = 0;
  if (!rows.paths) editing::undo_tools_updated();
  return kTrimDone;
}

}  // namespace

namespace Tesk37_A {

int16_t break_seg(int i, float bx, float by) {
  auto& t = model::tables();
  if (i < 1 || i > t.segcount || t.sgtype[i] == model::SEG_RECT) return kBreakRefused;
  if (Tesk37_B::points_coincide(bx, by, t.x0[i], t.y0[i]) || Tesk37_B::points_coincide(bx, by, t.x1[i], t.y1[i]))
    return kBreakAtEnd;
  const int n = t.segcount + 1;
  if (!grow_seg_arrays(n)) return kBreakRefused;
  Utilities::RecordSegmentUndo(i, "D", true);
  const int32_t type = t.sgtype[i] == model::SEG_CIRCLE ? model::SEG_CW_ARC : t.sgtype[i];
  set_seg(n, type, t.sgattr[i], bx, by, t.x1[i], t.y1[i], t.xc[i], t.yc[i]);
  t.sgtype[i] = type;
  t.x1[i] = bx;
  t.y1[i] = by;
  t.segcount = static_cast<int16_t>(n);
  Utilities::RecordSegmentUndo(i, "A", false);
  Utilities::RecordSegmentUndo(n, "A", false);
  editing::undo_tools_updated();
  return kBreakDone;
}

}  // namespace Tesk37_A

namespace Tesk37_B {

int16_t trim_seg(int T, int B, float px, float py) { return trim_row(model::kDrawingRows, T, B, px, py); }

int16_t trim_path_seg(int T, int B, float px, float py) { return trim_row(model::kPathRows, T, B, px, py); }

}  // namespace Tesk37_B

namespace Utilities {

namespace {
void refuse_fillet(const std::string& text) {
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::None, "Add Fillet");
}
}  // namespace

void AddFillet(int16_t Seg1, int16_t Seg2, float Radius) {
  using namespace Tesk37_B;
  auto& t = model::tables();
  const bool rows = Seg1 >= 1 && Seg2 >= 1 && Seg1 <= t.segcount && Seg2 <= t.segcount;

  // The corner: the first pair of coinciding ends, in the order start/start,
  // end/start, start/end, end/end.
  float c1x = 0, c1y = 0, f1x = 0, f1y = 0, c2x = 0, c2y = 0, f2x = 0, f2y = 0;
  bool corner = false;
  if (rows) {
    for (int pair = 0; pair < 4 && !corner; ++pair) {
      const bool end1 = pair == 1 || pair == 3, end2 = pair >= 2;
      c1x = end1 ? t.x1[Seg1] : t.x0[Seg1], c1y = end1 ? t.y1[Seg1] : t.y0[Seg1];
      f1x = end1 ? t.x0[Seg1] : t.x1[Seg1], f1y = end1 ? t.y0[Seg1] : t.y1[Seg1];
      c2x = end2 ? t.x1[Seg2] : t.x0[Seg2], c2y = end2 ? t.y1[Seg2] : t.y0[Seg2];
      f2x = end2 ? t.x0[Seg2] : t.x1[Seg2], f2y = end2 ? t.y0[Seg2] : t.y1[Seg2];
      corner = points_coincide(c1x, c1y, c2x, c2y);
    }
    if (!corner) return refuse_fillet("The 2 line segments must intersect at exactly one point.");
  }
  if (!rows || Seg1 == Seg2) return refuse_fillet("You must chose 2 different line segments.");
  if (t.sgtype[Seg1] != model::SEG_LINE || t.sgtype[Seg2] != model::SEG_LINE)
    return refuse_fillet("Both segments must be lines.");

  float a1, len1, a2, len2;
  LineAngleLength(c1x, c1y, f1x, f1y, a1, len1);
  LineAngleLength(c2x, c2y, f2x, f2y, a2, len2);
  const float deg = model::kPi / 180;
  const float h = (a1 - a2) / 2;
  const double sin_h = std::sin(static_cast<double>(h * deg));
  const double cos_h = std::sin(static_cast<double>((90 - h) * deg));
  // Lines folded back on each other have no corner to round; lines that
  // continue each other put both tangent points on the corner.
  if (std::fabs(sin_h) < 1e-6 || std::fabs(cos_h) < 1e-6)
    return refuse_fillet("The 2 line segments lie on one line: there is no corner to round.");
  const float d = static_cast<float>(std::fabs(Radius / sin_h));
  const float tan_dist = static_cast<float>(std::fabs(cos_h) * d);
  const float tol = model::aperture();
  if (tan_dist > dist(c1x, c1y, f1x, f1y) + tol || tan_dist > dist(c2x, c2y, f2x, f2y) + tol)
    return refuse_fillet("The radius is too large for these line segments.");

  float t1x, t1y, t2x, t2y;
  PointAlongLine(c1x, c1y, f1x, f1y, tan_dist, t1x, t1y);
  PointAlongLine(c2x, c2y, f2x, f2y, tan_dist, t2x, t2y);
  float ax, ay, bx, by;
  if (!arc_centers_2p_radius(t1x, t1y, t2x, t2y, Radius, ax, ay, bx, by))
    return refuse_fillet("The radius is too large for these line segments.");
  const bool first = dist(ax, ay, f1x, f1y) <= dist(bx, by, f1x, f1y);
  const float cx = first ? ax : bx, cy = first ? ay : by;
  // A large radius near the edge of the range puts the centre beyond it.
  if (!support::drawing_holds(cx) || !support::drawing_holds(cy))
    return refuse_fillet(support::beyond_drawing_message("This fillet", "its centre"));
  float r, sa, ea;
  arc_from_center(t1x, t1y, t2x, t2y, cx, cy, r, sa, ea);
  int16_t type;
  if (sa <= ea)
    type = ea - sa < model::kPi ? model::SEG_CCW_ARC : model::SEG_CW_ARC;
  else
    type = sa - ea < model::kPi ? model::SEG_CW_ARC : model::SEG_CCW_ARC;

  if (!Tesk37_A::grow_seg_arrays(t.segcount + 1)) return;  // the user was told
  RecordSegmentUndo(Seg1, "D", true);
  RecordSegmentUndo(Seg2, "D", false);
  t.x0[Seg1] = t1x, t.y0[Seg1] = t1y, t.x1[Seg1] = f1x, t.y1[Seg1] = f1y;
  RecordSegmentUndo(Seg1, "A", false);
  t.x0[Seg2] = t2x, t.y0[Seg2] = t2y, t.x1[Seg2] = f2x, t.y1[Seg2] = f2y;
  RecordSegmentUndo(Seg2, "A", false);
  frmMain::AddSeg(type, model::kDrawPen, t1x, t1y, t2x, t2y, cx, cy, display::ScreenProxy());
  RecordSegmentUndo(t.segcount, "A", false);
  changed_with_undo();
}

int16_t CountLineEndsAtPoint(float x, float y) {
  const auto& t = model::tables();
  int16_t n = 0;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgtype[i] != model::SEG_LINE) continue;
    if (Tesk37_B::points_coincide(t.x0[i], t.y0[i], x, y) || Tesk37_B::points_coincide(t.x1[i], t.y1[i], x, y)) ++n;
  }
  return n;
}

}  // namespace Utilities
