/*
 * Turns a selection of pen-8 entities into a verified outline by rewriting their attributes in the
 * shared drawing tables, which is the only result later steps can look up. Candidates are gathered
 * with their box, then walked end to end from one entity to the next. While the walk runs, its
 * rows carry a temporary attribute; afterwards they all become verified or all go back to
 * candidates. The lookup and reselect functions at the end work on those same attributes.
 */
#include "pocketing/verify.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/targets.h"
#include "model/attributes.h"
#include "model/duplicates.h"
#include "model/extents.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "pocketing/pocket_state.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/vb.h"

namespace {

using model::tables;

constexpr int16_t kCandidate = 30008;  // selected, pen 8
constexpr int16_t kChained = 30009;    // taken into the chain by the running verification

bool selected_unverified(int16_t attr) { return attr > model::kSelectedMark && attr < 30100; }

void redraw_all() {
  for (int i = 1; i <= tables().segcount; ++i) frmMain::DrawSegment(i, display::ScreenProxy());
}

// Chains the candidates from the end point of the first one.  True when
// the chain closes and no other selected entity is left over; otherwise the
// user is told why.  `taken` marks the chained entities.
bool chain_outline(int first, std::vector<bool>& taken) {
  // The first entity is left unmarked on purpose: the walk starts at its end point and must come
  // back through it to close. For a square of rows 1 to 4 drawn in order, it takes 2, 3, 4 and
  // then 1. Where several candidates meet, the lowest row wins and the choice is not revisited.
  auto& t = tables();
  const float sx = t.x1[first], sy = t.y1[first];
  float px = sx, py = sy;
  int current = first;
  for (;;) {
    int next = 0;
    for (int i = 1; i <= t.segcount && next == 0; ++i) {
      // Until the first step is made, this keeps the first entity from matching its own end point.
      if (t.sgattr[i] != kCandidate || i == current || taken[i]) continue;
      if (Tesk37_B::points_coincide(t.x0[i], t.y0[i], px, py)) {
        next = i;
        px = t.x1[i], py = t.y1[i];
      } else if (Tesk37_B::points_coincide(t.x1[i], t.y1[i], px, py)) {
        next = i;
        px = t.x0[i], py = t.y0[i];
      }
    }
    if (next == 0) break;
    taken[next] = true;
    t.sgattr[next] = kChained;
    current = next;
  }
  int answer = 0;
  // Exact comparison works here because closing through the first entity copies the same stored
  // end point back. If nothing touched that point, the walk never moved and this passes; the
  // leftover list below then names the first entity too.
  if (px != sx || py != sy) {
    Tesk37_A::ask_user("Pocket or Island profile discontinuous at:  X = " + vb::CStr(Tesk37_X::RoundTo(px, 5)) +
                           "   Y = " + vb::CStr(Tesk37_X::RoundTo(py, 5)),
                       1, answer);
    return false;
  }
  std::string list;
  for (int i = 1; i <= t.segcount; ++i) {
    if (!selected_unverified(t.sgattr[i]) || taken[i]) continue;
    list += "Segment #" + std::to_string(i) + ":  (X, Y) = (" + vb::CStr(t.x0[i]) + ", " + vb::CStr(t.y0[i]) +
            ") - (" + vb::CStr(t.x1[i]) + ", " + vb::CStr(t.y1[i]) + ")\r\n";
  }
  if (!list.empty()) {
    Tesk37_A::ask_user("Some segments selected are not part of pocket/island profile !\r\n\r\n" + list, 1, answer);
    return false;
  }
  return true;
}

}  // namespace

namespace frmMain {

void verifypocket(float& XDim, float& YDim) {
  auto& t = tables();
  // Must precede the walk: a copy of an entity shares both its ends and could lead the walk
  // straight back.
  Utilities::FindDuplicateEntities(0);
  XDim = 0;
  YDim = 0;

  int first = 0, count = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] != kCandidate) continue;
    // Every entity's own box: an arc's bulge counts wherever it lies.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Utilities::EntityExtents(static_cast<int16_t>(i), x0, x1, y0, y1);
    if (count == 0) {
      first = i;
      xmin = x0, xmax = x1, ymin = y0, ymax = y1;
    } else {
      xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
      ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
    }
    ++count;
  }
  if (count == 0) return;

  if (count == 1) {
    // A lone entity is an outline only when its own ends meet, as a full circle's do; 30008 then
    // becomes 8 + 30100 = 30108.
    if (Tesk37_B::points_coincide(t.x0[first], t.y0[first], t.x1[first], t.y1[first])) {
      t.sgattr[first] = static_cast<int16_t>(model::seg_pen(t.sgattr[first]) + 30100);
      DrawSegment(first, display::ScreenProxy());
    }
  } else {
    std::vector<bool> taken(t.segcount + 1, false);
    const bool closed = chain_outline(first, taken);
    for (int i = 1; i <= t.segcount; ++i) {
      if (!taken[i]) continue;
      // Only candidates were ever taken, so this restores the exact former attribute on failure.
      t.sgattr[i] = closed ? model::kVerifiedSelected : kCandidate;
    }
    redraw_all();
  }
  XDim = xmax - xmin;
  YDim = ymax - ymin;
}

void mnuCAMVerifyAcceptIsland_Click() {
  try {
    float x = 0, y = 0;
    verifypocket(x, y);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMVerifyAcceptIsland_Click");
  }
}

}  // namespace frmMain

namespace Utilities {

int16_t FirstVerifiedSelected() {
  const auto& t = tables();
  for (int i = 1; i <= t.segcount; ++i)
    if (t.sgattr[i] == model::kVerifiedSelected) return static_cast<int16_t>(i);
  return 0;
}

void ReselectVerifiedEntities() {
  try {
    auto& t = tables();
    for (int i = 1; i <= t.segcount; ++i)
      if (t.sgattr[i] == model::kVerified) t.sgattr[i] = model::kVerifiedSelected;
  } catch (...) {
  }
}

}  // namespace Utilities
