#include "toolpath/profile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "display/view.h"
#include "document/machining.h"
#include "document/undo.h"
#include "document/units.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/chains.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/row_geometry.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/helpers.h"
#include "support/ui.h"
#include "toolpath/leads.h"
#include "toolpath/path_groups.h"
#include "toolpath/profile_clearance.h"

namespace {

using model::tables;

int sgn(double v) { return (v > 0) - (v < 0); }

// One path element before it goes into the table.
using Element = toolpath::OffsetElement;

// The arc from (ex, ey) to (fx, fy) about (xc, yc), both ends scaled about
// the centre by ratio.  Where the drawn arc's ends lie on one circle
// (Tesk37_B::arc_ends_on_one_circle) the far end then goes onto the circle
// of the near one (Tesk37_B::onto_arc_circle): a drawn arc's ends, each
// rounded on its own, may lie at radii a little apart, and scaled by one
// ratio that gap would grow with it past what a control takes for one
// circle.  An arc whose ends lie further apart than that is no arc a
// control cuts: its offset is left so, and the program writer refuses the
// element, naming it, until the drawing is mended.
Element scaled_arc(int16_t dir, float ex, float ey, float fx, float fy, float xc, float yc, float ratio) {
  Element e{dir, xc + (ex - xc) * ratio, yc + (ey - yc) * ratio, xc + (fx - xc) * ratio, yc + (fy - yc) * ratio,
            xc, yc};
  if (Tesk37_B::arc_ends_on_one_circle(ex, ey, fx, fy, xc, yc))
    Tesk37_B::onto_arc_circle(e.x0, e.y0, xc, yc, e.x1, e.y1);
  return e;
}

// The line from (sx, sy) to (ex, ey) moved by `offset` to the right of its
// direction of travel (side +1), to its left (-1), or not at all (0).
Element offset_line(float sx, float sy, float ex, float ey, int side, float offset, float xc, float yc) {
  const float len = Tesk37_X::NonZero(Tesk37_B::dist(sx, sy, ex, ey));
  const float ux = (ex - sx) / len;
  const float uy = (ey - sy) / len;
  const float ox = offset * (std::fabs(uy) * static_cast<float>(sgn(static_cast<double>(side) * uy)));
  const float oy = offset * (std::fabs(ux) * static_cast<float>(sgn(-static_cast<double>(side) * ux)));
  return {model::PATH_LINE, sx + ox, sy + oy, ex + ox, ey + oy, xc, yc};
}

// The screen distance that counts as on the entity, in pixels.
constexpr double kOnEntityPixels = 5;

// Whether a distance along one axis, in drawing units, reaches five pixels
// of the screen at `pixels` pixels per unit: -1 or +1 by its sign, 0 when
// it is less.
int off_entity_sign(double pixels, float c, float n) {
  const double apart = (static_cast<double>(c) - n) * pixels;
  return std::fabs(apart) >= kOnEntityPixels ? sgn(apart) : 0;
}

// Where the side click lies from the start entity: off the entity's
// nearest point by five pixels or more along X (sx) and Y (sy), each -1,
// 0 or +1.  Both 0: the click is on the entity.
struct OffClick {
  float x = 0, y = 0;
  int sx = 0, sy = 0;
  bool on_entity() const { return sx == 0 && sy == 0; }
};

OffClick click_off(int16_t seg, const toolpath::SideClick& side) {
  OffClick c{side.x, side.y};
  float nx = c.x, ny = c.y;
  Tesk37_B::dist_point_seg(seg, c.x, c.y, nx, ny);
  c.sx = off_entity_sign(side.pixelsx, c.x, nx);
  c.sy = off_entity_sign(side.pixelsy, c.y, ny);
  return c;
}

// Side of a line's offset for a click off it, the line starting at
// (x0, y0) with the unit direction of travel (ux, uy): +1 right, -1 left.
// Where the click lies clearly across from the line the quadrant of its
// offset decides; elsewhere (diagonally beyond an end, or off an end along
// the line) the side of the line's direction it lies on.  0 only for a
// click on the entity, or in line with it beyond an end (no side shown).
int16_t line_side(const OffClick& c, float x0, float y0, float ux, float uy) {
  const int sx = c.sx, sy = c.sy;
  const bool across = sx == 0 && sy != 0;
  const bool along = sy == 0 && sx != 0;
  if ((sx == sgn(uy) || across) && (sy == sgn(-ux) || along)) return 1;
  if ((sx == sgn(-uy) || across) && (sy == sgn(ux) || along)) return -1;
  if (c.on_entity()) return 0;
  const double cross = static_cast<double>(ux) * (static_cast<double>(c.y) - y0) -
                       static_cast<double>(uy) * (static_cast<double>(c.x) - x0);
  return static_cast<int16_t>(-sgn(cross));
}

// Outside (+1) or inside (-1) an arc's circle of radius r about (xc, yc),
// by five pixels or more; 0 nearer to it.
int circle_side(float x, float y, float xc, float yc, float r, double pixels) {
  const double off = static_cast<double>(Tesk37_B::dist(x, y, xc, yc)) - r;
  return std::fabs(off * pixels) >= kOnEntityPixels ? sgn(off) : 0;
}

// Outside (+1) or inside (-1) an arc of radius r about (xc, yc) for a click
// off it.  Within five pixels of its circle the click counts as on it (0),
// except off the arc's ends, where any distance from the circle decides.
int arc_side(const OffClick& c, float xc, float yc, float r, double pixels) {
  const int out = circle_side(c.x, c.y, xc, yc, r, pixels);
  if (out != 0 || c.on_entity()) return out;
  return sgn(static_cast<double>(Tesk37_B::dist(c.x, c.y, xc, yc)) - r);
}

bool is_arc(int32_t type) { return type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC; }

// The end of the entity other than (x, y); a full circle ends where it starts.
void other_end(int16_t seg, float x, float y, float& ox, float& oy) {
  const auto& t = tables();
  const bool from_end = Tesk37_B::points_coincide(x, y, t.x1[seg], t.y1[seg]);
  ox = from_end ? t.x0[seg] : t.x1[seg];
  oy = from_end ? t.y0[seg] : t.y1[seg];
}

// The work of one call of place_profile_path.
class Placement {
 public:
  Placement(int first, int16_t side, int32_t tool, float z, float feed)
      : first_(first), row_(first), side_(side), tool_(tool), z_(z), feed_(feed) {}

