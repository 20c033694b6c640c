#include "pocketing/rough_cut.h"

#include <cmath>
#include <string>

#include "display/redraw.h"
#include "display/targets.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/gouge.h"
#include "pocketing/lathe.h"
#include "pocketing/linking.h"
#include "pocketing/offset.h"
#include "pocketing/path_room.h"
#include "pocketing/scan.h"
#include "pocketing/verify.h"
#include "support/errors.h"
#include "support/ui.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using model::tables;

constexpr const char* kTitle = "Rough Cut Pocket";

void refuse(const std::string& text) {
  support::msg_box(text, support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
}

void nothing_selected() {
  support::msg_box("No segments selected!", support::MsgButtons::OK, support::MsgIcon::Exclamation,
                   "No segments selected!");
}

void full_redraw() { frmMain::redrawscreen(nullptr, true, true, true); }

// The selected entity with the lowest end point, and that point; 0 when
// nothing is selected.  A horizontal line at the level of an arc's lowest
// end is preferred to the arc.
int lowest_selected(float& lx, float& ly) {
  const auto& t = tables();
  int best = 0;
  float best_y = 1e6f;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] <= model::kSelectedMark) continue;
    if (t.y0[i] < best_y) best_y = t.y0[i], lx = t.x0[i], best = i;
    if (t.y1[i] < best_y) best_y = t.y1[i], lx = t.x1[i], best = i;
    if (best != i && best != 0 && (t.sgtype[best] == model::SEG_CW_ARC || t.sgtype[best] == model::SEG_CCW_ARC) &&
        t.sgtype[i] == model::SEG_LINE && t.y0[i] == best_y && t.y1[i] == best_y) {
      best = i;
      lx = t.x0[i];
    }
  }
  ly = best_y;
  return best;
}

// Offsets one outline: the one with the lowest selected point.  Returns 1
// when a contour was built, 0 when nothing is left selected, -1 when the
// preparation must stop (the user was told).
int prepare_outline(bool island, float offset, pocketing::Preparation& prep) {
  auto& t = tables();
  float lx = 0, ly = 0;
  const int best = lowest_selected(lx, ly);
  if (best == 0) {
    if (island) return 0;
    nothing_selected();
    return -1;
  }
  int16_t neighbour = 0;
  float ox = 0, oy = 0;
  Tesk37_A::find_connected_seg(best, lx, ly, neighbour, ox, oy);
  const float sx = t.x0[best], sy = t.y0[best];
  const bool closed = t.sgtype[best] == model::SEG_CIRCLE || Tesk37_B::points_coincide(sx, sy, t.x1[best], t.y1[best]);
  if (!closed && neighbour == 0) {
    nothing_selected();
    return -1;
  }
  double area = 0;
  if (!pocketing::chain_orientation(static_cast<int16_t>(best), sx, sy, area)) {
    refuse("The outline through segment #" + std::to_string(best) +
           " is not closed.  Select it and use Verify/Accept Pocket or Verify/Accept Island first.");
    return -1;
  }
  if (area == 0) {
    refuse("The outline through segment #" + std::to_string(best) + " encloses no area.");
    return -1;
  }
  // A closed entity on its own (a circle) is walked towards a point on its
  // far side, whatever touches it; any other outline along its first entity.
  float hx = t.x1[best], hy = t.y1[best];
  if (closed) hx = (t.x1[best] + t.xc[best]) / 2, hy = (t.y1[best] + t.yc[best]) / 2;
  // The pocket is offset into its inside, an island out of it: the side
  // comes from the way the outline runs round (counter-clockwise: the
  // inside lies left of the walk).
  const int inside = area > 0 ? -1 : 1;
  auto& f = editing::main_fields();
  pocketing::side_point_for(static_cast<int16_t>(best), sx, sy, hx, hy, island ? -inside : inside, f.cursorx,
                            f.cursory);
  const pocketing::OffsetResult r =
      Tesk37_A::offset_pocket_outline(static_cast<int16_t>(best), sx, sy, hx, hy,
                                      island ? model::kPocketIslandPen : model::kPocketOutlinePen, offset,
                                      display::ScreenProxy());
  prep.parked().insert(prep.parked().end(), r.parked.begin(), r.parked.end());
  pocketing::SourceOutline source;
  source.island = island;
  for (const auto& parked : r.parked) source.rows.push_back(parked.first);
  prep.outlines().sources.push_back(source);
  if (!r.walked || !r.closed) {
    refuse("The outline through segment #" + std::to_string(best) + " could not be offset.");
    return -1;
  }
  if (r.last >= r.first) {
    if (document::settings().gougeavoidance == 0) {
      prep.outlines().contours.push_back({r.first, r.last, island});
    } else {
      for (const auto& [first, last] : pocketing::gouge_check_contour(r.first, r.last))
        prep.outlines().contours.push_back({first, last, island});
    }
  }
  return 1;
}

}  // namespace

