/*
 * Answers font questions in the manner of GDI (metrics, glyph outlines, character widths), finding
 * faces through fontconfig and reading them with FreeType. A selected name goes through resolve(),
 * which picks an installed face and says which styles must be imitated; FontDC maps and opens that
 * face on first use and keeps it until another face is selected. load_glyph turns a character into
 * contours in device units, which are then measured or written as polygon records. The list of
 * installed faces and the FreeType library are made once for the process, while the last error
 * belongs to the calling thread.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "platform/plain_file.h"

namespace platform {
namespace {

// The text is set only by no_face(), so a code from fail() alone comes with an empty text.
thread_local int32_t last_error = 0;
thread_local std::string last_error_text;

// Leaves the text alone: the public calls that report errors clear both before they start.
int32_t fail(int32_t code) {
  last_error = code;
  return code;
}

// Font files are read as every file of the program is: a pipe or a device
// under a font's name never holds the program.  The largest collections of
// faces are some tens of megabytes.
constexpr ReadLimit kFontRead{256u << 20, "a font file"};

// Lower-case ASCII, for comparing names.
std::string folded(std::string_view s) {
  std::string r(s);
  // Bytes outside A to Z, those of UTF-8 sequences included, stay as they are, so accented
  // capitals still differ from their small letters.
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// One installed face as fontconfig describes it.
struct Installed {
  std::vector<std::string> full_names;  // first: the one shown
  std::vector<std::string> families;
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  int width = FC_WIDTH_NORMAL;
  bool listed = false;  // a scalable TrueType or OpenType outline font
};

std::vector<std::string> strings_of(FcPattern* p, const char* object) {
  std::vector<std::string> out;
  FcChar8* s = nullptr;
  // fontconfig numbers a property's values from 0 and reports no match past the last. The strings
  // belong to the pattern, hence the copies.
  for (int i = 0; FcPatternGetString(p, object, i, &s) == FcResultMatch; ++i)
    out.emplace_back(reinterpret_cast<const char*>(s));
  return out;
}

int int_of(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  if (FcPatternGetInteger(p, object, 0, &v) == FcResultMatch) return v;
  double d = 0;
  if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch) return static_cast<int>(d);
  return fallback;
}

// Copies all it needs out of the pattern, so the caller may destroy the pattern afterwards.
Installed describe(FcPattern* p) {
  Installed f;
  f.full_names = strings_of(p, FC_FULLNAME);
  f.families = strings_of(p, FC_FAMILY);
  FcChar8* file = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch) f.file = reinterpret_cast<const char*>(file);
  f.index = int_of(p, FC_INDEX, 0);
  f.weight = int_of(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
  f.slant = int_of(p, FC_SLANT, FC_SLANT_ROMAN);
  f.width = int_of(p, FC_WIDTH, FC_WIDTH_NORMAL);
  // A property the pattern lacks leaves its variable at false, and the face then stays unlisted.
  FcBool scalable = FcFalse, outline = FcFalse;
  FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
  FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
  FcChar8* format = nullptr;
  std::string fmt;
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch) fmt = reinterpret_cast<const char*>(format);
  f.listed = scalable && outline && (fmt == "TrueType" || fmt == "CFF") && !f.file.empty();
  // A face without a full name goes by its first family name, so it can still be shown and
  // selected.
  if (f.full_names.empty() && !f.families.empty()) f.full_names.push_back(f.families.front());
  return f;
}

// Every installed font, read once.
const std::vector<Installed>& installed() {
  static std::once_flag once;
  static std::vector<Installed> fonts;
  // The list is not changed after this call, so pointers into it (Resolved, sibling) stay valid
  // for the life of the program. Fonts installed later are not seen, and a failed FcInit leaves
  // the list empty for good.
  std::call_once(once, [] {
    if (!FcInit()) return;
    FcPattern* pat = FcPatternCreate();
    // The empty pattern matches every font, and the results carry only the properties named here:
    // one that describe() newly reads must be added to this set too.
    FcObjectSet* os = FcObjectSetBuild(FC_FULLNAME, FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                       FC_SCALABLE, FC_OUTLINE, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    if (set) {
      for (int i = 0; i < set->nfont; ++i) fonts.push_back(describe(set->fonts[i]));
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
  });
  return fonts;
}

// The key must already be folded; only the names are folded here.
bool has_name(const std::vector<std::string>& names, const std::string& key) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return folded(n) == key; });
}

// Demibold counts as bold, so asking for bold on a demibold face changes nothing.
bool is_bold(int weight) { return weight >= FC_WEIGHT_DEMIBOLD; }

// fontconfig's own choice for a name it does not list (its default face).
const Installed* fontconfig_choice(const std::string& name) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(""));
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // fontconfig expects both substitutions to be made before FcFontMatch; they bring in the
  // configured aliases and defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return nullptr;
  Installed m = describe(match);
  FcPatternDestroy(match);
  // The match is traced back to its entry in installed() by file and index, because callers keep
  // the pointer. If it is not a listed face, the first listed one serves; nullptr means that none
  // is listed at all.
  for (const Installed& f : installed())
    if (f.listed && f.file == m.file && f.index == m.index) return &f;
  for (const Installed& f : installed())
    if (f.listed) return &f;
  return nullptr;
}

// The face in base's family and width whose weight and slant fit best;
// nullptr when none has the weight class and slant asked for.
const Installed* sibling(const Installed& base, bool bold, bool italic) {
  const Installed* best = nullptr;
  int best_cost = std::numeric_limits<int>::max();
  for (const Installed& f : installed()) {
    if (!f.listed || f.width != base.width) continue;
    bool same_family = false;
    // One family name in common is enough, as a face may carry several.
    for (const std::string& fam : base.families) same_family = same_family || has_name(f.families, folded(fam));
    if (!same_family) continue;
    if (is_bold(f.weight) != bold || (f.slant != FC_SLANT_ROMAN) != italic) continue;
    // Bold aims at true bold, otherwise at the base's own weight, so a light face gets a light
    // italic. With no true bold (200), extra bold (205) costs 5 and beats demibold (180), which
    // costs 20. A true italic is preferred to an oblique.
    const int cost = std::abs(f.weight - (bold ? FC_WEIGHT_BOLD : base.weight)) +
                     (italic ? std::abs(f.slant - FC_SLANT_ITALIC) : 0);
    // A tie keeps the face that comes first in the list.
    if (cost < best_cost) best = &f, best_cost = cost;
  }
  return best;
}

// The face points into installed(), or is null when nothing can be used; the flags tell load_glyph
// which styles to imitate.
struct Resolved {
  const Installed* face = nullptr;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
};

// Tries the name as a full name, then as a family name, then leaves the choice to fontconfig.
// Styles are only added: a face that is bold by its name stays bold when spec.bold is false.
Resolved resolve(const FontSpec& spec) {
  const std::string key = folded(spec.name);
  const Installed* base = nullptr;
  for (const Installed& f : installed())
    if (f.listed && has_name(f.full_names, key)) {
      base = &f;
      break;
    }
  if (!base) {
    // A family name: its regular upright face (the style is settled below).
    int best_cost = std::numeric_limits<int>::max();
    for (const Installed& f : installed()) {
      if (!f.listed || !has_name(f.families, key)) continue;
      // A medium upright face (weight 100 against 80) costs 20, a regular italic 100, so the
      // upright one is taken.
      const int cost = std::abs(f.weight - FC_WEIGHT_REGULAR) + std::abs(f.slant) + std::abs(f.width - FC_WIDTH_NORMAL);
      if (cost < best_cost) base = &f, best_cost = cost;
    }
  }
  if (!base) base = fontconfig_choice(spec.name);
  Resolved r{base};
  if (!base) return r;
  const bool want_bold = spec.bold && !is_bold(base->weight);
  const bool want_italic = spec.italic && base->slant == FC_SLANT_ROMAN;
  if (!want_bold && !want_italic) return r;
  // The style looked for includes what the base already has: bold asked of an italic face looks
  // for a bold italic.
  const bool bold = want_bold || is_bold(base->weight), italic = want_italic || base->slant != FC_SLANT_ROMAN;
  if (const Installed* s = sibling(*base, bold, italic)) return {s, false, false};
  // Without a real bold italic, a real bold that is slanted comes before a real italic that is
  // emboldened.
  if (want_bold && want_italic) {
    if (const Installed* s = sibling(*base, true, base->slant != FC_SLANT_ROMAN)) return {s, false, true};
    if (const Installed* s = sibling(*base, is_bold(base->weight), true)) return {s, true, false};
  }
  return {base, want_bold, want_italic};
}

FT_Library library() {
  // A failed start is remembered as null, and FontDC::face() then finds no face.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

// Synthetic emboldening (1/24 em, as FreeType's own) and slant (tan 12 deg).
constexpr double kBoldPerEm = 1.0 / 24.0;
constexpr double kObliqueShear = 0.2125549;

// One contour point in device units with its FreeType tag (on, conic, cubic).
struct Pt {
  double x, y;
  char tag;
};

}  // namespace

FIXED to_fixed(double v) {
  // The whole part is rounded down and the fraction is never negative: -0.25 becomes raw -16384,
  // stored as value -1 and fract 49152 (0.75). The number must fit 16 signed bits before the
  // point; PolygonWriter::point clamps for that reason.
  const long long raw = std::llround(v * 65536.0);
  FIXED f;
  f.fract = static_cast<uint16_t>(raw & 0xFFFF);
  f.value = static_cast<int16_t>(raw >> 16);
  return f;
}

double from_fixed(FIXED f) { return f.value + f.fract / 65536.0; }

MAT2 identity_mat2() {
  MAT2 m;
  m.eM11 = to_fixed(1);
  m.eM22 = to_fixed(1);
  return m;
}

int32_t font_last_error() { return last_error; }
// The reference is to the calling thread's own text, which the next call that clears or sets it
// changes.
const std::string& font_last_error_text() { return last_error_text; }
void clear_font_last_error() {
  last_error = 0;
  last_error_text.clear();
}

std::vector<std::string> font_full_names() {
  std::vector<std::string> names;
  for (const Installed& f : installed()) {
    if (!f.listed || f.full_names.empty()) continue;
    // Only the first full name of each face is offered, in fontconfig's order; names are compared
    // exactly, case included.
    if (std::find(names.begin(), names.end(), f.full_names.front()) == names.end())
      names.push_back(f.full_names.front());
  }
  return names;
}

// Gives the name back unchanged when it is not the full name of a listed face, or when its family
// has no upright face lighter than demibold.
std::string regular_face_of(const std::string& full_name) {
  const std::string key = folded(full_name);
  const Installed* base = nullptr;
  for (const Installed& f : installed())
    if (f.listed && has_name(f.full_names, key)) {
      base = &f;
      break;
    }
  if (!base) return full_name;
  const Installed* best = nullptr;
  int best_cost = std::numeric_limits<int>::max();
  for (const Installed& f : installed()) {
    if (!f.listed || f.full_names.empty() || is_bold(f.weight) || f.slant != FC_SLANT_ROMAN) continue;
    bool same_family = false;
    for (const std::string& fam : base->families) same_family = same_family || has_name(f.families, folded(fam));
    if (!same_family) continue;
    // Width comes first: one step of it costs 1000, more than any weight difference among faces
    // lighter than demibold.
    const int cost = std::abs(f.weight - FC_WEIGHT_REGULAR) + 1000 * std::abs(f.width - base->width);
    if (cost < best_cost) best = &f, best_cost = cost;
  }
  return best ? best->full_names.front() : full_name;
}

struct FontDC::Face {
  FT_Face ft = nullptr;
  FontFaceInfo info;
  double units_per_em = 1;
  // The font file, mapped into memory, which FreeType reads.
  void* bytes = MAP_FAILED;
  size_t size = 0;
  ~Face() {
    // The face must go before the mapping, because FreeType reads from the mapped bytes as long as
    // the face is open.
    if (ft) FT_Done_Face(ft);
    if (bytes != MAP_FAILED) ::munmap(bytes, size);
  }
};

FontDC::FontDC(double units_per_point) : units_per_point_(units_per_point) {}
// Defined here, where Face is a complete type, as destroying face_ requires.
FontDC::~FontDC() = default;
FontDC::FontDC(FontDC&&) noexcept = default;

void FontDC::SelectFont(const FontSpec& spec) {
  // Compared before spec_ is overwritten. The size is left out on purpose: it enters only as a
  // scale in each call, so a new size keeps the opened face.
  const bool same_face = loaded_ && folded(spec.name) == folded(spec_.name) && spec.bold == spec_.bold &&
                         spec.italic == spec_.italic;
  spec_ = spec;
  if (!same_face) {
    face_.reset();
    loaded_ = false;
  }
}

FontDC::Face* FontDC::face() {
  if (loaded_) return face_.get();
  // Set before the attempt, so a failure is remembered too and not tried again until SelectFont
  // chooses another face.
  loaded_ = true;
  refusal_.clear();
  refusal_code_ = 0;
  const Resolved r = resolve(spec_);
  if (!r.face || !library()) return nullptr;
  auto f = std::make_unique<Face>();
  try {
    const PlainFile file = open_plain_file(r.face->file, kFontRead);
    f->size = static_cast<size_t>(file.size());
    // Mapping zero bytes is an error, so an empty file keeps MAP_FAILED and is turned away below.
    // The mapping outlives the descriptor it was made from.
    if (f->size > 0) f->bytes = ::mmap(nullptr, f->size, PROT_READ, MAP_PRIVATE, file.fd(), 0);
  } catch (const FileRefused& e) {
    // Kept in the object so that no_face() can report it on every later call, not just on the one
    // that tried to open the file.
    refusal_ = e.what();
    refusal_code_ = e.code().value();
    return nullptr;
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (f->bytes == MAP_FAILED ||
      FT_New_Memory_Face(library(), static_cast<const FT_Byte*>(f->bytes), static_cast<FT_Long>(f->size),
                         r.face->index, &f->ft) != 0 ||
      !FT_IS_SCALABLE(f->ft))
    return nullptr;
  // Makes FT_Get_Char_Index take its codes as Unicode.
  FT_Select_Charmap(f->ft, FT_ENCODING_UNICODE);
  f->units_per_em = f->ft->units_per_EM;
  // At a size of one pixel per font unit, unhinted 26.6 outlines are the
  // font's own coordinates with six fraction bits (nothing is rounded).
  if (FT_Set_Char_Size(f->ft, 0, static_cast<FT_F26Dot6>(f->ft->units_per_EM) * 64, 72, 72) != 0) return nullptr;
  f->info.file = r.face->file;
  f->info.index = r.face->index;
  f->info.family = r.face->families.empty() ? "" : r.face->families.front();
  f->info.full_name = r.face->full_names.empty() ? "" : r.face->full_names.front();
  f->info.synthetic_bold = r.synthetic_bold;
  f->info.synthetic_italic = r.synthetic_italic;
  // Reached only when every step worked; on the earlier returns f's destructor releases what was
  // opened.
  face_ = std::move(f);
  return face_.get();
}

void FontDC::no_face() const {
  // ENOENT with an empty text stands for every cause but a refused file: no face found, no
  // FreeType, or a file that could not be opened or used.
  fail(refusal_code_ ? refusal_code_ : ENOENT);
  last_error_text = refusal_;
}

// Opens the face if need be but leaves the last error alone; without a face the result is a
// default FontFaceInfo.
FontFaceInfo FontDC::face_info() {
  Face* f = face();
  return f ? f->info : FontFaceInfo{};
}

bool FontDC::GetTextMetrics(TEXTMETRIC& tm) {
  clear_font_last_error();
  Face* f = face();
  if (!f) return no_face(), false;
  // Device units per font unit: 12 points at 20 units a point on an em of 2048 give 240 / 2048,
  // about 0.117.
  const double s = spec_.points * units_per_point_ / f->units_per_em;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->ft, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f->ft, FT_SFNT_HHEA));
  double ascent = f->ft->ascender, descent = -f->ft->descender, gap = 0;
  // FreeType marks a missing OS/2 table with version 0xFFFF. Zero heights are passed over as well.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
    // The line gap counts only as far as the Windows heights do not already cover it. With 1900 +
    // 500 against an hhea height of 1850 - (-450) = 2300, a gap of 150 leaves 50.
    if (hhea) gap = std::max(0.0, hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender)));
  } else if (hhea) {
    gap = std::max<double>(0, hhea->Line_Gap);
  }
  tm = TEXTMETRIC{};
  tm.tmAscent = static_cast<int32_t>(std::lround(ascent * s));
  tm.tmDescent = static_cast<int32_t>(std::lround(descent * s));
  // The sum of the rounded parts, so the three always agree: 10.4 and 5.4 give 10 + 5 = 15, where
  // rounding 15.8 would give 16.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // What the height exceeds the em by; negative for a face whose ascent and descent are smaller
  // than its em.
  tm.tmInternalLeading = tm.tmHeight - static_cast<int32_t>(std::lround(f->units_per_em * s));
  tm.tmExternalLeading = static_cast<int32_t>(std::lround(gap * s));
  tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(f->ft->max_advance_width * s));
  tm.tmAveCharWidth = os2 && os2->version != 0xFFFF ? static_cast<int32_t>(std::lround(os2->xAvgCharWidth * s))
                                                    : tm.tmMaxCharWidth / 2;
  const bool bold = (f->ft->style_flags & FT_STYLE_FLAG_BOLD) || f->info.synthetic_bold;
  tm.tmWeight = bold ? 700 : 400;
  tm.tmItalic = ((f->ft->style_flags & FT_STYLE_FLAG_ITALIC) || f->info.synthetic_italic) ? 1 : 0;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 31;
  tm.tmBreakChar = 32;
  // Device units per inch, at 72 points to the inch.
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = static_cast<int32_t>(std::lround(units_per_point_ * 72));
  tm.tmPitchAndFamily = 0x06;  // variable pitch, outline font
  return true;
}

namespace {

// The glyph of character ch as contours of device-unit points (MAT2 not yet
// applied), its advance in device units, or false when FreeType fails.
bool load_glyph(FT_Face ft, const FontFaceInfo& info, double scale, uint32_t ch, std::vector<std::vector<Pt>>& contours,
                double& advance) {
  // A character the font lacks gives glyph 0, the font's missing-glyph shape, and is no failure.
  const FT_UInt gi = FT_Get_Char_Index(ft, ch);
  if (FT_Load_Glyph(ft, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  const double em = ft->units_per_EM;
  advance = slot->linearHoriAdvance / 65536.0;  // font units (one pixel per unit)
  FT_Outline outline{};
  // Works on a copy, since emboldening moves the points and the slot's outline belongs to the
  // face.
  if (FT_Outline_New(library(), slot->outline.n_points, slot->outline.n_contours, &outline) != 0) return false;
  FT_Outline_Copy(&slot->outline, &outline);
  if (info.synthetic_bold) {
    // In 26.6 units: an em of 2048 gives 85.33 font units, that is 5461. The advance grows by the
    // same share so that thickened glyphs keep their distance.
    const auto strength = static_cast<FT_Pos>(std::lround(em * kBoldPerEm * 64));
    FT_Outline_EmboldenXY(&outline, strength, strength);
    advance += em * kBoldPerEm;
  }
  contours.clear();
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    // FreeType stores each contour's last point index: 3 and 9 mean points 0 to 3 and 4 to 9.
    const int last = outline.contours[c];
    std::vector<Pt> pts;
    for (int i = first; i <= last; ++i) {
      double x = outline.points[i].x / 64.0, y = outline.points[i].y / 64.0;
      // Slants about the baseline: a point 1000 units up moves about 213 to the right, one below
      // the baseline moves left. The advance stays as it was.
      if (info.synthetic_italic) x += kObliqueShear * y;
      pts.push_back({x * scale, y * scale, static_cast<char>(FT_CURVE_TAG(outline.tags[i]))});
    }
    // A single point encloses nothing and would only stretch the box measured later.
    if (pts.size() >= 2) contours.push_back(std::move(pts));
    first = last + 1;
  }
  FT_Outline_Done(library(), &outline);
  // Until here the advance is in font units, the bold share included.
  advance *= scale;
  return true;
}

struct Mat {
  double m11, m12, m21, m22;
  void apply(double& x, double& y) const {
    // The point is a row vector, as in GDI: m12 = 1 and m21 = -1 with zeros elsewhere turn (1, 0)
    // into (0, 1). Both results are computed before x is overwritten.
    const double nx = m11 * x + m21 * y, ny = m12 * x + m22 * y;
    x = nx;
    y = ny;
  }
};

// Writes polygons into a byte vector.
class PolygonWriter {
 public:
  explicit PolygonWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Once set it stays set. The bytes go on being written with clamped values, so the caller must
  // check this before using them.
  bool overflow = false;

  void begin(double x, double y) {
    flush();
    // An offset, not a pointer, because out_ may move as it grows. The size written next is a
    // placeholder that end() fills in.
    header_ = out_.size();
    put32(0);
    put32(TT_POLYGON_TYPE);
    point(x, y);
  }
  void line(double x, double y) { add(TT_PRIM_LINE, {{x, y}}); }
  void qspline(const std::vector<std::pair<double, double>>& pts) { add(TT_PRIM_QSPLINE, pts, true); }
  void cubic(double x1, double y1, double x2, double y2, double x3, double y3) {
    add(TT_PRIM_CSPLINE, {{x1, y1}, {x2, y2}, {x3, y3}});
  }
  void end() {
    // The last run must be written first, or the size would miss it. The size counts the header
    // too: with 8-byte points, a header and one record of three points make 16 + 4 + 24 = 44.
    flush();
    if (header_ == npos) return;
    const uint32_t cb = static_cast<uint32_t>(out_.size() - header_);
    std::memcpy(out_.data() + header_, &cb, 4);
    header_ = npos;
  }

 private:
  static constexpr size_t npos = static_cast<size_t>(-1);
  std::vector<uint8_t>& out_;
  size_t header_ = npos;
  uint16_t type_ = 0;
  std::vector<std::pair<double, double>> run_;

  void put16(uint16_t v) { out_.insert(out_.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); }
  void put32(uint32_t v) { out_.insert(out_.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }
  void point(double x, double y) {
    // Just under 32768, so that rounding to 1/65536 cannot pass the largest 16.16 value.
    constexpr double lim = 32767.99998;
    // Written as a negation so that a NaN counts as overflow too.
    if (!(std::fabs(x) <= lim && std::fabs(y) <= lim)) overflow = true;
    const POINTFX p{to_fixed(std::clamp(x, -lim, lim)), to_fixed(std::clamp(y, -lim, lim))};
    out_.insert(out_.end(), reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&p) + sizeof p);
  }
  // Consecutive lines and consecutive cubic pieces share one record; every
  // quadratic spline run is a record of its own.
  void add(uint16_t type, const std::vector<std::pair<double, double>>& pts, bool alone = false) {
    if (alone || type != type_) flush();
    type_ = type;
    run_.insert(run_.end(), pts.begin(), pts.end());
    if (alone) flush();
  }
  void flush() {
    if (run_.empty()) return;
    put16(type_);
    put16(static_cast<uint16_t>(run_.size()));
    for (const auto& [x, y] : run_) point(x, y);
    run_.clear();
    type_ = 0;
  }
};

// One contour as polygon records: lines, quadratic spline runs (or their
// cubic equivalents for GGO_BEZIER) and cubic pieces.
void write_contour(PolygonWriter& w, const std::vector<Pt>& pts, bool bezier) {
  // The contour must not be empty; load_glyph passes on only those of two points or more.
  const size_t n = pts.size();
  // Start on an on-curve point; two conic controls meeting at the start
  // give their midpoint.
  size_t start = n;
  for (size_t i = 0; i < n; ++i)
    if (pts[i].tag == FT_CURVE_TAG_ON) {
      start = i;
      break;
    }
  std::vector<Pt> ring;
  if (start == n) {
    // Every point a conic control: start halfway between the last and the first.
    ring.push_back({(pts[n - 1].x + pts[0].x) / 2, (pts[n - 1].y + pts[0].y) / 2, FT_CURVE_TAG_ON});
    ring.insert(ring.end(), pts.begin(), pts.end());
  } else {
    // Turns the ring so the on-curve point comes first: five points with start 2 go in as 2, 3, 4,
    // 0, 1.
    for (size_t k = 0; k < n; ++k) ring.push_back(pts[(start + k) % n]);
  }
  ring.push_back(ring.front());  // back to the start, closing the contour
  w.begin(ring[0].x, ring[0].y);
  double cx = ring[0].x, cy = ring[0].y;  // the current point
  // Point 0 is already in the polygon header. The ring ends on an on-curve point, so every run of
  // conic controls finds its end.
  size_t i = 1;
  while (i < ring.size()) {
    const Pt& p = ring[i];
    if (p.tag == FT_CURVE_TAG_ON) {
      w.line(p.x, p.y);
      cx = p.x, cy = p.y;
      ++i;
    } else if (p.tag == FT_CURVE_TAG_CONIC) {
      // A run of conic controls up to the next on-curve point.
      std::vector<std::pair<double, double>> run;
      while (i < ring.size() && ring[i].tag == FT_CURVE_TAG_CONIC) run.emplace_back(ring[i].x, ring[i].y), ++i;
      const Pt end = i < ring.size() ? ring[i] : ring.back();
      // Steps over the end point, which the run already holds.
      ++i;
      run.emplace_back(end.x, end.y);
      if (!bezier) {
        w.qspline(run);
      } else {
        for (size_t k = 0; k + 1 < run.size(); ++k) {
          const auto [qx, qy] = run[k];
          double ex = run[k + 1].first, ey = run[k + 1].second;
          // Between two controls lies an implied on-curve point, their midpoint; only the last
          // piece ends on the real end. Controls (0, 10) and (10, 10) give a first piece ending at
          // (5, 10).
          if (k + 2 < run.size()) ex = (qx + ex) / 2, ey = (qy + ey) / 2;
          // The same curve as a cubic has its controls two thirds of the way from each end to the
          // quadratic one: from (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
          w.cubic(cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), ex + 2.0 / 3 * (qx - ex), ey + 2.0 / 3 * (qy - ey),
                  ex, ey);
          cx = ex, cy = ey;
        }
      }
      cx = end.x, cy = end.y;
    } else {
      // Two cubic controls, then the end point.
      const Pt& c1 = ring[i];
      const Pt& c2 = i + 1 < ring.size() ? ring[i + 1] : ring.back();
      const Pt& e = i + 2 < ring.size() ? ring[i + 2] : ring.back();
      w.cubic(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
      cx = e.x, cy = e.y;
      i += 3;
    }
  }
  w.end();
}

}  // namespace

uint32_t FontDC::GetGlyphOutline(uint32_t uChar, uint32_t fuFormat, GLYPHMETRICS& lpgm, uint32_t cbBuffer,
                                 void* lpvBuffer, const MAT2& lpmat2) {
  clear_font_last_error();
  Face* f = face();
  if (!f) return no_face(), GDI_ERROR;
  // Outlines are loaded unhinted in any case, so the flag changes nothing.
  const uint32_t format = fuFormat & ~GGO_UNHINTED;
  if (format != GGO_METRICS && format != GGO_NATIVE && format != GGO_BEZIER) return fail(EINVAL), GDI_ERROR;
  const double scale = spec_.points * units_per_point_ / f->units_per_em;
  std::vector<std::vector<Pt>> contours;
  double advance = 0;
  if (!load_glyph(f->ft, f->info, scale, uChar, contours, advance)) return fail(EIO), GDI_ERROR;
  const Mat m{from_fixed(lpmat2.eM11), from_fixed(lpmat2.eM12), from_fixed(lpmat2.eM21), from_fixed(lpmat2.eM22)};
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  bool any = false;
  for (auto& c : contours)
    for (Pt& p : c) {
      m.apply(p.x, p.y);
      // The first point sets the box; starting from zero would stretch it to the origin.
      if (!any) xmin = xmax = p.x, ymin = ymax = p.y, any = true;
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  double incx = advance, incy = 0;
  // The advance is a vector along the baseline and turns with the glyph, so rotated text gets a
  // vertical step as well.
  m.apply(incx, incy);
  lpgm = GLYPHMETRICS{};
  if (any) {
    // Rounded outward so the box holds the whole glyph: 1.3 to 6.2 becomes 1 to 7, width 6. The
    // origin is the upper left corner, with y pointing up.
    lpgm.gmptGlyphOrigin = {static_cast<int32_t>(std::floor(xmin)), static_cast<int32_t>(std::ceil(ymax))};
    lpgm.gmBlackBoxX = static_cast<uint32_t>(std::ceil(xmax) - std::floor(xmin));
    lpgm.gmBlackBoxY = static_cast<uint32_t>(std::ceil(ymax) - std::floor(ymin));
  }
  // A glyph without contours, such as a space, still gets a box of 1 by 1.
  lpgm.gmBlackBoxX = std::max<uint32_t>(lpgm.gmBlackBoxX, 1);
  lpgm.gmBlackBoxY = std::max<uint32_t>(lpgm.gmBlackBoxY, 1);
  lpgm.gmCellIncX = static_cast<int16_t>(std::clamp<long>(std::lround(incx), -32768, 32767));
  lpgm.gmCellIncY = static_cast<int16_t>(std::clamp<long>(std::lround(incy), -32768, 32767));
  if (format == GGO_METRICS) return 1;

  std::vector<uint8_t> bytes;
  PolygonWriter w(bytes);
  for (const auto& c : contours) write_contour(w, c, format == GGO_BEZIER);
  if (w.overflow) return fail(EOVERFLOW), GDI_ERROR;
  const auto size = static_cast<uint32_t>(bytes.size());
  // Without a buffer the call only tells the size needed, which is 0 for a glyph without contours.
  // A buffer that is too small is left untouched, though lpgm is already filled.
  if (cbBuffer == 0 || !lpvBuffer) return size;
  if (cbBuffer < size) return fail(ENOBUFS), GDI_ERROR;
  std::memcpy(lpvBuffer, bytes.data(), size);
  return size;
}

bool FontDC::GetCharABCWidths(uint32_t first, uint32_t last, ABC* lpabc) {
  clear_font_last_error();
  if (last < first || !lpabc) return fail(EINVAL), false;
  Face* f = face();
  if (!f) return no_face(), false;
  const double scale = spec_.points * units_per_point_ / f->units_per_em;
  for (uint32_t ch = first; ch <= last; ++ch) {
    std::vector<std::vector<Pt>> contours;
    double advance = 0;
    // The entries of the characters before this one are already written when the call fails here.
    if (!load_glyph(f->ft, f->info, scale, ch, contours, advance)) return fail(EIO), false;
    double xmin = 0, xmax = 0;
    bool any = false;
    for (const auto& c : contours)
      for (const Pt& p : c) {
        if (!any) xmin = xmax = p.x, any = true;
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      }
    const long adv = std::lround(advance);
    ABC& abc = lpabc[ch - first];
    abc.abcA = any ? static_cast<int32_t>(std::lround(xmin)) : 0;
    abc.abcB = any ? static_cast<uint32_t>(std::lround(xmax) - std::lround(xmin)) : 0;
    // Taken as the remainder, so A + B + C is exactly the rounded advance: 1.4 to 8.6 with advance
    // 10.2 gives 1, 8 and 1. It is negative when the glyph reaches past its advance.
    abc.abcC = static_cast<int32_t>(adv - abc.abcA - static_cast<long>(abc.abcB));
    if (ch == last) break;  // last may be the largest code point
  }
  return true;
}

}  // namespace platform
