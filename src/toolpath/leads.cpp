#include "toolpath/leads.h"

#include <cmath>

#include "document/machining.h"
#include "document/undo.h"
#include "document/units.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/geometry_lines.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/helpers.h"

namespace {

using model::tables;

float radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * model::kPi / 180); }
float cos_deg(float degrees) { return static_cast<float>(std::cos(static_cast<double>(radians(degrees)))); }
float sin_deg(float degrees) { return static_cast<float>(std::sin(static_cast<double>(radians(degrees)))); }

// Direction of travel and of the left normal (degrees) of path row ps at its
// start (at_start) or its end.
void travel_at(int ps, bool at_start, float& travel, float& left) {
  const auto& t = tables();
  if (t.pstype[ps] == model::PATH_LINE) {
    float length = 0;
    Utilities::LineAngleLength(t.psx0[ps], t.psy0[ps], t.psx1[ps], t.psy1[ps], travel, length);
    left = travel + 90;
    return;
  }
  const float px = at_start ? t.psx0[ps] : t.psx1[ps];
  const float py = at_start ? t.psy0[ps] : t.psy1[ps];
  const float a = static_cast<float>(Tesk37_B::get_angle(t.psxc[ps], t.psyc[ps], px, py) * 180.0 / model::kPi);
  const bool ccw = t.pstype[ps] == model::PATH_CCW_ARC;
  travel = ccw ? a + 90 : a - 90;
  left = ccw ? a + 180 : a;
}

// True when the drawing near (sx, sy) lies on the left of the path there:
// the nearest entity to (qx, qy) comes nearer to the point one tool radius
// to the left of (sx, sy) than to (sx, sy) itself.
bool drawing_on_left(float qx, float qy, float sx, float sy, float left, float radius) {
  const float px = sx + radius * cos_deg(left);
  const float py = sy + radius * sin_deg(left);
  float nx = sx, ny = sy;
  const int16_t seg = Tesk37_B::nearest_seg(qx, qy);
  if (seg > 0) Tesk37_B::dist_point_seg(seg, sx, sy, nx, ny);
  return Tesk37_B::dist(nx, ny, sx, sy) > Tesk37_B::dist(nx, ny, px, py);
}

// Inserts the move from (ax, ay) to (bx, by) at row `at` and records it: a
// line, or with leadinarc an arc whose centre lies off the chord's middle
// towards psi (degrees).
bool insert_move(int at, float ax, float ay, float bx, float by, float psi, float z, float feed, int32_t tool) {
  const auto& s = document::machining();
  int16_t type = model::PATH_LINE;
  float xc = 0, yc = 0;
  if (s.leadinarc != 0) {
    const float reach = s.leadinlength * cos_deg(static_cast<float>(s.leadinangle) / 2);
    xc = (ax + bx) / 2 + reach * cos_deg(psi);
    yc = (ay + by) / 2 + reach * sin_deg(psi);
    float r = 0, sa = 0, ea = 0;
    Tesk37_B::arc_from_center(ax, ay, bx, by, xc, yc, r, sa, ea);
    type = std::fabs(Tesk37_B::arc_sweep(sa, ea, 3)) > std::fabs(Tesk37_B::arc_sweep(sa, ea, 2)) ? model::PATH_CW_ARC
                                                                                                 : model::PATH_CCW_ARC;
  }
  if (!Tesk37_A::insert_path_seg(at, type, ax, ay, bx, by, xc, yc, z, feed, tool)) return false;
  Utilities::RecordPathUndo(at, "A", false);
  return true;
}

}  // namespace

