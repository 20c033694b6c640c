#pragma once
// Fonts for text engraving: our layer over fontconfig and FreeType in place
// of the system's font calls.
//
// font_full_names() lists the installed scalable TrueType and OpenType fonts.
// A FontDC is a device context reduced to what engraving asks of one: a
// selected font (name, size in points, bold, italic) at a fixed number of
// device units per point, and three queries answered from FreeType with the
// record layouts of the classic font calls:
//
//   GetTextMetrics    cell height, ascent, descent and leadings, as the
//                     classic metrics take them from the OS/2 table
//                     (winAscent / winDescent; hhea as the fallback);
//   GetGlyphOutline   the unhinted outline of a character, as polygons of
//                     lines and curves in 16.16 fixed point (below);
//   GetCharABCWidths  left bearing, black-box width and right bearing.
//
// Coordinates are device units with Y up and the origin at the pen (the
// base line's point where the character starts).
//
// The outline buffer is a sequence of polygons, one per closed contour:
//
//   header   uint32 cb (bytes of the polygon, header included),
//            uint32 dwType = TT_POLYGON_TYPE, POINTFX pfxStart
//   curves   uint16 wType, uint16 cpfx, POINTFX apfx[cpfx] ...
//
// TT_PRIM_LINE: a polyline through the cpfx points.  TT_PRIM_QSPLINE: a
// quadratic B-spline: every point but the last is a control point, an
// on-curve point lies halfway between two consecutive control points, and
// the last point is on the curve.  TT_PRIM_CSPLINE: cubic Bezier pieces, three
// points each (two controls, then the end point).  Each curve starts where
// the previous one ended (the first at pfxStart); a contour whose last point
// is not pfxStart closes with a straight line back to it.  GGO_NATIVE gives the
// curves as the font has them (quadratic for TrueType outlines, cubic for
// CFF); GGO_BEZIER gives every curve as cubic.  Outlines are always
// unhinted: engraving wants the designer's shape, not the screen grid's.
//
// Bold and italic asked of a family without such a face are made up: the
// outline is emboldened by 1/24 em (the advance grows with it) or slanted
// by 12 degrees, as a screen font would be.
//
// Failures leave a code in font_last_error() (an errno value, 0 before the
// call) and return GDI_ERROR or false; a character the font lacks gives the
// font's missing-glyph box, not an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// 16.16 fixed point as the classic records keep it.
struct FIXED {
  uint16_t fract = 0;
  int16_t value = 0;
};
struct POINTFX {
  FIXED x, y;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};
struct POINTL32 {
  int32_t x = 0, y = 0;
};
struct GLYPHMETRICS {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  POINTL32 gmptGlyphOrigin;  // top-left corner of the black box, Y up
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};
struct ABC {
  int32_t abcA = 0;
  uint32_t abcB = 0;
  int32_t abcC = 0;
};
struct TEXTMETRIC {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 0;
  int32_t tmDigitizedAspectY = 0;
  uint8_t tmFirstChar = 0;
  uint8_t tmLastChar = 0;
  uint8_t tmDefaultChar = 0;
  uint8_t tmBreakChar = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

inline constexpr uint32_t GGO_METRICS = 0;
inline constexpr uint32_t GGO_NATIVE = 2;
inline constexpr uint32_t GGO_BEZIER = 3;
inline constexpr uint32_t GGO_UNHINTED = 0x100;
inline constexpr uint32_t GDI_ERROR = 0xFFFFFFFFu;
inline constexpr uint32_t TT_POLYGON_TYPE = 24;
inline constexpr uint16_t TT_PRIM_LINE = 1;
inline constexpr uint16_t TT_PRIM_QSPLINE = 2;
inline constexpr uint16_t TT_PRIM_CSPLINE = 3;

// 16.16 conversions.
FIXED to_fixed(double v);
double from_fixed(FIXED f);
// The identity transformation.
MAT2 identity_mat2();

// The error code the last font call left (an errno value), and its reset.
int32_t font_last_error();
// What the last font call found wrong with the font's file, as a message
// naming it ("" when nothing): the file is no plain file or too large.
const std::string& font_last_error_text();
void clear_font_last_error();

// Full names of the installed scalable TrueType and OpenType fonts, each
// once, in fontconfig's order.
std::vector<std::string> font_full_names();

// The listed full name of the regular upright face of the family that the
// face named full_name belongs to ("C059-Roman" for "C059-BdIta"), of the
// same width where there is one; full_name itself when it names no listed
// face or its family has no regular upright face.
std::string regular_face_of(const std::string& full_name);

// What a device context's font is asked to be.
struct FontSpec {
  std::string name;  // a full name ("DejaVu Sans Bold") or a family ("DejaVu Sans")
  double points = 0;
  bool bold = false;
  bool italic = false;
};

// The face a font request settled on.
struct FontFaceInfo {
  std::string file;
  int index = 0;
  std::string family;
  std::string full_name;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
};

class FontDC {
 public:
  // units_per_point: device units per point of font size (a classic screen
  // has 96 / 72).
  explicit FontDC(double units_per_point);
  ~FontDC();
  FontDC(FontDC&&) noexcept;
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;

  double units_per_point() const { return units_per_point_; }
  // Selects a font; it is found and loaded on the first query.
  void SelectFont(const FontSpec& spec);
  const FontSpec& font() const { return spec_; }
  // The face the selected font was resolved to (resolving it now); empty
  // when no font could be loaded.
  FontFaceInfo face_info();

  bool GetTextMetrics(TEXTMETRIC& tm);
  // Writes the outline of character uChar (a Unicode code point) to buffer
  // and returns its size in bytes; with cbBuffer 0 returns the size it
  // needs.  GGO_METRICS fills lpgm only and returns 1.
  uint32_t GetGlyphOutline(uint32_t uChar, uint32_t fuFormat, GLYPHMETRICS& lpgm, uint32_t cbBuffer, void* lpvBuffer,
                           const MAT2& lpmat2);
  // ABC widths of the characters first..last into lpabc[0..last-first].
  bool GetCharABCWidths(uint32_t first, uint32_t last, ABC* lpabc);

 private:
  struct Face;
  double units_per_point_;
  FontSpec spec_;
  std::unique_ptr<Face> face_;
  bool loaded_ = false;
  std::string refusal_;  // why the font's file was refused, naming it
  int32_t refusal_code_ = 0;

  Face* face();
  // Tells the caller why there is no face.
  void no_face() const;
};

}  // namespace platform
