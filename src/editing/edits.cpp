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
#include "model/tables.h"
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

// The item being trimmed, as the choice of its moving end needs it.
struct Trimmed {
  int type;  // 1 line, 2 / 3 arc
  float x0, y0, x1, y1, xc, yc;
  float nx, ny;  // its point nearest to the pick (lines)
};

// True when the end point is the end that moves to the cut point (cx, cy).
bool moves_end(const Trimmed& e, bool extending, float cx, float cy, float px, float py) {
  using namespace Tesk37_B;
  if (extending) return dist(e.x1, e.y1, cx, cy) < dist(e.x0, e.y0, cx, cy);
  if (e.type == 1) return point_in_box(e.nx, e.ny, cx, cy, e.x1, e.y1);
  return angle_in_arc(get_angle(e.xc, e.yc, px, py), get_angle(e.xc, e.yc, cx, cy), get_angle(e.xc, e.yc, e.x1, e.y1),
                      e.type);
}

// Moves the end of the trimmed item that moves_end chooses to the cut
// point (cx, cy), between the item's "D" and "A" records.
template <class Record>
void move_trimmed_end(const Trimmed& e, bool extending, float cx, float cy, float px, float py, float& x0, float& y0,
                      float& x1, float& y1, Record record) {
  const bool end = moves_end(e, extending, cx, cy, px, py);
  record("D", true);
  if (end)
    x1 = cx, y1 = cy;
  else
    x0 = cx, y0 = cy;
  record("A", false);
}

// The carrier of a line 200 times as long through the same midpoint.
void long_line(float x0, float y0, float x1, float y1, float& lx0, float& ly0, float& lx1, float& ly1) {
  const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const float dx = x1 - x0, dy = y1 - y0;
  lx0 = mx - 100 * dx, ly0 = my - 100 * dy;
  lx1 = mx + 100 * dx, ly1 = my + 100 * dy;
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

int16_t trim_seg(int T, int B, float px, float py) {
  auto& t = model::tables();
  float i1x = 0, i1y = 0, i2x = 0, i2y = 0;
  int16_t code = intersect_segs(T, B, i1x, i1y, i2x, i2y);
  bool extending = false;
  if (code == 0) {
    const int32_t type = t.sgtype[T];
    if (type == model::SEG_LINE) {
      float lx0, ly0, lx1, ly1;
      long_line(t.x0[T], t.y0[T], t.x1[T], t.y1[T], lx0, ly0, lx1, ly1);
      code = intersect_geom(model::SEG_LINE, lx0, ly0, lx1, ly1, 0, 0, B, i1x, i1y, i2x, i2y);
      extending = true;
    } else if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC) {
      // The arc's whole circle: an arc ending on its start.
      code = intersect_geom(static_cast<int16_t>(type), t.x0[T], t.y0[T], t.x0[T], t.y0[T], t.xc[T], t.yc[T], B, i1x,
                            i1y, i2x, i2y);
      extending = true;
    }
  }
  float cx, cy;
  if (!cut_point(code, i1x, i1y, i2x, i2y, px, py, cx, cy)) return kTrimNoCut;

  Trimmed e{t.sgtype[T], t.x0[T], t.y0[T], t.x1[T], t.y1[T], t.xc[T], t.yc[T], 0, 0};
  if (!extending && e.type == model::SEG_LINE) dist_point_seg(T, px, py, e.nx, e.ny);
  move_trimmed_end(e, extending, cx, cy, px, py, t.x0[T], t.y0[T], t.x1[T], t.y1[T],
                   [T](const char* kind, bool start) { Utilities::RecordSegmentUndo(T, kind, start); });
  changed_with_undo();
  return kTrimDone;
}

int16_t trim_path_seg(int T, int B, float px, float py) {
  auto& t = model::tables();
  float i1x = 0, i1y = 0, i2x = 0, i2y = 0;
  int16_t code = intersect_path_segs(static_cast<int16_t>(T), static_cast<int16_t>(B), i1x, i1y, i2x, i2y);
  bool extending = false;
  if (code == 0 && t.pstype[T] == model::PATH_LINE) {
    // The long line is met without a row of its own, so a trim needs no
    // room in a full path table.
    float lx0, ly0, lx1, ly1;
    long_line(t.psx0[T], t.psy0[T], t.psx1[T], t.psy1[T], lx0, ly0, lx1, ly1);
    code = intersect_path_geom(model::PATH_LINE, lx0, ly0, lx1, ly1, 0, 0, B, i1x, i1y, i2x, i2y);
    extending = true;
  }
  float cx, cy;
  if (!cut_point(code, i1x, i1y, i2x, i2y, px, py, cx, cy)) return kTrimNoCut;

  Trimmed e{t.pstype[T], t.psx0[T], t.psy0[T], t.psx1[T], t.psy1[T], t.psxc[T], t.psyc[T], 0, 0};
  if (!extending && e.type == model::PATH_LINE) dist_point_pathseg(T, px, py, e.nx, e.ny);
  move_trimmed_end(e, extending, cx, cy, px, py, t.psx0[T], t.psy0[T], t.psx1[T], t.psy1[T],
                   [T](const char* kind, bool start) { Utilities::RecordPathUndo(T, kind, start); });
  t.drawingsaved = 0;
  return kTrimDone;
}

}  // namespace Tesk37_B

namespace Utilities {

namespace {
void refuse_fillet(const char* text) {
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
