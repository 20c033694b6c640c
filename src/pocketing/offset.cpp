#include "pocketing/offset.h"

#include <cmath>
#include <vector>

#include "display/add_seg.h"
#include "display/draw.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/tables.h"
#include "pocketing/contours.h"
#include "support/helpers.h"
#include "support/ui.h"

namespace {

using model::tables;

int sgn(double v) { return (v > 0) - (v < 0); }

bool is_arc(int32_t type) { return type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC || type == model::SEG_CIRCLE; }
bool usable(int32_t type) { return type == model::SEG_LINE || is_arc(type); }

// A circle entity is walked as a counter-clockwise arc from its start round
// to its start.
int32_t arc_type(int row) { return tables().sgtype[row] == model::SEG_CIRCLE ? model::SEG_CCW_ARC : tables().sgtype[row]; }

// The end through which the walk leaves `row` when it enters at (wx, wy):
// the end point, or the start point when it entered at the end.
void exit_point(int row, float wx, float wy, float& ex, float& ey) {
  const auto& t = tables();
  if (t.sgtype[row] == model::SEG_CIRCLE) {
    ex = t.x0[row], ey = t.y0[row];
  } else if (Tesk37_B::points_coincide(wx, wy, t.x1[row], t.y1[row])) {
    ex = t.x0[row], ey = t.y0[row];
  } else {
    ex = t.x1[row], ey = t.y1[row];
  }
}

// The direction the walk takes an arc in: its own when it enters at the
// start, the other one when it enters at the end.
int32_t walk_direction(int row, float cx, float cy) {
  const auto& t = tables();
  const int32_t type = arc_type(row);
  if (t.sgtype[row] == model::SEG_CIRCLE || Tesk37_B::points_coincide(t.x0[row], t.y0[row], cx, cy)) return type;
  return 5 - type;
}

// An open first arc sweeping more than half a turn from the walk's start to
// the heading point reverses the side its side point tells.
bool first_arc_reverses(int row, float wx, float wy, float hx, float hy, int32_t dir, bool closed) {
  if (closed) return false;
  const auto& t = tables();
  const float a = Tesk37_B::get_angle(t.xc[row], t.yc[row], wx, wy);
  const float h = Tesk37_B::get_angle(t.xc[row], t.yc[row], hx, hy);
  const float sweep = Tesk37_B::arc_sweep(a, h, static_cast<int16_t>(dir));
  return Tesk37_X::RoundTo(std::fabs(sweep), 6) > Tesk37_X::RoundTo(model::kPi, 6);
}

// The line from C to E moved by s x offset to the right of its direction.
void piece_for_line(float cx, float cy, float ex, float ey, int s, float offset, pocketing::Piece& piece) {
  const float len = Tesk37_X::NonZero(Tesk37_B::dist(cx, cy, ex, ey));
  const float ux = (ex - cx) / len, uy = (ey - cy) / len;
  const float ox = static_cast<float>(s) * offset * uy, oy = -static_cast<float>(s) * offset * ux;
  piece = {model::SEG_LINE, cx + ox, cy + oy, ex + ox, ey + oy, 0, 0};
}

// The piece of the entity at `row` walked from C to E, moved by s x offset
// to the right of the walking direction.  False when an arc collapses.
bool piece_for(int row, float cx, float cy, float ex, float ey, int s, float offset, pocketing::Piece& piece) {
  const auto& t = tables();
  if (t.sgtype[row] == model::SEG_LINE) {
    piece_for_line(cx, cy, ex, ey, s, offset, piece);
    return true;
  }
  const int32_t dir = walk_direction(row, cx, cy);
  const float xc = t.xc[row], yc = t.yc[row];
  const float r = Tesk37_B::dist(cx, cy, xc, yc);
  const float r2 = r + static_cast<float>((2 * dir - 5) * s) * offset;
  if (r2 <= 0 || r <= 0) return false;
  const float k = r2 / r;
  piece = {static_cast<int>(dir), xc + (cx - xc) * k, yc + (cy - yc) * k, xc + (ex - xc) * k, yc + (ey - yc) * k,
           xc, yc};
  return true;
}

// Signed area under the walk of one entity from C to E (shoelace term of
// the chord plus the circular segment of an arc).
double area_term(int row, float cx, float cy, float ex, float ey, bool closed) {
  double a = (static_cast<double>(cx) * ey - static_cast<double>(ex) * cy) / 2;
  if (!is_arc(tables().sgtype[row])) return a;
  const auto& t = tables();
  const pocketing::Piece p{static_cast<int>(walk_direction(row, cx, cy)), cx, cy, closed ? cx : ex, closed ? cy : ey,
                           t.xc[row], t.yc[row]};
  const double r = pocketing::arc_radius(p), th = pocketing::arc_sweep(p);
  return a + r * r / 2 * (th - std::sin(th));
}

// The walk of one offset call.
//
// An arc whose offset would collapse (its radius is not larger than the
// offset on the side the walk moves to) leaves a gap between its
// neighbours.  Where their pieces cross, they are trimmed to each other; where
// they do not, the arc's chord stands in for it: the chord's offset keeps
// the tool at least the offset from every point of the arc, which bulges
// away from that side.
class OffsetWalk {
 public:
  // (side_x, side_y): the side point that puts the first piece on its side.
  OffsetWalk(int16_t attr, float offset, float side_x, float side_y, display::DrawingTarget& target)
      : attr_(attr), offset_(offset), side_x_(side_x), side_y_(side_y), target_(target) {}

