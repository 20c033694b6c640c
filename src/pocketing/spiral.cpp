#include "pocketing/spiral.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "display/redraw.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editing/state.h"
#include "editing/status_bar.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/gouge.h"
#include "pocketing/linking.h"
#include "pocketing/scan.h"
#include "pocketing/verify.h"
#include "support/helpers.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/path_groups.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace pocketing {

AuxOutlines verified_outlines(float offset) {
  const auto& t = model::tables();
  std::vector<int> rows;
  for (int i = 1; i <= t.segcount; ++i) {
    const int type = t.sgtype[i];
    if (t.sgattr[i] == model::kVerifiedSelected && (type == 1 || type == 2 || type == 3 || type == model::SEG_CIRCLE))
      rows.push_back(i);
  }
  // Chains: rows joined where their end points meet.
  std::vector<size_t> parent(rows.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (size_t a = 0; a < rows.size(); ++a)
    for (size_t b = a + 1; b < rows.size(); ++b) {
      const int i = rows[a], j = rows[b];
      const bool meet = Tesk37_B::points_coincide(t.x0[i], t.y0[i], t.x0[j], t.y0[j]) ||
                        Tesk37_B::points_coincide(t.x0[i], t.y0[i], t.x1[j], t.y1[j]) ||
                        Tesk37_B::points_coincide(t.x1[i], t.y1[i], t.x0[j], t.y0[j]) ||
                        Tesk37_B::points_coincide(t.x1[i], t.y1[i], t.x1[j], t.y1[j]);
      if (meet) parent[root(a)] = root(b);
    }
  AuxOutlines aux;
  aux.offset = offset;
  std::vector<size_t> chain_of(rows.size());
  std::vector<size_t> roots;
  for (size_t k = 0; k < rows.size(); ++k) {
    const size_t r = root(k);
    auto at = std::find(roots.begin(), roots.end(), r);
    if (at == roots.end()) {
      roots.push_back(r);
      aux.sources.emplace_back();
      at = roots.end() - 1;
    }
    aux.sources[static_cast<size_t>(at - roots.begin())].rows.push_back(rows[k]);
  }
  // An outline inside an odd number of others is an island.
  const Clearance all(aux);
  for (size_t c = 0; c < aux.sources.size(); ++c) {
    const int first = aux.sources[c].rows.front();
    int around = 0;
    for (size_t k = 0; k < all.outlines.size(); ++k)
      if (k != c && inside_region({all.outlines[k]}, t.x0[first], t.y0[first])) ++around;
    aux.sources[c].island = around % 2 == 1;
  }
  return aux;
}

}  // namespace pocketing

