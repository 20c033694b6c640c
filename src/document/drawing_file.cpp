#include "document/drawing_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/clipboard.h"
#include "document/drawing_reactions.h"
#include "document/text_io.h"
#include "document/settings.h"
#include "document/undo.h"
#include "document/units.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/listing.h"
#include "platform/program_folder.h"
#include "platform/replace_together.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/number_field.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace fs = std::filesystem;

namespace document {

namespace {

constexpr int kHeaderLines = 30;

// --- Writing ------------------------------------------------------------------
// Both files are built in one buffer each, numbers written in place.

// Header texts are raw lines: a line break inside one would shift every
// line after it, so line breaks are left out.  code_page: the text goes in
// as the file holds it (Windows-1252), else as the program holds it.
void append_raw(std::string& out, const std::string& text, bool code_page) {
  const size_t start = out.size();
  bool wide = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    out += c;
    wide = wide || static_cast<unsigned char>(c) >= 0x80;
  }
  if (code_page && wide) {
    const std::string converted = platform::to_cp1252(std::string_view(out).substr(start));
    out.replace(start, std::string::npos, converted);
  }
}

// Record values are written into a line buffer at o, the end returned; a
// value takes kRoom characters at most.
constexpr int kRoom = 32;

char* write_int(char* o, int32_t v) { return std::to_chars(o, o + kRoom, v).ptr; }

// A single in the record form: its shortest text of at most seven digits
// when that reads back as the same single, else the shortest text that does.
char* write_number(char* o, float value) {
  static_assert(vb::kCStrRoom <= kRoom);
  return vb::WriteSingleExact(o, value);
}

// The texts of the numbers written last, by their bits: a drawing repeats
// its values (an entity starts where the one before it ended, a path keeps
// its depth and feed for many elements), and a number's text is the same
// wherever it stands.
class RecentNumbers {
 public:
  char* write(char* o, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Text& t = texts_[(bits * 0x9E3779B1u) >> (32 - kBits)];
    if (t.length == 0 || t.bits != bits) {
      t.bits = bits;
      t.length = static_cast<uint8_t>(write_number(t.text, value) - t.text);
    }
    // A text is shorter than kCopied; the line has room for kRoom.
    static_assert(kCopied <= kRoom);
    std::memcpy(o, t.text, kCopied);
    return o + t.length;
  }

 private:
  static constexpr int kBits = 8;
  static constexpr size_t kCopied = 16;
  struct Text {
    uint32_t bits = 0;
    uint8_t length = 0;  // 0: nothing held
    char text[kRoom];
  };
  Text texts_[size_t{1} << kBits];
};

// A record line: the values joined by commas, each written by write, then
// CR LF, appended in one piece.
template <class T, class Write>
void append_record(std::string& out, std::initializer_list<T> values, Write write) {
  char line[16 * kRoom];
  char* o = line;
  for (T v : values) {
    if (o != line) *o++ = ',';
    o = write(o, v);
  }
  *o++ = '\r';
  *o++ = '\n';
  out.append(line, static_cast<size_t>(o - line));
}

void append_ints(std::string& out, std::initializer_list<int32_t> values) { append_record(out, values, write_int); }

void append_floats(std::string& out, std::initializer_list<float> values) {
  append_record(out, values, write_number);
}

void end_line(std::string& out) { out += "\r\n"; }

// A row whose value a drawing does not hold is never written: Open would
// refuse the whole file for it.  (The edits refuse such values; this keeps
// a table that holds one anyway from costing the drawing on disk.)
[[noreturn]] void refuse_to_write(const std::string& row) {
  raise_bad_file("The drawing was not saved: a value of " + row + " is " + support::outside_drawing_range() +
                 ", and Open would refuse the file.");
}

// Number of coordinates an entity line carries after its type and pen;
// -1 for a type that is not written.
int coordinates_of(int32_t type) {
  switch (type) {
    case 0: return 2;
    case model::SEG_LINE:
    case model::SEG_RECT: return 4;
    case model::SEG_CW_ARC:
    case model::SEG_CCW_ARC:
    case model::SEG_CIRCLE: return 6;
    default: return -1;
  }
}

std::string drawing_file_contents(bool code_page) {
  auto& s = settings();
  const auto& t = model::tables();
  if (s.partdimz <= 0) s.partdimz = 0.25f;
  s.drawingkind = "PROFILE";
  std::string out;
  out.reserve(1024 + 64 * static_cast<size_t>(std::max<int>(t.segcount, 0)));
  auto raw = [&](const std::string& text) {
    append_raw(out, text, code_page);
    end_line(out);
  };
  auto ints = [&](std::initializer_list<int32_t> values) { append_ints(out, values); };
  auto floats = [&](std::initializer_list<float> values) { append_floats(out, values); };
  raw("1.0");
  raw(s.drawingkind);
  ints({s.xorigin});
  ints({s.yorigin});
  ints({s.zorigin});
  raw(s.unitsofmeasure);
  {
    char line[4 * kRoom];
    char* o = write_number(line, s.visualgrid);
    *o++ = ',';
    o = write_int(o, s.visualgridf);
    *o++ = ',';
    o = write_number(o, s.cursorgrid);
    *o++ = ',';
    o = write_int(o, s.cursorgridf);
    out.append(line, static_cast<size_t>(o - line));
    end_line(out);
  }
  floats({s.xstartpos, s.ystartpos, s.zstartpos});
  floats({s.xchange, s.ychange, s.zchange});
  floats({s.minimumroughingclearance});
  floats({s.toolspacing});
  floats({s.finaldepth});
  floats({s.startdepth});
  floats({s.zcutperpass});
  floats({s.minimumzfinish});
  floats({s.roughingfeedrate});
  floats({s.finishingfeedrate});
  ints({s.cuttingmode});
  ints({model::tools().selectedtool});
  ints({s.autocomments});
  ints({s.usingchuck});
  raw(s.cncoutputpath);
  ints({s.endmarkers, s.parttemplate, s.tooloutline});
  raw(s.drawingtitle);
  raw(s.designername);
  raw(s.drawingrevision);
  raw(s.drawingdate);
  raw(s.partmaterial);
  floats({s.partdimx, s.partdimy, s.partdimz});
  floats({s.finaldepth});
  RecentNumbers numbers;
  for (int i = 1; i <= t.segcount; ++i) {
    const int n = coordinates_of(t.sgtype[i]);
    if (n < 0) continue;
    char line[8 * kRoom];
    char* o = write_int(line, t.sgtype[i]);
    *o++ = ',';
    o = write_int(o, vb::Mod(t.sgattr[i], 100));
    const float c[6] = {t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
    bool held = true;
    for (int k = 0; k < n; ++k) {
      *o++ = ',';
      o = numbers.write(o, c[k]);
      held = held & support::drawing_holds(c[k]);
    }
    if (!held) refuse_to_write("entity " + std::to_string(i));
    *o++ = '\r';
    *o++ = '\n';
    out.append(line, static_cast<size_t>(o - line));
  }
  return out;
}

// --- Reading ----------------------------------------------------------------

[[noreturn]] void fail(int line, const std::string& what) {
  throw DrawingFileError(support::vberr::TypeMismatch, "line " + std::to_string(line) + ": " + what, line);
}

// A value as the messages quote it.
std::string shown(std::string_view bytes) { return platform::from_cp1252(bytes); }

// The values of a record line: split at commas, leading and trailing blanks
// dropped, a value in double quotes taken up to its closing quote.  Seen in
// place in the line; a quoted value with text after its quote is put
// together beside it.
struct Values {
  static constexpr size_t kHeld = 16;
  std::string_view at[kHeld];
  size_t count = 0;  // also those beyond kHeld, which are only counted
  std::deque<std::string> joined;

  std::string_view operator[](size_t k) const { return at[k]; }
  size_t size() const { return count; }
};

void values_of(std::string_view line, Values& out) {
  out.count = 0;
  out.joined.clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string_view quoted;
    bool has_quote = false;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      quoted = line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      has_quote = true;
    }
    const size_t comma = line.find(',', i);
    std::string_view rest = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    std::string_view v = rest;
    if (has_quote) v = rest.empty() ? quoted : out.joined.emplace_back(std::string(quoted) + std::string(rest));
    if (out.count < Values::kHeld) out.at[out.count] = v;
    ++out.count;
    if (comma == std::string_view::npos) break;
    i = comma + 1;
  }
}