  pocketing::OffsetResult run(int16_t start, float wx, float wy, float hx, float hy);

 private:
  // A chord piece standing in for a collapsed arc, with the arc's ends.
  struct Chord {
    int row;
    float sx, sy, ex, ey;
  };

  int first_side(int row, float wx, float wy, float ex, float ey, float hx, float hy, bool closed);
  void park(int row);
  // Appends the piece; false when the table is full.
  bool append(const pocketing::Piece& p);
  // The piece of `row` (parked already) walked from C to E, joined to the
  // pieces before it.
  bool add_piece(int row, float cx, float cy, float ex, float ey);
  // Joins the piece at row b, entered at (cx, cy), to what comes before it;
  // `closing` when b is the first piece and the contour closes.
  void connect(int b, float cx, float cy, bool closing);
  // Trims a to b where they cross; false when they do not.
  bool trim_crossing(int a, int b, float vx, float vy);
  void join(int a, int b, float vx, float vy, bool closing);

  int16_t attr_;
  float offset_;
  float side_x_, side_y_;
  display::DrawingTarget& target_;
  int s_ = 0;
  int first_piece_ = 0;  // row of the first piece (0: none yet)
  int last_real_ = 0;    // row of the last piece that is not a chord (0: none yet)
  std::vector<Chord> chords_;  // chord pieces since then, at the end of the table
  pocketing::OffsetResult result_;
};

int OffsetWalk::first_side(int row, float wx, float wy, float ex, float ey, float hx, float hy, bool closed) {
  const auto& t = tables();
  const float px = side_x_, py = side_y_;
  if (t.sgtype[row] == model::SEG_LINE) {
    const float len = Tesk37_X::NonZero(Tesk37_B::dist(wx, wy, ex, ey));
    const float ux = (ex - wx) / len, uy = (ey - wy) / len;
    float nx = px, ny = py;
    Tesk37_B::dist_point_seg(row, px, py, nx, ny);
    const int sx = sgn(px - nx), sy = sgn(py - ny);
    int s = 0;
    if ((sgn(uy) == sx || sx == 0) && (sgn(-ux) == sy || sy == 0)) s = 1;
    if ((sgn(-uy) == sx || sx == 0) && (sgn(ux) == sy || sy == 0)) s = -1;
    // Beyond the line's ends (or on it) the signs along the axes tell
    // nothing: the side comes from the line's normal.
    if (s == 0 || (sx == 0 && sy == 0))
      s = sgn((static_cast<double>(px) - wx) * uy - (static_cast<double>(py) - wy) * ux);
    return s;
  }
  const int32_t dir = walk_direction(row, wx, wy);
  const float r = Tesk37_B::dist(wx, wy, t.xc[row], t.yc[row]);
  int g = sgn(Tesk37_B::dist(px, py, t.xc[row], t.yc[row]) - r);
  if (first_arc_reverses(row, wx, wy, hx, hy, dir, closed)) g = -g;
  return (2 * dir - 5) * g;
}

void OffsetWalk::park(int row) {
  auto& t = tables();
  result_.parked.emplace_back(row, t.sgattr[row]);
  t.sgattr[row] = static_cast<int16_t>(model::seg_pen(t.sgattr[row]) + 29100);
}

bool OffsetWalk::append(const pocketing::Piece& p) {
  auto& t = tables();
  const int before = t.segcount;
  frmMain::AddSeg(static_cast<int16_t>(p.type), attr_, static_cast<float>(p.x0), static_cast<float>(p.y0),
                  static_cast<float>(p.x1), static_cast<float>(p.y1), static_cast<float>(p.xc),
                  static_cast<float>(p.yc), target_);
  return t.segcount > before;
}

bool OffsetWalk::add_piece(int row, float cx, float cy, float ex, float ey) {
  pocketing::Piece p;
  const bool real = piece_for(row, cx, cy, ex, ey, s_, offset_, p);
  if (!real) {
    if (Tesk37_B::points_coincide(cx, cy, ex, ey)) return true;  // a whole circle: nothing stands in
    piece_for_line(cx, cy, ex, ey, s_, offset_, p);
    if (!append(p)) return false;
    chords_.push_back({tables().segcount, cx, cy, ex, ey});
    if (first_piece_ == 0) first_piece_ = tables().segcount;
    return true;
  }
  if (!append(p)) return false;
  const int b = tables().segcount;
  if (first_piece_ == 0) first_piece_ = b;
  connect(b, cx, cy, false);
  last_real_ = tables().segcount;  // inserted joins moved the piece up to the last row
  return true;
}

void OffsetWalk::connect(int b, float cx, float cy, bool closing) {
  if (chords_.empty()) {
    if (last_real_ != 0 && last_real_ != b) join(last_real_, b, cx, cy, closing);
    return;
  }
  // The neighbours of collapsed arcs that cross need no chord.
  if (last_real_ != 0 && last_real_ != b && trim_crossing(last_real_, b, cx, cy)) {
    for (auto k = chords_.rbegin(); k != chords_.rend(); ++k) Tesk37_A::delete_seg(k->row);
    chords_.clear();
    return;
  }
  // Joined from the far end back, so that inserted joins leave the rows
  // still to be joined where they are.
  const Chord last = chords_.back();
  join(last.row, b, last.ex, last.ey, closing);
  for (size_t k = chords_.size() - 1; k >= 1; --k)
    join(chords_[k - 1].row, chords_[k].row, chords_[k].sx, chords_[k].sy, false);
  const Chord& front = chords_.front();
  if (last_real_ != 0) join(last_real_, front.row, front.sx, front.sy, false);
  chords_.clear();
}

bool OffsetWalk::trim_crossing(int a, int b, float vx, float vy) {
  auto& t = tables();
  if (Tesk37_B::points_coincide(t.x1[a], t.y1[a], t.x0[b], t.y0[b])) return true;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int16_t n = a == b ? 0 : Tesk37_B::intersect_segs(a, b, x1, y1, x2, y2);
  if (n <= 0) return false;
  // With both crossings real the corner's own is the one nearer to it.
  const bool second = n == 2 || (n == 3 && Tesk37_B::dist(x2, y2, vx, vy) < Tesk37_B::dist(x1, y1, vx, vy));
  const float px = second ? x2 : x1, py = second ? y2 : y1;
  t.x1[a] = px, t.y1[a] = py;
  t.x0[b] = px, t.y0[b] = py;
  return true;
}

// Where the pieces a and b do not meet, a join about the outline's vertex
// (vx, vy) goes between them: inserted before b, or after the last row for
// the closing corner.
void OffsetWalk::join(int a, int b, float vx, float vy, bool closing) {
  if (trim_crossing(a, b, vx, vy)) return;
  auto& t = tables();
  const float gx0 = t.x1[a], gy0 = t.y1[a], gx1 = t.x0[b], gy1 = t.y0[b];
  // An arc about the vertex where both ends lie on one circle about it, a
  // line where they do not.
  int32_t type = s_ == 1 ? model::SEG_CCW_ARC : model::SEG_CW_ARC;
  if (std::fabs(Tesk37_B::dist(gx0, gy0, vx, vy) - Tesk37_B::dist(gx1, gy1, vx, vy)) > model::aperture())
    type = model::SEG_LINE;
  // Round an outside corner the arc turns as far as the outline does, at
  // most half a turn (a little more beside a curved spike).  At an inside
  // corner whose pieces stop short of each other (a piece too short, or an
  // arc curving away) it would go nearly all the way round, through the
  // material: a line joins them instead, whose loop the gouge check cuts
  // out.  (The scans keep their clearance from the outlines themselves, so
  // a corner left cut short costs no gouge.)
  const pocketing::Piece round{static_cast<int>(type), gx0, gy0, gx1, gy1, vx, vy};
  if (type != model::SEG_LINE && std::fabs(pocketing::arc_sweep(round)) > model::kPi + 0.1) type = model::SEG_LINE;
  const int at = closing ? t.segcount + 1 : b;
  const bool arc = type != model::SEG_LINE;
  if (Tesk37_A::insert_seg(at, type, attr_, gx0, gy0, gx1, gy1, arc ? vx : 0, arc ? vy : 0) == Tesk37_A::kInserted)
    frmMain::DrawSegment(at, target_);
}


pocketing::OffsetResult OffsetWalk::run(int16_t start, float wx, float wy, float hx, float hy) {
  auto& t = tables();
  if (start < 1 || start > t.segcount || !usable(t.sgtype[start])) return result_;
  float ex = 0, ey = 0;
  exit_point(start, wx, wy, ex, ey);
  const bool closed_single = Tesk37_B::points_coincide(ex, ey, wx, wy);
  const int first_row = t.segcount + 1;
  if (Tesk37_B::points_coincide(wx, wy, hx, hy)) {
    support::ui().beep();
    return result_;
  }
  s_ = first_side(start, wx, wy, ex, ey, hx, hy, closed_single);
  if (s_ == 0) return result_;  // no side: nothing is offset rather than roughing without clearance
  result_.walked = true;

  // The walk first, each walked entity parked as it is taken (so that the
  // next search passes it over), all before any piece is added: the
  // searches answer from the index of end points, which added rows would
  // make stale at every step.
  struct Step {
    int row;
    float cx, cy, ex, ey;
  };
  std::vector<Step> walk{{start, wx, wy, ex, ey}};
  bool closed = false;
  {
    const model::ChainSearchScope scope;
    park(start);
    int current = start;
    for (int steps = 0; steps <= t.segcount; ++steps) {
      if (Tesk37_B::points_coincide(ex, ey, wx, wy)) {
        closed = true;
        break;
      }
      const float cx = ex, cy = ey;
      int16_t next = 0;
      float ox = 0, oy = 0;
      Tesk37_A::find_connected_seg(current, cx, cy, next, ox, oy);
      if (next == 0 || t.sgattr[next] < model::kSelectedMark || !usable(t.sgtype[next])) break;
      ex = ox, ey = oy;
      if (t.sgtype[next] == model::SEG_CIRCLE) ex = cx, ey = cy;
      current = next;
      park(current);
      walk.push_back({current, cx, cy, ex, ey});
    }
  }
  // A full drawing refuses a piece or a join once (the user is told): the
  // contour is not finished then, and no further row is tried.
  const uint64_t refusals = Tesk37_A::full_refusals();
  const auto room = [&] { return Tesk37_A::full_refusals() == refusals; };
  bool ok = true;
  for (size_t k = 0; ok && k < walk.size(); ++k)
    ok = add_piece(walk[k].row, walk[k].cx, walk[k].cy, walk[k].ex, walk[k].ey) && room();
  if (ok && closed) {
    if (first_piece_ != 0) connect(first_piece_, wx, wy, true);
    result_.closed = room();
  }
  if (first_piece_ != 0) {
    result_.first = first_row;
    result_.last = t.segcount;
  }
  return result_;
}
}  // namespace