  int first() const { return first_; }
  int last() const { return row_ - 1; }
  int count() const { return row_ - first_; }
  int16_t side() const { return side_; }
  void set_side(int16_t side) { side_ = side; }

  // Inserts e at the insert row; false when the table is full.
  bool insert(const Element& e) { return insert_at(row_, e); }

  // Joins the element at row p to the one at row c, which meet near the
  // entities' common point (vx, vy): where they cross both are cut back to
  // the crossing; where they part, a connecting arc about (vx, vy) (a line
  // for a gap below the tolerance) is inserted before c, or after p for the
  // closing corner.  False when the table is full.
  bool join(int p, int c, float vx, float vy, bool closing) {
    auto& t = tables();
    if (p < first_) return true;
    if (closing ? Tesk37_B::points_coincide(t.psx1[p], t.psy1[p], t.psx0[c], t.psy0[c])
                : Tesk37_B::points_coincide(t.psx0[c], t.psy0[c], t.psx1[c], t.psy1[c]))
      return true;
    float ax = 0, ay = 0, bx = 0, by = 0;
    const int16_t n = Tesk37_B::intersect_path_segs(static_cast<int16_t>(c), static_cast<int16_t>(p), ax, ay, bx, by);
    if (n > 0) {
      // Both points on both elements: the crossing at the corner is the one
      // nearer to it, the other lies across the contour.
      const bool second = n == 2 || (n == 3 && Tesk37_B::dist(bx, by, vx, vy) < Tesk37_B::dist(ax, ay, vx, vy));
      float mx = second ? bx : ax;
      float my = second ? by : ay;
      // An arc cut back keeps its ends on its circle (where a line only
      // touches it, the crossing lies at the foot of the perpendicular, up
      // to the tolerance off the rim); a line meets it there.
      float cx = mx, cy = my;
      if (is_arc(t.pstype[p])) Tesk37_B::onto_arc_circle(t.psx0[p], t.psy0[p], t.psxc[p], t.psyc[p], mx, my);
      if (is_arc(t.pstype[c])) Tesk37_B::onto_arc_circle(t.psx1[c], t.psy1[c], t.psxc[c], t.psyc[c], cx, cy);
      if (!is_arc(t.pstype[p])) mx = cx, my = cy;
      if (!is_arc(t.pstype[c])) cx = mx, cy = my;
      const double turn_p = model::kPathRows.turn(p), turn_c = model::kPathRows.turn(c);
      t.psx1[p] = mx, t.psy1[p] = my;
      t.psx0[c] = cx, t.psy0[c] = cy;
      model::kPathRows.keep_cut_short(p, turn_p);
      model::kPathRows.keep_cut_short(c, turn_c);
      return true;
    }
    const float gx0 = t.psx1[p], gy0 = t.psy1[p], gx1 = t.psx0[c], gy1 = t.psy0[c];
    const float aperture = model::aperture();
    if (Utilities::WithinTol(gx0, gy0, gx1, gy1, aperture / 2)) return true;
    Element connector{side_ == 1 ? model::PATH_CCW_ARC : model::PATH_CW_ARC, gx0, gy0, gx1, gy1, vx, vy};
    // An arc only where both ends lie on one circle about the corner (they
    // do not after an arc too small for the tool was left out): else a line.
    if (Tesk37_B::dist(gx0, gy0, gx1, gy1) < aperture ||
        std::fabs(Tesk37_B::dist(gx0, gy0, vx, vy) - Tesk37_B::dist(gx1, gy1, vx, vy)) > aperture)
      connector = {model::PATH_LINE, gx0, gy0, gx1, gy1, 0, 0};
    // Round an outside corner the arc turns about as far as the outline
    // does: half a turn, or somewhat more beside the tip of a spike with
    // curved sides.  At an inside corner of a slight turn whose pieces stop
    // short of each other (a piece shorter than the crossing's reach, or
    // ends a hair further apart than the tolerance, as along a flattened
    // curve) it would go nearly all the way round, through the part: beyond
    // three quarters of a turn a line joins them instead, whose small loop
    // the gouge check cuts out.
    if (connector.type != model::PATH_LINE &&
        std::fabs(Tesk37_B::arc_sweep(Tesk37_B::get_angle(vx, vy, gx0, gy0), Tesk37_B::get_angle(vx, vy, gx1, gy1),
                                      static_cast<int16_t>(connector.type))) > 1.5f * model::kPi)
      connector = {model::PATH_LINE, gx0, gy0, gx1, gy1, 0, 0};
    return insert_at(closing ? p + 1 : c, connector);
  }

