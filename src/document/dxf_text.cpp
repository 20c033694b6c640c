#include "document/dxf_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "document/clipboard.h"
#include "document/commands.h"
#include "document/drawing_reactions.h"
#include "document/file_state.h"
#include "document/undo.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/dxf_reader.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/number_field.h"
#include "support/vb.h"

namespace {

using document::DxfRow;
namespace vberr = support::vberr;

// The pairs of one file, read in order.  Every pair is a code line and a
// value line, whatever the code, so an unknown code cannot put the reading
// out of step.
class PairReader {
 public:
  PairReader(std::vector<std::string> lines, std::string file) : lines_(std::move(lines)), file_(std::move(file)) {}

  // The next pair; error 62 when the file ends first, at its end-of-file
  // marker too (nothing after it is part of the drawing).
  void next() {
    if (pos_ + 1 >= lines_.size())
      support::vb_raise(vberr::InputPastEndOfFile, "",
                        "The DXF file " + file_ + " ends before the end of its ENTITIES section.");
    line_ = pos_ + 1;
    no_nul(pos_);
    const double c = number(lines_[pos_], "group code");
    if (c != std::floor(c) || c < -32768 || c > 32767) bad(pos_, "group code");
    code = static_cast<int>(c);
    no_nul(pos_ + 1);
    text = lines_[pos_ + 1];
    pos_ += 2;
    if (code == 0 && text == "EOF") pos_ = lines_.size();
  }
  // The value as a number (codes that carry coordinates, radii, angles).
  double value() const { return number(text, "number", 1); }
  // The line of the pair's group code, from 1.
  size_t line() const { return line_; }
  const std::string& file() const { return file_; }

  int code = 0;
  std::string text;

 private:
  double number(const std::string& s, const char* what, size_t offset = 0) const {
    const std::string t = vb::Trim(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) bad(line_ - 1 + offset, what);
    return v;
  }
  // A NUL is data lost: a name or a number would read as something else.
  void no_nul(size_t index) const {
    if (lines_[index].find('\0') != std::string::npos)
      support::vb_raise(vberr::TypeMismatch, "",
                        "Line " + std::to_string(index + 1) + " of the DXF file " + file_ + " holds a NUL byte.");
  }
  [[noreturn]] void bad(size_t index, const char* what) const {
    support::vb_raise(vberr::TypeMismatch, "",
                      "Line " + std::to_string(index + 1) + " of the DXF file " + file_ + " should hold a " + what +
                          ".");
  }

  std::vector<std::string> lines_;
  std::string file_;
  size_t pos_ = 0;
  size_t line_ = 0;  // 1-based number of the code line of the current pair
};

// The file's lines without their line ends: CR LF, LF, a lone CR, and CR
// CR LF where it is one line end (platform::DxfCrCrLf), which a CR LF
// written through a text-mode stream becomes.
std::vector<std::string> dxf_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  platform::DxfCrCrLf crcrlf;
  size_t pos = 0;
  std::string_view line;
  while (platform::next_line(bytes, pos, line)) {
    lines.push_back(platform::from_cp1252(line));
    const size_t end = static_cast<size_t>(line.data() + line.size() - bytes.data());
    if (pos == end + 1 && bytes[end] == '\r' && pos + 1 < bytes.size() && bytes[pos] == '\r' &&
        bytes[pos + 1] == '\n' && crcrlf.one_line_end(static_cast<long>(lines.size()) - 1))
      pos += 2;
  }
  return lines;
}

// The entity whose pairs are being read.
enum class Kind { Other, Line, Arc, Circle, Polyline, Vertex };

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

class EntityReader {
 public:
  explicit EntityReader(std::string file) : file_(std::move(file)) {}

  std::vector<DxfRow> rows;

  // A code-0 pair, its value on line `line`: the entity in hand is complete.
  void header(const std::string& name, size_t line) {
    const bool after_polyline = kind_ == Kind::Polyline;
    finish();
    // The rows of a polyline are named by its POLYLINE (or its first VERTEX
    // when it has none), every other entity's by itself.
    auto name_rows = [&] {
      entity_ = name;
      entity_line_ = line;
    };
    if (name == "SEQEND") {
      close_polyline();
      kind_ = Kind::Other;
    } else if (name == "POLYLINE") {
      close_polyline();
      name_rows();
      kind_ = Kind::Polyline;
      flags_ = 0;
    } else if (name == "VERTEX") {
      if (!polyline_open_) {
        if (!after_polyline) name_rows();
        polyline_open_ = true;
        closed_ = (flags_ & 1) != 0;
        vertices_.clear();
      }
      kind_ = Kind::Vertex;
      vertices_.push_back({});
    } else {
      close_polyline();  // a polyline without its SEQEND ends here
      name_rows();
      kind_ = name == "LINE" ? Kind::Line : name == "ARC" ? Kind::Arc : name == "CIRCLE" ? Kind::Circle : Kind::Other;
      row_ = {};
      radius_ = start_ = end_ = 0;
    }
  }

