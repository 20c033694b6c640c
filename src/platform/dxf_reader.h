#pragma once
// Our DXF reader: reads one ASCII DXF file (built on dxflib) and offers its
// drawing entities in file order with the named values the import works
// with.  Entities inside block definitions are not offered.
//
// Values are in the drawing's plane: an arc, circle or polyline whose
// extrusion direction is (0, 0, -1) is mirrored into it here (centre and
// vertices mirrored in X, arc angles mirrored and swapped so the arc stays
// counter-clockwise, bulges negated).  One in any other plane keeps its
// object coordinates and says so (g210, g220, g230), as entities of paper
// space (g67) and meshes (g70) say what they are: the caller decides.
#include <string>
#include <vector>

namespace platform {

struct DxfVertex {
  double x0 = 0, y0 = 0;
  double bulge = 0;  // tan(included angle / 4); positive counter-clockwise
};

struct DxfEntity {
  std::string EntityType;  // the type as the file names it ("LINE", "MTEXT", ...)
  // LINE: start (x0, y0), end (x1, y1).  ARC, CIRCLE: centre (x0, y0).
  // POINT: the point (x0, y0).
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double g40 = 0;  // ARC, CIRCLE: radius
  double g50 = 0;  // ARC: start angle, degrees
  double g51 = 0;  // ARC: end angle, degrees
  int g70 = 0;     // POLYLINE, LWPOLYLINE: flags (1 closed, 8 3D polyline, 16 polygon mesh, 64 polyface mesh)
  int g67 = 0;     // 1: the entity lies in paper space (a layout), not in the model
  // The extrusion direction (groups 210, 220, 230): the normal of the plane
  // an arc, circle or 2D polyline lies in.
  double g210 = 0, g220 = 0, g230 = 1;
  std::vector<DxfVertex> Vertexes;  // POLYLINE, LWPOLYLINE
  // POLYLINE: vertices flagged 16, the frame control points of a spline-fit
  // polyline (not on the curve), left out of Vertexes; their count.
  int frame_points = 0;
  // False for an entity of a kind that has values (LINE, ARC, CIRCLE, POINT,
  // POLYLINE, LWPOLYLINE) whose values could not be read.
  bool complete = true;
};

// +1 for an extrusion direction along +Z, -1 along -Z (the drawing's plane
// seen from below), 0 for any other plane.
int extrusion_sense(double x, double y, double z);

class DxfReader {
 public:
  // Reads the file; false with a readable message in error() when the file
  // cannot be opened or is not a complete ASCII DXF file.  On failure the
  // entity list is empty.
  bool Read(const std::string& path);
  const std::vector<DxfEntity>& Entities() const { return entities_; }
  const std::string& error() const { return error_; }

 private:
  std::vector<DxfEntity> entities_;
  std::string error_;
};

}  // namespace platform
