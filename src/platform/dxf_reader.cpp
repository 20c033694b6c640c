#include "platform/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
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
class Collector : public DL_CreationAdapter {
 public:
  explicit Collector(std::vector<DxfEntity>& entities) : entities_(entities) {}

  bool saw_eof = false;
  bool saw_entities = false;
  // Rows a geometry callback filled in (entities_ order).
  std::vector<bool> filled;

  void processCodeValuePair(unsigned int code, const std::string& raw) override {
    if (code == 0) {
      const std::string_view value = trim(raw);
      finished_ = current_;
      finished_vertex_flags_ = in_vertex_ ? vertex_flags_ : 0;
      current_ = -1;
      in_vertex_ = false;
      vertex_flags_ = 0;
      expect_section_name_ = false;
      if (value == "SECTION") {
        expect_section_name_ = true;
      } else if (value == "ENDSEC") {
        in_entities_ = false;
      } else if (value == "EOF") {
        saw_eof = true;
      } else if (in_entities_ && value == "VERTEX") {
        in_vertex_ = true;
      } else if (in_entities_ && value != "SEQEND") {
        entities_.emplace_back().EntityType.assign(value);
        filled.push_back(false);
        current_ = static_cast<int>(entities_.size()) - 1;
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
    }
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
  }
  void addVertex(const DL_VertexData& d) override {
    if (in_block_ || polyline_ < 0) return;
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
  std::vector<DxfEntity>& entities_;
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
};

bool is_binary_dxf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[22] = {};
  in.read(head, sizeof head);
  return std::string(head, static_cast<size_t>(in.gcount())).rfind("AutoCAD Binary DXF", 0) == 0;
}

}  // namespace

int extrusion_sense(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  // Files write the normal of the drawing's plane as exact zeros, or with
  // the last digits of a computation.
  if (length == 0 || std::fabs(x) > 1e-9 * length || std::fabs(y) > 1e-9 * length) return 0;
  return z > 0 ? 1 : -1;
}

bool DxfReader::Read(const std::string& path) {
  entities_.clear();
  error_.clear();
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    error_ = "Cannot open the file " + path + ".";
    return false;
  }
  probe.seekg(0, std::ios::end);
  const std::streamoff size = probe.tellg();
  if (size <= 0) {
    error_ = "The file " + path + " is empty.";
    return false;
  }
  probe.close();
  if (is_binary_dxf(path)) {
    error_ = "The file " + path + " is a binary DXF file; only ASCII DXF files can be read.";
    return false;
  }

  Collector c(entities_);
  // Room for the entities of a file of this size written tightly (about
  // 60 bytes each), so the list is rarely moved while it grows.
  entities_.reserve(static_cast<size_t>(std::min<std::streamoff>(size / 64, 1 << 17)));
  DL_Dxf dxf;
  bool ok = false;
  try {
    ok = dxf.in(path, &c);
  } catch (const std::exception& e) {
    entities_.clear();
    error_ = "The file " + path + " could not be read: " + e.what();
    return false;
  }
  if (!ok || !c.saw_entities || !c.saw_eof) {
    entities_.clear();
    if (!ok)
      error_ = "Cannot open the file " + path + ".";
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
