#include "platform/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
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
class Collector : public DL_CreationAdapter {
 public:
  std::vector<std::string> sequence;                 // entity types in file order
  std::map<std::string, std::deque<DxfEntity>> geometry;  // per upper-case type
  bool saw_eof = false;
  bool saw_entities = false;

  void processCodeValuePair(unsigned int code, const std::string& raw) override {
    std::string value = trim(raw);
    if (code == 0) {
      expect_section_name_ = false;
      if (value == "SECTION") {
        expect_section_name_ = true;
      } else if (value == "ENDSEC") {
        in_entities_ = false;
      } else if (value == "EOF") {
        saw_eof = true;
      } else if (in_entities_ && value != "VERTEX" && value != "SEQEND") {
        sequence.push_back(value);
      }
    } else if (code == 2 && expect_section_name_) {
      in_entities_ = value == "ENTITIES";
      if (in_entities_) saw_entities = true;
      expect_section_name_ = false;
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
  bool in_block_ = false;
  bool polyline_mirrored_ = false;
  DxfEntity* polyline_ = nullptr;
  size_t polyline_scan_ = 0;  // sequence entries before it hold no untaken polyline

  static double normalize_degrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
  }

  bool mirrored() {
    DL_Extrusion* x = getExtrusion();
    if (x == nullptr) return false;
    const double* dir = x->getDirection();
    return dir[2] < 0 && std::fabs(dir[0]) < 1.0 / 64 && std::fabs(dir[1]) < 1.0 / 64;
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

  for (const auto& type : c.sequence) {
    auto it = c.geometry.find(upper(type));
    if (it != c.geometry.end() && !it->second.empty()) {
      DxfEntity e = std::move(it->second.front());
      it->second.pop_front();
      e.EntityType = type;
      entities_.push_back(std::move(e));
    } else {
      static const char* const kWithValues[] = {"LINE", "ARC", "CIRCLE", "POINT", "POLYLINE", "LWPOLYLINE"};
      DxfEntity e;
      e.EntityType = type;
      for (const char* k : kWithValues)
        if (upper(type) == k) e.complete = false;
      entities_.push_back(std::move(e));
    }
  }
  return true;
}

}  // namespace platform
