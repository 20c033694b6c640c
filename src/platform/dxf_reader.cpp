#include "platform/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <stdio_ext.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

std::string_view trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool same_letters(std::string_view a, std::string_view upper_b) {
  if (a.size() != upper_b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != upper_b[i]) return false;
  return true;
}

// Group values as numbers, the same in every locale (the window's locale
// may write its decimal point as a comma); a value that does not start with
// a number reads as 0.
template <class T>
T number(std::string_view raw) {
  std::string_view v = trim(raw);
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  T out = 0;
  if (std::from_chars(v.data(), v.data() + v.size(), out).ec != std::errc()) out = 0;
  return out;
}

// Collects the entities of the ENTITIES section straight into the list the
// reader offers.  dxflib reports every group code and value
// (processCodeValuePair) before it handles it, which gives the order and
// the type names of all entities, also those it has no callback for: each
// entity's row is made when its type arrives.  dxflib hands an entity's
// geometry to the callbacks below when the next entity starts, and by then
// `finished_` names the row the callback is for.
//
// An LWPOLYLINE's vertices are taken here too, as their groups pass: every
// group 10 starts a vertex, whatever its count (group 90) says.  dxflib
// would keep only as many as the count and write the others over the last
// one, and it reserves room for the count it is given, however large.  So
// the count dxflib sees is made 0 (as are the counts of SPLINE and LEADER,
// whose points are not imported): it reserves nothing and keeps no vertex.
class Collector : public DL_CreationAdapter {
 public:
  Collector(std::vector<DxfEntity>& entities, DL_Dxf& dxf, const std::vector<DxfLineFile::Cut>& cuts,
            std::vector<DxfCutValue>& other_cuts)
      : entities_(entities), dxf_(dxf), cuts_(cuts), other_cuts_(other_cuts) {}

  bool saw_eof = false;
  long eof_line = -1;  // the index (from 0) of the line of the first end-of-file marker
  bool saw_entities = false;
  // Rows a geometry callback filled in (entities_ order).
  std::vector<bool> filled;

  void processCodeValuePair(unsigned int code, const std::string& raw) override {
    const long pair = pair_++;
    if (code == 0 || code == 9) object_ = dxflib_object(raw);
    if (code == 0) {
      const std::string_view value = trim(raw);
      finished_ = current_;
      finished_vertex_flags_ = in_vertex_ ? vertex_flags_ : 0;
      current_ = -1;
      in_vertex_ = false;
      lwpolyline_ = false;
      vertex_flags_ = 0;
      expect_section_name_ = false;
      if (value == "SECTION") {
        expect_section_name_ = true;
      } else if (value == "ENDSEC") {
        in_entities_ = false;
      } else if (value == "EOF") {
        if (!saw_eof) eof_line = 2 * pair + 1;
        saw_eof = true;
      } else if (in_entities_ && value == "VERTEX") {
        in_vertex_ = true;
      } else if (in_entities_ && value != "SEQEND") {
        DxfEntity& e = entities_.emplace_back();
        e.EntityType.assign(value);
        e.line = 2 * pair + 2;  // the pair's value line
        filled.push_back(false);
        current_ = static_cast<int>(entities_.size()) - 1;
        lwpolyline_ = same_letters(value, "LWPOLYLINE");
        if (lwpolyline_) e.count = DxfCount::Missing;
      }
    } else if (code == 2 && expect_section_name_) {
      in_entities_ = trim(raw) == "ENTITIES";
      if (in_entities_) saw_entities = true;
      expect_section_name_ = false;
    } else if (in_vertex_ && code == 70) {
      vertex_flags_ = number<int>(raw);
    } else if (current_ >= 0) {
      // Where the entity lies, read as its groups pass.
      DxfEntity& e = entities_[static_cast<size_t>(current_)];
      if (code == 67) e.g67 = number<int>(raw);
      if (code == 210) e.g210 = number<double>(raw);
      if (code == 220) e.g220 = number<double>(raw);
      if (code == 230) e.g230 = number<double>(raw);
      if (lwpolyline_) lwpolyline_group(e, code, raw);
    }
    // raw is dxflib's own copy of the value (not a constant), which it
    // reads once this call returns.
    if (reserves_room(code)) const_cast<std::string&>(raw) = "0";
    while (next_cut_ < cuts_.size() && cuts_[next_cut_].index / 2 <= pair) take_cut(cuts_[next_cut_++], code);
  }

  void addBlock(const DL_BlockData&) override { in_block_ = true; }
  void endBlock() override { in_block_ = false; }

