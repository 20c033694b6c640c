#include "pocketing/scan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/settings.h"
#include "document/undo.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "toolpath/path_groups.h"

namespace pocketing {

namespace {

// True when the line at t runs clear of every vertex of the pieces.
bool clear_of_vertices(const std::vector<ContourPieces>& contours, double t) {
  constexpr double kClear = 1e-5;
  for (const ContourPieces& c : contours)
    for (const Piece& p : c.pieces)
      if (std::fabs(p.y0 - t) < kClear || std::fabs(p.y1 - t) < kClear) return false;
  return true;
}

}  // namespace

float step_over() {
  const auto& s = document::settings();
  if (s.cutwidthtype == 2 && s.toolspacingdistance > 0) return s.toolspacingdistance;
  const int tool = model::tools().selectedtool;
  const float radius = tool >= 0 && tool < model::kToolSlots ? model::tools().toolradius[tool] : 0;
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
  const double aperture = model::aperture();
  const double base = static_cast<double>(Tesk37_X::RoundTo(static_cast<float>(y), 6)) + 0.000073;
  std::vector<double> xs, touches;
  for (int k = 0; k < 8; ++k) {
    const double t = static_cast<float>(base + k * 0.000061);
    if (!clear_of_vertices(contours, t) || !clear_of_vertices(clearance.outlines, t)) continue;
    Stretches pocket, islands, allowed;
    bool even = true;
    for (const ContourPieces& c : contours) {
      crossings(c, t, aperture, xs, touch_once ? &touches : nullptr);
      // A touching point never takes the line in or out: the odd count
      // drops it again.
      if (xs.size() % 2 != 0 && !touches.empty()) xs.erase(std::find(xs.begin(), xs.end(), touches.back()));
      if (xs.size() % 2 != 0) {
        even = false;  // a crossing lost or doubled: try the line a little further on
        break;
      }
      for (size_t i = 0; i + 1 < xs.size(); i += 2) (c.island ? islands : pocket).emplace_back(xs[i], xs[i + 1]);
    }
    if (!even || !clearance.allowed(t, aperture, allowed)) continue;
    // What the contours give, held to the outlines' own clearance.
    Stretches region = subtract(merged(pocket), merged(islands));
    if (!clearance.outlines.empty()) region = intersect(region, allowed);
    Stretches out;
    for (const auto& s : region)
      if (s.second - s.first > min_length) out.push_back(s);
    return out;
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
  support::ui().process_events();

  // The stretches of every scan line.
  MWin32API::SetBusyPointer(2);
  shell.set_status_panel(2, "Collecting Roughing Points    ");
  const double step = step_over();
  const double min_length = model::aperture();
  int count = 0;
  for (long k = 0; step > 0; ++k) {
    const double y = bottom + step * (static_cast<double>(k) + 0.5);
    if (y >= top) break;
    Stretches st = scan_stretches(contours, clearance, y, min_length, vertical);
    if (st.empty()) continue;
    count += static_cast<int>(st.size()) * 2;
    out.lines.push_back({static_cast<float>(y), std::move(st)});
    shell.set_status_panel(2, std::to_string(count) + ":" + std::to_string(outlines.contours.back().last));
  }
  MWin32API::SetBusyPointer(0);
  support::ui().process_events();
  return true;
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
  const auto& s = document::settings();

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
      if (!added) return 0;  // the table is full (the user was told)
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
