#include "document/dxf_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "document/settings.h"
#include "editing/move.h"
#include "model/extents.h"
#include "display/zoom.h"
#include "model/records.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace fs = std::filesystem;

namespace document {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A failure of one entity: the user decides whether the import goes on.
struct EntityError : support::VbError {
  explicit EntityError(const std::string& description)
      : support::VbError(support::vberr::InvalidProcedureCall, "frmDXF", description) {}
};

// Thrown when the drawing table refuses another row (the user was told).
struct TableFull {};

// What one import carries from entity to entity.
struct Conversion {
  // Where the last LINE, ARC or CIRCLE ended, or the last POINT (0, 0 at
  // the start); a LINE that ends there is turned to start there.
  float lastx = 0, lasty = 0;
  bool have_point = false;
  float pointx = 0, pointy = 0;
  std::string unconverted;  // types not converted, each followed by CR LF
  // The rows of the entity in hand, appended once it converted in full.
  std::vector<DxfRow> rows;
};

float single(double v) { return static_cast<float>(v); }

// Names a text in the list of what was not converted, once; a text
// contained in one already listed ("TEXT" after "MTEXT") is not listed again.
void not_converted(Conversion& conv, const std::string& text) {
  if (conv.unconverted.find(text) == std::string::npos) conv.unconverted += text + kCrLf;
}

// Why an entity is no part of the outline ("" when it may be): it lies on
// a layout, it is a mesh (drawn as zig-zags of lines), or it lies in
// another plane than the drawing's (its coordinates are that plane's).
std::string not_outline(const platform::DxfEntity& e, const std::string& type) {
  if (e.g67 == 1) return "paper space";
  if (type == "POLYLINE" && (e.g70 & 16) != 0) return "polygon mesh";
  if (type == "POLYLINE" && (e.g70 & 64) != 0) return "polyface mesh";
  // A 3D polyline's vertices are the world's coordinates; every other of
  // these lies in the plane its extrusion direction gives.
  const bool planar = type == "ARC" || type == "CIRCLE" || type == "LWPOLYLINE" ||
                      (type == "POLYLINE" && (e.g70 & 8) == 0);
  if (planar && platform::extrusion_sense(e.g210, e.g220, e.g230) == 0) return "not in the XY plane";
  return "";
}

// Converts one entity into conv.rows.  An entity that cannot be converted
// throws before anything of conv changed.
void convert(const platform::DxfEntity& e, bool connect_points, Conversion& conv) {
  const std::string type = upper(e.EntityType);
  conv.rows.clear();
  if (const std::string why = not_outline(e, type); !why.empty()) {
    not_converted(conv, e.EntityType + " (" + why + ")");
    return;
  }
  const bool known = type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "POINT" ||
                     type == "POLYLINE" || type == "LWPOLYLINE";
  if (known && !e.complete) throw EntityError("the " + e.EntityType + " entity has values that could not be read");
  if (type == "LINE") {
    float x0 = single(e.x0), y0 = single(e.y0), x1 = single(e.x1), y1 = single(e.y1);
    // The rows hold Singles, so "ends there" is exact in single precision.
    if (x1 == conv.lastx && y1 == conv.lasty) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    conv.rows.push_back({model::SEG_LINE, x0, y0, x1, y1, 0, 0});
    conv.lastx = x1;
    conv.lasty = y1;
  } else if (type == "ARC") {
    const double a0 = e.g50 / 57.29578, a1 = e.g51 / 57.29578;
    const DxfRow arc{model::SEG_CCW_ARC,
                     single(e.x0 + e.g40 * std::cos(a0)),
                     single(e.y0 + e.g40 * std::sin(a0)),
                     single(e.x0 + e.g40 * std::cos(a1)),
                     single(e.y0 + e.g40 * std::sin(a1)),
                     single(e.x0),
                     single(e.y0)};
    conv.rows.push_back(arc);
    conv.lastx = arc.x1;
    conv.lasty = arc.y1;
  } else if (type == "CIRCLE") {
    const float sx = single(e.x0 + e.g40), sy = single(e.y0);
    conv.rows.push_back({model::SEG_CW_ARC, sx, sy, sx, sy, single(e.x0), single(e.y0)});
    conv.lastx = sx;
    conv.lasty = sy;
  } else if (type == "POINT") {
    const float px = single(e.x0), py = single(e.y0);
    if (conv.have_point && connect_points) conv.rows.push_back({model::SEG_LINE, conv.pointx, conv.pointy, px, py, 0, 0});
    conv.have_point = true;
    conv.pointx = conv.lastx = px;
    conv.pointy = conv.lasty = py;
  } else if (type == "POLYLINE" || type == "LWPOLYLINE") {
    // One row per pair of vertices; the bulge of a pair's first vertex
    // makes it an arc.  A polyline leaves the last end point alone.
    const auto& v = e.Vertexes;
    for (size_t k = 1; k < v.size(); ++k)
      conv.rows.push_back(polyline_segment(v[k - 1].x0, v[k - 1].y0, v[k].x0, v[k].y0, v[k - 1].bulge));
    // A closed polyline gets its closing segment, unless its last vertex
    // already repeats the first.
    if ((e.g70 & 1) != 0 && v.size() >= 2 &&
        (single(v.back().x0) != single(v.front().x0) || single(v.back().y0) != single(v.front().y0)))
      conv.rows.push_back(polyline_segment(v.back().x0, v.back().y0, v.front().x0, v.front().y0, v.back().bulge));
    // The curve is imported through its fit vertices; the frame around it not.
    if (e.frame_points > 0) not_converted(conv, e.EntityType + " (spline frame points)");
  } else {
    not_converted(conv, e.EntityType);
  }
}

// Appends the rows of one entity to the drawing table.
void append(const std::vector<DxfRow>& rows) {
  auto& t = model::tables();
  for (const auto& r : rows) {
    const int n = t.segcount + 1;
    if (n > model::kMaxRows || !Tesk37_A::grow_seg_arrays(n)) throw TableFull{};
    store_dxf_row(n, r);
    t.segcount = static_cast<int16_t>(n);
  }
}

}  // namespace

