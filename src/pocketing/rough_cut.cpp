#include "pocketing/rough_cut.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/redraw.h"
#include "display/targets.h"
#include "document/machining.h"
#include "document/undo.h"
#include "document/units.h"
#include "document/view_settings.h"
#include "document/view_switches.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/contours.h"
#include "pocketing/gouge.h"
#include "pocketing/lathe.h"
#include "pocketing/linking.h"
#include "pocketing/offset.h"
#include "pocketing/path_room.h"
#include "pocketing/scan.h"
#include "pocketing/verify.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

using model::tables;

constexpr const char* kTitle = "Rough Cut Pocket";

void refuse(const std::string& text) { pocketing::refuse_roughing(text); }

void nothing_selected() {
  support::msg_box("No segments selected!", support::MsgButtons::OK, support::MsgIcon::Exclamation,
                   "No segments selected!");
}

void full_redraw() { frmMain::redrawscreen(nullptr, true, true, true); }

// The lowest Y an entity reaches: a line at an end, an arc at the bottom
// of its circle when it passes there (a circle always), else at an end.
double lowest_y(int row) {
  const auto& t = tables();
  pocketing::Piece p;
  if (t.sgtype[row] == model::SEG_CIRCLE)
    p = {model::SEG_CCW_ARC, t.x0[row], t.y0[row], t.x0[row], t.y0[row], t.xc[row], t.yc[row]};
  else if (!pocketing::piece_of_row(row, p))
    return std::min(t.y0[row], t.y1[row]);
  double x0, y0, x1, y1;
  pocketing::piece_box(p, x0, y0, x1, y1);
  return y0;
}

// The area the closed outline through `row` encloses (0 when it does not
// close).
double enclosed_area(int row) {
  const auto& t = tables();
  double area = 0;
  if (!pocketing::chain_orientation(static_cast<int16_t>(row), t.x0[row], t.y0[row], area)) return 0;
  return std::fabs(area);
}

// The selected entity that reaches lowest; 0 when nothing is selected.
// The pocket outline encloses its islands, so it reaches below them all:
// the lowest point of an arc's bulge counts, not its end points alone.
// An island may touch the wall at the lowest point, though: of the
// outlines that reach that low (within the coincidence tolerance) the one
// enclosing the most, which holds the others, is taken, whatever the order
// of the rows.
int lowest_selected() {
  const auto& t = tables();
  std::vector<std::pair<int, double>> reach;
  double lowest = 1e6;
  for (int i = 1; i <= t.segcount; ++i) {
    if (t.sgattr[i] <= model::kSelectedMark) continue;
    const double y = lowest_y(i);
    if (y >= 1e6) continue;
    reach.emplace_back(i, y);
    lowest = std::min(lowest, y);
  }
  const double tie = std::max(static_cast<double>(model::aperture()), 1e-9);
  std::erase_if(reach, [&](const std::pair<int, double>& r) { return r.second > lowest + tie; });
  if (reach.size() < 2) return reach.empty() ? 0 : reach.front().first;
  // The walks round the tied outlines share one index of end points.
  const model::ChainSearchScope scope;
  int best = 0;
  double best_area = -1;
  for (const auto& [row, y] : reach) {
    // Rows of one outline enclose the same: the first of them stands.
    const double area = enclosed_area(row);
    if (area > best_area) best_area = area, best = row;
  }
  return best;
}

