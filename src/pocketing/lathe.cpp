#include "pocketing/lathe.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cnc/lathe_clearance.h"
#include "document/machining.h"
#include "document/title_block.h"
#include "document/undo.h"
#include "document/units.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/rough_cut.h"
#include "pocketing/scan.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_groups.h"

namespace pocketing {

void add_interval(std::vector<RoughInterval>& intervals, float XA, float XB, float Level) {
  intervals.push_back({std::min(XA, XB), std::max(XA, XB), Level});
}

float find_interval(const std::vector<RoughInterval>& intervals, float XA, float XB, float StepOver) {
  const float stock = document::title_block().partdimy;
  const float a = model::aperture();
  for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
    const float high = it->xhigh + a;
    if (XA <= high && XB <= high && XA + a >= it->xlow && XB + a >= it->xlow)
      return std::min(it->ylevel + StepOver * 0.5f, stock);
  }
  return stock;
}

}  // namespace pocketing

namespace {

using pocketing::Clearance;
using pocketing::Piece;

// One move of the lathe-style motion: a cut along a scan line, a move at
// the feed (depth 0) or a positioning move (rapid in a lathe program).
struct Move {
  float x0, y0, x1, y1, z;
  bool cut = false;
};

// The latest cut with a level in [low, high] whose extent holds both XA
// and XB (within the aperture), as the clear level's search takes it.
const pocketing::RoughInterval* spanning_cut(const std::vector<pocketing::RoughInterval>& intervals, float XA,
                                             float XB, double low, double high) {
  const float a = model::aperture();
  for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
    const float hi = it->xhigh + a;
    if (it->ylevel < low || it->ylevel > high) continue;
    if (XA <= hi && XB <= hi && XA + a >= it->xlow && XB + a >= it->xlow) return &*it;
  }
  return nullptr;
}

// Where along the level `level` the tool's disc (radius r) lies wholly in
// what the cuts `below` (at or under the level) and `above` (over it)
// swept, each no more than r off the level: over the X both cuts span,
// less at either end the width of the crescent their round ends leave
// between them.  Empty (low > high) when they leave none.
std::pair<double, double> swept_band(const pocketing::RoughInterval& below, const pocketing::RoughInterval& above,
                                     double level, double r) {
  const double off = std::max(level - below.ylevel, above.ylevel - level);
  const double crescent = r - std::sqrt(std::max(r * r - off * off, 0.0)) + 1e-6;
  return {std::max(below.xlow, above.xlow) + crescent, std::min(below.xhigh, above.xhigh) - crescent};
}

// True when the straight move from A to B never takes the tool into the
// part: it keeps the clearance from every wall, and below the stock's
// surface it stays inside the pocket outline, outside the islands.  Outline
// pieces lying at or beyond the stock's surface are none of the part, and
// where the outline reaches the stock the tool may move out beyond it.
bool move_reaches(const Clearance& walls, float stock, double tol, double ax, double ay, double bx, double by) {
  bool open = false;
  const Piece move{1, ax, ay, bx, by, 0, 0};
  for (const auto& c : walls.outlines)
    for (const Piece& p : c.pieces) {
      double x0, y0, x1, y1;
      pocketing::piece_box(p, x0, y0, x1, y1);
      if (y0 >= stock - tol)
        open = true;
      else if (pocketing::piece_distance(move, p) < walls.distance - tol)
        return false;
    }
  // Clear of the walls, the move is in the pocket where its part below the
  // band the clearance keeps under the stock's surface is.
  const double level = stock - walls.distance;
  if (ay > by) std::swap(ax, bx), std::swap(ay, by);
  if (open && ay >= level) return true;
  if (open && by > level) {
    bx = ax + (bx - ax) * (level - ay) / (by - ay);
    by = level;
  }
  return pocketing::inside_region(walls.outlines, (ax + bx) / 2, (ay + by) / 2);
}