  // The elements placed so far, in row order.
  std::vector<Element> elements() const { return toolpath::path_elements({first_, row_ - 1}); }

  // Puts `elements` in place of the elements placed so far (nothing is
  // recorded for undo yet).  False when the table is full.
  bool replace(const std::vector<Element>& elements) {
    auto& t = tables();
    const int keep = std::min(count(), static_cast<int>(elements.size()));
    for (int k = 0; k < keep; ++k) {
      const Element& e = elements[static_cast<size_t>(k)];
      const int r = first_ + k;
      t.pstype[r] = e.type;
      t.psx0[r] = e.x0, t.psy0[r] = e.y0, t.psx1[r] = e.x1, t.psy1[r] = e.y1, t.psxc[r] = e.xc, t.psyc[r] = e.yc;
    }
    if (count() > keep) {
      std::vector<bool> doomed(static_cast<size_t>(t.pathcount) + 1, false);
      for (int r = first_ + keep; r < row_; ++r) doomed[static_cast<size_t>(r)] = true;
      Tesk37_A::delete_path_segs(doomed);
      row_ = first_ + keep;
    }
    for (size_t k = static_cast<size_t>(keep); k < elements.size(); ++k)
      if (!insert(elements[k])) return false;
    t.drawingsaved = 0;
    return true;
  }

