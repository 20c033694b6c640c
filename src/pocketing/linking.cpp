#include "pocketing/linking.h"

#include <algorithm>

#include "document/undo.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/clearance.h"
#include "pocketing/contours.h"

namespace {

using model::tables;

// Deletes path row i, recorded for undo within the action that placed it.
void drop_path_row(int i) {
  Utilities::RecordPathUndo(i, "D", false);
  Tesk37_A::delete_path_seg(i);
}

}  // namespace

namespace pocketing {

void link_path_gaps(int FirstPs, int LastPs, const AuxOutlines& outlines) {
  auto& t = tables();
  const std::vector<ContourPieces> contours = contour_pieces(outlines);
  const Clearance clearance(outlines);
  const double tol = std::max(static_cast<double>(model::aperture()), 1e-5);
  for (int i = FirstPs; i < LastPs; ++i) {
    const float ax = t.psx1[i], ay = t.psy1[i], bx = t.psx0[i + 1], by = t.psy0[i + 1];
    if (Tesk37_B::points_coincide(ax, ay, bx, by)) continue;
    if (!contours.empty() && !move_stays_inside(contours, ax, ay, bx, by, tol)) continue;
    if (!clearance.move_clear(ax, ay, bx, by, tol)) continue;
    if (!Tesk37_A::insert_path_seg(i + 1, model::PATH_LINE, ax, ay, bx, by, 0, 0, t.psz[i], t.psfeed[i],
                                   model::path_tool(t.psattr[i])))
      return;  // the table is full (the user was told)
    Utilities::RecordPathUndo(i + 1, "A", false);
    ++LastPs;
    ++i;
  }
}

}  // namespace pocketing

namespace Utilities {

int16_t RemoveTinyPathSegments() {
  auto& t = tables();
  const float aperture = model::aperture();
  for (int i = t.pathcount; i >= 1; --i) {
    const int type = t.pstype[i];
    const float chord = Tesk37_B::dist(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i]);
    if (type == model::PATH_LINE) {
      if (chord <= 0.67f * aperture) drop_path_row(i);
    } else if (type == model::PATH_CW_ARC || type == model::PATH_CCW_ARC) {
      if (chord <= aperture && Tesk37_B::dist(t.psx0[i], t.psy0[i], t.psxc[i], t.psyc[i]) < 0.01f) drop_path_row(i);
    }
  }
  return 0;
}

void RemoveBacktrackPathSegments() {
  auto& t = tables();
  for (int i = t.pathcount - 2; i >= 0; --i) {
    const int a = i + 1, b = i + 2;
    const int32_t group = model::path_group(t.psattr[a]);
    if (i >= 1 && model::path_group(t.psattr[i]) == group) continue;  // a is not the first of its group
    if (model::path_group(t.psattr[b]) != group) continue;
    if (Tesk37_B::points_coincide(t.psx1[a], t.psy1[a], t.psx0[b], t.psy0[b]) &&
        Tesk37_B::points_coincide(t.psx0[a], t.psy0[a], t.psx1[b], t.psy1[b]))
      drop_path_row(a);
  }
}

void LinkPathGaps(int16_t FirstPs, int16_t LastPs) {
  pocketing::link_path_gaps(FirstPs, LastPs, pocketing::active_outlines());
}

void DiscardCrossingPaths(int16_t FirstPs, const std::string& /*Kind*/) {
  auto& t = tables();
  if (FirstPs < 1) return;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (int i = FirstPs; i <= t.pathcount; ++i) {
    for (int j = 1; j <= t.segcount; ++j) {
      if (t.sgattr[j] < 30100) continue;
      if (Tesk37_B::intersect_geom(t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i], j,
                                   x1, y1, x2, y2) > 0) {
        for (int k = t.pathcount; k >= FirstPs; --k) drop_path_row(k);
        return;
      }
    }
  }
}

}  // namespace Utilities
