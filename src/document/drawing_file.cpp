#include "document/drawing_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "display/view.h"
#include "document/clipboard.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editing/state.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/shell_hooks.h"
#include "support/ui.h"
#include "support/vb.h"

namespace fs = std::filesystem;

namespace document {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kHeaderLines = 30;

// Header texts are raw lines: a line break inside one would shift every
// line after it, so line breaks are left out.
std::string raw(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string ints(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

std::string floats(std::initializer_list<float> values) {
  std::string out;
  bool first = true;
  for (float v : values) {
    if (!first) out += ",";
    out += record_number(v);
    first = false;
  }
  return out;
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

// --- Reading ----------------------------------------------------------------

[[noreturn]] void fail(int line, const std::string& what) {
  throw DrawingFileError(support::vberr::TypeMismatch, "line " + std::to_string(line) + ": " + what);
}

// The values of a record line: split at commas, leading and trailing blanks
// dropped, a value in double quotes taken up to its closing quote.
std::vector<std::string> values_of(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (true) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string v;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      v = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    }
    const size_t comma = line.find(',', i);
    std::string rest = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    v += rest;
    out.push_back(v);
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
  return out;
}

float number_of(const std::string& text, int line) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  float v = 0;
  const auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e || !std::isfinite(v))
    fail(line, "\"" + text + "\" is not a number");
  return v;
}

int32_t whole_of(const std::string& text, int line, int32_t lo, int32_t hi) {
  const double v = std::nearbyint(number_of(text, line));
  if (v < lo || v > hi) fail(line, "\"" + text + "\" is out of range");
  return static_cast<int32_t>(v);
}

int16_t int16_of(const std::string& text, int line) {
  return static_cast<int16_t>(whole_of(text, line, INT16_MIN, INT16_MAX));
}

// A record line of exactly n values.
std::vector<std::string> record(const std::vector<std::string>& lines, int line, size_t n) {
  std::vector<std::string> v = values_of(lines[line - 1]);
  if (v.size() != n)
    fail(line, "expected " + std::to_string(n) + (n == 1 ? " value" : " values") + ", found " +
                   std::to_string(v.size()));
  return v;
}

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string record_number(float value) {
  std::string text = vb::CStr(value);
  float back = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  if (ec == std::errc() && p == text.data() + text.size() && back == value) return text;
  // Seven digits were not enough: the shortest text that reads back exactly.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  text.assign(buf, res.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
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

std::string drawing_file_text() {
  auto& s = settings();
  const auto& t = model::tables();
  if (s.partdimz <= 0) s.partdimz = 0.25f;
  s.drawingkind = "PROFILE";
  const std::string header[kHeaderLines] = {
      "1.0",
      raw(s.drawingkind),
      ints({s.xorigin}),
      ints({s.yorigin}),
      ints({s.zorigin}),
      raw(s.unitsofmeasure),
      record_number(s.visualgrid) + "," + ints({s.visualgridf}) + "," + record_number(s.cursorgrid) + "," +
          ints({s.cursorgridf}),
      floats({s.xstartpos, s.ystartpos, s.zstartpos}),
      floats({s.xchange, s.ychange, s.zchange}),
      floats({s.minimumroughingclearance}),
      floats({s.toolspacing}),
      floats({s.finaldepth}),
      floats({s.startdepth}),
      floats({s.zcutperpass}),
      floats({s.minimumzfinish}),
      floats({s.roughingfeedrate}),
      floats({s.finishingfeedrate}),
      ints({s.cuttingmode}),
      ints({model::tools().selectedtool}),
      ints({s.autocomments}),
      ints({s.usingchuck}),
      raw(s.cncoutputpath),
      ints({s.endmarkers, s.parttemplate, s.tooloutline}),
      raw(s.drawingtitle),
      raw(s.designername),
      raw(s.drawingrevision),
      raw(s.drawingdate),
      raw(s.partmaterial),
      floats({s.partdimx, s.partdimy, s.partdimz}),
      floats({s.finaldepth}),
  };
  std::string out;
  out.reserve(64 * (kHeaderLines + t.segcount));
  for (const auto& line : header) out += line + kCrLf;
  for (int i = 1; i <= t.segcount; ++i) {
    const int n = coordinates_of(t.sgtype[i]);
    if (n < 0) continue;
    out += ints({t.sgtype[i], vb::Mod(t.sgattr[i], 100)});
    const float c[6] = {t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
    for (int k = 0; k < n; ++k) out += "," + record_number(c[k]);
    out += kCrLf;
  }
  return out;
}

std::string path_file_text() {
  const auto& t = model::tables();
  std::string out;
  out.reserve(80 * t.pathcount);
  for (int i = 1; i <= t.pathcount; ++i) {
    out += ints({t.pstype[i], t.psattr[i]}) + "," +
           floats({t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i], t.psz[i], t.psfeed[i]}) + kCrLf;
  }
  return out;
}

void parse_drawing_file(const std::vector<std::string>& lines, DrawingContents& c) {
  if (lines.size() < static_cast<size_t>(kHeaderLines))
    throw DrawingFileError(support::vberr::InputPastEndOfFile, "the file ends inside its header (" + std::to_string(lines.size()) + " of " +
                           std::to_string(kHeaderLines) + " lines)");
  auto one = [&](int line) { return number_of(record(lines, line, 1)[0], line); };
  auto one_int = [&](int line) { return int16_of(record(lines, line, 1)[0], line); };
  c.fileversion = lines[0];
  c.drawingkind = lines[1];
  c.xorigin = one_int(3);
  c.yorigin = one_int(4);
  c.zorigin = one_int(5);
  c.unitsofmeasure = lines[5];
  auto v = record(lines, 7, 4);
  c.visualgrid = number_of(v[0], 7);
  c.visualgridf = int16_of(v[1], 7);
  c.cursorgrid = number_of(v[2], 7);
  c.cursorgridf = int16_of(v[3], 7);
  v = record(lines, 8, 3);
  c.xstartpos = number_of(v[0], 8);
  c.ystartpos = number_of(v[1], 8);
  c.zstartpos = number_of(v[2], 8);
  v = record(lines, 9, 3);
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
  c.cncoutputpath = lines[21];
  v = record(lines, 23, 3);
  c.endmarkers = int16_of(v[0], 23);
  c.parttemplate = int16_of(v[1], 23);
  c.tooloutline = int16_of(v[2], 23);
  c.drawingtitle = lines[23];
  c.designername = lines[24];
  c.drawingrevision = lines[25];
  c.drawingdate = lines[26];
  c.partmaterial = lines[27];
  v = record(lines, 29, 3);
  c.partdimx = number_of(v[0], 29);
  c.partdimy = number_of(v[1], 29);
  c.partdimz = number_of(v[2], 29);
  c.finaldepth2 = one(30);

  c.entities.clear();
  for (size_t i = kHeaderLines; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (blank(lines[i])) continue;
    v = values_of(lines[i]);
    DrawingContents::Entity e;
    e.sgtype = whole_of(v[0], line, INT32_MIN, INT32_MAX);
    const int n = coordinates_of(e.sgtype);
    if (v.size() != static_cast<size_t>(2 + std::max(n, 0)))
      fail(line, "an entity of type " + v[0] + " has " + std::to_string(v.size()) + " values");
    e.pen = int16_of(v[1], line);
    float* coords[6] = {&e.x0, &e.y0, &e.x1, &e.y1, &e.xc, &e.yc};
    for (int k = 0; k < n; ++k) *coords[k] = number_of(v[2 + k], line);
    c.entities.push_back(e);
    if (c.entities.size() > static_cast<size_t>(model::kMaxRows))
      fail(line, "more than " + std::to_string(model::kMaxRows) + " entities");
  }
}

void parse_path_file(const std::vector<std::string>& lines, DrawingContents& c) {
  c.paths.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (blank(lines[i])) continue;
    const auto v = values_of(lines[i]);
    if (v.size() != 10) fail(line, "a path element has " + std::to_string(v.size()) + " values, not 10");
    DrawingContents::PathRow p;
    p.pstype = int16_of(v[0], line);
    p.psattr = whole_of(v[1], line, INT32_MIN, INT32_MAX);
    float* f[8] = {&p.psx0, &p.psy0, &p.psx1, &p.psy1, &p.psxc, &p.psyc, &p.psz, &p.psfeed};
    for (int k = 0; k < 8; ++k) *f[k] = number_of(v[2 + k], line);
    c.paths.push_back(p);
    if (c.paths.size() > static_cast<size_t>(model::kMaxRows))
      fail(line, "more than " + std::to_string(model::kMaxRows) + " path elements");
  }
}

}  // namespace document