// The plain decimal forms the files hold ("-12.5", "0.33333334", "1E-05"):
// scanned from b, the number's end returned (nullptr when the text there is
// not such a number, or too long for the exact road below).  The digits
// make an exact double, and so does the power of ten, so one double
// division or multiplication rounds the decimal value correctly; rounding
// that to a single gives what from_chars gives unless the double fell
// exactly halfway between two singles, which is left to from_chars too.
// Worked inside the loop of its caller: a call for each of the half a
// million numbers of a large drawing's files cost a fifth of the Open.
[[gnu::always_inline]] inline const char* scan_plain_single(const char* b, const char* e, float& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = b;
  const bool negative = p != e && *p == '-';
  if (negative) ++p;
  constexpr uint64_t kExact = (uint64_t{1} << 53) / 10;  // beyond: not an exact double any more
  uint64_t m = 0;
  int scale = 0;
  const char* const first = p;
  for (; p != e && static_cast<unsigned char>(*p - '0') < 10; ++p) {
    if (m >= kExact) return nullptr;
    m = m * 10 + static_cast<uint64_t>(*p - '0');
  }
  ptrdiff_t digits = p - first;
  if (p != e && *p == '.') {
    const char* const fraction = ++p;
    for (; p != e && static_cast<unsigned char>(*p - '0') < 10; ++p) {
      if (m >= kExact) return nullptr;
      m = m * 10 + static_cast<uint64_t>(*p - '0');
    }
    // "2." is a number broken off, never one the files hold: number_of
    // refuses it.
    if (p == fraction) return nullptr;
    scale = -static_cast<int>(p - fraction);
    digits += p - fraction;
  }
  if (digits == 0) return nullptr;
  if (p != e && (*p == 'E' || *p == 'e')) {
    ++p;
    const bool minus = p != e && *p == '-';
    if (p != e && (*p == '-' || *p == '+')) ++p;
    int x = 0, x_digits = 0;
    for (; p != e && *p >= '0' && *p <= '9' && x_digits < 4; ++p, ++x_digits) x = x * 10 + (*p - '0');
    if (x_digits == 0 || x_digits == 4) return nullptr;
    scale += minus ? -x : x;
  }
  if (m == 0) {
    out = negative ? -0.0f : 0.0f;
    return p;
  }
  if (scale < -22 || scale > 22) return nullptr;
  const auto d = static_cast<double>(m);
  const double v = scale >= 0 ? d * kPow10[scale] : d / kPow10[-scale];
  // Exactly halfway between two singles (the 29 bits a double has beyond a
  // single's 24 are 1 and 28 zeros): rounded twice, the tie may have been
  // made by the first rounding.  Below the normal singles the halfway
  // points lie elsewhere, so only exact values are taken there.
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  if (v < static_cast<double>(FLT_MIN)) {
    if (static_cast<double>(static_cast<float>(v)) != v) return nullptr;
  } else if ((bits & ((uint64_t{1} << 29) - 1)) == uint64_t{1} << 28) {
    return nullptr;
  }
  const auto f = static_cast<float>(v);
  out = negative ? -f : f;
  return p;
}

bool plain_single(const char* b, const char* e, float& out) {
  const char* end = scan_plain_single(b, e, out);
  return end == e;
}

