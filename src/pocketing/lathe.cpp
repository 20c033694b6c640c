#include "pocketing/lathe.h"

#include <algorithm>
#include <optional>

#include "document/machining.h"
#include "document/title_block.h"
#include "document/undo.h"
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

// One move of the lathe-style motion.
struct Move {
  float x0, y0, x1, y1, z;
};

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
  std::vector<Move> moves;
  std::vector<RoughInterval> intervals;
  float R = stock;             // the clear level of the next move along
  std::optional<float> R1;     // the first clear level an interval search gave
  float cx = 0, cy = static_cast<float>(scan.bottom);  // where the tool is
  bool first = true;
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
      if (!first && cy < stock) {
        R = find_interval(intervals, cx, from, step);
        if (!R1) R1 = R;
        if (!Tesk37_B::points_coincide(cx, R, from, R) && cy < R)
          moves.push_back({cx, cy, cx, R, kPositioningDepth});
        else
          R = cy;
      }
      // At or beyond the stock the tool is clear where it is.  (At the
      // stock's level exactly an older level would leave the tool off the
      // path: the next move would start elsewhere.)
      if (cy >= stock) R = cy;
      if (!first) {
        if (from != cx && !Tesk37_B::points_coincide(cx, R, from, R))
          moves.push_back({cx, R, from, R, kPositioningDepth});
        // In to the cut, also when it starts right below the tool: a gap
        // left there would be closed at rapid into the stock.
        if (!Tesk37_B::points_coincide(from, R, from, y)) moves.push_back({from, R, from, y, 0});
      }
      moves.push_back({from, y, to, y, 0});
      add_interval(intervals, from, to, y);
      cx = to, cy = y;
      first = false;
    }
  }
  // Out of the stock at the end: to the first clear level, or to the
  // stock's radius when no move needed one (never down to the axis).
  if (!first && cy < stock) moves.push_back({cx, cy, cx, R1 ? *R1 : stock, kPositioningDepth});

  // A pocket that is not open to the stock, or that reaches under the part,
  // cannot be roughed from outside: nothing is written then.  The program
  // brings the tool in to the first cut from the stock's outside straight
  // down, and takes it back out straight up after the last move (the
  // program's own rapids): those count as moves too.
  const Clearance walls(outlines);
  const double tol = std::max(static_cast<double>(model::aperture()), 1e-5);
  std::vector<Move> checked = moves;
  if (!moves.empty()) {
    const Move& in = moves.front();
    const Move& out = moves.back();
    if (in.y0 < stock) checked.push_back({in.x0, stock, in.x0, in.y0, kPositioningDepth});
    if (out.y1 < stock) checked.push_back({out.x1, out.y1, out.x1, stock, kPositioningDepth});
  }
  if (!walls.outlines.empty())
    for (const Move& m : checked) {
      if (m.y0 == m.y1 && m.z == 0) continue;  // a cut: held to the walls already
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
