#include "platform/dxf_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/test_support.h"

using platform::DxfEntity;
using platform::DxfReader;

namespace {

std::vector<std::string> types(const DxfReader& r) {
  std::vector<std::string> t;
  for (const auto& e : r.Entities()) t.push_back(e.EntityType);
  return t;
}

const DxfEntity& nth(const DxfReader& r, const std::string& type, int n = 0) {
  for (const auto& e : r.Entities())
    if (e.EntityType == type && n-- == 0) return e;
  throw std::runtime_error("no " + type);
}

}  // namespace

// The fixtures were written by an independent DXF library (make_fixtures.py);
// the values below are the geometry that script asked for.
TEST(DxfReader, R2000EntitiesInFileOrderWithTheirValues) {
  DxfReader r;
  ASSERT_TRUE(r.Read(testing_support::fixture("platform/dxf/mixed_r2000.dxf"))) << r.error();
  EXPECT_EQ(types(r), (std::vector<std::string>{"LINE", "ARC", "CIRCLE", "POINT", "TEXT", "POINT", "LWPOLYLINE",
                                                "LWPOLYLINE", "MTEXT", "SPLINE", "ARC", "CIRCLE", "INSERT"}));
  const auto& line = nth(r, "LINE");
  EXPECT_DOUBLE_EQ(line.x0, 0);
  EXPECT_DOUBLE_EQ(line.x1, 4);
  EXPECT_DOUBLE_EQ(line.y1, 0);
  const auto& arc = nth(r, "ARC");
  EXPECT_DOUBLE_EQ(arc.x0, 2);
  EXPECT_DOUBLE_EQ(arc.y0, 3);
  EXPECT_DOUBLE_EQ(arc.g40, 1);
  EXPECT_DOUBLE_EQ(arc.g50, 0);
  EXPECT_DOUBLE_EQ(arc.g51, 90);
  const auto& circle = nth(r, "CIRCLE");
  EXPECT_DOUBLE_EQ(circle.g40, 1);
  EXPECT_DOUBLE_EQ(nth(r, "POINT", 1).x0, 2);

  const auto& open = nth(r, "LWPOLYLINE", 0);
  EXPECT_EQ(open.g70 & 1, 0);
  ASSERT_EQ(open.Vertexes.size(), 3u);
  EXPECT_DOUBLE_EQ(open.Vertexes[0].bulge, 1.0);
  EXPECT_DOUBLE_EQ(open.Vertexes[2].y0, 7);
  const auto& closed = nth(r, "LWPOLYLINE", 1);
  EXPECT_EQ(closed.g70 & 1, 1);
  ASSERT_EQ(closed.Vertexes.size(), 8u);
  EXPECT_NEAR(closed.Vertexes[1].bulge, 0.41421356, 1e-8);
}

TEST(DxfReader, DownwardExtrusionIsMirroredIntoThePlane) {
  for (const char* file : {"platform/dxf/mixed_r12.dxf", "platform/dxf/mixed_r2000.dxf"}) {
    SCOPED_TRACE(file);
    DxfReader r;
    ASSERT_TRUE(r.Read(testing_support::fixture(file))) << r.error();
    // Arc centre (5, 1), r 2, 0..90 seen from below: centre (-5, 1), CCW 90..180.
    const auto& arc = nth(r, "ARC", 1);
    EXPECT_DOUBLE_EQ(arc.x0, -5);
    EXPECT_DOUBLE_EQ(arc.y0, 1);
    EXPECT_DOUBLE_EQ(arc.g50, 90);
    EXPECT_DOUBLE_EQ(arc.g51, 180);
    const auto& circle = nth(r, "CIRCLE", 1);
    EXPECT_DOUBLE_EQ(circle.x0, -3);
    EXPECT_DOUBLE_EQ(circle.y0, 4);
    // The upward ones are untouched.
    EXPECT_DOUBLE_EQ(nth(r, "ARC", 0).x0, 2);
  }
}

