/*
 * Edits path rows by geometry: one function turns the direction of a line or arc, the other
 * removes a vertex by merging two elements that meet there. Both change the path table in place
 * and give RecordPathUndo the old row before a change and the new row after it. The helpers find
 * elements by their ends, comparing points with points_coincide and not by exact equality.
 */
#include "toolpath/path_edits.h"

#include "document/undo.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/ui.h"
#include "toolpath/path_queries.h"

namespace {

using model::tables;

bool is_path_arc(int16_t type) { return type == model::PATH_CW_ARC || type == model::PATH_CCW_ARC; }

bool starts_at(int row, float px, float py) {
  return Tesk37_B::points_coincide(tables().psx0[row], tables().psy0[row], px, py);
}
bool ends_at(int row, float px, float py) {
  return Tesk37_B::points_coincide(tables().psx1[row], tables().psy1[row], px, py);
}

// The visible path line or arc with an end at (px, py) whose chord passes
// nearest to it (ties to the lowest row); 0 when there is none.
int nearest_element_ending_at(float px, float py) {
  const auto& t = tables();
  int best_row = 0;
  float best = 1e6f;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (t.psvisible[i] == 0 || t.pstype[i] < model::PATH_LINE || t.pstype[i] > model::PATH_CCW_ARC) continue;
    if (!starts_at(i, px, py) && !ends_at(i, px, py)) continue;
    float nx = 0, ny = 0;
    // An arc is measured by its chord too, not along its curve.
    Tesk37_B::dist_point_line(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], px, py, nx, ny);
    const float d = Tesk37_B::dist(nx, ny, px, py);
    if (d < best) best = d, best_row = i;
  }
  return best_row;
}

float chord(int row) {
  const auto& t = tables();
  return Tesk37_B::dist(t.psx0[row], t.psy0[row], t.psx1[row], t.psy1[row]);
}
float radius(int row) {
  const auto& t = tables();
  return Tesk37_B::dist(t.psxc[row], t.psyc[row], t.psx0[row], t.psy0[row]);
}

}  // namespace

namespace Utilities {

void ReversePathSegment(int16_t Ps) {
  auto& t = tables();
  if (Ps < 1 || Ps > t.pathcount) return;
  if (t.pstype[Ps] != model::PATH_LINE && !is_path_arc(t.pstype[Ps])) return;
  // The old row must be recorded before the swap. Only the first record of an operation passes
  // true.
  RecordPathUndo(Ps, "D", true);
  std::swap(t.psx0[Ps], t.psx1[Ps]);
  std::swap(t.psy0[Ps], t.psy1[Ps]);
  // An arc run backwards about the same centre turns the other way; 5 - type exchanges 2 and 3.
  if (is_path_arc(t.pstype[Ps])) t.pstype[Ps] = static_cast<int16_t>(5 - t.pstype[Ps]);
  RecordPathUndo(Ps, "A", false);
  t.drawingsaved = 0;
}

void RemovePathVertex(float X, float Y) {
  auto& t = tables();
  float px = 0, py = 0;
  Tesk37_B::nearest_path_endpoint(X, Y, px, py);
  if (CountPathEndsAtPoint(px, py) < 2) {
    support::msg_box("There must be at least 2 path segments joined at the selected point.", support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, "Remove Vertex");
    return;
  }

  // The first element goes; its far end is where the merged one will reach.
  const int k1 = nearest_element_ending_at(px, py);
  if (k1 == 0) return;
  // The far end, type, chord and radius of k1 are read now, because the row is gone after the
  // deletion.
  const bool k1_from_p = starts_at(k1, px, py);
  const float f1x = k1_from_p ? t.psx1[k1] : t.psx0[k1];
  const float f1y = k1_from_p ? t.psy1[k1] : t.psy0[k1];
  const int16_t t1 = t.pstype[k1];
  const float l1 = chord(k1);
  const float r1 = is_path_arc(t1) ? radius(k1) : 0;
  RecordPathUndo(k1, "D", true);
  Tesk37_A::delete_path_seg(k1);

  // Searched again rather than remembered, as the deletion can change row numbers.
  const int k2 = nearest_element_ending_at(px, py);
  if (k2 == 0) return;
  RecordPathUndo(k2, "D", false);

  float r = 0;
  // The longer chord decides the shape: if k1 measured 5 and k2 measures 3, the merged row takes
  // k1's type and radius.
  if (chord(k2) < l1) {
    t.pstype[k2] = t1;
    r = r1;
  }
  const bool k2_from_p = starts_at(k2, px, py);
  if (is_path_arc(t.pstype[k2])) {
    // Still 0 when k2 keeps its own type, so its own radius is used.
    if (r <= 0) r = radius(k2);
    const float f2x = k2_from_p ? t.psx1[k2] : t.psx0[k2];
    const float f2y = k2_from_p ? t.psy1[k2] : t.psy0[k2];
    // The centres of the arcs of radius r through both far ends.
    float ax = 0, ay = 0, bx = 0, by = 0;
    // Two full circles of radius r, one about each far end, each given as an arc that starts and
    // ends at the same point; they cross at the possible centres.
    const int16_t found = Tesk37_G::IntersectArcs(model::PATH_CCW_ARC, f2x, f2y, f2x + r, f2y, f2x + r, f2y,
                                                  model::PATH_CCW_ARC, f1x, f1y, f1x + r, f1y, f1x + r, f1y, ax, ay,
                                                  bx, by);
    // The midpoint serves when the circles do not meet, as with radius 2 and ends 5 apart.
    float cx = (f1x + f2x) / 2, cy = (f1y + f2y) / 2;
    if (found == 1) {
      cx = ax, cy = ay;
    } else if (found == 2) {
      cx = bx, cy = by;
    } else if (found == 3) {
      // Of two centres, the one nearer the row's stored centre is taken.
      const bool second = Tesk37_B::dist(bx, by, t.psxc[k2], t.psyc[k2]) < Tesk37_B::dist(ax, ay, t.psxc[k2], t.psyc[k2]);
      cx = second ? bx : ax, cy = second ? by : ay;
    }
    t.psxc[k2] = cx, t.psyc[k2] = cy;
  }
  if (k2_from_p)
    t.psx0[k2] = f1x, t.psy0[k2] = f1y;
  else
    t.psx1[k2] = f1x, t.psy1[k2] = f1y;
  RecordPathUndo(k2, "A", false);
}

}  // namespace Utilities
