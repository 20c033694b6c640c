#include "pocketing/scan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "document/machining.h"
#include "document/undo.h"
#include "document/units.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/rough_cut.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_groups.h"

namespace pocketing {

namespace {

// True when the line at t runs clear of every vertex of the pieces (those
// the index gives near the line).
bool clear_of_vertices(const std::vector<ContourPieces>& contours, const PieceIndex& index, double t) {
  constexpr double kClear = 1e-5;
  double xmin, ymin, xmax, ymax;
  index.extent(xmin, ymin, xmax, ymax);
  std::vector<PieceRef> near;
  index.near_box(xmin, t, xmax, t, kClear, near);
  for (const PieceRef& r : near) {
    const Piece& p = contours[r.contour].pieces[r.piece];
    if (std::fabs(p.y0 - t) < kClear || std::fabs(p.y1 - t) < kClear) return false;
  }
  return true;
}

// The rise of a piece (dY along its direction) where it starts or ends.
double rise(const Piece& p, bool at_end) {
  if (p.type == 1) return p.y1 - p.y0;
  const double x = at_end ? p.x1 : p.x0;
  return p.type == 3 ? x - p.xc : p.xc - x;  // counter-clockwise: dY grows with X - Xc
}

// The levels where a part of the contours' region can begin or end: the
// highest and lowest points of arcs, the vertices where a contour turns
// from rising to falling or back, and the points where two contours cross
// (an island's contour over the pocket's) or one crosses itself (where the
// offset folded): corners of the region that are no vertex of either.
std::vector<double> turning_levels(const std::vector<ContourPieces>& contours, const PieceIndex& index) {
  std::vector<double> out;
  std::vector<PieceRef> near;
  std::vector<std::pair<double, double>> points;
  for (size_t ci = 0; ci < contours.size(); ++ci) {
    const ContourPieces& c = contours[ci];
    const size_t n = c.pieces.size();
    for (size_t k = 0; k < n; ++k) {
      const Piece& p = c.pieces[k];
      if (p.type != 1) {
        const double r = arc_radius(p);
        if (on_arc(p, p.xc, p.yc + r)) out.push_back(p.yc + r);
        if (on_arc(p, p.xc, p.yc - r)) out.push_back(p.yc - r);
      }
      if (rise(p, true) * rise(c.pieces[(k + 1) % n], false) <= 0) out.push_back(p.y1);
      double x0, y0, x1, y1;
      piece_box(p, x0, y0, x1, y1);
      near.clear();
      index.near_box(x0, y0, x1, y1, 0, near);
      for (const PieceRef& r : near) {
        const auto rc = static_cast<size_t>(r.contour), rk = static_cast<size_t>(r.piece);
        if (rc < ci || (rc == ci && (rk <= k || rk == k + 1 || (k == 0 && rk == n - 1)))) continue;
        points.clear();
        meeting_points(p, contours[rc].pieces[rk], points);
        for (const auto& pt : points) out.push_back(pt.second);
      }
    }
  }
  return out;
}

// The stretches of the line at y within `reach` of the cuts of `line`
// (reach: the tool radius, what a cut clears), added to `covered`.
void covered_by(double y, const ScanLine& line, double reach, Stretches& covered) {
  const double dy = std::fabs(line.pos - y);
  if (dy >= reach) return;
  const double w = std::sqrt(reach * reach - dy * dy);
  for (const auto& [c0, c1] : line.stretches) covered.emplace_back(c0 - w, c1 + w);
}

// True when some of `st`, longer than min_length, lies outside `covered`.
bool out_of_reach(const Stretches& st, const Stretches& covered, double min_length) {
  for (const auto& [u0, u1] : subtract(st, merged(covered)))
    if (u1 - u0 > min_length) return true;
  return false;
}

// The stretches with their ends as the path table holds them, in single
// precision: rounded into the stretch, never out of it towards a wall;
// those no longer than min_length are left out.
Stretches held_stretches(const Stretches& region, double min_length) {
  Stretches out;
  for (const auto& [a, b] : region) {
    float fa = static_cast<float>(a), fb = static_cast<float>(b);
    if (fa < a) fa = std::nextafter(fa, std::numeric_limits<float>::infinity());
    if (fb > b) fb = std::nextafter(fb, -std::numeric_limits<float>::infinity());
    if (static_cast<double>(fb) - fa > min_length) out.emplace_back(fa, fb);
  }
  return out;
}

// The step-over `step` as the parameters would be set for it, the way they
// are set now (a percentage of the tool's diameter, or a distance), to a
// figure a user types: the distance to five places, the percentage to two.
StepOverSetting step_over_setting(double step) {
  const auto& s = document::machining();
  const int tool = model::tools().selectedtool;
  const double radius = tool >= 0 && tool < model::kToolSlots ? document::tool_radius(tool) : 0;
  StepOverSetting out;
  if ((s.cutwidthtype == 2 && s.toolspacingdistance > 0) || !(radius > 0)) {
    out.value = Tesk37_X::RoundTo(static_cast<float>(step), 5);
    out.step = out.value;
  } else {
    out.percent = true;
    out.value = Tesk37_X::RoundTo(static_cast<float>(step * 50 / radius), 2);
    out.step = out.value * static_cast<float>(radius) / 50;  // as step_over() works it
  }
  return out;
}

}  // namespace

float step_over() {
  const auto& s = document::machining();
  if (s.cutwidthtype == 2 && s.toolspacingdistance > 0) return s.toolspacingdistance;
  const int tool = model::tools().selectedtool;
  const float radius = tool >= 0 && tool < model::kToolSlots ? document::tool_radius(tool) : 0;
  return s.toolspacing * radius / 50;
}

bool step_over_set(const std::string& title) {
  if (step_over() > 0) return true;
  support::msg_box("The step-over is 0, so the roughing would never advance.  Set a Step Over Amount above 0 in the "
                   "pocketing parameters (CAM > Pocketing/Profiling Specs).",
                   support::MsgButtons::OK, support::MsgIcon::Exclamation, title);
  return false;
}

Stretches scan_stretches(const std::vector<ContourPieces>& contours, const Clearance& clearance, double y,
                         double min_length, bool touch_once) {
  return scan_stretches(contours, PieceIndex(contours), clearance, y, min_length, touch_once);
}

Stretches scan_stretches(const std::vector<ContourPieces>& contours, const PieceIndex& index,
                         const Clearance& clearance, double y, double min_length, bool touch_once) {
  const double aperture = model::aperture();
  const double base = static_cast<double>(Tesk37_X::RoundTo(static_cast<float>(y), 6)) + 0.000073;
  double xmin, ymin, xmax, ymax;
  index.extent(xmin, ymin, xmax, ymax);
  std::vector<double> xs, touches;
  std::vector<PieceRef> near;
  std::vector<std::vector<const Piece*>> on_line(contours.size());
  for (int k = 0; k < 8; ++k) {
    const double t = static_cast<float>(base + k * 0.000061);
    if (!clear_of_vertices(clearance.outlines, clearance.index(), t)) continue;
    // Where the outlines are known the region is theirs exactly: inside
    // the pocket, outside the islands, the clearance from both.  The
    // contours, offsets of the outlines, may have lost a part of it where
    // the offset folded; they tell the region only where there is no
    // outline (the lathe's).
    if (!clearance.outlines.empty()) {
      Stretches allowed;
      if (!clearance.allowed(t, y, aperture, allowed)) continue;
      return held_stretches(allowed, min_length);
    }
    if (!clear_of_vertices(contours, index, t)) continue;
    // The pieces whose boxes the line meets, each contour's own.
    near.clear();
    index.near_box(xmin, t, xmax, t, aperture, near);
    for (auto& v : on_line) v.clear();
    for (const PieceRef& r : near) on_line[r.contour].push_back(&contours[r.contour].pieces[r.piece]);
    Stretches pocket, islands;
    bool even = true;
    for (size_t ci = 0; ci < contours.size(); ++ci) {
      const ContourPieces& c = contours[ci];
      crossings(on_line[ci], t, aperture, xs, touch_once ? &touches : nullptr);
      // A touching point never takes the line in or out: the odd count
      // drops it again.
      if (xs.size() % 2 != 0 && !touches.empty()) xs.erase(std::find(xs.begin(), xs.end(), touches.back()));
      if (xs.size() % 2 != 0) {
        even = false;  // a crossing lost or doubled: try the line a little further on
        break;
      }
      for (size_t i = 0; i + 1 < xs.size(); i += 2) (c.island ? islands : pocket).emplace_back(xs[i], xs[i + 1]);
    }
    if (!even) continue;
    return held_stretches(subtract(merged(pocket), merged(islands)), min_length);
  }
  return {};
}

bool collect_scan_lines(const AuxOutlines& outlines, bool vertical, ScanLines& out) {
  auto& shell = support::shell();
  std::vector<ContourPieces> contours = contour_pieces(outlines);
  Clearance clearance(outlines);
  if (vertical) {
    contours = transposed(contours);
    clearance = clearance.transposed();
  }
  const PieceIndex index(contours);

  // The lowest point of the contours and the top of the pocket.
  double bottom = 1e6, top = -1e6;
  bool any_pocket = false;
  for (const ContourPieces& c : contours)
    for (const Piece& p : c.pieces) {
      double x0, y0, x1, y1;
      piece_box(p, x0, y0, x1, y1);
      bottom = std::min(bottom, y0);
      if (!c.island) {
        top = std::max(top, y1);
        any_pocket = true;
      }
    }
  if (!any_pocket) {
    support::msg_box("No pocketing segments available!", support::MsgButtons::OK, support::MsgIcon::Exclamation);
    return false;
  }
  out.bottom = bottom;
  // Where the region reaches beyond the contours (a part the offset lost)
  // it still lies within the pocket outline less the clearance.
  double low = bottom, high = top;
  for (const ContourPieces& c : clearance.outlines)
    for (const Piece& p : c.pieces) {
      if (c.island) continue;
      double x0, y0, x1, y1;
      piece_box(p, x0, y0, x1, y1);
      low = std::min(low, y0 + clearance.distance);
      high = std::max(high, y1 - clearance.distance);
    }
  support::ui().process_events();

  // The stretches of every scan line.
  MWin32API::SetBusyPointer(2);
  shell.set_status_panel(2, "Collecting Roughing Points    ");
  const double step = step_over();
  const double min_length = model::aperture();
  int count = 0;
  std::vector<double> levels;  // every line tried
  for (long k = 0; step > 0; ++k) {
    const double y = bottom + step * (static_cast<double>(k) + 0.5);
    if (y >= top) break;
    // The line where the cuts will run: at its single-precision position.
    const float pos = static_cast<float>(y);
    levels.push_back(pos);
    Stretches st = scan_stretches(contours, index, clearance, pos, min_length, vertical);
    if (st.empty()) continue;
    count += static_cast<int>(st.size()) * 2;
    out.lines.push_back({pos, std::move(st)});
    shell.set_status_panel(2, std::to_string(count) + ":" + std::to_string(outlines.contours.back().last));
  }

  // A part of the pocket lying wholly between two lines, or reaching
  // beyond what the lines clear, gets a line of its own.  Such a part
  // begins and ends at turning levels of the contours: a line midway
  // between each two neighbouring levels finds it, and is cut, the whole
  // line, where some of it lies out of the reach of the other lines' cuts.
  // A line reaches the tool's radius, or half the step-over where that is
  // more: the ridges a step-over wider than the tool leaves are the
  // machinist's choice.
  const int tool = model::tools().selectedtool;
  const double radius = tool >= 0 && tool < model::kToolSlots ? document::tool_radius(tool) : 0;
  const double reach = std::max(radius, step / 2) + min_length;
  const size_t regular = levels.size();
  levels.push_back(low);
  levels.push_back(high);
  for (double level : turning_levels(contours, index))
    if (level > low && level < high) levels.push_back(level);
  // A wall running along the lines, longer than a step-over, may leave a
  // sliver of the region beside it that lies between two lines and is
  // narrower than a quarter step-over: the ends of the wall's offsets bound
  // it.
  for (const ContourPieces& c : clearance.outlines)
    for (const Piece& p : c.pieces) {
      const double len = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
      if (p.type != 1 || len <= step || std::fabs(p.y1 - p.y0) >= step / 4) continue;
      const double ny = (p.x1 - p.x0) / len * clearance.distance;
      for (double level : {p.y0 + ny, p.y1 + ny, p.y0 - ny, p.y1 - ny})
        if (level > low && level < high) levels.push_back(level);
    }
  std::sort(levels.begin(), levels.end());
  std::vector<ScanLine> extra;
  for (size_t k = 0; regular > 0 && k + 1 < levels.size(); ++k) {
    if (levels[k + 1] - levels[k] <= 2 * min_length) continue;
    const float pos = static_cast<float>((levels[k] + levels[k + 1]) / 2);
    Stretches st = scan_stretches(contours, index, clearance, pos, min_length, vertical);
    if (st.empty()) continue;
    Stretches covered;
    for (const ScanLine& line : out.lines) covered_by(pos, line, reach, covered);
    for (const ScanLine& line : extra) covered_by(pos, line, reach, covered);
    if (!out_of_reach(st, covered, min_length)) continue;
    count += static_cast<int>(st.size()) * 2;
    extra.push_back({pos, std::move(st)});
  }
  const auto by_pos = [](const ScanLine& a, const ScanLine& b) { return a.pos < b.pos; };
  if (!extra.empty()) {
    out.lines.insert(out.lines.end(), extra.begin(), extra.end());
    std::stable_sort(out.lines.begin(), out.lines.end(), by_pos);
  }

  // Between two neighbouring lines a part of the region may still lie out
  // of the reach of both: a sliver running along the lines, narrower than
  // their spacing, or a part the contours (and so their turning levels)
  // lost.  Lines a quarter step-over apart look for it; one is cut where
  // it finds some of the region out of the reach of the lines on either
  // side, and lines half as far on either side of it look again, down to
  // the tolerance.
  std::vector<ScanLine> filled;
  const double probe = step / 4;
  for (size_t k = 0; regular > 0 && probe > 2 * min_length && k <= out.lines.size(); ++k) {
    std::vector<const ScanLine*> near;
    if (k > 0) near.push_back(&out.lines[k - 1]);
    if (k < out.lines.size()) near.push_back(&out.lines[k]);
    const double lo = k > 0 ? out.lines[k - 1].pos : low, hi = k < out.lines.size() ? out.lines[k].pos : high;
    // Between two lines whose cuts, each reaching as far as it does from
    // midway, meet one another's, every part of the region that runs from
    // one line to the other is in reach; a part that begins or ends between
    // them leaves a cut of one line without a partner on the other.
    if (near.size() == 2 && hi - lo < 2 * reach) {
      const double w = std::sqrt(reach * reach - (hi - lo) * (hi - lo) / 4);
      const auto partnered = [w](const Stretches& from, const Stretches& to) {
        for (const auto& [a0, a1] : from) {
          bool met = false;
          for (const auto& [b0, b1] : to) met = met || (b0 - w <= a1 + w && a0 - w <= b1 + w);
          if (!met) return false;
        }
        return true;
      };
      if (partnered(near[0]->stretches, near[1]->stretches) && partnered(near[1]->stretches, near[0]->stretches))
        continue;
    }
    const int n = static_cast<int>(std::ceil((hi - lo) / probe));
    std::vector<ScanLine> here;
    // Where to look: a line's position and how far from the nearest one
    // looked at before.
    std::vector<std::pair<double, double>> look;
    for (int q = n - 1; q >= 1; --q) look.emplace_back(lo + (hi - lo) * q / n, (hi - lo) / n);
    while (!look.empty()) {
      const auto [at, apart] = look.back();
      look.pop_back();
      const float pos = static_cast<float>(at);
      if (pos <= lo || pos >= hi) continue;
      Stretches st = scan_stretches(contours, index, clearance, pos, min_length, vertical);
      if (st.empty()) continue;
      Stretches covered;
      for (const ScanLine* line : near) covered_by(pos, *line, reach, covered);
      for (const ScanLine& line : here) covered_by(pos, line, reach, covered);
      if (!out_of_reach(st, covered, min_length)) continue;
      count += static_cast<int>(st.size()) * 2;
      here.push_back({pos, std::move(st)});
      if (apart / 2 > 2 * min_length) {
        look.emplace_back(at + apart / 2, apart / 2);
        look.emplace_back(at - apart / 2, apart / 2);
      }
    }
    filled.insert(filled.end(), here.begin(), here.end());
  }
  if (!filled.empty()) {
    out.lines.insert(out.lines.end(), filled.begin(), filled.end());
    std::stable_sort(out.lines.begin(), out.lines.end(), by_pos);
  }
  // No line found a cut: the first lay above the pocket.  Whether the tool
  // has room there all the same, and which step-over lays a line inside
  // it, is asked of lines midway between the turning levels, the lowest
  // first.
  for (size_t k = 0; out.lines.empty() && k + 1 < levels.size(); ++k) {
    if (levels[k + 1] - levels[k] <= 2 * min_length) continue;
    const float pos = static_cast<float>((levels[k] + levels[k + 1]) / 2);
    if (scan_stretches(contours, index, clearance, pos, min_length, vertical).empty()) continue;
    out.room = true;
    const StepOverSetting setting = step_over_setting(2 * (pos - bottom));
    const double first = bottom + static_cast<double>(setting.step) * 0.5;
    if (setting.step > 0 && first < top &&
        !scan_stretches(contours, index, clearance, static_cast<float>(first), min_length, vertical).empty()) {
      out.reaching = setting;
      break;
    }
  }
  MWin32API::SetBusyPointer(0);
  support::ui().process_events();
  return true;
}

std::string no_cut_on_any_line(const AuxOutlines& outlines, bool vertical) {
  ScanLines scan, other;
  if (!collect_scan_lines(outlines, vertical, scan) || !scan.room) return too_small_for_tool();
  const bool other_roughs = collect_scan_lines(outlines, !vertical, other) && !other.lines.empty();
  const auto& s = document::machining();
  const int tool = model::tools().selectedtool;
  const float radius = tool >= 0 && tool < model::kToolSlots ? document::tool_radius(tool) : 0;
  const float step = step_over();
  std::string text = std::string("No ") + (vertical ? "vertical" : "horizontal") +
                     " scan line falls inside the pocket: with Tool #" + std::to_string(tool + 1) + " (radius " +
                     vb::CStr(radius) + ") kept " + vb::CStr(std::max(s.minimumroughingclearance, 0.0f)) +
                     " (the roughing clearance) from the wall and the islands, the room the tool has lies between "
                     "scan lines " +
                     vb::CStr(Tesk37_X::RoundTo(step, 5)) + " apart, the first " +
                     vb::CStr(Tesk37_X::RoundTo(step / 2, 5)) +
                     (vertical ? " right of the leftmost" : " above the lowest") + " point the tool can reach.  ";
  std::string setting;
  if (scan.reaching)
    setting = scan.reaching->percent ? "a Step Over Percentage of " + vb::CStr(scan.reaching->value) +
                                           " (a step-over of " + vb::CStr(Tesk37_X::RoundTo(scan.reaching->step, 5)) +
                                           ")"
                                     : "a Step Over Distance of " + vb::CStr(scan.reaching->value);
  if (other_roughs) {
    text += std::string("The ") + (vertical ? "Horizontal Only" : "Vertical Only") + " style roughs it";
    text += setting.empty() ? "." : "; " + setting + " lays the first line inside it.";
  } else if (!setting.empty()) {
    setting[0] = 'A';
    text += setting + " lays the first line inside it.";
  } else {
    text += "A smaller step-over lays lines inside it.";
  }
  return text;
}

std::optional<ScanRoughing> start_scan_roughing(const AuxOutlines& outlines, bool vertical) {
  const auto tool = model::current_tool("Rough Cut Pocket");
  if (!tool) return std::nullopt;
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return std::nullopt;  // no group number left (the user was told)
  model::tables().newpathgroup = group;
  ScanRoughing r;
  r.attr = model::make_path_attr(group, *tool);
  if (!collect_scan_lines(outlines, vertical, r.scan)) return std::nullopt;
  return r;
}

}  // namespace pocketing

