#include "pocketing/linking.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "document/undo.h"
#include "model/aperture.h"
#include "model/attributes.h"
#include "model/geometry.h"
#include "model/geometry_intersect.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/tools.h"
#include "pocketing/clearance.h"
#include "pocketing/contours.h"
#include "pocketing/piece_index.h"

namespace {

using model::tables;

// Deletes path row i, recorded for undo within the action that placed it.
void drop_path_row(int i) {
  Utilities::RecordPathUndo(i, "D", false);
  Tesk37_A::delete_path_seg(i);
}

}  // namespace

namespace pocketing {

GapLinks::Ends GapLinks::ends(float ax, float ay, float bx, float by) {
  Ends e;
  const float v[4] = {ax, ay, bx, by};
  std::memcpy(e.bits, v, sizeof e.bits);
  return e;
}

size_t GapLinks::EndsHash::operator()(const Ends& e) const {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (uint32_t b : e.bits) h = (h ^ b) * 0x100000001b3ULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

GapLinks::GapLinks(const AuxOutlines& outlines, double least)
    : contours_(contour_pieces(outlines)),
      contour_index_(contours_),
      clearance_(outlines),
      least_(least),
      // The contours bound the moves within the tolerance of coincidence;
      // the clearance from the outlines is a promise to the machinist, kept
      // to what single-precision coordinates can tell.
      tol_(std::max(static_cast<double>(model::aperture()), 1e-5)) {}

bool GapLinks::joins(float ax, float ay, float bx, float by) const {
  if (Tesk37_B::points_coincide(ax, ay, bx, by)) return false;
  // Whether the gap from A to B gets a link depends on its ends alone.
  const auto [at, fresh] = decided_.try_emplace(ends(ax, ay, bx, by), false);
  if (fresh) at->second = decide(ax, ay, bx, by);
  return at->second;
}

bool GapLinks::decide(float ax, float ay, float bx, float by) const {
  if (!contours_.empty() && !move_stays_inside(contours_, contour_index_, ax, ay, bx, by, tol_)) return false;
  double keep = clearance_.distance;
  if (least_ >= 0)
    keep = std::max(least_, std::min({keep, clearance_.nearest(ax, ay), clearance_.nearest(bx, by)}));
  return clearance_.move_clear(ax, ay, bx, by, kClearanceSlack, keep);
}

void link_path_gaps(int FirstPs, int LastPs, const AuxOutlines& outlines, double least) {
  link_path_gaps(FirstPs, LastPs, GapLinks(outlines, least));
}

namespace {

// Joins each gap after a row of FirstPs..LastPs - 1 that joins(i) takes
// with a straight move at the depth and feed of row i.
template <class Joins>
void link_gaps(int FirstPs, int LastPs, Joins joins) {
  auto& t = tables();
  for (int i = FirstPs; i < LastPs; ++i) {
    const float ax = t.psx1[i], ay = t.psy1[i], bx = t.psx0[i + 1], by = t.psy0[i + 1];
    if (!joins(i)) continue;
    if (!Tesk37_A::insert_path_seg(i + 1, model::PATH_LINE, ax, ay, bx, by, 0, 0, t.psz[i], t.psfeed[i],
                                   model::path_tool(t.psattr[i])))
      return;  // the table is full (the user was told)
    Utilities::RecordPathUndo(i + 1, "A", false);
    ++LastPs;
    ++i;
  }
}

// The profiled entities as the outline of a clearance of their own.
AuxOutlines profiled(const std::vector<int>& rows) {
  AuxOutlines aux;
  aux.sources.push_back({rows, false});
  return aux;
}

}  // namespace

void link_path_gaps(int FirstPs, int LastPs, const GapLinks& links) {
  const auto& t = tables();
  link_gaps(FirstPs, LastPs, [&](int i) { return links.joins(t.psx1[i], t.psy1[i], t.psx0[i + 1], t.psy0[i + 1]); });
}

ProfileGapLinks::ProfileGapLinks(const toolpath::ProfileLinks& profile)
    : offsets_(profile.offsets), entities_(profiled(profile.entities)), roughing_(active_outlines()) {}

double ProfileGapLinks::offset_of(int row) const {
  const int32_t group = model::path_group(tables().psattr[row]);
  for (const auto& [g, offset] : offsets_)
    if (g == group) return offset;
  return -1;
}

double ProfileGapLinks::nearest(double x, double y) const {
  return entities_.outlines.empty() ? std::numeric_limits<double>::infinity() : entities_.nearest(x, y);
}

bool ProfileGapLinks::joins(int i) const {
  const auto& t = tables();
  const float ax = t.psx1[i], ay = t.psy1[i], bx = t.psx0[i + 1], by = t.psy0[i + 1];
  if (Tesk37_B::points_coincide(ax, ay, bx, by)) return false;
  const double a = offset_of(i), b = offset_of(i + 1);
  if (a < 0 || b < 0) return false;
  const double offset = std::min(a, b);
  const double tol = model::aperture();
  // A pass on its entities: the tool's edge reaches into the part on either
  // side of them, so no straight move from one of its points keeps clear.
  if (offset <= tol) return false;
  const double keep = std::max(offset - tol, std::min({offset, nearest(ax, ay), nearest(bx, by)}));
  std::vector<PieceRef> near;
  double x0, y0, x1, y1;
  piece_box(Piece{1, ax, ay, bx, by, 0, 0}, x0, y0, x1, y1);
  entities_.index().near_box(x0, y0, x1, y1, keep, near);  // a piece whose box lies farther cannot come nearer
  for (const PieceRef& r : near)
    if (segment_distance(entities_.outlines[r.contour].pieces[r.piece], ax, ay, bx, by) < keep - kClearanceSlack)
      return false;
  return roughing_.joins(ax, ay, bx, by);
}

void link_profile_gaps(int FirstPs, int LastPs, const ProfileGapLinks& links) {
  link_gaps(FirstPs, LastPs, [&](int i) { return links.joins(i); });
}

void drop_path_rows(int first, int last) {
  for (int k = last; k >= first; --k) drop_path_row(k);
}

int remove_tiny_path_rows(int first, int last) {
  auto& t = tables();
  const float aperture = model::aperture();
  int removed = 0;
  for (int i = std::min(last, static_cast<int>(t.pathcount)); i >= std::max(first, 1); --i) {
    const int type = t.pstype[i];
    const float chord = Tesk37_B::dist(t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i]);
    bool tiny = false;
    if (type == model::PATH_LINE)
      tiny = chord <= 0.67f * aperture;
    else if (type == model::PATH_CW_ARC || type == model::PATH_CCW_ARC)
      tiny = chord <= aperture && Tesk37_B::dist(t.psx0[i], t.psy0[i], t.psxc[i], t.psyc[i]) < 0.01f;
    if (tiny) {
      drop_path_row(i);
      ++removed;
    }
  }
  return removed;
}

int remove_backtrack_path_rows(int first, int last) {
  auto& t = tables();
  int removed = 0;
  for (int a = std::min(last, t.pathcount - 1); a >= std::max(first, 1); --a) {
    const int b = a + 1;
    const int32_t group = model::path_group(t.psattr[a]);
    if (a > 1 && model::path_group(t.psattr[a - 1]) == group) continue;  // a is not the first of its group
    if (model::path_group(t.psattr[b]) != group) continue;
    if (Tesk37_B::points_coincide(t.psx1[a], t.psy1[a], t.psx0[b], t.psy0[b]) &&
        Tesk37_B::points_coincide(t.psx0[a], t.psy0[a], t.psx1[b], t.psy1[b])) {
      drop_path_row(a);
      ++removed;
    }
  }
  return removed;
}

}  // namespace pocketing

