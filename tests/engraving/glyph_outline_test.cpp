// Engraved characters against their outlines: the lines of a character are
// closed chains whose vertices lie on the font's outline and whose chords
// stay within the resolution of it.  The outline is read here straight from
// FreeType, flattened very finely, and compared with Boost.Geometry; nothing
// of the program's own flattening is used for the check.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "engraving/engraving_fixture.h"
#include "engraving/frm_canvas.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BMulti = bg::model::multi_linestring<BLine>;

// Maps a point in font units to the drawing.
struct Placement {
  double scale = 1;  // drawing units per font unit
  double angle = 0;
  bool mirror_x = false;
  double tx = 0, ty = 0;
  BPoint map(double x, double y) const {
    x *= scale * (mirror_x ? -1 : 1);
    y *= scale;
    return {tx + x * std::cos(angle) - y * std::sin(angle), ty + x * std::sin(angle) + y * std::cos(angle)};
  }
};

// FreeType's outline of one character, every curve cut into 512 pieces.
struct Decomposer {
  const Placement* place;
  BMulti rings;
  double cx = 0, cy = 0;
  static constexpr int kSteps = 512;

  void point(double x, double y) {
    rings.back().push_back(place->map(x, y));
    cx = x, cy = y;
  }
  static int move_to(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->rings.emplace_back();
    d->point(to->x, to->y);
    return 0;
  }
  static int line_to(const FT_Vector* to, void* user) {
    static_cast<Decomposer*>(user)->point(to->x, to->y);
    return 0;
  }
  static int conic_to(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    const double x0 = d->cx, y0 = d->cy;
    for (int i = 1; i <= kSteps; ++i) {
      const double t = double(i) / kSteps, u = 1 - t;
      d->point(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
  }
  static int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    const double x0 = d->cx, y0 = d->cy;
    for (int i = 1; i <= kSteps; ++i) {
      const double t = double(i) / kSteps, u = 1 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      d->point(b0 * x0 + b1 * c1->x + b2 * c2->x + b3 * to->x, b0 * y0 + b1 * c1->y + b2 * c2->y + b3 * to->y);
    }
    return 0;
  }
};

BMulti freetype_outline(uint32_t ch, const Placement& place) {
  FT_Library lib = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(lib, engraving_test::dejavu_sans_file().c_str(), 0, &face), 0);
  // At one pixel per font unit the 26.6 outline is the font's own, with
  // fraction bits for the halfway points FreeType puts between two conic
  // controls (unscaled it would cut them to whole font units).
  EXPECT_EQ(FT_Set_Char_Size(face, 0, face->units_per_EM * 64, 72, 72), 0);
  EXPECT_EQ(FT_Load_Char(face, ch, FT_LOAD_NO_HINTING), 0);
  Placement p = place;
  p.scale = place.scale / face->units_per_EM / 64;  // place.scale: drawing units per em
  Decomposer d{&p, {}};
  FT_Outline_Funcs funcs{&Decomposer::move_to, &Decomposer::line_to, &Decomposer::conic_to, &Decomposer::cubic_to, 0, 0};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
  for (auto& r : d.rings) r.push_back(r.front());  // contours are closed
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return d.rings;
}

struct Case {
  const char* ch;
  size_t contours;
  double resolution;
  double angle_deg;
  bool mirror_x;
};

class GlyphOutline : public ::testing::TestWithParam<Case> {};

TEST_P(GlyphOutline, ClosedChainsOnTheOutlineWithinResolution) {
  const Case c = GetParam();
  engraving::frmCanvas engine;
  engraving_test::Settings s;
  s.resolution = c.resolution;
  s.orientation = c.angle_deg * 3.1415927 / 180;
  s.mirror_x = c.mirror_x;
  engraving_test::render(engine, c.ch, s);
  const double tx = 1.25, ty = -0.5;
  const auto lines = engraving_test::lines_of(engine, tx, ty);
  ASSERT_FALSE(lines.empty());

  // One closed chain per contour of the glyph: the holes of "O", "B" and
  // "A" are kept.
  const auto chains = engraving_test::chains_of(lines);
  EXPECT_EQ(chains.size(), c.contours);
  for (const auto& ch : chains) EXPECT_TRUE(ch.closed());

  // An em is size / 72 = 0.5 drawing units.
  Placement place{0.5, s.orientation, c.mirror_x, tx, ty};
  const BMulti outline = freetype_outline(static_cast<unsigned char>(c.ch[0]), place);
  BMulti produced;
  for (const auto& l : lines) produced.push_back(BLine{{l.x0, l.y0}, {l.x1, l.y1}});

  // Every vertex lies on the outline (up to single precision).
  double worst_vertex = 0;
  for (const auto& l : lines) worst_vertex = std::max(worst_vertex, bg::distance(BPoint(l.x0, l.y0), outline));
  EXPECT_LT(worst_vertex, 2e-6);

  // Every point of the outline is within the resolution of the chords.
  double worst_chord = 0;
  for (const auto& ring : outline)
    for (const auto& p : ring) worst_chord = std::max(worst_chord, bg::distance(p, produced));
  EXPECT_LE(worst_chord, c.resolution + 2e-6);
  // ... and the resolution is used, not a much finer cut.
  if (std::string(c.ch) != "A") {
    EXPECT_GT(worst_chord, c.resolution / 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, GlyphOutline,
                         ::testing::Values(Case{"A", 2, 0.001, 0, false}, Case{"O", 2, 0.001, 0, false},
                                           Case{"B", 3, 0.001, 0, false}, Case{"g", 2, 0.02, 0, false},
                                           Case{"S", 1, 0.0005, 0, false}, Case{"O", 2, 0.005, 30, false},
                                           Case{"R", 2, 0.002, 0, true}));

}  // namespace