  // Records every element placed so far as one undo action, in row order.
  void record() const {
    for (int r = first_; r < row_; ++r) Utilities::RecordPathUndo(r, "A", r == first_);
  }

 private:
  bool insert_at(int at, const Element& e) {
    if (!Tesk37_A::insert_path_seg(at, e.type, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc, z_, feed_, tool_)) return false;
    ++row_;
    return true;
  }

  int first_;
  int row_;
  int16_t side_;
  int32_t tool_;
  float z_, feed_;
};

// The elements follow each other end to start and the last ends where the
// first starts.
bool runs_round(const std::vector<Element>& elements) {
  if (elements.empty()) return false;
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& a = elements[k];
    const Element& b = elements[(k + 1) % elements.size()];
    if (!Tesk37_B::points_coincide(a.x1, a.y1, b.x0, b.y0)) return false;
  }
  return true;
}

// The element of a chained entity entered at (cx, cy); false when it has
// none (an arc whose offset radius is 0 or less).
bool chained_element(int seg, float cx, float cy, int16_t side, float offset, Element& e) {
  const auto& t = tables();
  const bool at_start = Tesk37_B::points_coincide(cx, cy, t.x0[seg], t.y0[seg]);
  const float ex = at_start ? t.x0[seg] : t.x1[seg], ey = at_start ? t.y0[seg] : t.y1[seg];
  const float fx = at_start ? t.x1[seg] : t.x0[seg], fy = at_start ? t.y1[seg] : t.y0[seg];
  if (is_arc(t.sgtype[seg])) {
    const auto dir = static_cast<int16_t>(at_start ? t.sgtype[seg] : 5 - t.sgtype[seg]);
    float r = 0, sa = 0, ea = 0;
    Tesk37_B::arc_from_center(t.x0[seg], t.y0[seg], t.x1[seg], t.y1[seg], t.xc[seg], t.yc[seg], r, sa, ea);
    const float R = static_cast<float>((2 * dir - 5) * side) * offset + r;
    if (R <= 0 || r <= 0) return false;
    e = scaled_arc(dir, ex, ey, fx, fy, t.xc[seg], t.yc[seg], R / r);
    return true;
  }
  e = offset_line(ex, ey, fx, fy, side, offset, t.xc[seg], t.yc[seg]);
  return true;
}

}  // namespace