  void addLine(const DL_LineData& d) override {
    if (DxfEntity* e = target()) e->x0 = d.x1, e->y0 = d.y1, e->x1 = d.x2, e->y1 = d.y2;
  }
  void addPoint(const DL_PointData& d) override {
    if (DxfEntity* e = target()) e->x0 = d.x, e->y0 = d.y;
  }
  void addArc(const DL_ArcData& d) override {
    DxfEntity* e = target();
    if (!e) return;
    e->x0 = d.cx, e->y0 = d.cy, e->g40 = d.radius, e->g50 = d.angle1, e->g51 = d.angle2;
    if (mirrored(*e)) {
      // Seen from +Z the arc runs clockwise from 180-a1 to 180-a2, which is
      // the counter-clockwise arc from 180-a2 to 180-a1.
      e->x0 = -e->x0;
      e->g50 = normalize_degrees(180.0 - d.angle2);
      e->g51 = normalize_degrees(180.0 - d.angle1);
    }
  }
  void addCircle(const DL_CircleData& d) override {
    DxfEntity* e = target();
    if (!e) return;
    e->x0 = mirrored(*e) ? -d.cx : d.cx, e->y0 = d.cy, e->g40 = d.radius;
  }
  void addPolyline(const DL_PolylineData& d) override {
    DxfEntity* e = target();
    polyline_ = e ? finished_ : -1;
    if (!e) return;
    e->g70 = d.flags;
    polyline_mirrored_ = mirrored(*e);
    polyline_is_r12_ = same_letters(e->EntityType, "POLYLINE");
    // An LWPOLYLINE's vertices were taken as its groups passed.
    if (!polyline_is_r12_ && polyline_mirrored_)
      for (DxfVertex& v : e->Vertexes) v.x0 = -v.x0, v.bulge = -v.bulge;
  }
  void addVertex(const DL_VertexData& d) override {
    if (in_block_ || polyline_ < 0 || !polyline_is_r12_) return;
    DxfEntity& polyline = entities_[static_cast<size_t>(polyline_)];
    // A spline-fit polyline keeps its frame's control points as vertices
    // too; they are not on the curve.
    if (polyline_is_r12_ && (finished_vertex_flags_ & 16) != 0) {
      ++polyline.frame_points;
      return;
    }
    DxfVertex v{d.x, d.y, d.bulge};
    if (polyline_mirrored_) {
      v.x0 = -v.x0;
      v.bulge = -v.bulge;
    }
    polyline.Vertexes.push_back(v);
  }
  void endSequence() override { polyline_ = -1; }

 private:
  // The kinds of object whose counts make dxflib reserve room.
  enum class Object { Other, LwPolyline, Spline, Leader };

  std::vector<DxfEntity>& entities_;
  DL_Dxf& dxf_;
  const std::vector<DxfLineFile::Cut>& cuts_;
  std::vector<DxfCutValue>& other_cuts_;
  size_t next_cut_ = 0;
  long pair_ = 0;  // pairs read so far: pair k is lines 2k and 2k + 1
  Object object_ = Object::Other;  // what dxflib takes the current object for
  bool lwpolyline_ = false;        // the entity being read is an LWPOLYLINE
  bool in_entities_ = false;
  bool expect_section_name_ = false;
  int current_ = -1, finished_ = -1;  // rows of the entity being read, just read
  bool in_vertex_ = false;
  int vertex_flags_ = 0, finished_vertex_flags_ = 0;
  bool in_block_ = false;
  int polyline_ = -1;  // the row whose vertices arrive
  bool polyline_mirrored_ = false;
  bool polyline_is_r12_ = false;