// Offsets one outline: the one reaching lowest of those still selected.
// Returns 1 when a contour was built, 0 when nothing is left selected, -1
// when the preparation must stop (the user was told).
int prepare_outline(bool island, float offset, pocketing::Preparation& prep,
                    const std::function<bool()>& drawing_full) {
  auto& t = tables();
  const int best = lowest_selected();
  if (best == 0) {
    if (island) return 0;
    nothing_selected();
    return -1;
  }
  // The search for a neighbour, the orientation's walk and the offset's
  // walk answer from one index of end points: no end point moves between
  // them, so it is made once instead of once for each walk.
  const model::ChainSearchScope searches;
  // The walk starts at the entity's start point: something must go on from there.
  const float sx = t.x0[best], sy = t.y0[best];
  int16_t neighbour = 0;
  float ox = 0, oy = 0;
  Tesk37_A::find_connected_seg(best, sx, sy, neighbour, ox, oy);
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
  float px = 0, py = 0;
  pocketing::side_point_for(static_cast<int16_t>(best), sx, sy, hx, hy, island ? -inside : inside, px, py);
  const pocketing::OffsetResult r =
      Tesk37_A::offset_pocket_outline(static_cast<int16_t>(best), sx, sy, hx, hy, px, py,
                                      island ? model::kPocketIslandPen : model::kPocketOutlinePen, offset,
                                      display::ScreenProxy());
  if (r.walked) prep.set_walked();
  prep.parked().insert(prep.parked().end(), r.parked.begin(), r.parked.end());
  pocketing::SourceOutline source;
  source.island = island;
  for (const auto& parked : r.parked) source.rows.push_back(parked.first);
  prep.outlines().sources.push_back(source);
  if (drawing_full()) return -1;
  if (!r.walked || !r.closed) {
    refuse("The outline through segment #" + std::to_string(best) + " could not be offset.");
    return -1;
  }
  if (r.last >= r.first) {
    if (document::machining().gougeavoidance == 0) {
      prep.outlines().contours.push_back({r.first, r.last, island});
    } else {
      for (const auto& [first, last] : pocketing::gouge_check_contour(r.first, r.last, area > 0 ? 1 : -1))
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

Preparation::Preparation() : first_row_(tables().segcount + 1) {}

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
  // Nothing but the preparation appends rows while it lives: all of them
  // go, the contours and any piece of an offset cut short.
  for (int row = t.segcount; row >= first_row_; --row) Tesk37_A::delete_seg(row);
  outlines_.contours.clear();
  outlines_.sources.clear();
  for (const auto& [row, attr] : parked_)
    if (row >= 1 && row <= t.segcount) t.sgattr[row] = attr;
  parked_.clear();
}

int16_t pocket_selected(float Z, float Feed, float Offset, Preparation& prep) {
  const auto& s = document::machining();
  // A clearance below 0 would take the tool into the wall: it counts as 0,
  // as the parallel spiral takes it.
  const float offset = std::max(s.minimumroughingclearance, 0.0f) + Offset;
  prep.outlines().offset = offset;
  // A contour the full drawing could not take whole (a piece or a join
  // refused: the user was told "Nothing was added") is no contour to rough
  // by: the roughing is refused whole, without a second word.
  const uint64_t refusals = Tesk37_A::full_refusals();
  const auto drawing_full = [&] {
    if (Tesk37_A::full_refusals() == refusals) return false;
    abandon_roughing();
    return true;
  };
  for (bool island = false;; island = true) {
    const int built = prepare_outline(island, offset, prep, drawing_full);
    if (built < 0) return -1;
    if (built == 0) break;
  }
  if (drawing_full()) return -1;
  // The pocket's own contour vanishes when the tool cannot enter it.
  const auto& contours = prep.outlines().contours;
  if (std::none_of(contours.begin(), contours.end(), [](const Contour& c) { return !c.island; })) {
    refuse_roughing(too_small_for_tool());
    return -1;
  }
  const ScanGenerator generate = scan_generator(s.pocketingstyle, s.lathestylepocketing);
  if (!generate) return -1;
  return generate(prep.outlines(), Z, Feed);
}

namespace {
RoughingRun* running = nullptr;
}  // namespace

RoughingRun::RoughingRun()
    : pathcount_(tables().pathcount),
      newpathgroup_(tables().newpathgroup),
      lastpathgroup_(tables().lastpathgroup),
      drawingsaved_(tables().drawingsaved),
      refusals_(Tesk37_A::full_refusals()),
      previous_(running) {
  running = this;
}

RoughingRun::~RoughingRun() { running = previous_; }

void RoughingRun::take_back() {
  auto& t = tables();
  refused_ = true;
  if (t.pathcount > pathcount_) t.pathcount = static_cast<int16_t>(pathcount_);
  t.newpathgroup = newpathgroup_;
  t.lastpathgroup = lastpathgroup_;
  t.drawingsaved = drawingsaved_;
  undo_.restore();
}

bool RoughingRun::table_refused() const { return Tesk37_A::full_refusals() != refusals_; }

void RoughingRun::refuse(const std::string& why) {
  support::msg_box(why, support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
  take_back();
}

void refuse_roughing(const std::string& why) {
  if (running)
    running->refuse(why);
  else
    support::msg_box(why, support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
}

void abandon_roughing() {
  if (running) running->take_back();
}

std::string too_small_for_tool() {
  const auto& s = document::machining();
  const auto& tools = model::tools();
  const int tool = tools.selectedtool;
  const float radius = tool >= 0 && tool < model::kToolSlots ? document::tool_radius(tool) : 0;
  return "The pocket is too small for the tool: with Tool #" + std::to_string(tool + 1) + " (radius " +
         vb::CStr(radius) + ") kept " + vb::CStr(std::max(s.minimumroughingclearance, 0.0f)) +
         " (the roughing clearance) from the wall and the islands, no cut fits on scan lines " +
         vb::CStr(Tesk37_X::RoundTo(step_over(), 5)) + " apart.";
}

}  // namespace pocketing

namespace {

// The levels of the scan roughing.  When the start lies at the roughing
// bottom, the pass there is a roughing pass and the floor pass follows;
// only a start below the bottom gets the one pass at the final depth.
std::optional<std::vector<toolpath::DepthLevel>> roughing_levels() {
  const auto& s = document::machining();
  const float bottom = pocketing::fields().RoughBottomZ;
  const float start = -std::fabs(s.startdepth);
  // Depths typed to the same figure may differ in the last bit.
  constexpr float kSameDepth = 1e-6f;
  if (std::fabs(start - bottom) <= kSameDepth * std::max(1.0f, std::fabs(bottom))) {
    std::vector<toolpath::DepthLevel> levels{{bottom, s.roughingfeedrate}};
    if (std::fabs(s.minimumzfinish) > 0) levels.push_back({-std::fabs(s.finaldepth), s.finishingfeedrate});
    return levels;
  }
  auto levels = toolpath::depth_levels(kTitle);
  // Below the start depth the first level is a roughing pass; the one pass
  // of a start below the roughing bottom goes to the final depth.
  if (levels && start > bottom) levels->front().feed = s.roughingfeedrate;
  return levels;
}

}  // namespace

namespace pocketing {

RoughCutEnd rough_cut_pocket() {
  auto& t = tables();
  auto& s = document::machining();
  auto& vs = document::view_settings();
  auto& f = pocketing::fields();
  frmMain::roundall();
  f.RoughBottomZ = -std::fabs(s.finaldepth) + std::fabs(s.minimumzfinish);
  const int P0 = t.pathcount;

  // The parallel spiral roughs the outline picked next on the drawing.
  if (s.pocketingstyle == 3) return {true, false};
  const auto tool = model::current_tool(kTitle);
  if (!tool) return {};
  if (!pocketing::step_over_set(kTitle)) return {};

  const int32_t undo_from = Utilities::UndoCount();
  pocketing::RoughingRun run;
  pocketing::Preparation prep;
  pocketing::ActiveOutlines active(prep.outlines());
  std::optional<pocketing::GapLinks> links;
  if (s.pocketingstyle == 1 && s.lathestylepocketing != 0) {
    // One motion at depth 0.  Its cuts keep the tool's radius from the part
    // as every other path does: a path is where the tool's centre goes.
    f.PocketResult = pocketing::pocket_selected(0, s.finishingfeedrate, document::tool_radius(*tool), prep);
  } else {
    auto levels = roughing_levels();
    if (!levels) return {};
    f.RoughPassZ = levels->front().z;
    f.PocketResult = pocketing::pocket_selected(f.RoughPassZ, levels->front().feed, document::tool_radius(*tool),
                                                prep);
    if (f.PocketResult >= 0 && !run.refused() && t.pathcount > P0) {
      // The links are counted with the rows before any copy is made.
      if (s.connectpocketingpaths != 0) links.emplace(prep.outlines());
      if (pocketing::levels_fit(P0 + 1, levels->size(), links ? &*links : nullptr))
        for (size_t k = 1; k < levels->size() && !run.table_refused(); ++k) {
          f.RoughPassZ = (*levels)[k].z;
          Tesk37_A::repeat_last_path_group(t.newpathgroup, f.RoughPassZ, (*levels)[k].feed);
        }
    }
  }
  // A generator that ran and placed nothing found no room for the tool, or
  // its scan lines all passed the room there is.
  if (f.PocketResult >= 0 && !run.refused() && t.pathcount == P0)
    run.refuse(s.pocketingstyle == 1 && s.lathestylepocketing != 0
                   ? pocketing::too_small_for_tool()
                   : pocketing::no_cut_on_any_line(prep.outlines(), s.pocketingstyle == 2));
  if (t.pathcount > P0 && !run.refused() && !run.table_refused()) {
    vs.showtoolpaths = 1;
    frmMain::Update_menu_checks();
    // The screen is redrawn once, below, when the contours are gone: a
    // redraw of the passes before their links would be drawn over at once.
    if (s.connectpocketingpaths != 0) {
      if (!links) links.emplace(prep.outlines());
      pocketing::link_path_gaps(P0 + 1, t.pathcount, *links);
    }
  }
  prep.remove();
  // Whatever placed nothing, or was cut short by a full table (the user
  // was told "Nothing was added"), leaves the paths, the group numbers, the
  // saved flag (which removing the contours touched) and the undo history
  // as they were.
  if (run.refused() || run.table_refused() || t.pathcount == P0) run.take_back();
  full_redraw();
  Utilities::ReselectVerifiedEntities();
  if (!run.refused()) Utilities::JoinUndoActions(undo_from);
  return {false, prep.walked()};
}

}  // namespace pocketing