  // Any other pair of the entity in hand.
  void value(const PairReader& p) {
    switch (kind_) {
      case Kind::Line:
        if (p.code == 10) row_.x0 = static_cast<float>(p.value());
        if (p.code == 20) row_.y0 = static_cast<float>(p.value());
        if (p.code == 11) row_.x1 = static_cast<float>(p.value());
        if (p.code == 21) row_.y1 = static_cast<float>(p.value());
        break;
      case Kind::Arc:
      case Kind::Circle:
        if (p.code == 10) row_.xc = static_cast<float>(p.value());
        if (p.code == 20) row_.yc = static_cast<float>(p.value());
        if (p.code == 40) radius_ = std::fabs(static_cast<float>(p.value()));
        if (p.code == 50) start_ = static_cast<float>(p.value()) * 0.017453292f;
        if (p.code == 51) end_ = static_cast<float>(p.value()) * 0.017453292f;
        break;
      case Kind::Polyline:
        if (p.code == 70) flags_ = vb::CInt(p.value());
        break;
      case Kind::Vertex:
        if (p.code == 10) vertices_.back().x = static_cast<float>(p.value());
        if (p.code == 20) vertices_.back().y = static_cast<float>(p.value());
        if (p.code == 42) vertices_.back().bulge = p.value();
        break;
      case Kind::Other:
        break;
    }
  }

  // The end of the section.
  void end() {
    finish();
    close_polyline();
  }

 private:
  // Stores a LINE, ARC or CIRCLE once all of its pairs were read, so the
  // order of its groups does not matter.
  void finish() {
    if (kind_ == Kind::Line) {
      row_.sgtype = model::SEG_LINE;
      add(row_);
    } else if (kind_ == Kind::Arc || kind_ == Kind::Circle) {
      const float a0 = kind_ == Kind::Arc ? start_ : 0.0f, a1 = kind_ == Kind::Arc ? end_ : 0.0f;
      row_.sgtype = model::SEG_CCW_ARC;
      row_.x0 = row_.xc + radius_ * std::cos(a0);
      row_.y0 = row_.yc + radius_ * std::sin(a0);
      row_.x1 = row_.xc + radius_ * std::cos(a1);
      row_.y1 = row_.yc + radius_ * std::sin(a1);
      add(row_);
    }
    kind_ = Kind::Other;
  }

  void close_polyline() {
    if (!polyline_open_) return;
    polyline_open_ = false;
    const auto& v = vertices_;
    for (size_t k = 1; k < v.size(); ++k)
      add(document::polyline_segment(v[k - 1].x, v[k - 1].y, v[k].x, v[k].y, v[k - 1].bulge));
    if (closed_ && v.size() >= 2 && (v.back().x != v.front().x || v.back().y != v.front().y))
      add(document::polyline_segment(v.back().x, v.back().y, v.front().x, v.front().y, v.back().bulge));
  }

  void add(const DxfRow& r) {
    if (rows.size() >= static_cast<size_t>(model::kMaxRows))
      support::vb_raise(vberr::Overflow, "", "The DXF file has more entities than a drawing can hold.");
    // What a drawing cannot hold never enters it (a line has no centre).
    auto holds = [](float v) { return support::drawing_holds(v); };
    if (!holds(r.x0) || !holds(r.y0) || !holds(r.x1) || !holds(r.y1) ||
        (r.sgtype != model::SEG_LINE && (!holds(r.xc) || !holds(r.yc))))
      support::vb_raise(vberr::Overflow, "",
                        "The " + entity_ + " entity at line " + std::to_string(entity_line_) + " of the DXF file " +
                            file_ + " lies beyond the largest coordinate a drawing can hold.");
    rows.push_back(r);
  }

  std::string file_;
  std::string entity_;      // the entity whose rows are being made
  size_t entity_line_ = 0;  // the line that names its type

  Kind kind_ = Kind::Other;
  DxfRow row_;
  float radius_ = 0, start_ = 0, end_ = 0;
  int flags_ = 0;
  bool polyline_open_ = false, closed_ = false;
  std::vector<Vertex> vertices_;
};

}  // namespace

namespace Tesk37_A {

std::vector<DxfRow> read_dxf_text(const std::string& FileName) {
  std::vector<std::string> lines;
  try {
    lines = dxf_lines(platform::read_bytes(FileName, platform::kDxfRead));
  } catch (const platform::FileRefused&) {
    throw;  // its own message: the file is no plain file, or too large
  } catch (const std::system_error&) {
    support::vb_raise(vberr::FileNotFound, "", "Cannot open the DXF file " + FileName + ".");
  }
  PairReader p(std::move(lines), FileName);
  do p.next();
  while (!(p.code == 0 && p.text == "SECTION"));
  do p.next();
  while (p.text != "ENTITIES");
  EntityReader entities(FileName);
  for (;;) {
    p.next();
    if (p.code == 0 && p.text == "ENDSEC") break;
    if (p.code == 0)
      entities.header(p.text, p.line() + 1);
    else
      entities.value(p);
  }
  entities.end();
  return std::move(entities.rows);
}

}  // namespace Tesk37_A

namespace frmMain {

void load_dxf() {
  auto& t = model::tables();
  try {
    const auto rows = Tesk37_A::read_dxf_text(document::file_state().chosenpath);
    const int n = static_cast<int>(rows.size());
    if (!Tesk37_A::grow_seg_arrays(std::max(n, 1))) return;
    new_drawing();
    Tesk37_A::disable_undo();
    Clear_Paste();
    for (int i = 1; i <= n; ++i) document::store_dxf_row(i, rows[i - 1]);
    t.segcount = static_cast<int16_t>(n);
    t.drawingsaved = 0;
    t.savedsegcount = 0;
    t.savedpathcount = 0;
    Tesk37_A::disable_undo();
    document::react(document::drawing_reactions().full_view);
    Utilities::ResetUndo();
  } catch (...) {
    HuntERR31::Report("frmMain.load_dxf");
  }
}

}  // namespace frmMain