  static double normalize_degrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
  }

  // The row a geometry callback fills: the entity just finished, unless it
  // belongs to a block definition or lies outside the ENTITIES section.
  DxfEntity* target() {
    if (in_block_ || finished_ < 0) return nullptr;
    filled[static_cast<size_t>(finished_)] = true;
    return &entities_[static_cast<size_t>(finished_)];
  }

  // The entity lies in the drawing's plane seen from below.
  static bool mirrored(const DxfEntity& e) { return extrusion_sense(e.g210, e.g220, e.g230) < 0; }

  // dxflib names an object by the exact text of its code 0 (or 9) value.
  static Object dxflib_object(const std::string& raw) {
    if (raw == "LWPOLYLINE") return Object::LwPolyline;
    if (raw == "SPLINE") return Object::Spline;
    if (raw == "LEADER") return Object::Leader;
    return Object::Other;
  }

  // A group whose value dxflib takes as the count of points to reserve.
  bool reserves_room(unsigned code) const {
    switch (object_) {
      case Object::LwPolyline: return code == 90;
      case Object::Spline: return code == 72 || code == 73 || code == 74;
      case Object::Leader: return code == 76;
      case Object::Other: return false;
    }
    return false;
  }

  // The LWPOLYLINE's count, whole (dxflib would read a count beyond an int
  // as what is left of it in 32 bits) and as written, and its vertices,
  // read as dxflib reads numbers.
  void lwpolyline_group(DxfEntity& e, unsigned code, const std::string& raw) {
    if (code == 90) {
      e.count = DxfCount::Given;
      e.g90 = number<long long>(raw);
      e.g90_text.assign(trim(raw));
    } else if (code == 10) {
      e.Vertexes.push_back({dxf_.toReal(raw), 0, 0});
    } else if (code == 20 && !e.Vertexes.empty()) {
      e.Vertexes.back().y0 = dxf_.toReal(raw);
    } else if (code == 42 && !e.Vertexes.empty()) {
      e.Vertexes.back().bulge = dxf_.toReal(raw);
    }
  }

  // A line of the pair just read was cut: it belongs to the entity being
  // read (a VERTEX's to its polyline), else to the rest of the file.  An
  // entity that lost part of a number, or of a group code, cannot be
  // trusted for its values.
  void take_cut(const DxfLineFile::Cut& cut, unsigned code) {
    const DxfCutValue v{cut.index + 1, static_cast<int>(code), cut.index % 2 == 0, cut.length};
    int owner = current_;
    if (owner < 0 && in_vertex_ && !in_block_) owner = polyline_;
    if (owner < 0) {
      other_cuts_.push_back(v);
      return;
    }
    DxfEntity& e = entities_[static_cast<size_t>(owner)];
    e.cut_values.push_back(v);
    const bool number = (code >= 10 && code < 100) || (code >= 210 && code < 240);
    if (v.code_line || number) e.complete = false;
  }
};

// Numbers are read alike whatever the program's locale: dxflib reads them
// through streams of the global locale.
class ClassicNumbers {
 public:
  ClassicNumbers() {
    if (changed_) std::locale::global(std::locale::classic());
  }
  ~ClassicNumbers() {
    if (changed_) std::locale::global(before_);
  }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  std::locale before_;
  bool changed_ = before_ != std::locale::classic();
};

}  // namespace

int extrusion_sense(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  // Files write the normal of the drawing's plane as exact zeros, or with
  // the last digits of a computation.
  if (length == 0 || std::fabs(x) > 1e-9 * length || std::fabs(y) > 1e-9 * length) return 0;
  return z > 0 ? 1 : -1;
}

// --- DxfLineFile ------------------------------------------------------------

// The C library reads the file through these.
struct DxfLineFileHooks {
  static ssize_t read(void* cookie, char* buf, size_t size) {
    return static_cast<ssize_t>(static_cast<DxfLineFile*>(cookie)->fill(buf, size));
  }
  static int close(void*) { return 0; }
};

DxfLineFile::DxfLineFile(size_t buffer_size)
    : buffer_size_(std::max<size_t>(buffer_size, 3)), buffer_(new char[buffer_size_]) {}

DxfLineFile::~DxfLineFile() {
  if (file_) std::fclose(file_);
}

bool DxfLineFile::open(const std::string& path) {
  if (file_) return false;
  try {
    plain_ = open_plain_file(path, kDxfRead);
  } catch (const FileRefused& e) {
    error_ = e.what();
    return false;
  } catch (const std::system_error&) {
    error_ = "Cannot open the file " + path + ".";
    return false;
  }
  file_ = fopencookie(this, "r", {DxfLineFileHooks::read, nullptr, nullptr, DxfLineFileHooks::close});
  if (!file_) return false;
  // The C library's buffer is ours, so the bytes are read into it and the
  // lines set right there.
  std::setvbuf(file_, buffer_.get(), _IOFBF, buffer_size_);
  // One reader on one thread: no lock around each of its calls.
  __fsetlocking(file_, FSETLOCKING_BYCALLER);
  return true;
}