// The lines the lathe-style roughing cuts, lowest first: the lines of a
// horizontal roughing from half a step-over above `bottom`, each stretch
// inside the pocket and outside the islands, keeping the tool radius and
// the clearance from every wall.  Where the pocket is open to the stock's
// outside, the outline there (at or beyond partdimy) is no wall: the tool
// comes in from beyond it, so the lines go on up to the tool radius and the
// clearance under the stock's outside, and a last line lies there; what is
// left above is the clearance alone.  Worked on the verified outlines
// themselves; given the contours alone (no outlines), on those as they are.
std::vector<pocketing::ScanLine> lathe_lines(const pocketing::AuxOutlines& outlines, double bottom, float stock) {
  using namespace pocketing;
  const Clearance drawn(outlines);
  const bool from_drawing = !drawn.outlines.empty();
  const std::vector<ContourPieces> region = from_drawing ? drawn.outlines : contour_pieces(outlines);
  const double keep = from_drawing ? drawn.distance : 0;
  const double tol = std::max(static_cast<double>(model::aperture()), 1e-5);
  std::vector<Piece> walls;
  bool open = false;
  double top = -1e300;
  for (const ContourPieces& c : region)
    for (const Piece& p : c.pieces) {
      double x0, y0, x1, y1;
      piece_box(p, x0, y0, x1, y1);
      if (!c.island) top = std::max(top, y1);
      if (y0 >= stock - tol)
        open = open || !c.island;
      else
        walls.push_back(p);
    }
  const Clearance none(std::vector<ContourPieces>{}, 0);
  const double min_length = model::aperture();
  const auto stretches = [&](double y) {
    Stretches in = scan_stretches(region, none, y, min_length);
    if (keep <= 0) return in;
    Stretches near;
    for (const Piece& p : walls) near_piece(p, y, keep, near);
    Stretches out;
    for (const auto& st : subtract(in, merged(near)))
      if (st.second - st.first > min_length) out.push_back(st);
    return out;
  };
  std::vector<ScanLine> lines;
  const double step = step_over();
  const double last = (open ? stock : top) - keep;
  double y = 0;
  for (long k = 0; step > 0; ++k) {
    y = bottom + step * (static_cast<double>(k) + 0.5);
    if (y >= last) break;
    Stretches st = stretches(y);
    if (!st.empty()) lines.push_back({static_cast<float>(y), std::move(st)});
  }
  if (open && (lines.empty() || lines.back().pos < last - tol)) {
    Stretches st = stretches(last);
    if (!st.empty()) lines.push_back({static_cast<float>(last), std::move(st)});
  }
  return lines;
}

}  // namespace