namespace {

using pocketing::Clearance;
using pocketing::Piece;

constexpr const char* kTitle = "Rough Cut Pocket";

// Drawing row `seg` as a piece (a circle as a full counter-clockwise arc).
bool seg_piece(int seg, Piece& p) {
  const auto& t = model::tables();
  if (t.sgtype[seg] == model::SEG_CIRCLE) {
    p = {model::SEG_CCW_ARC, t.x0[seg], t.y0[seg], t.x0[seg], t.y0[seg], t.xc[seg], t.yc[seg]};
    return true;
  }
  return pocketing::piece_of_row(seg, p);
}

// The middle of a piece and the unit direction of travel there.
void middle(const Piece& p, double& x, double& y, double& ux, double& uy) {
  if (p.type == model::SEG_LINE) {
    x = (p.x0 + p.x1) / 2, y = (p.y0 + p.y1) / 2;
    const double len = std::hypot(p.x1 - p.x0, p.y1 - p.y0);
    ux = len > 0 ? (p.x1 - p.x0) / len : 1, uy = len > 0 ? (p.y1 - p.y0) / len : 0;
    return;
  }
  const double sweep = pocketing::arc_sweep(p), r = pocketing::arc_radius(p);
  const double a = std::atan2(p.y0 - p.yc, p.x0 - p.xc) + sweep / 2;
  x = p.xc + r * std::cos(a), y = p.yc + r * std::sin(a);
  const double turn = sweep > 0 ? 1 : -1;
  ux = -turn * std::sin(a), uy = turn * std::cos(a);
}

// +1 when the area to rough (inside a pocket outline, outside the islands)
// lies right of the entity's own direction, start to end; -1 left; 0 when
// that cannot be told.
int area_side(int seg, const Clearance& walls) {
  Piece p;
  if (!seg_piece(seg, p)) return 0;
  double x, y, ux, uy;
  middle(p, x, y, ux, uy);
  for (double eps : {1e-3, 1e-4, 1e-5}) {
    const bool right = pocketing::inside_region(walls.outlines, x + eps * uy, y - eps * ux);
    const bool left = pocketing::inside_region(walls.outlines, x - eps * uy, y + eps * ux);
    if (right != left) return right ? 1 : -1;
  }
  return 0;
}

Piece path_piece(int i) {
  const auto& t = model::tables();
  return {t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
}

// True when every element of path rows first..last keeps `keep` from the
// walls and islands and lies in the pocket.
bool rows_keep_clear(int first, int last, const Clearance& walls, double keep, double tol) {
  const auto& t = model::tables();
  for (int i = first; i <= last; ++i) {
    const int type = t.pstype[i];
    if (type < model::PATH_LINE || type > model::PATH_CCW_ARC) continue;
    if (!walls.piece_clear(path_piece(i), tol, keep)) return false;
  }
  return true;
}

// The user's cursor position, given back when the run ends: the placement
// reads its side from it.
class CursorKept {
 public:
  CursorKept() : x_(editing::main_fields().cursorx), y_(editing::main_fields().cursory) {}
  ~CursorKept() {
    editing::main_fields().cursorx = x_;
    editing::main_fields().cursory = y_;
  }
  CursorKept(const CursorKept&) = delete;
  CursorKept& operator=(const CursorKept&) = delete;

 private:
  float x_, y_;
};

// Places one contour at offset D round the outline through Seg, the area to
// rough on side `side` of Seg's own direction, run as cutting mode `mode`
// gives: conventional with the area right of the tool, climb left of it,
// any other mode along the entity.
void place_contour(int16_t Seg, int side, int mode, float D, float Z, float Feed) {
  const auto& t = model::tables();
  float sx = t.x0[Seg], sy = t.y0[Seg], dx = t.x1[Seg], dy = t.y1[Seg];
  const bool exchange = (side == 1 && mode == 2) || (side == -1 && mode == 1);
  if (exchange) std::swap(sx, dx), std::swap(sy, dy);
  const int type = t.sgtype[Seg];
  if (type == model::SEG_CW_ARC || type == model::SEG_CCW_ARC) {
    const double xc = t.xc[Seg], yc = t.yc[Seg];
    const double r = std::hypot(t.x0[Seg] - xc, t.y0[Seg] - yc);
    if (Tesk37_B::points_coincide(t.x0[Seg], t.y0[Seg], t.x1[Seg], t.y1[Seg])) {
      // A circle runs toward a point a quarter turn on, its own way round
      // or the other.
      const int turn = exchange ? 5 - type : type;
      const double a = std::atan2(sy - yc, sx - xc) + (turn == model::SEG_CCW_ARC ? 1 : -1) * std::numbers::pi / 2;
      dx = static_cast<float>(xc + r * std::cos(a)), dy = static_cast<float>(yc + r * std::sin(a));
    }
    // An arc's offset side comes from the cursor: inside its circle or out.
    Piece p;
    seg_piece(Seg, p);
    double mx, my, ux, uy;
    middle(p, mx, my, ux, uy);
    const bool area_outside = (type == model::SEG_CCW_ARC) == (side == 1);
    auto& f = editing::main_fields();
    if (side != 0 && area_outside) {
      const double k = (2 * r + 1) / std::max(r, 1e-9);
      f.cursorx = static_cast<float>(xc + (mx - xc) * k), f.cursory = static_cast<float>(yc + (my - yc) * k);
    } else {
      f.cursorx = static_cast<float>(xc), f.cursory = static_cast<float>(yc);
    }
  }
  Tesk37_A::place_profile_path(Seg, sx, sy, dx, dy, Z, Feed, 1, -1, 0, D, true);
}

std::string tool_diameter_question(float r0) {
  const auto& f = pocketing::fields();
  const auto& s = document::settings();
  return "The tool diameter or distance from center may be too big for the pocket selected.\r\n\r\n"
         "        Tool Diameter  =  " +
         vb::CStr(2 * r0) + "\r\n         Pocket X-Dim  =  " + vb::CStr(Tesk37_X::RoundTo(f.PocketXDim, 5)) +
         "\r\n         Pocket Y-Dim  =  " + vb::CStr(Tesk37_X::RoundTo(f.PocketYDim, 5)) +
         "\r\n    Dist from Center  =  " + vb::CStr(s.pocketdistancefromcenter) +
         "\r\n\r\nDo you want to continue anyway ?";
}

}  // namespace

namespace frmMain {

void rough_cut_pocket(int16_t Seg) {
  auto& t = model::tables();
  auto& s = document::settings();
  auto& f = pocketing::fields();
  const int n = t.pathcount;
  const int32_t undo_from = Utilities::UndoCount();

  const auto tool = model::current_tool(kTitle);
  if (!tool) return;
  const auto levels = toolpath::depth_levels(kTitle);
  if (!levels) return;
  if (!pocketing::step_over_set(kTitle)) return;
  f.RoughPassZ = levels->front().z;
  const int16_t group = Utilities::NextPathNumber();
  if (group == 0) return;  // no group number left (the user was told)
  t.newpathgroup = group;
  const float r0 = model::tools().toolradius[*tool];

  if (Seg < 1 || Seg > t.segcount || t.sgattr[Seg] != model::kVerifiedSelected)
    Seg = Utilities::FirstVerifiedSelected();
  if (Seg <= 0) {
    support::msg_box("No Pocketing Segments have been selected.", support::MsgButtons::OK,
                     support::MsgIcon::Exclamation, kTitle);
    return;
  }

  const float clearance = s.minimumroughingclearance + r0;
  float D = std::min(f.PocketXDim, f.PocketYDim) / 2 - s.pocketdistancefromcenter;
  if (clearance > D) {
    if (support::msg_box(tool_diameter_question(r0), support::MsgButtons::YesNo, support::MsgIcon::Exclamation,
                         "Tool Diameter") != support::MsgResult::Yes)
      return;
    D = clearance;
  }

  // Every contour is held to the verified outlines themselves: the tool
  // radius and the roughing clearance from the walls and the islands (the
  // tool radius alone for the finishing contour), inside the pocket.
  const float rough_keep = r0 + std::max(s.minimumroughingclearance, 0.0f);
  const pocketing::AuxOutlines walls_aux = pocketing::verified_outlines(rough_keep);
  const Clearance walls(walls_aux);
  const double tol = std::max(static_cast<double>(model::aperture()), 1e-5);
  const int side = area_side(Seg, walls);
  const float step = pocketing::step_over();
  const CursorKept cursor;

  int mode = s.cuttingmode;  // the finishing contour climbs; the setting stays
  bool finishing = false, finished = false;
  while (D >= r0 && !finished) {
    const int first = t.pathcount + 1;
    place_contour(Seg, side, mode, D, f.RoughPassZ, s.finishingfeedrate);
    if (t.pathcount >= first) {
      pocketing::remove_tiny_path_rows(first, t.pathcount);
      pocketing::remove_backtrack_path_rows(first, t.pathcount);
      if (s.gougeavoidance != 0 && t.pathcount >= first) Tesk37_A::gouge_check(static_cast<int16_t>(first), "Path");
      Utilities::DiscardCrossingPaths(static_cast<int16_t>(first), "Path");
      if (t.pathcount >= first &&
          !rows_keep_clear(first, t.pathcount, walls, finishing ? r0 : rough_keep, tol))
        pocketing::drop_path_rows(first, t.pathcount);
    }
    if (D <= r0) finished = true;
    if (clearance >= D) {
      if (s.autoplacefinishpath == 0) {
        finished = true;
      } else {
        mode = 2;
        D = r0;
        finishing = true;
      }
    } else {
      D -= step;
      if (D < clearance) D = clearance;
    }
  }

  // The deeper levels copy the contours.
  if (t.pathcount > n) {
    for (size_t k = 1; k < levels->size(); ++k) {
      f.RoughPassZ = (*levels)[k].z;
      const int before = t.pathcount;
      Tesk37_A::repeat_last_path_group(group, f.RoughPassZ, (*levels)[k].feed);
      if (t.pathcount == before) break;  // the table is full
    }
  }
  if (s.connectpocketingpaths != 0 && t.pathcount > n) pocketing::link_path_gaps(n + 1, t.pathcount, walls_aux, r0);
  s.showtoolpaths = 1;
  frmMain::Update_menu_checks();
  frmMain::redrawscreen(nullptr, true, true, true);
  Utilities::JoinUndoActions(undo_from);
}

}  // namespace frmMain