size_t DxfLineFile::fill(char* buf, size_t size) {
  while (!at_end_) {
    size_t n = 0;
    for (; held_crs_ > 0; --held_crs_) buf[n++] = '\r';
    ssize_t got;
    got = plain_.read(buf + n, size - n);
    if (got < 0) {
      // The file ends here for dxflib (it would wait for an end forever on
      // an error), and the caller is told.
      error_ = std::strerror(errno);
      got = 0;
    }
    if (got == 0) at_end_ = true;
    size_t len = n + static_cast<size_t>(got);
    // A CR last may end a line by itself or start a CR LF, and two may
    // start a CR CR LF: the next read tells.  (The buffer holds at least 3
    // bytes, so a read after the two held always has room.)
    while (!at_end_ && held_crs_ < 2 && len > 0 && buf[len - 1] == '\r') {
      ++held_crs_;
      --len;
    }
    const size_t out = pass_lines(buf, len);
    if (at_end_) end_of_file();
    if (out > 0) return out;
  }
  return 0;
}

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool all_blank(const char* from, const char* to) { return std::all_of(from, to, is_blank); }
}  // namespace

// Passes the bytes on in place (nothing moves until a line was cut or lost
// a byte): every line end as it is, a CR alone as LF, CR CR LF as CR LF
// where it is one line end (else as LF, CR LF), a line longer than dxflib
// holds cut to kDxfLongestLine characters, a group code's line without its
// leading blanks.  A CR LF after exactly that many characters would not
// fit either: that line keeps its LF alone.
size_t DxfLineFile::pass_lines(char* buf, size_t len) {
  char* w = buf;
  const char* r = buf;
  const char* const end = buf + len;
  // The next LF, CR and NUL at or after r (end when there is none), each
  // looked for again only once r has passed it: every byte is looked at
  // once, whatever the line ends are.
  const char* lf = nullptr;
  const char* cr = nullptr;
  const char* nul = nul_line_ < 0 ? nullptr : end;  // only the first NUL is looked for
  auto find = [&](const char*& at, char c) {
    if (at && at >= r) return;
    at = static_cast<const char*>(std::memchr(r, c, static_cast<size_t>(end - r)));
    if (!at) at = end;
  };
  auto pass = [&](size_t n) {
    if (w != r) std::memmove(w, r, n);
    w += n;
    r += n;
  };
  while (r < end) {
    find(lf, '\n');
    find(cr, '\r');
    const char* const stop = std::min(lf, cr);
    if (nul_line_ < 0) {
      find(nul, '\0');
      if (nul < stop) nul_line_ = line_;
    }
    const bool code_line = line_ % 2 == 0;
    if (code_line && column_ == 0 && !cutting_)
      while (r < stop && is_blank(*r)) ++r, ++skipped_;
    const size_t n = static_cast<size_t>(stop - r);
    if (code_line && !cutting_ && bad_code_line_ < 0) read_code(r, r + std::min(n, kDxfLongestLine - column_));
    if (cutting_) {
      if (cut_blank_) cut_blank_ = all_blank(r, stop);
      cut_length_ += n;
      r = stop;
    } else if (column_ + n > kDxfLongestLine) {
      cut_length_ = skipped_ + column_ + n;
      pass(kDxfLongestLine - column_);
      column_ = kDxfLongestLine;
      cutting_ = true;
      cut_blank_ = code_line && all_blank(r, stop);
      r = stop;
    } else {
      pass(n);
      column_ += n;
    }
    if (r == end) break;
    // CR LF, or CR CR LF where it is one line end; else a CR or LF alone
    // (a CR CR LF that is two line ends: a CR alone, then CR LF).
    size_t ends = 1;
    if (*r == '\r' && r + 1 < end && r[1] == '\n')
      ends = 2;
    else if (*r == '\r' && r + 2 < end && r[1] == '\r' && r[2] == '\n' && crcrlf_.one_line_end(line_))
      ends = 3;
    if (ends > 1 && column_ < kDxfLongestLine) *w++ = '\r';
    *w++ = '\n';
    r += ends;
    end_line();
  }
  return static_cast<size_t>(w - buf);
}

// Follows the characters of a group code's line (its leading blanks
// gone): a whole number, blanks around it.  The first line may start with
// a UTF-8 byte order mark, which dxflib reads past as it reads the code.
void DxfLineFile::read_code(const char* from, const char* to) {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  for (const char* p = from; p < to && code_ != Code::Bad; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (line_ == 0 && code_ == Code::Start && bom_ < 3 && c == kMark[bom_]) {
      ++bom_;
    } else if (bom_ % 3 != 0) {
      code_ = Code::Bad;  // a part of a mark
    } else if (c >= '0' && c <= '9') {
      code_ = code_ == Code::After ? Code::Bad : Code::Digits;
    } else if (c == '+' || c == '-') {
      code_ = code_ == Code::Start ? Code::Sign : Code::Bad;
    } else if (is_blank(*p)) {
      if (code_ == Code::Digits) code_ = Code::After;
      if (code_ == Code::Sign) code_ = Code::Bad;
    } else {
      code_ = Code::Bad;
    }
  }
}