TEST(DxfReader, R12PolylinesCarryBulgesAndClosedFlag) {
  DxfReader r;
  ASSERT_TRUE(r.Read(testing_support::fixture("platform/dxf/mixed_r12.dxf"))) << r.error();
  const auto& open = nth(r, "POLYLINE", 0);
  ASSERT_EQ(open.Vertexes.size(), 3u);
  EXPECT_DOUBLE_EQ(open.Vertexes[0].bulge, 1.0);
  EXPECT_EQ(open.g70 & 1, 0);
  const auto& closed = nth(r, "POLYLINE", 1);
  EXPECT_EQ(closed.g70 & 1, 1);
  EXPECT_EQ(closed.Vertexes.size(), 3u);
  // Block contents are not offered; the insert itself is.
  for (const auto& e : r.Entities()) EXPECT_NE(e.x0, 100);
  EXPECT_EQ(r.Entities().back().EntityType, "INSERT");
}

TEST(DxfReader, EmptyDrawingHasNoEntities) {
  DxfReader r;
  ASSERT_TRUE(r.Read(testing_support::fixture("platform/dxf/empty_r2000.dxf"))) << r.error();
  EXPECT_TRUE(r.Entities().empty());
}

TEST(DxfReader, BadFilesAreRefusedWithAReason) {
  const std::string dir = testing_support::home() + "/dxf/";
  std::string whole = testing_support::read_file(testing_support::fixture("platform/dxf/mixed_r12.dxf"));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty.dxf", "", "is empty"},
      {"garbage.dxf", "this is not a drawing\nat all\n", "not a complete DXF file"},
      {"truncated.dxf", whole.substr(0, whole.size() / 2), "not a complete DXF file"},
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(64, '\x01'), "binary DXF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::write_file(dir + c.name, c.bytes);
    DxfReader r;
    EXPECT_FALSE(r.Read(dir + c.name));
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
    EXPECT_TRUE(r.Entities().empty());
  }
  DxfReader r;
  EXPECT_FALSE(r.Read(dir + "missing.dxf"));
  EXPECT_NE(r.error().find("Cannot open"), std::string::npos);
}

// What is not the part's outline says so: paper space (g67), meshes (g70),
// the plane an entity lies in (g210..g230), and a spline-fit polyline's
// frame control points, which are left out of its vertices.
TEST(DxfReader, EntitiesSayWhereTheyLieAndWhatTheyAre) {
  DxfReader r;
  ASSERT_TRUE(r.Read(testing_support::fixture("platform/dxf/not_outline_r2000.dxf"))) << r.error();
  EXPECT_EQ(types(r), (std::vector<std::string>{"LINE", "POLYLINE", "POLYLINE", "POLYLINE", "ARC", "CIRCLE",
                                                "LWPOLYLINE", "ARC", "LINE", "LWPOLYLINE", "TEXT"}));
  const auto& all = r.Entities();
  for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].g67, k >= 8 ? 1 : 0) << k;
  EXPECT_EQ(all[1].g70 & 16, 16);  // polygon mesh
  EXPECT_EQ(all[2].g70 & 64, 64);  // polyface mesh
  const auto& fit = all[3];
  EXPECT_EQ(fit.frame_points, 3);
  ASSERT_EQ(fit.Vertexes.size(), 3u);  // the fit vertices, on the curve
  EXPECT_DOUBLE_EQ(fit.Vertexes[1].x0, 1);
  EXPECT_DOUBLE_EQ(fit.Vertexes[1].y0, 10.9);
  const struct {
    size_t k;
    double x, y, z;
  } planes[] = {{4, 1, 0, 0}, {5, 0, 0.6, 0.8}, {6, 0, 0.70710678, 0.70710678}, {7, 0, 0, 1}};
  for (const auto& p : planes) {
    SCOPED_TRACE(p.k);
    EXPECT_DOUBLE_EQ(all[p.k].g210, p.x);
    EXPECT_DOUBLE_EQ(all[p.k].g220, p.y);
    EXPECT_DOUBLE_EQ(all[p.k].g230, p.z);
  }
  EXPECT_DOUBLE_EQ(all[4].x0, 5);  // object coordinates, not mirrored
  EXPECT_EQ(platform::extrusion_sense(0, 0, 1), 1);
  EXPECT_EQ(platform::extrusion_sense(1e-17, 0, -1), -1);
  EXPECT_EQ(platform::extrusion_sense(0, 0.6, 0.8), 0);
  EXPECT_EQ(platform::extrusion_sense(0, 0, 0), 0);
}