namespace Tesk37_A {

bool place_profile_path(int16_t StartSeg, float StartX, float StartY, float DirX, float DirY, float Z, float Feed,
                        int16_t FinishPath, int16_t ChainVerified, int16_t ChainSelected, float Offset,
                        const toolpath::SideClick& Click, bool AtEnd, toolpath::ProfiledChain* Chain,
                        bool ClearFolds, bool LeadsLater) {
  auto& t = tables();
  const auto& s = document::machining();
  if (StartSeg < 1 || StartSeg > t.segcount) throw std::out_of_range("place_profile_path: no such drawing row");
  const auto tool = model::current_tool("Place Path");
  if (!tool) return false;
  if (Offset == 0) Offset = document::tool_radius(*tool);

  const int first = AtEnd ? t.pathcount + 1 : Utilities::FindGroupBoundary(t.pathinsertmode, t.currentpathgroup);
  std::vector<char> used(t.segcount + 1, 0);
  if (!ChainVerified && !ChainSelected) {
    const int16_t group = Utilities::NextPathNumber();
    if (group == 0) return false;
    t.newpathgroup = group;
  }

  const int32_t type = t.sgtype[StartSeg];
  // Only lines and arcs have an offset; anything else gets no path.
  if ((Tesk37_B::points_coincide(StartX, StartY, DirX, DirY) && !is_arc(type)) ||
      (type != model::SEG_LINE && !is_arc(type))) {
    support::ui().beep();
    return false;
  }

  // A click off the entity that shows no side would put the path on it.
  if (!ChainVerified && !ChainSelected && !toolpath::click_decides_side(StartSeg, StartX, StartY, Click))
    return false;

  float ox = 0, oy = 0;
  other_end(StartSeg, StartX, StartY, ox, oy);
  bool returned = Tesk37_B::points_coincide(ox, oy, StartX, StartY);
  const OffClick click = click_off(StartSeg, Click);

  Placement pl(first, 0, *tool, Z, Feed);
  Element start;
  bool skip = false;
  int32_t start_dir = type;  // the way an arc is walked
  if (is_arc(type)) {
    const float xc = t.xc[StartSeg], yc = t.yc[StartSeg];
    auto dir = static_cast<int16_t>(Tesk37_B::points_coincide(StartX, StartY, t.x0[StartSeg], t.y0[StartSeg])
                                        ? type
                                        : 5 - type);
    float r = 0, sa = 0, ea = 0;
    Tesk37_B::arc_from_center(StartX, StartY, DirX, DirY, xc, yc, r, sa, ea);
    if (returned)
      dir = std::fabs(Tesk37_B::arc_sweep(sa, ea, 2)) < std::fabs(Tesk37_B::arc_sweep(sa, ea, 3)) ? 2 : 3;
    start_dir = dir;
    // Outside the arc +1, inside -1.  Chains keep the rule of their own
    // pick: within five pixels of the circle the click counts as on it.
    const int out = ChainVerified || ChainSelected ? circle_side(click.x, click.y, xc, yc, r, Click.pixelsx)
                                                   : arc_side(click, xc, yc, r, Click.pixelsx);
    float R = static_cast<float>(out) * Offset + r;
    pl.set_side(static_cast<int16_t>((2 * dir - 5) * out));
    // On the entity (or chaining selected entities) the path lies on the arc.
    if (ChainSelected || click.on_entity()) {
      pl.set_side(0);
      R = r;
    }
    skip = R <= 0 || r <= 0;
    if (!skip) start = scaled_arc(dir, StartX, StartY, ox, oy, xc, yc, R / r);
  } else {
    const float len = Tesk37_X::NonZero(Tesk37_B::dist(StartX, StartY, ox, oy));
    if (ChainVerified)
      pl.set_side(Utilities::FindInsideSide(StartX, StartY, DirX, DirY));
    else if (!ChainSelected)
      pl.set_side(line_side(click, StartX, StartY, (ox - StartX) / len, (oy - StartY) / len));
    start = offset_line(StartX, StartY, ox, oy, pl.side(), Offset, t.xc[StartSeg], t.yc[StartSeg]);
  }

  float endx = ox, endy = oy;  // where the contour ends on the drawing
  // The entities the walk takes, in its order and direction (a whole
  // circle the way the direction point shows).
  std::vector<toolpath::ContourLeg> legs{
      {StartSeg, returned && is_arc(type)
                     ? start_dir == type
                     : !Tesk37_B::points_coincide(StartX, StartY, t.x1[StartSeg], t.y1[StartSeg])}};
  bool nothing_fits = false;
  bool contour_closed = returned;
  const uint64_t refusals = Tesk37_A::full_refusals();
  try {
    bool room = skip || pl.insert(start);
    used[StartSeg] = 1;

    if (FinishPath != 0 && room) {
      // The walk only adds path rows: the drawing's end points hold still.
      model::ChainSearchScope chain_index;
      int prev = StartSeg;
      while (true) {
        if (Tesk37_B::points_coincide(endx, endy, StartX, StartY)) {
          returned = true;
          if (pl.count() >= 2) room = pl.join(pl.last(), pl.first(), StartX, StartY, true);
          break;
        }
        int16_t next = 0;
        float fx = endx, fy = endy;
        if (ChainVerified)
          Tesk37_A::find_connected_tagged(static_cast<int16_t>(prev), endx, endy, next, fx, fy, model::kVerifiedSelected);
        else if (ChainSelected)
          Tesk37_A::find_connected_tagged(static_cast<int16_t>(prev), endx, endy, next, fx, fy,
                                          static_cast<int16_t>(model::kSelectedMark + model::kDrawPen));
        else
          Tesk37_A::find_connected_seg(prev, endx, endy, next, fx, fy);
        // The contour ends at a free end, at an entity it already took (a
        // loop that does not lead back to the start) and at an entity with
        // no offset (circle, rectangle).
        if (next == 0 || used[next] || (t.sgtype[next] != model::SEG_LINE && !is_arc(t.sgtype[next]))) break;
        Element e;
        const bool made = chained_element(next, endx, endy, pl.side(), Offset, e);
        used[next] = 1;
        legs.push_back({next, Tesk37_B::points_coincide(endx, endy, t.x0[next], t.y0[next])});
        if (made) {
          if (!pl.insert(e) || !pl.join(pl.last() - 1, pl.last(), endx, endy, false)) break;
        }
        prev = next;
        endx = fx, endy = fy;
      }
    }
    // With gouge avoidance, an open contour's path keeps only what keeps
    // clear of the entities on its own side: an arm too short for its
    // offset to reach the next arm's at an inside corner is left out, with
    // the corner's arc round the outside, and the path ends where the
    // offsets it keeps reach the rest.  A closed contour's offset crosses
    // itself there, which the gouge check finds.
    // A closed contour's offset folds over itself where it does not fit,
    // which the gouge check cuts out; where that check would keep the wrong
    // loop (the placement click asks again with ClearFolds), the folds and
    // any loop on the other side are left out here by the same measure.
    // What is left may no longer run round unbroken: then its leads are an
    // open path's, the lead-out's side taken beside the path's end.
    contour_closed = returned;
    if (FinishPath != 0 && room && (!returned || ClearFolds) && pl.side() != 0 && s.gougeavoidance != 0 &&
        pl.count() > 0) {
      const std::vector<Element> clear =
          toolpath::keep_clear_of_contour(pl.elements(), legs, Offset, pl.side(), model::aperture(), returned);
      nothing_fits = clear.empty();
      pl.replace(clear);
      if (returned && !clear.empty() && !runs_round(clear)) {
        returned = false;
        endx = clear.back().x1, endy = clear.back().y1;
      }
    }
  } catch (...) {
    pl.record();
    throw;
  }
  pl.record();
  toolpath::ProfiledChain made;
  for (int row = 1; row < static_cast<int>(used.size()); ++row)
    if (used[row]) made.entities.push_back(row);
  made.offset = pl.side() != 0 ? Offset : 0;
  made.nothing_fits = nothing_fits;
  made.legs = std::move(legs);
  made.side = pl.side();
  made.contour_closed = contour_closed;
  made.closed = returned;
  made.endx = endx, made.endy = endy;
  // A pass cut short by a full table gets no leads: the user was told once.
  made.leads_due = FinishPath != 0 && pl.count() > 0 && Tesk37_A::full_refusals() == refusals &&
                   (s.leadinpath != 0 || s.leadinarc != 0) && s.leadinangle > 0 && s.leadinlength > 0 &&
                   pl.side() != 0 && !ChainVerified;
  if (made.leads_due && !LeadsLater) {
    const int before_leads = t.pathcount;
    if (toolpath::add_leads(made, {pl.first(), pl.last()}, Z, Feed))
      made.fitted = toolpath::fit_leads(pl.first(), pl.last() + t.pathcount - before_leads, made.legs,
                                        document::tool_radius(*tool), made.side, made.contour_closed,
                                        model::aperture());
  }
  if (Chain) *Chain = std::move(made);

  return true;
}

void repeat_last_path_group(int /*Group*/, float Z, float Feed) {
  auto& t = tables();
  const toolpath::RowRange run = toolpath::last_placed_path();
  for (int k = 0; k < run.count(); ++k) {
    const int src = run.first + k;
    const int at = run.last + 1 + k;
    const int32_t attr = t.psattr[src];
    if (!insert_path_seg(at, t.pstype[src], t.psx0[src], t.psy0[src], t.psx1[src], t.psy1[src], t.psxc[src],
                         t.psyc[src], Z, Feed, attr))
      break;
    // A copy keeps the attribute of the row it copies.
    t.psattr[at] = attr;
    t.lastpathgroup = static_cast<int16_t>(model::path_group(attr));
    Utilities::RecordPathUndo(at, "A", k == 0);
  }
  t.drawingsaved = 0;
}

}  // namespace Tesk37_A