namespace pocketing {

bool chain_orientation(int16_t StartSeg, float StartX, float StartY, double& area) {
  const auto& t = tables();
  const model::ChainSearchScope scope;  // the walk's searches answer from the index of end points
  area = 0;
  if (StartSeg < 1 || StartSeg > t.segcount || !usable(t.sgtype[StartSeg])) return false;
  std::vector<bool> visited(t.segcount + 1, false);
  int current = StartSeg;
  float cx = StartX, cy = StartY, ex = 0, ey = 0;
  exit_point(current, cx, cy, ex, ey);
  for (int steps = 0; steps <= t.segcount; ++steps) {
    const bool closed_single = current == StartSeg && Tesk37_B::points_coincide(ex, ey, cx, cy);
    area += area_term(current, cx, cy, ex, ey, closed_single || t.sgtype[current] == model::SEG_CIRCLE);
    visited[current] = true;
    if (Tesk37_B::points_coincide(ex, ey, StartX, StartY)) return true;
    cx = ex, cy = ey;
    int16_t next = 0;
    float ox = 0, oy = 0;
    Tesk37_A::find_connected_seg(current, cx, cy, next, ox, oy);
    if (next == 0 || t.sgattr[next] < model::kSelectedMark || visited[next] || !usable(t.sgtype[next]) ||
        t.sgtype[next] == model::SEG_CIRCLE)
      return false;
    ex = ox, ey = oy;
    current = next;
  }
  return false;
}

void side_point_for(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY, int side, float& px,
                    float& py) {
  const auto& t = tables();
  float ex = 0, ey = 0;
  exit_point(StartSeg, StartX, StartY, ex, ey);
  if (t.sgtype[StartSeg] == model::SEG_LINE) {
    const double len = Tesk37_B::dist(StartX, StartY, ex, ey);
    const double ux = (ex - StartX) / len, uy = (ey - StartY) / len;
    const double d = len / 4;
    px = static_cast<float>((StartX + ex) / 2.0 + side * d * uy);
    py = static_cast<float>((StartY + ey) / 2.0 - side * d * ux);
    return;
  }
  const bool closed = Tesk37_B::points_coincide(ex, ey, StartX, StartY);
  const int32_t dir = walk_direction(StartSeg, StartX, StartY);
  int g = side * (2 * dir - 5);
  if (first_arc_reverses(StartSeg, StartX, StartY, DirX, DirY, dir, closed)) g = -g;
  const Piece p{static_cast<int>(dir), StartX, StartY, closed ? StartX : ex, closed ? StartY : ey, t.xc[StartSeg],
                t.yc[StartSeg]};
  const double r = arc_radius(p);
  const double mid = std::atan2(StartY - p.yc, StartX - p.xc) + (closed ? 0.0 : arc_sweep(p) / 2);
  const double rr = r * (1 + 0.5 * g);
  px = static_cast<float>(p.xc + rr * std::cos(mid));
  py = static_cast<float>(p.yc + rr * std::sin(mid));
}

}  // namespace pocketing

namespace Tesk37_A {

pocketing::OffsetResult offset_pocket_outline(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY,
                                              float SideX, float SideY, int16_t Attr, float Offset,
                                              display::DrawingTarget& target) {
  OffsetWalk walk(Attr, Offset, SideX, SideY, target);
  return walk.run(StartSeg, StartX, StartY, DirX, DirY);
}

}  // namespace Tesk37_A