namespace Utilities {

int16_t RemoveTinyPathSegments() {
  pocketing::remove_tiny_path_rows(1, tables().pathcount);
  return 0;
}

void RemoveBacktrackPathSegments() { pocketing::remove_backtrack_path_rows(1, tables().pathcount); }

void LinkPathGaps(int16_t FirstPs, int16_t LastPs) {
  pocketing::link_path_gaps(FirstPs, LastPs, pocketing::active_outlines());
}

void DiscardCrossingPaths(int16_t FirstPs, const std::string& /*Kind*/) {
  auto& t = tables();
  if (FirstPs < 1 || FirstPs > t.pathcount) return;
  // The lines and arcs of the verified boundaries (nothing else ever
  // crosses) by their boxes, each arc by its whole circle's, in a spatial
  // index: each path element is intersected only with the boundary entities
  // whose boxes come near its own, never with every one.  The margin holds
  // whatever the intersection counts as meeting (its widened boxes, a line
  // within the aperture of a rim).
  const auto circle_box = [](int type, double x0, double y0, double xc, double yc) {
    return pocketing::Piece{type, x0, y0, x0, y0, xc, yc};  // an arc as its full circle
  };
  std::vector<pocketing::ContourPieces> boundary(1);
  std::vector<int> rows;
  for (int j = 1; j <= t.segcount; ++j) {
    const int type = t.sgtype[j];
    if (t.sgattr[j] < 30100 || type < model::SEG_LINE || type > model::SEG_CCW_ARC) continue;
    boundary[0].pieces.push_back(type == model::SEG_LINE
                                     ? pocketing::Piece{type, t.x0[j], t.y0[j], t.x1[j], t.y1[j], 0, 0}
                                     : circle_box(type, t.x0[j], t.y0[j], t.xc[j], t.yc[j]));
    rows.push_back(j);
  }
  if (rows.empty()) return;
  const pocketing::PieceIndex index(boundary);
  const double margin = 0.002 + 2 * static_cast<double>(model::aperture());
  std::vector<pocketing::PieceRef> near;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (int i = FirstPs; i <= t.pathcount; ++i) {
    const int type = t.pstype[i];
    if (type < model::PATH_LINE || type > model::PATH_CCW_ARC) continue;
    double bx0, by0, bx1, by1;
    pocketing::piece_box(type == model::PATH_LINE
                             ? pocketing::Piece{type, t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], 0, 0}
                             : circle_box(type, t.psx0[i], t.psy0[i], t.psxc[i], t.psyc[i]),
                         bx0, by0, bx1, by1);
    near.clear();
    index.near_box(bx0, by0, bx1, by1, margin, near);
    for (const pocketing::PieceRef& r : near) {
      if (Tesk37_B::intersect_geom(t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i],
                                   rows[r.piece], x1, y1, x2, y2) > 0) {
        pocketing::drop_path_rows(FirstPs, t.pathcount);
        return;
      }
    }
  }
}

}  // namespace Utilities
