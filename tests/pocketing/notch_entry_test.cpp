// Notches exactly as wide as the tool, profiled outside with Gouge
// Avoidance on: the tool runs up the notch to its bottom, touching both
// walls.  The offsets of the two walls run along each other there (within
// the drawing's tolerance: a notch a hair narrower than the tool counts as
// the tool's width), and where a fillet rounds a corner of the mouth its
// offset arc starts beside the other wall's offset.  Once, the gouge check
// took the point where that arc's circle meets the other wall's offset, a
// hair before the arc's start, for a crossing: the run into the notch was
// cut out and the notch left uncut, and nobody was told (NOTCH.CDM, in
// profile_replay_test.cpp).
//
// A table of notches 2r wide at the mouth, cut into the top of a block:
// upright, or tilted (one wall leaning in, so that the bottom is narrower
// than 2r by nine tenths of the tolerance); the mouth's corners sharp or
// rounded (0.03, 0.1), one or both; radii 0.0625 to 0.25; inch and
// millimetre drawings; tolerances 0.0001 to 0.005 in and the shipped
// 0.0254 mm; no leads, line leads and arc leads.  Of these 576, 192
// (tilted, each with a fillet) were left 50 to 87 % uncut; the build
// before left 1.7 to 8.9 % of each notch, the corners of its bottom that
// the tool cannot reach.  Each is judged by Boost.Geometry, the path and
// the entities flattened in chords of sagitta a fiftieth of the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/placing.h"
#include "pocket_fixture.h"
#include "pocket_oracle.h"
#include "toolpath/placement.h"
#include "toolpath/profile.h"