void store_dxf_row(int i, const DxfRow& r) {
  constexpr int16_t kPen = 8;
  Tesk37_A::set_seg(i, r.sgtype, kPen, r.x0, r.y0, r.x1, r.y1, r.xc, r.yc);
}

DxfRow polyline_segment(double x0, double y0, double x1, double y1, double bulge) {
  const double dx = x1 - x0, dy = y1 - y0;
  if (bulge == 0 || (dx == 0 && dy == 0))
    return {model::SEG_LINE, single(x0), single(y0), single(x1), single(y1), 0, 0};
  // The centre lies on the chord's perpendicular bisector, (1 - b^2) / (4b)
  // chord lengths to the left of the chord (to the right for a negative b):
  // b = 1 is a half circle about the chord's midpoint.
  const double f = (1 - bulge * bulge) / (4 * bulge);
  const double cx = (x0 + x1) / 2 - f * dy;
  const double cy = (y0 + y1) / 2 + f * dx;
  return {bulge > 0 ? model::SEG_CCW_ARC : model::SEG_CW_ARC, single(x0), single(y0), single(x1), single(y1),
          single(cx), single(cy)};
}

void DxfImportWindow::Form_Load() { folder_.clear(); }

bool DxfImportWindow::read(const std::string& path) {
  if (reader_.Read(path)) {
    fullpath_ = path;
    messagepath_ = path;
    return true;
  }
  // Nothing of a file that could not be read can be imported.
  support::msg_box(reader_.error(), support::MsgButtons::OK, support::MsgIcon::Exclamation, "Open DXF File");
  fullpath_.clear();
  return false;
}