// A record line of plain numbers only (no quotes, no text, at most
// Values::kHeld values, each within a drawing's range) read in one pass,
// each value as number_of reads it; false for any other line, which
// values_of, number_of and coordinate_of then read (and refuse with their
// messages).
bool plain_record(std::string_view line, float* out, size_t& count);

// Whether a decimal point in [b, e) has no digit after it ("2.", "2.E5"):
// what is left of a number that broke off at its point.
bool point_without_digit(const char* b, const char* e) {
  const char* point = std::find(b, e, '.');
  return point != e && (point + 1 == e || static_cast<unsigned char>(point[1] - '0') >= 10);
}

float number_of(std::string_view text, int line) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  float v = 0;
  if (plain_single(b, e, v) && std::isfinite(v)) return v;
  const auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e || !std::isfinite(v) || point_without_digit(b, e))
    fail(line, "\"" + shown(text) + "\" is not a number");
  return v;
}

// A value of an entity or a path element: a number a drawing holds, as a
// single (the value the tables would hold).  One beyond it, also one beyond
// any single ("1E+39"), is refused as such, as a NaN is for being no number.
float coordinate_of(std::string_view text, int line) {
  const auto beyond = [&] { fail(line, "\"" + shown(text) + "\" is " + support::outside_drawing_range()); };
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  double d = 0;
  const auto [p, ec] = std::from_chars(b, e, d);
  if (ec == std::errc() && p == e && std::isfinite(d) && std::fabs(d) > FLT_MAX && !point_without_digit(b, e))
    beyond();
  const float v = number_of(text, line);
  if (!support::drawing_holds(v)) beyond();
  return v;
}

bool plain_record(std::string_view line, float* out, size_t& count) {
  const char* p = line.data();
  const char* const e = p + line.size();
  count = 0;
  for (;;) {
    while (p != e && *p == ' ') ++p;
    if (p != e && *p == '+') ++p;
    float v = 0;
    const char* end = scan_plain_single(p, e, v);
    // A value beyond a drawing's range is left to the reading that refuses
    // it (a type or an attribute never lies beyond it).
    if (!end || !support::drawing_holds(v) || count == Values::kHeld) return false;
    out[count++] = v;
    p = end;
    while (p != e && *p == ' ') ++p;
    if (p == e) return true;
    if (*p != ',') return false;
    ++p;
  }
}

