// The font layer over fontconfig and FreeType: the font list, the metrics,
// the outline buffer in both curve forms, made-up bold and italic, and the
// failures it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace {

using namespace platform;

// An em of 12800 device units: DejaVu Sans at 7200 points, 128/72 units a point.
FontDC dejavu(const std::string& name = "DejaVu Sans", bool bold = false, bool italic = false) {
  FontDC dc(128.0 / 72);
  dc.SelectFont({name, 7200, bold, italic});
  return dc;
}

struct Curve {
  uint16_t type;
  std::vector<std::pair<double, double>> points;
};
struct Polygon {
  std::pair<double, double> start;
  std::vector<Curve> curves;
};

std::vector<Polygon> read_polygons(const std::vector<uint8_t>& b) {
  std::vector<Polygon> out;
  size_t at = 0;
  while (at < b.size()) {
    uint32_t cb = 0, type = 0;
    std::memcpy(&cb, &b[at], 4);
    std::memcpy(&type, &b[at + 4], 4);
    EXPECT_EQ(type, TT_POLYGON_TYPE);
    POINTFX p;
    std::memcpy(&p, &b[at + 8], sizeof p);
    Polygon poly{{from_fixed(p.x), from_fixed(p.y)}, {}};
    for (size_t c = at + 16; c < at + cb;) {
      Curve curve;
      uint16_t count = 0;
      std::memcpy(&curve.type, &b[c], 2);
      std::memcpy(&count, &b[c + 2], 2);
      c += 4;
      for (uint16_t k = 0; k < count; ++k, c += sizeof p) {
        std::memcpy(&p, &b[c], sizeof p);
        curve.points.emplace_back(from_fixed(p.x), from_fixed(p.y));
      }
      poly.curves.push_back(curve);
    }
    out.push_back(poly);
    at += cb;
  }
  return out;
}

std::vector<uint8_t> outline(FontDC& dc, uint32_t ch, uint32_t format, GLYPHMETRICS& gm) {
  const uint32_t size = dc.GetGlyphOutline(ch, format, gm, 0, nullptr, identity_mat2());
  std::vector<uint8_t> buf(size);
  EXPECT_EQ(dc.GetGlyphOutline(ch, format, gm, size, buf.data(), identity_mat2()), size);
  return buf;
}