namespace pocketing {

ScanGenerator scan_generator(int16_t style, int16_t lathe) {
  if (style == 2) return Tesk37_A::rough_pocket_vertical;
  if (style == 1 && lathe != 0) return Tesk37_A::rough_pocket_lathe;
  return Tesk37_A::rough_pocket_horizontal;
}

Preparation::~Preparation() {
  try {
    remove();
  } catch (...) {
  }
}

void Preparation::remove() {
  if (removed_) return;
  removed_ = true;
  auto& t = tables();
  for (auto c = outlines_.contours.rbegin(); c != outlines_.contours.rend(); ++c)
    for (int row = c->last; row >= c->first; --row) Tesk37_A::delete_seg(row);
  outlines_.contours.clear();
  outlines_.sources.clear();
  for (const auto& [row, attr] : parked_)
    if (row >= 1 && row <= t.segcount) t.sgattr[row] = attr;
  parked_.clear();
}

int16_t pocket_selected(float Z, float Feed, float Offset, Preparation& prep) {
  const auto& s = document::settings();
  const float offset = s.minimumroughingclearance + Offset;
  prep.outlines().offset = offset;
  for (bool island = false;; island = true) {
    const int built = prepare_outline(island, offset, prep);
    if (built < 0) return -1;
    if (built == 0) break;
  }
  const ScanGenerator generate = scan_generator(s.pocketingstyle, s.lathestylepocketing);
  if (!generate) return -1;
  return generate(prep.outlines(), Z, Feed);
}

}  // namespace pocketing

namespace {

void rough_cut_pocket() {
  auto& t = tables();
  auto& s = document::settings();
  auto& f = pocketing::fields();
  frmMain::roundall();
  f.RoughBottomZ = -std::fabs(s.finaldepth) + std::fabs(s.minimumzfinish);
  const int P0 = t.pathcount;

  if (s.pocketingstyle == 3) {
    // The parallel spiral roughs the outline picked next on the drawing.
    editing::AppState().pendingaction(editing::paRoughCutPick);
    editing::AppState().DrawMode(editing::dmNone);
    return;
  }
  const auto tool = model::current_tool(kTitle);
  if (!tool) return;
  if (!pocketing::step_over_set(kTitle)) return;

  const int32_t undo_from = Utilities::UndoCount();
  pocketing::Preparation prep;
  pocketing::ActiveOutlines active(prep.outlines());
  if (s.pocketingstyle == 1 && s.lathestylepocketing != 0) {
    // One motion at depth 0.  Its cuts keep the tool's radius from the part
    // as every other path does: a path is where the tool's centre goes.
    f.PocketResult = pocketing::pocket_selected(0, s.finishingfeedrate, model::tools().toolradius[*tool], prep);
  } else {
    auto levels = toolpath::depth_levels(kTitle);
    if (!levels) return;
    // Below the start depth the first level is a roughing pass; the one pass
    // of a start already at the roughing bottom goes to the final depth.
    if (-std::fabs(s.startdepth) > f.RoughBottomZ) levels->front().feed = s.roughingfeedrate;
    f.RoughPassZ = levels->front().z;
    pocketing::PathTableRoom room;  // the first level, its copies and links must all fit, or none stays
    f.PocketResult = pocketing::pocket_selected(f.RoughPassZ, levels->front().feed, model::tools().toolradius[*tool],
                                                prep);
    if (f.PocketResult >= 0 && t.pathcount > P0 && room.fits(levels->size(), s.connectpocketingpaths != 0)) {
      for (size_t k = 1; k < levels->size(); ++k) {
        f.RoughPassZ = (*levels)[k].z;
        const int before = t.pathcount;
        Tesk37_A::repeat_last_path_group(t.newpathgroup, f.RoughPassZ, (*levels)[k].feed);
        if (t.pathcount == before) break;  // the table is full
      }
    }
  }
  if (t.pathcount > P0) {
    s.showtoolpaths = 1;
    frmMain::Update_menu_checks();
    full_redraw();
    if (s.connectpocketingpaths != 0) pocketing::link_path_gaps(P0 + 1, t.pathcount, prep.outlines());
  }
  prep.remove();
  full_redraw();
  Utilities::ReselectVerifiedEntities();
  Utilities::JoinUndoActions(undo_from);
}

}  // namespace

namespace frmMain {

void mnuCAMRoughCutPocket_Click() {
  try {
    rough_cut_pocket();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMRoughCutPocket_Click");
  }
}

}  // namespace frmMain