// A value read as a whole number in lo..hi, as whole_of takes it.
bool whole_in(float value, int32_t lo, int32_t hi, int32_t& out) {
  const double v = std::nearbyint(value);
  if (v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

int32_t whole_of(std::string_view text, int line, int32_t lo, int32_t hi) {
  int32_t v = 0;
  if (!whole_in(number_of(text, line), lo, hi, v)) fail(line, "\"" + shown(text) + "\" is out of range");
  return v;
}

int16_t int16_of(std::string_view text, int line) {
  return static_cast<int16_t>(whole_of(text, line, INT16_MIN, INT16_MAX));
}

// A record line of exactly n values.
const Values& record(const std::string_view* lines, int line, size_t n, Values& v) {
  values_of(lines[line - 1], v);
  if (v.size() != n)
    fail(line, "expected " + std::to_string(n) + (n == 1 ? " value" : " values") + ", found " +
                   std::to_string(v.size()));
  return v;
}

bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Every line of both files ends with CR LF: a last line without its end is
// what is left of a file cut short, and its last number may have lost
// digits ("2.25" read as "2.2").  Refused once the lines before it were
// read, naming it.
void refuse_cut_last_line(std::string_view bytes, int last_line) {
  if (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r') return;
  throw DrawingFileError(support::vberr::InputPastEndOfFile,
                         "line " + std::to_string(last_line) + ": the file ends inside this line", last_line);
}

// A line as a message may show it: printable characters only, at most 60.
std::string printable(std::string_view bytes) {
  const std::string text = platform::from_cp1252(bytes);
  std::string out;
  int shown_chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // U+0080..U+009F, the control characters beyond ASCII.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      ++i;
      continue;
    }
    if ((c & 0xC0) != 0x80 && ++shown_chars > 60) {
      out += "...";
      break;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string record_number(float value) {
  char text[kRoom];
  return std::string(text, write_number(text, value));
}

std::string path_file_name(const std::string& drawing_file) {
  const fs::path p(drawing_file);
  const std::string name = p.filename().string();
  std::string stem = name;
  const size_t dot = name.rfind('.');
  // A drawing that is itself named ".TPM" keeps its name whole, so that its
  // path file never overwrites it.
  if (dot != std::string::npos && vb::UCase(name.substr(dot)) != ".TPM") stem = name.substr(0, dot);
  const std::string folder = drawing_file.substr(0, drawing_file.size() - name.size());
  return folder + vb::UCase(stem) + ".TPM";
}

std::string drawing_file_name(const std::string& name) {
  constexpr size_t kExt = 4;
  if (name.size() < kExt || vb::UCase(name.substr(name.size() - kExt)) != ".CDM") return name;
  return name.substr(0, name.size() - kExt) + ".CDM";
}

std::string drawing_file_text() { return drawing_file_contents(false); }

std::string drawing_file_bytes() { return drawing_file_contents(true); }

std::string path_file_text() {
  const auto& t = model::tables();
  std::string out;
  out.reserve(96 * static_cast<size_t>(std::max<int>(t.pathcount, 0)));
  RecentNumbers numbers;
  for (int i = 1; i <= t.pathcount; ++i) {
    char line[10 * kRoom];
    char* o = write_int(line, t.pstype[i]);
    *o++ = ',';
    o = write_int(o, t.psattr[i]);
    bool held = true;
    for (float v : {t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i], t.psz[i], t.psfeed[i]}) {
      *o++ = ',';
      o = numbers.write(o, v);
      held = held & support::drawing_holds(v);
    }
    if (!held) refuse_to_write("path element " + std::to_string(i));
    *o++ = '\r';
    *o++ = '\n';
    out.append(line, static_cast<size_t>(o - line));
  }
  return out;
}

void parse_drawing_file(std::string_view bytes, DrawingContents& c) {
  // The header's lines, then the entity lines one at a time.
  std::string_view lines[kHeaderLines];
  size_t pos = 0;
  int count = 0;
  while (count < kHeaderLines && platform::next_line(bytes, pos, lines[count])) ++count;
  if (count < kHeaderLines)
    throw DrawingFileError(support::vberr::InputPastEndOfFile, "the file ends inside its header (" + std::to_string(count) + " of " +
                           std::to_string(kHeaderLines) + " lines)");
  Values v;
  auto one = [&](int line) { return number_of(record(lines, line, 1, v)[0], line); };
  auto one_int = [&](int line) { return int16_of(record(lines, line, 1, v)[0], line); };
  auto text = [&](int line) { return platform::from_cp1252(lines[line - 1]); };
  c.fileversion = text(1);
  c.drawingkind = text(2);
  c.xorigin = one_int(3);
  c.yorigin = one_int(4);
  c.zorigin = one_int(5);
  c.unitsofmeasure = text(6);
  record(lines, 7, 4, v);
  c.visualgrid = number_of(v[0], 7);
  c.visualgridf = int16_of(v[1], 7);
  c.cursorgrid = number_of(v[2], 7);
  c.cursorgridf = int16_of(v[3], 7);
  record(lines, 8, 3, v);
  c.xstartpos = number_of(v[0], 8);
  c.ystartpos = number_of(v[1], 8);
  c.zstartpos = number_of(v[2], 8);
  record(lines, 9, 3, v);
  c.xchange = number_of(v[0], 9);
  c.ychange = number_of(v[1], 9);
  c.zchange = number_of(v[2], 9);
  c.minimumroughingclearance = one(10);
  c.toolspacing = one(11);
  c.finaldepth = one(12);
  c.startdepth = one(13);
  c.zcutperpass = one(14);
  c.minimumzfinish = one(15);
  c.roughingfeedrate = one(16);
  c.finishingfeedrate = one(17);
  c.cuttingmode = one_int(18);
  c.selectedtool = one_int(19);
  c.autocomments = one_int(20);
  c.usingchuck = one_int(21);
  c.cncoutputpath = text(22);
  record(lines, 23, 3, v);
  c.endmarkers = int16_of(v[0], 23);
  c.parttemplate = int16_of(v[1], 23);
  c.tooloutline = int16_of(v[2], 23);
  c.drawingtitle = text(24);
  c.designername = text(25);
  c.drawingrevision = text(26);
  c.drawingdate = text(27);
  c.partmaterial = text(28);
  record(lines, 29, 3, v);
  c.partdimx = number_of(v[0], 29);
  c.partdimy = number_of(v[1], 29);
  c.partdimz = number_of(v[2], 29);
  c.finaldepth2 = one(30);

  c.entities.clear();
  // No entity line is shorter than 8 bytes.
  c.entities.reserve(std::min<size_t>((bytes.size() - pos) / 8, model::kMaxRows + 1));
  std::string_view text_line;
  int last_line = kHeaderLines;
  for (int line = kHeaderLines + 1; platform::next_line(bytes, pos, text_line); ++line) {
    last_line = line;
    if (blank(text_line)) continue;
    DrawingContents::Entity e;
    // Numbers only, as written: read in one pass.
    float f[Values::kHeld];
    size_t count = 0;
    int32_t type = 0, pen = 0;
    if (plain_record(text_line, f, count) && whole_in(f[0], INT32_MIN, INT32_MAX, type) &&
        count == static_cast<size_t>(2 + std::max(coordinates_of(type), 0)) &&
        whole_in(f[1], INT16_MIN, INT16_MAX, pen)) {
      e.sgtype = type;
      e.pen = static_cast<int16_t>(pen);
      float* coords[6] = {&e.x0, &e.y0, &e.x1, &e.y1, &e.xc, &e.yc};
      for (size_t k = 2; k < count; ++k) *coords[k - 2] = f[k];
      c.entities.push_back(e);
      if (c.entities.size() > static_cast<size_t>(model::kMaxRows))
        fail(line, "more than " + std::to_string(model::kMaxRows) + " entities");
      continue;
    }
    values_of(text_line, v);
    e.sgtype = whole_of(v[0], line, INT32_MIN, INT32_MAX);
    const int n = coordinates_of(e.sgtype);
    if (v.size() != static_cast<size_t>(2 + std::max(n, 0)))
      fail(line, "an entity of type " + shown(v[0]) + " has " + std::to_string(v.size()) + " values");
    e.pen = int16_of(v[1], line);
    float* coords[6] = {&e.x0, &e.y0, &e.x1, &e.y1, &e.xc, &e.yc};
    for (int k = 0; k < n; ++k) *coords[k] = coordinate_of(v[2 + static_cast<size_t>(k)], line);
    c.entities.push_back(e);
    if (c.entities.size() > static_cast<size_t>(model::kMaxRows))
      fail(line, "more than " + std::to_string(model::kMaxRows) + " entities");
  }
  refuse_cut_last_line(bytes, last_line);
}

void parse_path_file(std::string_view bytes, DrawingContents& c) {
  c.paths.clear();
  // No path line is shorter than 20 bytes.
  c.paths.reserve(std::min<size_t>(bytes.size() / 20 + 1, model::kMaxRows + 1));
  Values v;
  size_t pos = 0;
  std::string_view text_line;
  int last_line = 0;
  for (int line = 1; platform::next_line(bytes, pos, text_line); ++line) {
    last_line = line;
    if (blank(text_line)) continue;
    DrawingContents::PathRow p;
    float* f[8] = {&p.psx0, &p.psy0, &p.psx1, &p.psy1, &p.psxc, &p.psyc, &p.psz, &p.psfeed};
    // Numbers only, as written: read in one pass.
    float n[Values::kHeld];
    size_t count = 0;
    int32_t type = 0, attr = 0;
    if (plain_record(text_line, n, count) && count == 10 && whole_in(n[0], INT16_MIN, INT16_MAX, type) &&
        model::path_type_known(type) && whole_in(n[1], INT32_MIN, INT32_MAX, attr)) {
      p.pstype = static_cast<int16_t>(type);
      p.psattr = attr;
      for (size_t k = 0; k < 8; ++k) *f[k] = n[2 + k];
      c.paths.push_back(p);
      if (c.paths.size() > static_cast<size_t>(model::kMaxRows))
        fail(line, "more than " + std::to_string(model::kMaxRows) + " path elements");
      continue;
    }
    values_of(text_line, v);
    if (v.size() != 10) fail(line, "a path element has " + std::to_string(v.size()) + " values, not 10");
    p.pstype = int16_of(v[0], line);
    // A row of another type (0, 4 to 20) would be drawn as a mark and cut
    // as a move of unknown kind: the program never writes one.
    if (!model::path_type_known(p.pstype))
      fail(line, "a path element of type " + shown(v[0]) + ", which is no line (1), arc (2, 3) or machine cycle (" +
                     std::to_string(model::PATH_FIRST_CYCLE) + " to " + std::to_string(model::PATH_LAST_CYCLE) + ")");
    p.psattr = whole_of(v[1], line, INT32_MIN, INT32_MAX);
    for (size_t k = 0; k < 8; ++k) *f[k] = coordinate_of(v[2 + k], line);
    c.paths.push_back(p);
    if (c.paths.size() > static_cast<size_t>(model::kMaxRows))
      fail(line, "more than " + std::to_string(model::kMaxRows) + " path elements");
  }
  refuse_cut_last_line(bytes, last_line);
}

std::string not_readable_message(const std::string& file, const char* kind, std::string_view bytes,
                                 const DrawingFileError& e) {
  std::string text = "The file " + file + " is not " + kind + ": ";
  if (bytes.empty()) return text + "it is empty.";
  const std::vector<std::string_view> lines = platform::split_lines(bytes);
  // No text file of the program holds a NUL byte.
  if (bytes.find('\0') != std::string_view::npos) {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find('\0') != std::string_view::npos)
        return text + "it is not a text file; line " + std::to_string(k + 1) + " reads \"" + printable(lines[k]) +
               "\".";
  }
  text += e.Description;
  if (e.line >= 1 && static_cast<size_t>(e.line) <= lines.size())
    text += "; the line reads \"" + printable(lines[static_cast<size_t>(e.line - 1)]) + "\"";
  return text + ".";
}

std::string cannot_open_message(const std::string& file, int error_number) {
  std::string reason;
  switch (error_number) {
    case ENOENT:
    case ENOTDIR: reason = "no such file"; break;
    case EACCES:
    case EPERM: reason = "permission denied"; break;
    default: {
      const std::string text = mWinError::WinError(error_number);
      reason = text.empty() ? "error " + std::to_string(error_number) : text;
      reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
  }
  return file + " cannot be opened: " + reason + ".";
}

}  // namespace document


namespace frmMain {

// The other drawings of the folder (names ending in ".CDM" in any letter
// case, as the Open dialog lists them) that name the path file of `file`:
// their names differ from its own only in letter case, and a path file's
// name is the drawing's upper-cased, so PLATE.CDM and plate.cdm both name
// PLATE.TPM.  The folder is untrusted: names are only listed and compared,
// nothing is opened; an entry counts when it leads to a plain file (a
// drawing linked into the folder too) that is not this drawing itself
// under a second name.  Bare names, sorted.
std::vector<std::string> drawings_naming_path_file(const std::string& file) {
  const std::string drawing = platform::resolve_path(file);
  const std::string own_name = fs::path(drawing).filename().string();
  const std::string paths = fs::path(document::path_file_name(drawing)).filename().string();
  const fs::path folder = fs::path(drawing).parent_path();
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == own_name || name.size() < 4 || vb::UCase(name.substr(name.size() - 4)) != ".CDM") continue;
    if (document::path_file_name(name) != paths) continue;
    std::error_code e;
    if (!fs::is_regular_file(it->path(), e) || fs::equivalent(it->path(), drawing, e)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

using document::DrawingContents;

// The most either file is read of: a drawing at the row limit, written by
// this program, is a few megabytes; a file many times that is no drawing.
constexpr platform::ReadLimit kDrawingRead{32u << 20, "a drawing file"};
constexpr platform::ReadLimit kPathRead{32u << 20, "a path file"};

// The pair's links are followed only to one drawing's own pair: where the
// drawing file leads to X.CDM and its path file to the X.TPM beside it (a
// drawing kept elsewhere and linked to as a pair).  A path file that leads
// anywhere else (another drawing's path file, beside it or elsewhere) is
// no part of this drawing, and neither link is then followed.
platform::Links pair_links(const std::string& file) {
  const fs::path paths = platform::link_target(document::path_file_name(file));
  const fs::path own = platform::resolve_path(document::path_file_name(platform::link_target(file).string()));
  // The path file where the drawing file leads, as it stands there: a link
  // in its place leads elsewhere again.
  std::error_code ec;
  if (fs::is_symlink(own, ec)) return platform::Links::Replace;
  return paths == own || fs::equivalent(paths, own, ec) ? platform::Links::Follow : platform::Links::Replace;
}

// What Open tells of a path file that is a link Save will not follow: the
// paths shown were read from the file it leads to, and Save writes a path
// file of the drawing's own in place of the link.  Empty when there is none.
std::string foreign_paths_notice(const std::string& file) {
  const std::string paths = platform::resolve_path(document::path_file_name(file));
  const std::string drawing = platform::resolve_path(file);
  std::error_code ec;
  if (!fs::is_symlink(paths, ec) || pair_links(file) == platform::Links::Follow) return "";
  const std::string to = platform::link_target(paths).string();
  if (!fs::is_symlink(drawing, ec))
    return "The path file " + paths + " is a link to " + to +
           ", which is not this drawing's own path file: the paths shown were read from " + to +
           ". Save writes the paths into " + paths + " itself, in place of the link, and " + to +
           " keeps its bytes.";
  const std::string drawing_to = platform::link_target(drawing).string();
  return "The path file " + paths + " is a link to " + to + ", which is not the path file of " + drawing_to +
         ", the drawing file " + drawing + " links to: the paths shown were read from " + to +
         ". Save writes the drawing and its paths into " + drawing + " and " + paths +
         " themselves, in place of the links, and " + drawing_to + " and " + to + " keep their bytes.";
}

// What Open tells of a path file that another drawing of the folder names
// too: whose it is besides, and that Save asks before it changes it.
// Empty when no other drawing names it.
std::string shared_paths_notice(const std::string& file) {
  const std::vector<std::string> others = drawings_naming_path_file(file);
  if (others.empty()) return "";
  const std::string paths = platform::resolve_path(document::path_file_name(file));
  return "The path file " + paths + " is shared: it is also the path file of " + platform::listed(others) +
         ", in the same folder (drawing names that differ only in letter case name one path file). The paths "
         "shown were read from it. Save asks before it replaces or removes it.";
}

// The CNC folder a drawing names is kept only when a listing of it finds a
// file: a folder (ending in a separator) that holds at least one file, or
// an existing file.
bool cnc_folder_usable(const std::string& text) {
  if (text.empty()) return false;
  const fs::path p(platform::resolve_path(text));
  std::error_code ec;
  if (text.back() == '\\' || text.back() == '/') {
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) return true;
    return false;
  }
  return fs::is_regular_file(p, ec);
}

// Puts what a drawing file and its path file carry into the tables and the
// settings, as one step after both files were read in full.  A setting of
// the header beyond the range a drawing holds (a stock size, a grid, a
// position, a depth, a clearance, a feed), which an earlier build let the
// user type, is not taken: the setup's reader would refuse it, and so
// would the next start.  Such a setting keeps the value it had (in the
// drawing's units, as the settings the header does not carry), and what
// comes back tells the user which, naming the file and the lines.
std::string commit(const DrawingContents& c) {
  auto& s = document::settings();
  auto& t = model::tables();
  const int n = static_cast<int>(c.entities.size());
  const int m = static_cast<int>(c.paths.size());
  // Both counts were checked against kMaxRows while parsing, so the growth
  // cannot be refused; it comes first all the same, before anything changes.
  if (!Tesk37_A::grow_seg_arrays(std::max(n, 1)) || !Tesk37_A::grow_path_arrays(std::max(m, 1)))
    throw document::DrawingFileError(support::vberr::Overflow, "the tables cannot hold this drawing");
  // The header brings its values in the drawing's units; the settings it
  // does not carry (the plunge rate, the step-over distance, the lead-in
  // length, the spiral start) go into those units with the others, and so
  // does the stock, for a size the header holds beyond the range.
  const float stock_factor = document::units_factor(s.unitsofmeasure, c.unitsofmeasure);
  document::convert_settings(s, c.unitsofmeasure);
  Utilities::ResetUndo();
  Tesk37_A::disable_undo();
  // Entity numbers of the old drawing mean nothing in the new one: the
  // property window must not go on listing (and editing) them.
  document::react(document::drawing_reactions().unselect_all);
  document::react(document::drawing_reactions().refresh_properties);
  Clear_Paste();
  for (int i = 1; i <= n; ++i) {
    const auto& e = c.entities[i - 1];
    Tesk37_A::set_seg(i, e.sgtype, e.pen, e.x0, e.y0, e.x1, e.y1, e.xc, e.yc);
  }
  t.segcount = static_cast<int16_t>(n);
  for (int i = 1; i <= m; ++i) {
    const auto& p = c.paths[i - 1];
    t.pstype[i] = p.pstype;
    t.psattr[i] = p.psattr;
    t.psx0[i] = p.psx0;
    t.psy0[i] = p.psy0;
    t.psx1[i] = p.psx1;
    t.psy1[i] = p.psy1;
    t.psxc[i] = p.psxc;
    t.psyc[i] = p.psyc;
    t.psz[i] = p.psz;
    t.psfeed[i] = p.psfeed;
    t.psvisible[i] = -1;
  }
  t.pathcount = static_cast<int16_t>(m);
  t.drawingsaved = -1;
  t.savedsegcount = t.segcount;
  t.savedpathcount = t.pathcount;

  // A length or a feed of the header, taken when the drawing holds it.
  std::string left_out;
  const auto take = [&](float& setting, float value, int line, const char* name) {
    if (support::drawing_holds(value)) {
      setting = value;
      return;
    }
    left_out += "\nline " + std::to_string(line) + ", " + name + ": " + vb::CStr(value) + " (stays " +
                vb::CStr(setting) + ")";
  };
  s.partdimx *= stock_factor;
  s.partdimy *= stock_factor;
  s.partdimz *= stock_factor;

  s.fileversion = c.fileversion;
  s.drawingkind = c.drawingkind;
  s.xorigin = c.xorigin;
  s.yorigin = c.yorigin;
  s.zorigin = -1;  // the stock always lies below Z zero
  s.unitsofmeasure = c.unitsofmeasure;
  take(s.visualgrid, c.visualgrid, 7, "Visual Grid");
  s.visualgridf = c.visualgridf;
  take(s.cursorgrid, c.cursorgrid, 7, "Cursor Grid");
  s.cursorgridf = c.cursorgridf;
  take(s.xstartpos, c.xstartpos, 8, "Start Pos X");
  take(s.ystartpos, c.ystartpos, 8, "Start Pos Y");
  take(s.zstartpos, c.zstartpos, 8, "Start Pos Z");
  take(s.xchange, c.xchange, 9, "Tool Change X");
  take(s.ychange, c.ychange, 9, "Tool Change Y");
  take(s.zchange, c.zchange, 9, "Tool Change Z");
  take(s.minimumroughingclearance, c.minimumroughingclearance, 10, "Rough Cut Clearance X & Y");
  take(s.startdepth, c.startdepth, 13, "Start Depth");
  take(s.zcutperpass, c.zcutperpass, 14, "Depth Per Pass");
  take(s.minimumzfinish, c.minimumzfinish, 15, "Rough Cut Clearance Z");
  take(s.roughingfeedrate, c.roughingfeedrate, 16, "Rough Cut Feed Rate");
  take(s.finishingfeedrate, c.finishingfeedrate, 17, "Finishing Cut Feed Rate");
  s.cuttingmode = c.cuttingmode;
  model::tools().selectedtool = c.selectedtool;
  s.autocomments = c.autocomments;
  s.usingchuck = c.usingchuck;
  s.endmarkers = c.endmarkers;
  s.parttemplate = c.parttemplate;
  s.tooloutline = c.tooloutline;
  s.drawingtitle = c.drawingtitle;
  s.designername = c.designername;
  s.drawingrevision = c.drawingrevision;
  s.drawingdate = c.drawingdate;
  s.partmaterial = c.partmaterial;
  take(s.partdimx, c.partdimx, 29, "Stock X");
  take(s.partdimy, c.partdimy, 29, "Stock Y");
  take(s.partdimz, c.partdimz, 29, "Stock Z");
  if (s.partdimz <= 0) s.partdimz = 0.25f;
  take(s.finaldepth, std::fabs(c.finaldepth2), 30, "Final Depth");

  s.drawingdir = s.selecteddir;
  s.currentfile = s.selectedname;
  s.cncoutputpath = cnc_folder_usable(c.cncoutputpath) ? c.cncoutputpath : s.drawingdir;
  s.showtoolpaths = 1;
  set_num_formats();
  if (left_out.empty()) return "";
  return s.drawingdir + s.currentfile + " holds settings " + support::outside_drawing_range() +
         ". They were not taken; each keeps the value it had:" + left_out;
}

}  // namespace

bool may_change_shared_path_file(const std::string& file, const std::string& title) {
  const std::vector<std::string> others = drawings_naming_path_file(file);
  if (others.empty()) return true;
  const auto& t = model::tables();
  const std::string paths = platform::resolve_path(document::path_file_name(file));
  std::error_code ec;
  const bool exists = fs::exists(fs::symlink_status(paths, ec));
  if (!exists && t.pathcount <= 0) return true;  // nothing there, nothing written
  if (exists && t.pathcount > 0) {
    // The same paths again (the outline alone changed): the file keeps its
    // bytes, and the other drawing its paths.
    try {
      const platform::FileBytes bytes = platform::read_bytes(paths, kPathRead);
      if (bytes.view() == document::path_file_text()) return true;
    } catch (...) {
    }
  }
  const std::string whose = platform::listed(others);
  const bool several = others.size() > 1;
  std::string text = "This drawing's path file, " + paths + ", is also the path file of " + whose +
                     ", in the same folder (drawing names that differ only in letter case name one path file). ";
  std::string verb;
  if (t.pathcount <= 0) {
    text += "Saving this drawing, which has no paths, removes it, and " + whose + (several ? " then open" : " then opens") +
            " without paths.";
    verb = "remove";
  } else {
    text += std::string(exists ? "Saving this drawing replaces it with this drawing's paths"
                               : "Saving this drawing writes its paths into it") +
            ", and " + whose + (several ? " then open" : " then opens") + " with them.";
    verb = exists ? "replace" : "write";
  }
  text += " No saves nothing (Save As gives this drawing a name of its own).\nDo you want to " + verb + " it?";
  return support::ui().message_box({title, text, support::MsgButtons::YesNo, support::MsgIcon::Exclamation, {},
                                    support::MsgResult::No}) == support::MsgResult::Yes;
}

bool may_remove_shared_path_file(const std::string& file) {
  const std::vector<std::string> others = drawings_naming_path_file(file);
  if (others.empty()) return true;
  const std::string paths = platform::resolve_path(document::path_file_name(file));
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(paths, ec))) return true;
  const std::string whose = platform::listed(others);
  const std::string drawing = fs::path(platform::resolve_path(file)).filename().string();
  const std::string text = "The path file " + paths + " is also the path file of " + whose +
                           ", in the same folder (drawing names that differ only in letter case name one path "
                           "file): removing it with " + drawing + " takes the paths of " + whose +
                           " with it. No removes " + drawing + " alone.\nDo you want to remove the path file too?";
  return support::ui().message_box({"Delete File", text, support::MsgButtons::YesNo, support::MsgIcon::Exclamation,
                                    {}, support::MsgResult::No}) == support::MsgResult::Yes;
}