namespace {

// Horizontal or vertical scan roughing: the lines' stretches cut in the
// direction of the cutting mode, horizontal lines +X for d = +1, vertical
// ones the other way round.
int16_t rough_pocket_scan(const pocketing::AuxOutlines& outlines, float Z, float Feed, bool vertical) {
  using namespace pocketing;
  auto& t = model::tables();
  const auto& s = document::machining();

  int d = s.cuttingmode == 2 ? -1 : 1;
  const auto start = start_scan_roughing(outlines, vertical);
  if (!start) return -1;
  const ScanLines& scan = start->scan;
  const int32_t attr = start->attr;

  // The cuts of each line in the cutting direction.
  bool first = true;
  for (size_t line = 0; line < scan.lines.size(); ++line) {
    if (s.cuttingmode == 1) d = 1;
    if (s.cuttingmode == 2) d = -1;
    if (s.cuttingmode == 3 && line > 0) d = -d;
    // Vertical lines cut the other way: conventional milling runs down.
    const int along = vertical ? -d : d;
    const float pos = scan.lines[line].pos;
    Stretches st = scan.lines[line].stretches;
    if (along < 0) std::reverse(st.begin(), st.end());
    for (const auto& [a, b] : st) {
      const float from = static_cast<float>(along < 0 ? b : a), to = static_cast<float>(along < 0 ? a : b);
      const bool added = vertical ? Tesk37_B::add_path_seg(model::PATH_LINE, pos, from, pos, to, 0, 0, Z, Feed, attr)
                                  : Tesk37_B::add_path_seg(model::PATH_LINE, from, pos, to, pos, 0, 0, Z, Feed, attr);
      if (!added) {  // the table is full (the user was told): nothing half placed
        abandon_roughing();
        return -1;
      }
      Utilities::RecordPathUndo(t.pathcount, "A", first);
      first = false;
    }
  }
  support::ui().process_events();
  return 0;
}

}  // namespace

namespace Tesk37_A {

int16_t rough_pocket_horizontal(const pocketing::AuxOutlines& outlines, float Z, float Feed) {
  return rough_pocket_scan(outlines, Z, Feed, false);
}

int16_t rough_pocket_vertical(const pocketing::AuxOutlines& outlines, float Z, float Feed) {
  return rough_pocket_scan(outlines, Z, Feed, true);
}

}  // namespace Tesk37_A