TEST(Fonts, ListsTheScalableFontsByTheirFullNames) {
  const auto names = font_full_names();
  for (const char* n : {"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Mono Oblique", "DejaVu Serif Condensed"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_EQ(std::count(names.begin(), names.end(), "DejaVu Sans"), 1);
}

TEST(Fonts, MetricsFollowTheWindowsAscentAndDescent) {
  FontDC dc = dejavu();
  TEXTMETRIC tm;
  ASSERT_TRUE(dc.GetTextMetrics(tm));
  // winAscent 1901, winDescent 483 of 2048 font units, 6.25 units each.
  EXPECT_EQ(tm.tmAscent, 11881);
  EXPECT_EQ(tm.tmDescent, 3019);
  EXPECT_EQ(tm.tmHeight, 14900);
  EXPECT_EQ(tm.tmInternalLeading, 14900 - 12800);
  EXPECT_EQ(tm.tmExternalLeading, 0);
  EXPECT_EQ(tm.tmWeight, 400);
}

TEST(Fonts, OutlineOfOInBothCurveForms) {
  FontDC dc = dejavu();
  GLYPHMETRICS gm;
  const auto native = read_polygons(outline(dc, 'O', GGO_NATIVE, gm));
  ASSERT_EQ(native.size(), 2u);
  // The inner contour of "O" starts at (807, 1356) font units and its first
  // spline runs through the controls (587, 1356) and (328, 1028) to the
  // on-curve point (328, 745); 6.25 device units per font unit.
  EXPECT_DOUBLE_EQ(native[0].start.first, 807 * 6.25);
  EXPECT_DOUBLE_EQ(native[0].start.second, 1356 * 6.25);
  ASSERT_EQ(native[0].curves[0].type, TT_PRIM_QSPLINE);
  EXPECT_EQ(native[0].curves[0].points,
            (std::vector<std::pair<double, double>>{{587 * 6.25, 1356 * 6.25}, {328 * 6.25, 1028 * 6.25}, {2050, 4656.25}}));
  // Metrics: the black box and the advance (1612 font units).
  EXPECT_EQ(gm.gmCellIncX, 10075);
  EXPECT_EQ(gm.gmptGlyphOrigin.x, 718);  // floor(115 * 6.25)
  // As cubic pieces: the first piece from the start to the halfway point
  // (457.5, 1192) has its controls two thirds towards (587, 1356).
  const auto bezier = read_polygons(outline(dc, 'O', GGO_BEZIER, gm));
  ASSERT_EQ(bezier[0].curves[0].type, TT_PRIM_CSPLINE);
  const auto& c = bezier[0].curves[0].points;
  ASSERT_EQ(c.size() % 3, 0u);
  EXPECT_NEAR(c[0].first, (807 + 2.0 / 3 * (587 - 807)) * 6.25, 1e-4);
  EXPECT_NEAR(c[1].first, (457.5 + 2.0 / 3 * (587 - 457.5)) * 6.25, 1e-4);
  EXPECT_NEAR(c[2].first, 457.5 * 6.25, 1e-4);
  EXPECT_NEAR(c[2].second, 1192 * 6.25, 1e-4);
}

TEST(Fonts, WidthsAndAnEmptyOutline) {
  FontDC dc = dejavu();
  ABC abc[2];
  ASSERT_TRUE(dc.GetCharABCWidths('H', 'I', abc));
  // "H": left bearing 201, advance 1540 font units.
  EXPECT_EQ(abc[0].abcA, 1256);  // 201 * 6.25 = 1256.25
  EXPECT_EQ(abc[0].abcA + static_cast<int32_t>(abc[0].abcB) + abc[0].abcC, 9625);
  EXPECT_EQ(abc[1].abcA + static_cast<int32_t>(abc[1].abcB) + abc[1].abcC, 3775);  // 604 * 6.25
  // A blank has no outline: size 0 and no error.
  GLYPHMETRICS gm;
  EXPECT_EQ(dc.GetGlyphOutline(' ', GGO_NATIVE, gm, 0, nullptr, identity_mat2()), 0u);
  EXPECT_EQ(font_last_error(), 0);
  EXPECT_GT(gm.gmCellIncX, 0);
}

TEST(Fonts, FaceOfAFamilyAndItsStyles) {
  FontDC regular = dejavu("DejaVu Sans");
  EXPECT_EQ(regular.face_info().full_name, "DejaVu Sans");
  // A family with a bold face gets that face, not a made-up one.
  FontDC bold = dejavu("DejaVu Sans", true, false);
  EXPECT_EQ(bold.face_info().full_name, "DejaVu Sans Bold");
  EXPECT_FALSE(bold.face_info().synthetic_bold);
  FontDC both = dejavu("DejaVu Serif", true, true);
  EXPECT_EQ(both.face_info().full_name, "DejaVu Serif Bold Italic");
  // A full name is taken as it is.
  FontDC mono = dejavu("DejaVu Sans Mono Oblique");
  EXPECT_EQ(mono.face_info().full_name, "DejaVu Sans Mono Oblique");
}

// The regular upright face of a face's family, of its width.
TEST(Fonts, RegularFaceOfAFamily) {
  const struct {
    const char* face;
    const char* regular;
  } cases[] = {
      {"DejaVu Serif Bold Italic", "DejaVu Serif"},
      {"DejaVu Serif Italic", "DejaVu Serif"},
      {"DejaVu Serif", "DejaVu Serif"},
      {"dejavu sans bold", "DejaVu Sans"},  // names are matched without regard to case
      {"DejaVu Sans Condensed Bold Oblique", "DejaVu Sans Condensed"},
      {"No Such Font Bold", "No Such Font Bold"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::regular_face_of(c.face), c.regular) << c.face;
}

TEST(Fonts, BoldAndItalicAreMadeUpWhereTheFamilyHasNone) {
  // The math font comes in one face only.
  FontDC plain = dejavu("DejaVuMathTeXGyre-Regular");
  FontDC styled = dejavu("DejaVuMathTeXGyre-Regular", true, true);
  ASSERT_FALSE(plain.face_info().file.empty());
  EXPECT_EQ(styled.face_info().file, plain.face_info().file);
  EXPECT_TRUE(styled.face_info().synthetic_bold);
  EXPECT_TRUE(styled.face_info().synthetic_italic);
  ABC p, s;
  ASSERT_TRUE(plain.GetCharABCWidths('l', 'l', &p));
  ASSERT_TRUE(styled.GetCharABCWidths('l', 'l', &s));
  // Wider by 1/24 em (533 of 12800 units), and slanted: the top leans right.
  EXPECT_NEAR((s.abcA + int32_t(s.abcB) + s.abcC) - (p.abcA + int32_t(p.abcB) + p.abcC), 533, 1);
  EXPECT_GT(s.abcB, p.abcB + 533);
  TEXTMETRIC tm;
  ASSERT_TRUE(styled.GetTextMetrics(tm));
  EXPECT_EQ(tm.tmWeight, 700);
  EXPECT_EQ(tm.tmItalic, 1);
}

TEST(Fonts, FailuresLeaveAnErrorCode) {
  FontDC dc = dejavu();
  GLYPHMETRICS gm;
  uint8_t small[8];
  EXPECT_EQ(dc.GetGlyphOutline('O', GGO_NATIVE, gm, sizeof small, small, identity_mat2()), GDI_ERROR);
  EXPECT_EQ(font_last_error(), ENOBUFS);
  EXPECT_EQ(dc.GetGlyphOutline('O', 1 /* a bitmap */, gm, 0, nullptr, identity_mat2()), GDI_ERROR);
  EXPECT_EQ(font_last_error(), EINVAL);
  // A glyph too large for 16.16 fixed point is refused, not cut.
  FontDC huge(128.0 / 72);
  huge.SelectFont({"DejaVu Sans", 72000, false, false});
  EXPECT_EQ(huge.GetGlyphOutline('O', GGO_NATIVE, gm, 0, nullptr, identity_mat2()), GDI_ERROR);
  EXPECT_EQ(font_last_error(), EOVERFLOW);
}

}  // namespace