bool save_Drawing(SharedPaths shared) {
  auto& s = document::settings();
  auto& t = model::tables();
  const std::string file = s.drawingdir + s.currentfile;
  try {
    // Another drawing of the folder reads the same path file: its paths are
    // not replaced or removed unasked, and a No saves nothing, so that no
    // drawing is left beside paths of another save.
    if (shared == SharedPaths::Ask && !may_change_shared_path_file(file, "Save")) return false;
    if (t.segcount > 0) roundall();
    // The outline and its paths are one drawing: both files are replaced
    // together or neither is, so that a failed save never pairs the new
    // outline with the old paths.  Without paths the old path file goes
    // (also one differing in case), or it would come back with the drawing.
    // The path file holds numbers only: its text is already its bytes.
    platform::FilesTogether pair({file, document::path_file_name(file)}, pair_links(file));
    if (!pair.notice().empty())
      support::msg_box(pair.notice(), support::MsgButtons::OK, support::MsgIcon::Exclamation);
    pair.write(0, document::drawing_file_bytes());
    if (t.pathcount > 0) pair.write(1, document::path_file_text());
    else pair.remove(1);
    pair.commit();
  } catch (...) {
    HuntERR31::Report("frmMain.save_Drawing");
    return false;
  }
  t.drawingsaved = -1;
  t.savedsegcount = t.segcount;
  t.savedpathcount = t.pathcount;
  support::shell().update_title();
  support::shell().add_recent_file(platform::resolve_path(file));
  return true;
}