namespace {

namespace bg = boost::geometry;
using pocket_oracle::Edge;
using pocket_oracle::Outline;
using pocket_oracle::Pt;

class NotchEntry : public pocket_test::PocketTest {};

// The least distance of the path from the entities, both flattened in
// chords of sagitta `chord`.
double distance(const std::vector<Edge>& path, const Outline& entities, double chord) {
  pocket_oracle::Lines a, b;
  for (const Edge& e : path) a.push_back(pocket_oracle::polyline(e, chord));
  for (const Edge& e : entities) b.push_back(pocket_oracle::polyline(e, chord));
  return bg::distance(a, b);
}

// A block 3 x 1.5 with a notch 0.6 deep in the middle of its top, 2r wide
// at the mouth (the mouth's corners at (1.5 -+ r, 1.5)): upright, or its
// right wall leaning in so that the bottom is `narrower` less than 2r
// wide; fillets of the given radii at the mouth's left and right corners.
// All in inches, times `scale`, in single precision as the drawing holds
// them.  The entities run counter-clockwise from (0, 0).
struct NotchDrawing {
  Outline outline;
  Edge left_wall, bottom, right_wall;
};

NotchDrawing notch_drawing(double r, double narrower, double left_fillet, double right_fillet, double scale) {
  const Pt left(1.5 - r, 1.5), right(1.5 + r, 1.5), left_bottom(1.5 - r, 0.9), right_bottom(1.5 + r - narrower, 0.9);
  const auto along = [](Pt p, Pt d, double s) { return Pt(p.x() + s * d.x(), p.y() + s * d.y()); };
  // Corner by corner: the point, and the fillet there.
  struct Corner {
    Pt p;
    double fillet;
  };
  const std::vector<Corner> corners = {{{0, 0}, 0},          {{3, 0}, 0},          {{3, 1.5}, 0},
                                       {right, right_fillet}, {right_bottom, 0},    {left_bottom, 0},
                                       {left, left_fillet},   {{0, 1.5}, 0}};
  const size_t n = corners.size();
  const auto unit = [](Pt a, Pt b) {
    const double l = bg::distance(a, b);
    return Pt((b.x() - a.x()) / l, (b.y() - a.y()) / l);
  };
  // Where each corner's fillet starts and ends (the corner itself when sharp).
  std::vector<Pt> in(n), out(n);
  std::vector<Edge> arcs(n);
  for (size_t k = 0; k < n; ++k) {
    const Pt p = corners[k].p, prev = corners[(k + n - 1) % n].p, next = corners[(k + 1) % n].p;
    in[k] = out[k] = p;
    const double f = corners[k].fillet;
    if (f == 0) continue;
    const Pt u1 = unit(prev, p), u2 = unit(p, next);
    const double turn = std::atan2(u1.x() * u2.y() - u1.y() * u2.x(), u1.x() * u2.x() + u1.y() * u2.y());
    const double t = f * std::tan(turn / 2);  // a left turn: the part's outside corner
    in[k] = along(p, u1, -t), out[k] = along(p, u2, t);
    const Pt c = along(in[k], Pt(-u1.y(), u1.x()), f);
    arcs[k] = {3, in[k].x(), in[k].y(), out[k].x(), out[k].y(), c.x(), c.y()};
  }
  // As the drawing holds them, in single precision.
  const auto scaled = [scale](Edge e) {
    for (double* v : {&e.x0, &e.y0, &e.x1, &e.y1, &e.xc, &e.yc}) *v = static_cast<float>(*v * scale);
    return e;
  };
  NotchDrawing d;
  for (size_t k = 0; k < n; ++k) {
    const Pt a = out[k], b = in[(k + 1) % n];
    d.outline.push_back(scaled(pocket_oracle::line_edge(a, b)));
    if (k == 3) d.right_wall = d.outline.back();
    if (k == 4) d.bottom = d.outline.back();
    if (k == 5) d.left_wall = d.outline.back();
    if (corners[(k + 1) % n].fillet > 0) d.outline.push_back(scaled(arcs[(k + 1) % n]));
  }
  return d;
}

// The notch drawn and placed outside with the tool of radius r (inches;
// the placement takes it into the drawing's units), one pass, one level,
// Gouge Avoidance on, leads as `leads` says (0 none, 1 lines, 2 arcs, 0.25
// long at 45 degrees), from the block's bottom side along it, the side
// click below it.
void place_outside(const NotchDrawing& d, double r, double scale, float tol, int leads) {
  pocket_test::profile_placement_settings(r, 1, 0.01 * scale);
  auto& s = document::settings();
  s.unitsofmeasure = scale == 1 ? "I" : "M";
  s.aperture = tol;
  model::set_aperture(tol);
  const auto f = static_cast<float>(scale);
  testing_support::set_depths(0, 0.1f * f, 0.1f * f, 0);
  s.leadinpath = leads == 1 ? -1 : 0;
  s.leadinarc = leads == 2 ? -1 : 0;
  s.leadinlength = 0.25f * f;
  s.leadinangle = 45;
  s.gougeavoidance = -1;
  s.connectpocketingpaths = 0;
  pocketing::install_services();
  testing_support::ui().boxes.clear();
  pocket_oracle::draw_edges(d.outline, std::vector<bool>(d.outline.size(), false));
  const auto end =
      frmMain::place_profile_passes(1, 0, 0, 1.5f * f, 0, 1, toolpath::click_in_current_view(1.5f * f, -0.3f * f));
  ASSERT_EQ(end, toolpath::PlacementEnd::Done);
}

// Each notch of the table, as the build before the near-end crossing
// entered it: the tool centre comes down the notch to the radius above
// its bottom (y = 0.9 + r, times the scale), within the tolerance, and
// keeps the radius less the tolerance from the whole outline, leads and
// all, touching the bottom and both walls (the radius from each, within
// the tolerance).  No message is shown.
TEST_F(NotchEntry, NotchesAsWideAsTheToolAreEnteredToTheirBottom) {
  struct Units {
    const char* name;
    double scale;
    std::vector<float> tolerances;
  };
  const Units units[] = {{"inch", 1, {0.0001f, 0.001f, 0.005f}}, {"mm", 25.4, {0.0254f}}};
  const std::pair<double, double> fillets[] = {{0, 0},   {0.03, 0},    {0, 0.03},   {0.1, 0},
                                               {0, 0.1}, {0.03, 0.03}, {0.1, 0.1}, {0.03, 0.1}};
  int placed = 0;
  for (const Units& u : units) {
    for (const float tol : u.tolerances) {
      for (const double r : {0.0625, 0.125, 0.25}) {
        for (const bool tilted : {false, true}) {
          for (const auto& [left_fillet, right_fillet] : fillets) {
            for (const int leads : {0, 1, 2}) {
              SCOPED_TRACE(std::string(u.name) + ", tolerance " + std::to_string(tol) + ", radius " +
                           std::to_string(r) + (tilted ? " in, tilted" : " in, upright") + ", fillets " +
                           std::to_string(left_fillet) + " and " + std::to_string(right_fillet) + ", " +
                           (leads == 0 ? "no leads" : leads == 1 ? "line leads" : "arc leads"));
              const double narrower = tilted ? 0.9 * tol / u.scale : 0;
              const NotchDrawing d = notch_drawing(r, narrower, left_fillet, right_fillet, u.scale);
              place_outside(d, r, u.scale, tol, leads);
              EXPECT_TRUE(testing_support::ui().boxes.empty());
              const auto& t = model::tables();
              const std::vector<Edge> level = pocket_oracle::path_edges(1, t.pathcount);
              const double radius = r * u.scale;
              // The lowest the tool centre comes between the notch's walls
              // (below the block's top, above its bottom side).
              double lowest = 1e9;
              for (const Edge& e : level)
                for (const Pt& p : pocket_oracle::polyline(e, tol / 50))
                  if (p.x() > (1.5 - r) * u.scale && p.x() < (1.5 + r) * u.scale && p.y() > 0 &&
                      p.y() < 1.5 * u.scale)
                    lowest = std::min(lowest, p.y());
              EXPECT_NEAR(lowest, (0.9 + r) * u.scale, tol);
              EXPECT_GE(distance(level, d.outline, tol / 50), radius - tol);
              for (const Edge& side : {d.left_wall, d.bottom, d.right_wall})
                EXPECT_NEAR(distance(level, {side}, tol / 50), radius, tol);
              ++placed;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(placed, 4 * 3 * 2 * 8 * 3);
}

}  // namespace