// The current line ended: its cut is named, unless all it lost were the
// blanks after a group code, which dxflib drops anyway; a group code's
// line that holds no whole number is named.
void DxfLineFile::end_line() {
  if (cutting_ && !cut_blank_) cuts_.push_back({line_, cut_length_});
  if (line_ % 2 == 0 && bad_code_line_ < 0 && code_ != Code::Digits && code_ != Code::After) bad_code_line_ = line_;
  code_ = Code::Start;
  cutting_ = false;
  column_ = 0;
  skipped_ = 0;
  ++line_;
}

void DxfLineFile::end_of_file() {
  if (cutting_ && !cut_blank_) cuts_.push_back({line_, cut_length_});
  cutting_ = false;
}

// --- DxfReader ----------------------------------------------------------------

bool DxfReader::Read(const std::string& path) {
  entities_.clear();
  other_cuts_.clear();
  error_.clear();
  // One open of the file for all that is asked of it: no name is looked at
  // twice, so what is read is what was found to be a plain file.
  DxfLineFile lines;
  if (!lines.open(path)) {
    error_ = lines.error();
    return false;
  }
  const uint64_t size = lines.size();
  if (size == 0) {
    error_ = "The file " + path + " is empty.";
    return false;
  }
  if (lines.head(18) == "AutoCAD Binary DXF") {
    error_ = "The file " + path + " is a binary DXF file; only ASCII DXF files can be read.";
    return false;
  }
  DL_Dxf dxf;
  Collector c(entities_, dxf, lines.cuts(), other_cuts_);
  // Room for the entities of a file of this size written tightly (about
  // 60 bytes each), so the list is rarely moved while it grows.
  entities_.reserve(static_cast<size_t>(std::min<uint64_t>(size / 64, 1 << 17)));
  try {
    // dxflib sets up its reading state in in(), which reads a file it opens
    // itself; given a stream with nothing in it, that is all it does.  The
    // pairs are then read from our lines.
    std::istringstream nothing;
    dxf.in(nothing, &c);
    const ClassicNumbers numbers;
    // Nothing after the end-of-file marker is part of the drawing.
    while (dxf.readDxfGroups(lines.file(), &c) && !c.saw_eof) {
    }
  } catch (const std::exception& e) {
    entities_.clear();
    other_cuts_.clear();
    error_ = "The file " + path + " could not be read: " + e.what();
    return false;
  }
  // A NUL after the end-of-file marker is padding; before it, data lost.
  // So are codes and values out of step (the marker itself may be lost
  // with them).
  auto before_end = [&](long line) { return line >= 0 && (!c.saw_eof || line < c.eof_line); };
  const bool nul = before_end(lines.nul_line());
  const bool out_of_step = before_end(lines.bad_code_line());
  if (lines.failed() || nul || out_of_step || !c.saw_entities || !c.saw_eof) {
    entities_.clear();
    other_cuts_.clear();
    if (lines.failed())
      error_ = "The file " + path + " could not be read: " + lines.error() + ".";
    else if (nul)
      error_ = "The file " + path + " is damaged: line " + std::to_string(lines.nul_line() + 1) +
               " holds a NUL byte.";
    else if (out_of_step)
      error_ = "The file " + path + " cannot be read as a DXF file: line " +
               std::to_string(lines.bad_code_line() + 1) +
               " should hold a group code (a whole number) and does not, so its codes and values are out of step "
               "from there.";
    else
      error_ = "The file " + path + " is not a complete DXF file (" +
               (c.saw_entities ? "it ends before its end-of-file marker" : "it has no ENTITIES section") + ").";
    return false;
  }

  // An entity of a kind that has values whose values dxflib could not give.
  static const char* const kWithValues[] = {"LINE", "ARC", "CIRCLE", "POINT", "POLYLINE", "LWPOLYLINE"};
  for (size_t k = 0; k < entities_.size(); ++k) {
    if (c.filled[k]) continue;
    for (const char* known : kWithValues)
      if (same_letters(entities_[k].EntityType, known)) entities_[k].complete = false;
  }
  return true;
}

}  // namespace platform