namespace Tesk37_A {

int16_t rough_pocket_lathe(const pocketing::AuxOutlines& outlines, float /*Z*/, float Feed) {
  using namespace pocketing;
  auto& t = model::tables();
  const auto& s = document::machining();
  const auto& tb = document::title_block();

  int d = s.cuttingmode == 2 ? -1 : 1;
  const auto start = start_scan_roughing(outlines, false);
  if (!start) return -1;
  const float stock = tb.partdimy;
  ScanLines scan;
  scan.bottom = start->scan.bottom;
  scan.lines = lathe_lines(outlines, scan.bottom, stock);

  const float step = step_over();
  const int slot = model::tools().selectedtool;
  const double radius = std::max(document::tool_radius(slot), 0.0f);
  // Where the tool moves at rapid over the stock: its edge the retract off
  // the stock's outside, as in the program.
  const float clear = cnc::lathe_clear_level(slot);
  std::vector<Move> moves;
  std::vector<RoughInterval> intervals;
  float cx = 0, cy = static_cast<float>(scan.bottom);  // where the tool is
  bool first = true;
  // Fed where the tool's disc may meet metal, at rapid where it cannot.
  auto feed = [&](float x, float y) {
    if (!Tesk37_B::points_coincide(cx, cy, x, y)) moves.push_back({cx, cy, x, y, 0});
    cx = x, cy = y;
  };
  auto rapid = [&](float x, float y) {
    if (!Tesk37_B::points_coincide(cx, cy, x, y)) moves.push_back({cx, cy, x, y, kPositioningDepth});
    cx = x, cy = y;
  };
  // From the end of one cut to the start of the next: out to the clear
  // level, along it at rapid where the cuts made have swept all the tool
  // passes, in at the feed; else out over the stock, along at rapid and in.
  // The metal between the cuts (the skin the clearance leaves under the
  // stock's outside, the crescents the cuts' round ends leave at their
  // ends, a ridge not yet cut) is passed at the feed only.
  auto go_to = [&](float from, float y) {
    if (Tesk37_B::points_coincide(cx, cy, from, cy)) {  // right below: straight in
      feed(from, y);
      return;
    }
    // The clear level: half a step-over above the latest cut that spans the
    // move, under the cut above that one.
    const RoughInterval* below = spanning_cut(intervals, cx, from, -1e30, 1e30);
    const float level = find_interval(intervals, cx, from, step);
    const RoughInterval* above = below && level < stock && level - below->ylevel <= radius
                                     ? spanning_cut(intervals, cx, from, level, level + radius)
                                     : nullptr;
    if (!above) {
      feed(cx, clear);
      rapid(from, clear);
      feed(from, y);
      return;
    }
    const auto [low, high] = swept_band(*below, *above, level, radius);
    // Going out at the feed the tool sweeps at the top all that its disc
    // there holds behind it: where it stands over both cuts it goes on at
    // rapid from there.  Short of the far end it goes on at the feed.
    const double dir = from > cx ? 1 : -1;
    const double lo = std::max(below->xlow, above->xlow), hi = std::min(below->xhigh, above->xhigh);
    const double near = dir > 0 ? (cx >= lo ? cx : low) : (cx <= hi ? cx : high);
    const double far = dir > 0 ? std::min<double>(from, high) : std::max<double>(from, low);
    feed(cx, level);
    if ((far - near) * dir > model::aperture()) {
      feed(static_cast<float>(near), level);
      rapid(static_cast<float>(far), level);
    }
    feed(from, level);
    feed(from, y);
  };

  // The stretches are numbered 1, 2, ... from the lowest line up, left to
  // right; a line's first emitted one is its highest-numbered.
  int numbered = 0;
  for (const ScanLine& line : scan.lines) numbered += static_cast<int>(line.stretches.size());

  for (size_t n = scan.lines.size(); n-- > 0;) {
    const ScanLine& line = scan.lines[n];
    const int k = numbered;  // every line lies off the current level: each opens its own
    numbered -= static_cast<int>(line.stretches.size());
    if (s.cuttingmode == 1) d = 1;
    if (s.cuttingmode == 2) d = -1;
    if (s.cuttingmode == 3 && k > 1) d = -d;
    Stretches st = line.stretches;  // disjoint and sorted: ordering always ends
    if (d < 0) std::reverse(st.begin(), st.end());
    const float y = line.pos;

    for (const auto& [lo, hi] : st) {
      const float from = static_cast<float>(d < 0 ? hi : lo), to = static_cast<float>(d < 0 ? lo : hi);
      if (!first) go_to(from, y);
      cx = from, cy = y;
      moves.push_back({from, y, to, y, 0, true});
      add_interval(intervals, from, to, y);
      cx = to, cy = y;
      first = false;
    }
  }
  // Out over the stock at the end, as between cuts.
  if (!first) feed(cx, clear);

  // A pocket that is not open to the stock, or that reaches under the part,
  // cannot be roughed from outside: nothing is written then.  The program
  // brings the tool in to the first cut from over the stock straight down:
  // that counts as a move too, the first (over the stock's outside there is
  // nothing to meet).
  const Clearance walls(outlines);
  const double tol = std::max(static_cast<double>(model::aperture()), 1e-5);
  std::vector<Move> checked;
  if (!moves.empty() && moves.front().y0 < stock)
    checked.push_back({moves.front().x0, stock, moves.front().x0, moves.front().y0, 0});
  checked.insert(checked.end(), moves.begin(), moves.end());
  if (!walls.outlines.empty())
    for (const Move& m : checked) {
      if (m.cut) continue;  // held to the walls already
      if (move_reaches(walls, stock, tol, m.x0, m.y0, m.x1, m.y1)) continue;
      pocketing::refuse_roughing("Lathe Style Pocketing cannot rough this pocket from outside the stock: moving from X " +
                                 vb::CStr(m.x0) + ", Y " + vb::CStr(m.y0) + " to X " + vb::CStr(m.x1) + ", Y " +
                                 vb::CStr(m.y1) + " the tool would cut into the part.  The pocket must be open to "
                                 "the stock's outside (Y " + vb::CStr(stock) + ") above every cut.");
      return -1;
    }

  // All of it or nothing: a motion the path table cannot hold is refused
  // before any of it is written (the user is told the limit).
  if (t.pathcount + static_cast<int>(moves.size()) > model::kMaxRows) {
    (void)Tesk37_A::grow_path_arrays(t.pathcount + static_cast<int>(moves.size()));
    return -1;
  }
  const int32_t attr = start->attr;
  bool first_row = true;
  for (const Move& m : moves) {
    if (!Tesk37_B::add_path_seg(model::PATH_LINE, m.x0, m.y0, m.x1, m.y1, 0, 0, m.z, Feed, attr)) return -1;
    Utilities::RecordPathUndo(t.pathcount, "A", first_row);
    first_row = false;
  }
  support::ui().process_events();
  return 0;
}

}  // namespace Tesk37_A