bool load_Drawing(LoadFor command) {
  auto& s = document::settings();
  const std::string file = s.selecteddir + s.selectedname;
  platform::FileBytes bytes;
  // Revert tells in its own words; every other command names the file the
  // user chose, which is not the drawing on the screen.
  auto cannot_open = [&](const std::system_error& e) {
    const std::string reason = mWinError::WinError(e.code().value());
    support::msg_box(command == LoadFor::Revert
                         ? (reason.empty() ? std::string(e.what()) : reason) + "\n\nCouldn't revert to saved drawing."
                         : document::cannot_open_message(file, e.code().value()),
                     support::MsgButtons::OK, support::MsgIcon::Exclamation);
    return false;
  };
  // A save of this drawing that a crash stopped is finished (or undone)
  // first, so that the drawing is never read beside paths of another save.
  // What could not be done is told, and the files are read as they stand.
  const std::string recovered =
      platform::recover_files_together({file, document::path_file_name(file)}, pair_links(file));
  if (!recovered.empty()) support::msg_box(recovered, support::MsgButtons::OK, support::MsgIcon::Exclamation);
  try {
    bytes = platform::read_bytes(file, kDrawingRead);
  } catch (const platform::FileRefused& e) {
    // The refusal names the file and what it is already.
    support::msg_box(command == LoadFor::Revert ? std::string(e.what()) + "\n\nCouldn't revert to saved drawing."
                                                : std::string(e.what()),
                     support::MsgButtons::OK, support::MsgIcon::Exclamation);
    return false;
  } catch (const std::system_error& e) {
    return cannot_open(e);
  }
  std::string notice;
  try {
    DrawingContents c;
    // A file that is not a drawing (or a path file that is not one) is told
    // in one message naming the file and the first line that is wrong.
    try {
      document::parse_drawing_file(bytes, c);
    } catch (const document::DrawingFileError& e) {
      document::raise_bad_file(document::not_readable_message(file, "a drawing", bytes, e));
    }
    const std::string paths = platform::resolve_path(document::path_file_name(file));
    // A drawing without a path file has no paths; a path file that is no
    // plain file (a pipe, a device, a folder) refuses the drawing, as one
    // that is no path file does.
    platform::FileBytes path_bytes;
    bool has_paths = true;
    // A path file there but not to be read is told in the words a drawing
    // file gets, by the command that read it: the drawing is not opened.
    std::string unread;
    try {
      path_bytes = platform::read_bytes(paths, kPathRead);
    } catch (const platform::FileRefused& e) {
      unread = e.what();
    } catch (const std::system_error& e) {
      if (e.code().value() != ENOENT && e.code().value() != ENOTDIR)
        unread = document::cannot_open_message(paths, e.code().value());
      has_paths = false;
    }
    if (!unread.empty()) {
      support::msg_box(command == LoadFor::Revert ? unread + "\n\nCouldn't revert to saved drawing." : unread,
                       support::MsgButtons::OK, support::MsgIcon::Exclamation,
                       command == LoadFor::Revert ? "Revert to Saved" : "Open");
      return false;
    }
    if (has_paths) {
      try {
        document::parse_path_file(path_bytes, c);
      } catch (const document::DrawingFileError& e) {
        document::raise_bad_file(document::not_readable_message(paths, "a path file", path_bytes, e));
      }
      notice = foreign_paths_notice(file);
      const std::string shared = shared_paths_notice(file);
      if (!shared.empty()) notice += (notice.empty() ? "" : "\n\n") + shared;
    }
    if (const std::string left_out = commit(c); !left_out.empty())
      notice += (notice.empty() ? "" : "\n\n") + left_out;
  } catch (...) {
    HuntERR31::Report("frmMain.load_Drawing");
    return false;
  }
  if (!notice.empty()) support::msg_box(notice, support::MsgButtons::OK, support::MsgIcon::Exclamation);
  // The view fitted to the new stock; the one redraw is the staged one this
  // queues, so a drawing anywhere on its stock lands on the screen.
  document::react(document::drawing_reactions().full_view);
  if (1.0 > vb::Val(s.fileversion)) {
    int answer = 0;
    Tesk37_A::ask_user(
        "Drawing was created with older version of this software! ~~"
        "You may need to adjust the grid selections.~~"
        "(To avoid this message at loading, you should save now!)~",
        1, answer);
  }
  support::shell().set_tool_checked("VGrid", s.visualgridf != 0);
  support::shell().set_tool_checked("CGrid", s.cursorgridf != 0);
  support::shell().update_title();
  support::shell().add_recent_file(platform::resolve_path(s.drawingdir + s.currentfile));
  return true;
}

bool drawing_changed() {
  const auto& t = model::tables();
  return t.drawingsaved == 0 || (t.segcount > 0 && t.segcount != t.savedsegcount) ||
         (t.pathcount > 0 && t.pathcount != t.savedpathcount);
}

}  // namespace frmMain