namespace toolpath {

bool add_leads(const ProfiledChain& chain, const RowRange& rows, float Z, float Feed) {
  const auto& t = tables();
  const int before = t.pathcount;
  Utilities::AddLeadInOut(static_cast<int16_t>(chain.closed ? -1 : 0), static_cast<int16_t>(rows.first),
                          static_cast<int16_t>(rows.last), Z, Feed, chain.endx, chain.endy);
  return t.pathcount - before >= 2;
}

SideClick click_in_current_view(float x, float y) {
  // The picture's own scale is the zoom the user sees (a zoom redraws it at
  // once); Y grows upward, so its vertical scale is negative.
  return {x, y, std::fabs(frmMain::PixelsPerInchX()), std::fabs(frmMain::PixelsPerInchY())};
}

bool click_decides_side(int16_t StartSeg, float StartX, float StartY, const SideClick& Click) {
  const auto& t = tables();
  if (StartSeg < 1 || StartSeg > t.segcount) return true;
  const int32_t type = t.sgtype[StartSeg];
  const OffClick click = click_off(StartSeg, Click);
  if (click.on_entity()) return true;
  bool decided = true;
  if (is_arc(type)) {
    float r = 0, sa = 0, ea = 0;
    Tesk37_B::arc_from_center(t.x0[StartSeg], t.y0[StartSeg], t.x1[StartSeg], t.y1[StartSeg], t.xc[StartSeg],
                              t.yc[StartSeg], r, sa, ea);
    decided = arc_side(click, t.xc[StartSeg], t.yc[StartSeg], r, Click.pixelsx) != 0;
  } else if (type == model::SEG_LINE) {
    float ox = 0, oy = 0;
    other_end(StartSeg, StartX, StartY, ox, oy);
    const float len = Tesk37_X::NonZero(Tesk37_B::dist(StartX, StartY, ox, oy));
    decided = line_side(click, StartX, StartY, (ox - StartX) / len, (oy - StartY) / len) != 0;
  }
  if (!decided)
    support::msg_box("The click lies in line with the picked segment, beyond its end, so it shows no side "
                     "for the path.  Click again on the side the path is to run, or on the segment itself "
                     "for a path on the drawing.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Place Path");
  return decided;
}

std::vector<OffsetElement> path_elements(const RowRange& rows) {
  const auto& t = tables();
  std::vector<OffsetElement> out;
  for (int r = rows.first; r <= rows.last; ++r)
    out.push_back({t.pstype[r], t.psx0[r], t.psy0[r], t.psx1[r], t.psy1[r], t.psxc[r], t.psyc[r]});
  return out;
}

RowRange last_placed_path() {
  const auto& t = tables();
  const int32_t group = t.newpathgroup;
  if (group <= 0) return {};
  int last = t.pathcount;
  while (last >= 1 && model::path_group(t.psattr[last]) != group) --last;
  if (last < 1) return {};
  int first = last;
  while (first > 1 && t.psattr[first - 1] == t.psattr[last] && t.psz[first - 1] == t.psz[last]) --first;
  return {first, last};
}

}  // namespace toolpath
