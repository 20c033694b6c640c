/*
 * Answers questions about the path table and changes selection, visibility or whole groups by
 * scanning its rows directly. Nothing is cached, so a returned row number holds only until rows
 * are inserted or deleted. Group and selection share psattr, which is why groups are read through
 * path_group and never compared raw. Joined ends are judged by points_coincide, while matching a
 * drawing entity uses the aperture as tolerance.
 */
#include "toolpath/path_queries.h"

#include <vector>

#include "document/undo.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/shell_hooks.h"

namespace {

using model::path_group;
using model::tables;

// Whether an end of row i coincides with an end of row j.
bool ends_meet(int i, int j) {
  const auto& t = tables();
  const float ix[] = {t.psx0[i], t.psx1[i]}, iy[] = {t.psy0[i], t.psy1[i]};
  const float jx[] = {t.psx0[j], t.psx1[j]}, jy[] = {t.psy0[j], t.psy1[j]};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      if (Tesk37_B::points_coincide(ix[a], iy[a], jx[b], jy[b])) return true;
  return false;
}

// The mark is a number added to the attribute, so the comparisons keep it from being added or
// subtracted twice.
void apply_select_mode(int16_t Mode, int row) {
  auto& a = tables().psattr[row];
  if (Mode == 31 && a < model::kSelectedMark) a += model::kSelectedMark;
  if (Mode == 32 && a > model::kSelectedMark) a -= model::kSelectedMark;
}

}  // namespace

namespace Utilities {

int16_t FirstSegmentOfPath(int16_t Ps) {
  const auto& t = tables();
  const int32_t g = path_group(t.psattr[Ps]);
  for (int i = 1; i <= t.pathcount; ++i)
    if (path_group(t.psattr[i]) == g) return static_cast<int16_t>(i);
  return 0;
}

int16_t LastSegmentOfPath(int16_t Ps) {
  const auto& t = tables();
  if (Ps >= t.pathcount) return t.pathcount;
  const int32_t g = path_group(t.psattr[Ps]);
  // i stops one past the run: with the group in rows 4 to 6 and Ps = 5 it ends at 7, giving 6.
  // Rows before Ps are not examined.
  int i = Ps + 1;
  while (i <= t.pathcount && path_group(t.psattr[i]) == g) ++i;
  return static_cast<int16_t>(i - 1);
}

void DeletePathNumber(int16_t Group) {
  bool first = true;
  // Runs downward so that rows closing up after a deletion do not shift those still to be visited.
  for (int i = tables().pathcount; i >= 1; --i) {
    if (path_group(tables().psattr[i]) != Group) continue;
    // Recorded while row i still holds its data; first is true once, so later records join the
    // same undo action.
    RecordPathUndo(i, "D", first);
    first = false;
    Tesk37_A::delete_path_seg(i);
  }
}

void SetSelectedPathsVisible(int16_t Visible) {
  auto& t = tables();
  for (int i = 1; i <= t.pathcount; ++i)
    if (model::path_selected(t.psattr[i])) t.psvisible[i] = Visible;
  support::shell().request_redraw();
}

void SelectConnectedPaths(int16_t Mode, int16_t Ps) {
  const auto& t = tables();
  // Tracks what the walk has reached, not what is selected, so the chain also passes through rows
  // already in the wanted state.
  std::vector<char> marked(t.pathcount + 1, 0);
  marked[Ps] = 1;
  apply_select_mode(Mode, Ps);
  // Rows marked so far; a new row is tested against these only.
  std::vector<int> reached{Ps};
  bool found = true;
  while (found) {
    found = false;
    // Restarts from row 1 after each find, because a new row may join one already passed. From Ps
    // = 2, with 3 touching 2 and 1 touching 3, the first scan finds 3 and the second finds 1. A
    // scan that finds nothing ends the walk.
    for (int i = 1; i <= t.pathcount && !found; ++i) {
      if (marked[i]) continue;
      for (int j : reached) {
        if (!ends_meet(i, j)) continue;
        marked[i] = 1;
        // Growing reached can invalidate the range loop over it, so the break below must follow
        // before another step.
        reached.push_back(i);
        apply_select_mode(Mode, i);
        found = true;
        break;
      }
    }
  }
  support::shell().request_redraw();
}

int16_t CountPathEndsAtPoint(float X, float Y) {
  const auto& t = tables();
  int16_t n = 0;
  for (int i = 1; i <= t.pathcount; ++i) {
    if (t.psvisible[i] == 0 || t.pstype[i] < model::PATH_LINE || t.pstype[i] > model::PATH_CCW_ARC) continue;
    if (Tesk37_B::points_coincide(t.psx0[i], t.psy0[i], X, Y) || Tesk37_B::points_coincide(t.psx1[i], t.psy1[i], X, Y))
      ++n;
  }
  return n;
}

bool IsEntityPathed(int16_t Seg) {
  const auto& t = tables();
  const float tol = model::aperture();
  const int32_t type = t.sgtype[Seg];
  const bool arc = type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC;
  for (int i = 1; i <= t.pathcount; ++i) {
    // 5 - pstype exchanges 2 and 3, so an arc matches a row running the other way; the arc test
    // keeps other types out of that rule.
    if (!(type == t.pstype[i] || (arc && type == 5 - t.pstype[i]))) continue;
    const bool same = WithinTol(t.x0[Seg], t.y0[Seg], t.psx0[i], t.psy0[i], tol) &&
                      WithinTol(t.x1[Seg], t.y1[Seg], t.psx1[i], t.psy1[i], tol);
    const bool swapped = WithinTol(t.x0[Seg], t.y0[Seg], t.psx1[i], t.psy1[i], tol) &&
                         WithinTol(t.x1[Seg], t.y1[Seg], t.psx0[i], t.psy0[i], tol);
    // Reversing an element leaves its centre in place, so one centre test serves both orders; it
    // also parts arcs that share ends but not a centre.
    if ((same || swapped) && WithinTol(t.xc[Seg], t.yc[Seg], t.psxc[i], t.psyc[i], tol)) return true;
  }
  return false;
}

}  // namespace Utilities
