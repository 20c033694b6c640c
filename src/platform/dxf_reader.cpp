#include "platform/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Collects the entities of the ENTITIES section.  dxflib reports every group
// code and value (processCodeValuePair), which gives the order and the type
// names of all entities, also those it has no callback for; the geometry of
// the supported ones comes from its callbacks, queued per type and matched
// to the type sequence in order.
// What the groups of one entity say of where it lies, read as they pass.
struct Placement {
  int g67 = 0;
  double g210 = 0, g220 = 0, g230 = 1;
};

class Collector : public DL_CreationAdapter {
 public:
  std::vector<std::string> sequence;                 // entity types in file order
  std::vector<Placement> placement;                  // of each entity of sequence
  std::map<std::string, std::deque<DxfEntity>> geometry;  // per upper-case type
  bool saw_eof = false;
  bool saw_entities = false;

  // dxflib hands every group here before it handles it, and an entity's
  // geometry to the callbacks below when the next entity starts: by then
  // `finished_` names the entity (and the vertex flags) the callback is for.
  void processCodeValuePair(unsigned int code, const std::string& raw) override {
    std::string value = trim(raw);
    if (code == 0) {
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
        sequence.push_back(value);
        placement.emplace_back();
        current_ = static_cast<int>(sequence.size()) - 1;
      }
    } else if (code == 2 && expect_section_name_) {
      in_entities_ = value == "ENTITIES";
      if (in_entities_) saw_entities = true;
      expect_section_name_ = false;
    } else if (in_vertex_ && code == 70) {
      vertex_flags_ = std::atoi(value.c_str());
    } else if (current_ >= 0) {
      Placement& p = placement[static_cast<size_t>(current_)];
      if (code == 67) p.g67 = std::atoi(value.c_str());
      if (code == 210) p.g210 = std::atof(value.c_str());
      if (code == 220) p.g220 = std::atof(value.c_str());
      if (code == 230) p.g230 = std::atof(value.c_str());
    }
  }

  void addBlock(const DL_BlockData&) override { in_block_ = true; }
  void endBlock() override { in_block_ = false; }

  void addLine(const DL_LineData& d) override {
    if (in_block_) return;
    DxfEntity e;
    e.EntityType = "LINE";
    e.x0 = d.x1, e.y0 = d.y1, e.x1 = d.x2, e.y1 = d.y2;
    push(e);
  }
  void addPoint(const DL_PointData& d) override {
    if (in_block_) return;
    DxfEntity e;
    e.EntityType = "POINT";
    e.x0 = d.x, e.y0 = d.y;
    push(e);
  }
  void addArc(const DL_ArcData& d) override {
    if (in_block_) return;
    DxfEntity e;
    e.EntityType = "ARC";
    e.x0 = d.cx, e.y0 = d.cy, e.g40 = d.radius, e.g50 = d.angle1, e.g51 = d.angle2;
    if (mirrored()) {
      // Seen from +Z the arc runs clockwise from 180-a1 to 180-a2, which is
      // the counter-clockwise arc from 180-a2 to 180-a1.
      e.x0 = -e.x0;
      double a1 = 180.0 - d.angle2, a2 = 180.0 - d.angle1;
      e.g50 = normalize_degrees(a1);
      e.g51 = normalize_degrees(a2);
    }
    push(e);
  }
  void addCircle(const DL_CircleData& d) override {
    if (in_block_) return;
    DxfEntity e;
    e.EntityType = "CIRCLE";
    e.x0 = mirrored() ? -d.cx : d.cx, e.y0 = d.cy, e.g40 = d.radius;
    push(e);
  }
  void addPolyline(const DL_PolylineData& d) override {
    if (in_block_) {
      polyline_ = nullptr;
      return;
    }
    DxfEntity e;
    e.EntityType = pending_polyline_type();
    e.g70 = d.flags;
    polyline_mirrored_ = mirrored();
    push(e);
    polyline_ = &geometry[upper(e.EntityType)].back();
  }
  void addVertex(const DL_VertexData& d) override {
    if (in_block_ || polyline_ == nullptr) return;
    // A spline-fit polyline keeps its frame's control points as vertices
    // too; they are not on the curve.
    if (polyline_->EntityType == "POLYLINE" && (finished_vertex_flags_ & 16) != 0) {
      ++polyline_->frame_points;
      return;
    }
    DxfVertex v{d.x, d.y, d.bulge};
    if (polyline_mirrored_) {
      v.x0 = -v.x0;
      v.bulge = -v.bulge;
    }
    polyline_->Vertexes.push_back(v);
  }
  void endSequence() override { polyline_ = nullptr; }

 private:
  bool in_entities_ = false;
  bool expect_section_name_ = false;
  int current_ = -1, finished_ = -1;  // entities of sequence being read, just read
  bool in_vertex_ = false;
  int vertex_flags_ = 0, finished_vertex_flags_ = 0;
  bool in_block_ = false;
  bool polyline_mirrored_ = false;
  DxfEntity* polyline_ = nullptr;
  size_t polyline_scan_ = 0;  // sequence entries before it hold no untaken polyline

  static double normalize_degrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
  }

  // The entity whose geometry a callback brings lies in the drawing's
  // plane seen from below.
  bool mirrored() const {
    if (finished_ < 0) return false;
    const Placement& p = placement[static_cast<size_t>(finished_)];
    return extrusion_sense(p.g210, p.g220, p.g230) < 0;
  }

  // dxflib reports POLYLINE and LWPOLYLINE through the same callback; the
  // type sequence tells which one it is: the first polyline type after the
  // one the previous callback took (so a file of many polylines is scanned
  // once, not once per polyline).
  std::string pending_polyline_type() {
    for (; polyline_scan_ < sequence.size(); ++polyline_scan_) {
      std::string u = upper(sequence[polyline_scan_]);
      if (u == "POLYLINE" || u == "LWPOLYLINE") {
        ++polyline_scan_;
        return u;
      }
    }
    return "POLYLINE";
  }

  void push(const DxfEntity& e) {
    auto& q = geometry[e.EntityType];
    // Polyline pointers into the deque stay valid: deque push_back keeps references.
    q.push_back(e);
  }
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
  if (probe.tellg() <= 0) {
    error_ = "The file " + path + " is empty.";
    return false;
  }
  probe.close();
  if (is_binary_dxf(path)) {
    error_ = "The file " + path + " is a binary DXF file; only ASCII DXF files can be read.";
    return false;
  }

  Collector c;
  DL_Dxf dxf;
  bool ok = false;
  try {
    ok = dxf.in(path, &c);
  } catch (const std::exception& e) {
    error_ = "The file " + path + " could not be read: " + e.what();
    return false;
  }
  if (!ok) {
    error_ = "Cannot open the file " + path + ".";
    return false;
  }
  if (!c.saw_entities || !c.saw_eof) {
    error_ = "The file " + path + " is not a complete DXF file (" +
             (c.saw_entities ? "it ends before its end-of-file marker" : "it has no ENTITIES section") + ").";
    return false;
  }

  for (size_t k = 0; k < c.sequence.size(); ++k) {
    const std::string& type = c.sequence[k];
    DxfEntity e;
    auto it = c.geometry.find(upper(type));
    if (it != c.geometry.end() && !it->second.empty()) {
      e = std::move(it->second.front());
      it->second.pop_front();
    } else {
      static const char* const kWithValues[] = {"LINE", "ARC", "CIRCLE", "POINT", "POLYLINE", "LWPOLYLINE"};
      for (const char* known : kWithValues)
        if (upper(type) == known) e.complete = false;
    }
    e.EntityType = type;
    const Placement& p = c.placement[k];
    e.g67 = p.g67;
    e.g210 = p.g210, e.g220 = p.g220, e.g230 = p.g230;
    entities_.push_back(std::move(e));
  }
  return true;
}

}  // namespace platform