namespace frmMain {

namespace {

using document::DrawingContents;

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
// settings, as one step after both files were read in full.
void commit(const DrawingContents& c) {
  auto& s = document::settings();
  auto& t = model::tables();
  const int n = static_cast<int>(c.entities.size());
  const int m = static_cast<int>(c.paths.size());
  // Both counts were checked against kMaxRows while parsing, so the growth
  // cannot be refused; it comes first all the same, before anything changes.
  if (!Tesk37_A::grow_seg_arrays(std::max(n, 1)) || !Tesk37_A::grow_path_arrays(std::max(m, 1)))
    throw document::DrawingFileError(support::vberr::Overflow, "the tables cannot hold this drawing");
  Utilities::ResetUndo();
  Tesk37_A::disable_undo();
  // Entity numbers of the old drawing mean nothing in the new one: the
  // property window must not go on listing (and editing) them.
  editing::AppState().UnselectAll();
  editing::AppState().SetUpdatePropertyFlag(-1);
  editing::AppState().UpdatePropertyWindow();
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

  s.fileversion = c.fileversion;
  s.drawingkind = c.drawingkind;
  s.xorigin = c.xorigin;
  s.yorigin = c.yorigin;
  s.zorigin = -1;  // the stock always lies below Z zero
  s.unitsofmeasure = c.unitsofmeasure;
  s.visualgrid = c.visualgrid;
  s.visualgridf = c.visualgridf;
  s.cursorgrid = c.cursorgrid;
  s.cursorgridf = c.cursorgridf;
  s.xstartpos = c.xstartpos;
  s.ystartpos = c.ystartpos;
  s.zstartpos = c.zstartpos;
  s.xchange = c.xchange;
  s.ychange = c.ychange;
  s.zchange = c.zchange;
  s.minimumroughingclearance = c.minimumroughingclearance;
  s.startdepth = c.startdepth;
  s.zcutperpass = c.zcutperpass;
  s.minimumzfinish = c.minimumzfinish;
  s.roughingfeedrate = c.roughingfeedrate;
  s.finishingfeedrate = c.finishingfeedrate;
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
  s.partdimx = c.partdimx;
  s.partdimy = c.partdimy;
  s.partdimz = c.partdimz <= 0 ? 0.25f : c.partdimz;
  s.finaldepth = std::fabs(c.finaldepth2);

  s.drawingdir = s.selecteddir;
  s.currentfile = s.selectedname;
  s.cncoutputpath = cnc_folder_usable(c.cncoutputpath) ? c.cncoutputpath : s.drawingdir;
  s.showtoolpaths = 1;
}

}  // namespace

bool save_Drawing() {
  auto& s = document::settings();
  auto& t = model::tables();
  const std::string file = s.drawingdir + s.currentfile;
  try {
    if (t.segcount > 0) roundall();
    // The outline and its paths are one drawing: both files are replaced
    // together or neither is, so that a failed save never pairs the new
    // outline with the old paths.  Without paths the old path file goes
    // (also one differing in case), or it would come back with the drawing.
    std::optional<std::string> paths;
    if (t.pathcount > 0) paths = platform::to_cp1252(document::path_file_text());
    platform::replace_files_together({{file, platform::to_cp1252(document::drawing_file_text())},
                                      {document::path_file_name(file), std::move(paths)}});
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

bool load_Drawing() {
  auto& s = document::settings();
  const std::string file = s.selecteddir + s.selectedname;
  std::vector<std::string> lines;
  try {
    lines = platform::read_lines(file);
  } catch (const std::system_error& e) {
    const std::string reason = mWinError::WinError(e.code().value());
    support::msg_box((reason.empty() ? std::string(e.what()) : reason) + "\n\nCouldn't revert to saved drawing.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation);
    return false;
  }
  try {
    DrawingContents c;
    document::parse_drawing_file(lines, c);
    const std::string paths = platform::resolve_path(document::path_file_name(file));
    if (fs::is_regular_file(paths)) document::parse_path_file(platform::read_lines(paths), c);
    commit(c);
  } catch (...) {
    HuntERR31::Report("frmMain.load_Drawing");
    return false;
  }
  // The view fitted to the new stock; the one redraw is the staged one this
  // queues, so a drawing anywhere on its stock lands on the screen.
  Tesk37_A::full_view(0);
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