namespace {

bool is_folder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

// A folder as a full path with its closing separator (a program folder given
// relative to where the program was started names it all the same).
std::string full_folder(const std::string& dir) {
  std::error_code ec;
  std::string full = fs::absolute(dir, ec).string();
  if (ec) full = dir;
  if (!full.empty() && !is_separator(full.back())) full += '/';
  return full;
}

// Where the open dialog starts when no folder is remembered: the program's
// DXF folder, made when it is missing, or failing that the drawing folder.
std::string dxf_folder() {
  const std::string dxf = full_folder(settings().programdir + "DXF/");
  std::error_code ec;
  fs::create_directories(dxf, ec);
  if (is_folder(dxf)) return dxf;
  return full_folder(settings().drawingdir);
}

}  // namespace

void DxfImportWindow::OpenDXFFile() {
  if (!is_folder(folder_)) folder_ = dxf_folder();
  const std::string start = folder_;
  const std::string chosen = support::ui().open_file_dialog(start, "*.DXF", "Open DXF File");
  // Cancel: no file to import from this dialog (the reader keeps the
  // previous one for a window already shown).
  if (chosen.empty() || chosen.find('*') != std::string::npos) {
    fullpath_.clear();
    return;
  }
  if (!read(chosen)) return;
  std::string dir, name;
  Tesk37_X::SplitPath(chosen, dir, name);
  if (!dir.empty() && is_separator(dir.back())) folder_ = dir;
  if (!name.empty()) basename_ = name.size() >= 5 && name[name.size() - 4] == '.' ? name.substr(0, name.size() - 4) : name;
}

void DxfImportWindow::OpenDXFFile_From_DragDrop(const std::string& Path, const std::string& Name) {
  if (Name.size() < 4 || upper(Name.substr(Name.size() - 4)) != ".DXF") return;
  if (!read(Path + Name)) return;
  if (!Path.empty()) basename_ = Name.substr(0, Name.size() - 4);
}

void import_dxf_entities(const std::vector<platform::DxfEntity>& entities, bool connect_points, bool auto_align,
                         const std::string& message_path) {
  auto& t = model::tables();
  Conversion conv;
  const int first = t.segcount + 1;
  for (const auto& e : entities) {
    try {
      convert(e, connect_points, conv);
      append(conv.rows);
    } catch (const TableFull&) {
      break;  // the user was told the drawing is full
    } catch (...) {
      // Yes goes on with the next entity; the one that failed is dropped.
      const support::VbError err = support::current_error();
      const auto answer = support::msg_box("Error Importing DXF File:  " + err.Description + kCrLf + kCrLf +
                                               "Would you like to continue importing this file?",
                                           support::MsgButtons::YesNo, support::MsgIcon::Question);
      if (answer != support::MsgResult::Yes) break;
    }
  }
  if (!conv.unconverted.empty()) {
    support::msg_box(std::string("The following drawing entities were found in ") + message_path +
                         " but were not able to be converted.  The resulting .CNC file may not be complete." +
                         kCrLf + kCrLf + conv.unconverted + kCrLf + "To insure that all drawing entities " +
                         "are converted, convert your drawing to only lines and arcs before saving " +
                         "it as a .DXF file.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "DXF Conversion Error");
  }
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  if (auto_align && Utilities::GetSegmentRangeExtents(first, t.segcount, xmin, ymin, xmax, ymax))
    editing::move_rows(-xmin, -ymin, first);
  frmMain::mnuViewZoomExtents();
}

void DxfImportWindow::cmdImport2Tesk_Click() {
  import_dxf_entities(reader_.Entities(), ConnectPoints, AutoAlign, messagepath_);
  if (!basename_.empty()) settings().DXFFileName = basename_;
}

DxfImportWindow& dxf_import() {
  static DxfImportWindow* w = support::module_instance<DxfImportWindow>();
  return *w;
}

std::function<void()>& show_dxf_import_window() {
  static std::function<void()> show;
  return show;
}

}  // namespace document