namespace Utilities {

void AddLeadInOut(int16_t closed, int16_t first, int16_t last, float Z, float Feed, float ex, float ey) {
  auto& t = tables();
  const auto& s = document::machining();
  const auto tool = model::current_tool("Lead In/Out");
  if (!tool) return;
  const float radius = document::tool_radius(*tool);
  const auto angle = static_cast<float>(s.leadinangle);
  const float length = s.leadinlength;
  if (last < first) last = first;

  // A closed contour starting with a line starts and ends in its middle.
  if (closed != 0 && t.pstype[first] == model::PATH_LINE) {
    float xm = 0, ym = 0, slope = 0;
    LineMidSlope(t.psx0[first], t.psy0[first], t.psx1[first], t.psy1[first], xm, ym, slope);
    RecordPathUndo(first, "D", false);
    t.psx0[first] = xm, t.psy0[first] = ym;
    RecordPathUndo(first, "A", false);
    if (!Tesk37_A::insert_path_seg(last + 1, model::PATH_LINE, t.psx1[last], t.psy1[last], xm, ym, 0, 0, Z, Feed,
                                   *tool))
      return;
    RecordPathUndo(last + 1, "A", false);
    ++last;
  }

  // Lead-in: ends at the path's start S, leaving it on the side away from
  // the drawing.
  const float sx = t.psx0[first], sy = t.psy0[first];
  float travel = 0, left = 0;
  travel_at(first, true, travel, left);
  const bool in_left = drawing_on_left(sx, sy, sx, sy, left, radius);
  const float theta = in_left ? travel + angle : travel - angle;
  const float psi = in_left ? theta - 90 : theta + 90;
  const float qx = sx - length * cos_deg(theta), qy = sy - length * sin_deg(theta);
  if (!insert_move(first, qx, qy, sx, sy, psi, Z, Feed, *tool)) return;

  // Lead-out: starts at the path's end T.
  const int end_row = last + 1;
  const float tx = t.psx1[end_row], ty = t.psy1[end_row];
  float theta_out = 0, psi_out = 0;
  if (closed != 0) {
    // The mirror of the lead-in about the path's direction at the same point.
    theta_out = in_left ? travel - angle : travel + angle;
    psi_out = in_left ? theta_out - 90 : theta_out + 90;
  } else {
    float travel_out = 0, left_out = 0;
    travel_at(end_row, false, travel_out, left_out);
    const bool out_left = drawing_on_left(ex, ey, tx, ty, left_out, radius);
    theta_out = out_left ? travel_out - angle : travel_out + angle;
    psi_out = out_left ? theta_out - 90 : theta_out + 90;
  }
  const float ux = tx + length * cos_deg(theta_out), uy = ty + length * sin_deg(theta_out);
  insert_move(end_row + 1, tx, ty, ux, uy, psi_out, Z, Feed, *tool);
}

bool LeadGougeDistance(int16_t Ps1, int16_t Ps2, float& Dist) {
  const auto& t = tables();
  Dist = 0;
  float best = 0;
  const struct {
    int16_t move;
    float rx, ry;
  } moves[] = {{Ps1, t.psx1[Ps1], t.psy1[Ps1]}, {Ps2, t.psx0[Ps2], t.psy0[Ps2]}};
  for (const auto& m : moves) {
    for (int j = Ps1 + 1; j <= Ps2 - 1; ++j) {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      const int16_t mask = Tesk37_B::intersect_path_segs(m.move, static_cast<int16_t>(j), x1, y1, x2, y2);
      if (mask < 1 || mask > 3) continue;
      // Distances to touching points round to 0 and do not count.
      for (int k = 1; k <= 2; ++k) {
        if ((mask & k) == 0) continue;
        const float d = Tesk37_X::RoundTo(k == 1 ? Tesk37_B::dist(m.rx, m.ry, x1, y1) : Tesk37_B::dist(m.rx, m.ry, x2, y2), 5);
        if (d > 0 && (best == 0 || d < best)) best = d;
      }
    }
  }
  if (best <= 0) return false;
  Dist = best;
  return true;
}

void TrimPathLine(int16_t Ps, float Length, int16_t WhichEnd) {
  auto& t = tables();
  if (Ps < 1 || Ps > t.pathcount || t.pstype[Ps] != model::PATH_LINE) return;
  if (WhichEnd != 1 && WhichEnd != 2) return;
  const float len = Tesk37_B::dist(t.psx0[Ps], t.psy0[Ps], t.psx1[Ps], t.psy1[Ps]);
  if (Length <= 0 || len <= 0 || len <= Length) return;
  const float f = Length / len;
  RecordPathUndo(Ps, "D", false);
  if (WhichEnd == 1) {
    t.psx0[Ps] = t.psx1[Ps] + (t.psx0[Ps] - t.psx1[Ps]) * f;
    t.psy0[Ps] = t.psy1[Ps] + (t.psy0[Ps] - t.psy1[Ps]) * f;
  } else {
    t.psx1[Ps] = t.psx0[Ps] + (t.psx1[Ps] - t.psx0[Ps]) * f;
    t.psy1[Ps] = t.psy0[Ps] + (t.psy1[Ps] - t.psy0[Ps]) * f;
  }
  RecordPathUndo(Ps, "A", false);
}

}  // namespace Utilities

namespace {

toolpath::OffsetElement row_element(int r) {
  const auto& t = tables();
  return {t.pstype[r], t.psx0[r], t.psy0[r], t.psx1[r], t.psy1[r], t.psxc[r], t.psyc[r]};
}

bool same_element(const toolpath::OffsetElement& a, const toolpath::OffsetElement& b) {
  return a.type == b.type && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.xc == b.xc &&
         a.yc == b.yc;
}

// Fits the lead in `row` to what of it keeps clear of the contour
// (`clear`): a lead-in meets its pass at its end, a lead-out at its start;
// the other end is free.  `length` is its chord as left.
toolpath::LeadFit fit_lead(int row, bool lead_in, const std::vector<toolpath::OffsetElement>& clear,
                           float& length) {
  auto& t = tables();
  const toolpath::OffsetElement lead = row_element(row);
  // The stretch that meets the pass keeps that end exactly.
  const toolpath::OffsetElement* kept = nullptr;
  for (const auto& e : clear)
    if (lead_in ? e.x1 == lead.x1 && e.y1 == lead.y1 : e.x0 == lead.x0 && e.y0 == lead.y0) kept = &e;
  if (!kept) {
    length = 0;
    Utilities::RecordPathUndo(row, "D", false);
    Tesk37_A::delete_path_seg(row);
    return toolpath::LeadFit::LeftOut;
  }
  length = Tesk37_B::dist(kept->x0, kept->y0, kept->x1, kept->y1);
  if (same_element(*kept, lead)) return toolpath::LeadFit::Whole;
  Utilities::RecordPathUndo(row, "D", false);
  t.psx0[row] = kept->x0, t.psy0[row] = kept->y0, t.psx1[row] = kept->x1, t.psy1[row] = kept->y1;
  Utilities::RecordPathUndo(row, "A", false);
  return toolpath::LeadFit::Shortened;
}

}  // namespace

namespace toolpath {

LeadsFitted fit_leads(int in_row, int out_row, const std::vector<ContourLeg>& legs, double radius, int side,
                      bool closed, double tol) {
  LeadsFitted fitted;
  // Both leads against the contour taken once.
  const std::vector<std::vector<OffsetElement>> clear =
      keep_leads_clear_of_contour({row_element(out_row), row_element(in_row)}, legs, radius, side, tol, closed);
  // The lead-out first: deleting it leaves the lead-in's row where it is.
  fitted.out = fit_lead(out_row, false, clear[0], fitted.out_length);
  fitted.in = fit_lead(in_row, true, clear[1], fitted.in_length);
  return fitted;
}

}  // namespace toolpath
