#include "platform/dxf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "common/test_support.h"

using platform::DxfEntity;
using platform::DxfReader;
using platform::DxfVertex;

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
      {"garbage.dxf", "this is not a drawing\nat all\n", "line 1 should hold a group code"},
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

namespace {

// A file of these bytes in the test's folder.
std::string file_of(const std::string& name, const std::string& bytes) {
  const std::string path = testing_support::home() + "/dxf/" + name;
  testing_support::write_file(path, bytes);
  return path;
}

// A DXF file whose ENTITIES section holds these pairs, lines ending in eol.
std::string entities_file(const std::string& name, const std::vector<std::string>& lines,
                          const std::string& eol = "\n") {
  std::string bytes;
  for (const char* l : {"0", "SECTION", "2", "ENTITIES"}) bytes += l + eol;
  for (const std::string& l : lines) bytes += l + eol;
  for (const char* l : {"0", "ENDSEC", "0", "EOF"}) bytes += l + eol;
  return file_of(name, bytes);
}

// Characters that tell where in a long value a cut fell.
std::string digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

std::vector<std::string> a_line(double x0, double y0, double x1, double y1) {
  return {"0", "LINE", "8", "0", "10", std::to_string(x0), "20", std::to_string(y0),
          "11", std::to_string(x1), "21", std::to_string(y1)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The lines dxflib is given: the file's lines one for one, each with a line
// end dxflib knows and none longer than it holds.  Every case is read with
// reads of a few bytes too, so that line ends fall across them.
TEST(DxfLineFile, LinesOfAnyLengthAndAnyLineEnd) {
  const std::string long1500 = digits(1500);
  const std::string first1022 = long1500.substr(0, 1022);
  const std::string blanks1022(1022, ' ');
  auto nuls = [](size_t n) { return std::string(n, '\0'); };
  struct Case {
    const char* name;
    std::string bytes;
    std::string lines;
    std::vector<std::pair<long, size_t>> cuts;  // line index, length in the file
    long nul = -1;                              // the index of the first line holding a NUL
  } cases[] = {
      {"LF passes as it is", "0\nLINE\n", "0\nLINE\n", {}},
      {"CR LF passes as it is", "0\r\nLINE\r\n", "0\r\nLINE\r\n", {}},
      {"CR alone ends a line", "0\rLINE\r8\r0\r", "0\nLINE\n8\n0\n", {}},
      {"mixed line ends", "a\r\nb\rc\nd", "a\r\nb\nc\nd", {}},
      {"CR CR is an empty line between", "a\r\rb\r", "a\n\nb\n", {}},
      {"CR LF CR LF", "\r\n\r\n", "\r\n\r\n", {}},
      {"a CR last in the file", "a\r", "a\n", {}},
      {"1022 characters come whole", digits(1022) + "\nx\n", digits(1022) + "\nx\n", {}},
      {"1021 characters and CR LF come whole", digits(1021) + "\r\nx\r\n", digits(1021) + "\r\nx\r\n", {}},
      // 1022 characters, CR and LF are more than dxflib holds: the CR goes.
      {"1022 characters and CR LF lose the CR", digits(1022) + "\r\nx\r\n", digits(1022) + "\nx\r\n", {}},
      {"1023 characters are cut to 1022", digits(1023) + "\nx\n", digits(1022) + "\nx\n", {{0, 1023}}},
      {"a long value between CR LF lines", "1\r\n" + long1500 + "\r\n11\r\n", "1\r\n" + first1022 + "\n11\r\n",
       {{1, 1500}}},
      {"a long value between lines ending in CR", "1\r" + long1500 + "\r11\r", "1\n" + first1022 + "\n11\n",
       {{1, 1500}}},
      {"a long last line without a line end", "1\n" + long1500, "1\n" + first1022, {{1, 1500}}},
      {"two long lines", long1500 + "\n2\n" + digits(5000) + "\r\n", first1022 + "\n2\n" + digits(1022) + "\n",
       {{0, 1500}, {2, 5000}}},
      {"an empty file", "", "", {}},
      // What a CR LF written through a text-mode stream becomes: one line
      // end in a file whose first line ends so.
      {"CR CR LF is one line end", "0\r\r\nLINE\r\r\n8\r\r\n", "0\r\nLINE\r\n8\r\n", {}},
      {"CR CR LF throughout, an empty value too", "0\r\r\nA\r\r\n1\r\r\n\r\r\n9\r\r\n",
       "0\r\nA\r\n1\r\n\r\n9\r\n", {}},
      {"1022 characters and CR CR LF lose the CRs", digits(1022) + "\r\r\nx\r\r\n", digits(1022) + "\nx\r\n", {}},
      // Elsewhere a group code's line (0, 2, ...) ended by a CR alone, then
      // its empty value ending CR LF.
      {"CR CR LF after a group code in a CR LF file", "0\r\nA\r\n1\r\r\n9\r\nB\r\n", "0\r\nA\r\n1\n\r\n9\r\nB\r\n",
       {}},
      {"CR CR LF after a group code in an LF file", "0\nA\n1\r\r\n9\nB\n", "0\nA\n1\n\r\n9\nB\n", {}},
      {"CR CR LF after a group code in a CR file", "0\rA\r1\r\r\n9\rB\r", "0\nA\n1\n\r\n9\nB\n", {}},
      // After a value's line the empty line would stand for a group code.
      {"CR CR LF after a value in a CR LF file", "0\r\nA\r\n1\r\nB\r\r\n9\r\n", "0\r\nA\r\n1\r\nB\r\n9\r\n", {}},
      {"CR CR LF last, and a CR alone before LF", "a\r\n\r\r\n", "a\r\n\r\n", {}},
      {"CR CR CR LF: a CR alone, then CR CR LF", "a\r\r\r\nb\r\r\n", "a\n\r\nb\n\r\n", {}},
      // A group code's line (0, 2, ...) loses its leading blanks; a value's
      // line keeps them.
      {"blanks before a group code go", "  10\n  1.5\n\t 20\n\t 2\n", "10\n  1.5\n20\n\t 2\n", {}},
      {"1022 blanks before a group code", blanks1022 + "10\r\n1.5\r\n", "10\r\n1.5\r\n", {}},
      {"5000 blanks before a group code", std::string(5000, ' ') + "10\n1.5\n", "10\n1.5\n", {}},
      {"blanks after a group code are no cut", "10" + std::string(2000, ' ') + "\nx\n",
       "10" + std::string(1020, ' ') + "\nx\n", {}},
      {"a group code cut after its blanks", "10" + std::string(1100, ' ') + "7\nx\n",
       "10" + std::string(1020, ' ') + "\nx\n", {{0, 1103}}},
      {"a long group code after blanks is cut", std::string(10, ' ') + digits(1030) + "\nx\n",
       digits(1022) + "\nx\n", {{0, 1040}}},
      {"a long value after blanks is cut", "1\n" + std::string(1100, ' ') + "4.0\n",
       "1\n" + std::string(1022, ' ') + "\n", {{1, 1103}}},
      // The first NUL is found wherever it falls.
      {"a NUL at the start of a line", "0\nLINE\n" + nuls(1) + "10\n1\n", "0\nLINE\n" + nuls(1) + "10\n1\n", {}, 2},
      {"NULs inside a value", "10\n1." + nuls(2) + "5\n", "10\n1." + nuls(2) + "5\n", {}, 1},
      {"NULs over the line ends", "10\n1" + nuls(6), "10\n1" + nuls(6), {}, 1},
      {"a NUL in the cut part of a line", "1\n" + digits(1500) + nuls(1) + "\nx\n", "1\n" + digits(1022) + "\nx\n",
       {{1, 1501}}, 1},
  };
  for (const auto& c : cases) {
    for (size_t buffer : {2, 3, 7, 1024, 1 << 16}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(buffer));
      platform::DxfLineFile lines(buffer);
      ASSERT_TRUE(lines.open(file_of("lines.dxf", c.bytes)));
      std::string got;
      char chunk[97];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, lines.file())) > 0;) got.append(chunk, n);
      EXPECT_EQ(got, c.lines);
      std::vector<std::pair<long, size_t>> cuts;
      for (const auto& cut : lines.cuts()) cuts.emplace_back(cut.index, cut.length);
      EXPECT_EQ(cuts, c.cuts);
      EXPECT_EQ(lines.nul_line(), c.nul);
      EXPECT_FALSE(lines.failed());
    }
  }
  platform::DxfLineFile missing;
  EXPECT_FALSE(missing.open(testing_support::home() + "/no such file.dxf"));
}

// A group code's line (the first line and every other one after it) holds
// a whole number, blanks around it; the first that does not is named, as
// from there dxflib would take each code for a value and each value for a
// code.  A last line without its line end is not judged: the file is cut
// short, which the reader tells.
TEST(DxfLineFile, TheFirstGroupCodesLineThatHoldsNoNumberIsNamed) {
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    long bad;  // its index, -1: none
  } cases[] = {
      {"codes and values", "0\nSECTION\n2\nENTITIES\n", -1},
      {"blanks, signs and an empty value", "  0\n\n 10 \t\n1\n+10\n1\n-1\n1\n", -1},
      {"a byte order mark before the first code", "\xEF\xBB\xBF  0\nSECTION\n", -1},
      {"5000 blanks before a code", std::string(5000, ' ') + "10\nx\n", -1},
      {"1100 blanks after a code", "10" + std::string(1100, ' ') + "\nx\n", -1},
      {"a last line without its end", "0\nA\nB", -1},
      {"a CR alone, then an empty CR LF line, after a code", "0\r\nA\r\n1\r\r\n9\r\nB\r\n", -1},
      {"a value where the first code belongs", "SECTION\n0\n", 0},
      {"a part of a byte order mark", "\xEF\xBB" "0\nA\n", 0},
      {"a byte order mark after the first line", "0\nA\n\xEF\xBB\xBF" "1\nB\n", 2},
      {"an empty code", "0\nA\n\nB\n", 2},
      {"blanks alone", "0\nA\n  \nB\n", 2},
      {"two numbers", "0\nA\n1 0\nB\n", 2},
      {"a decimal point", "0\nA\n10.0\nB\n", 2},
      {"a sign alone", "0\nA\n-\nB\n", 2},
      {"a sign after the digits", "0\nA\n10-\nB\n", 2},
      {"a letter after the digits", "0\nA\n1x\nB\n", 2},
      {"a NUL after the digits", "0\nA\n1" + nul + "\nB\n", 2},
      {"the first of two", "0\nA\nB\nC\nD\nE\n", 2},
      {"a value's line missing", "0\nLINE\n8\n10\n1.0\n20\n", 4},
      {"a CR CR LF file with a CR alone before an empty line", "0\r\r\nA\r\r\n1\r\r\n9\r\nB\r\r\n", 4},
  };
  for (const auto& c : cases) {
    for (size_t buffer : {3, 7, 1 << 16}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(buffer));
      platform::DxfLineFile lines(buffer);
      ASSERT_TRUE(lines.open(file_of("codes.dxf", c.bytes)));
      char chunk[97];
      while (std::fread(chunk, 1, sizeof chunk, lines.file()) > 0) {
      }
      EXPECT_EQ(lines.bad_code_line(), c.bad);
    }
  }
}

// Mended: codes and values that went out of step were read on, each value
// taken for a code: the file came in without its entities, with made-up
// types in the box, or was refused for a section it has.  It is refused
// naming the line where a group code should stand.
TEST(DxfReader, CodesAndValuesOutOfStepRefuseTheFileNamingTheLine) {
  auto refusal = [](const std::string& path, long line) {
    return "The file " + path + " cannot be read as a DXF file: line " + std::to_string(line) +
           " should hold a group code (a whole number) and does not, so its codes and values are out of step from "
           "there.";
  };
  // The LINE's layer has lost its value (line 8 holds its group 10), so
  // its X (line 9) stands where a group code belongs.
  {
    const std::string path = file_of("step.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n10\n1.0\n20\n2.0\n11\n3.0\n21\n"
                                                 "4.0\n0\nENDSEC\n0\nEOF\n");
    DxfReader r;
    EXPECT_FALSE(r.Read(path));
    EXPECT_EQ(r.error(), refusal(path, 9));
    EXPECT_TRUE(r.Entities().empty());
  }
  // A file whose first line ends CR CR LF reads every CR CR LF as one line
  // end: where its header's `  1` ended in a CR alone before its empty
  // value, the next code ("  9") is taken for that value, and the name
  // after it ("$DIMASO") stands where a code belongs.
  std::string bytes = testing_support::read_file(testing_support::fixture("platform/dxf/EOL_CR_THEN_EMPTY_CRLF.dxf"));
  const size_t at = bytes.find("\r\r\n");
  ASSERT_NE(at, std::string::npos);
  const long code_line = std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n') + 1;
  ASSERT_EQ(bytes.compare(bytes.find('\n', at + 3) + 1, 7, "$DIMASO"), 0);
  ASSERT_EQ(bytes.compare(0, 5, "  0\r\n"), 0);
  bytes.insert(3, "\r");
  const std::string path = file_of("first_crcrlf.dxf", bytes);
  DxfReader r;
  EXPECT_FALSE(r.Read(path));
  EXPECT_EQ(r.error(), refusal(path, code_line + 2));
}

// Mended: a CR CR LF after a group code was always one line end.  In a
// file of CR LF lines it is the code's line ended by a CR alone and the
// code's empty value: the file comes in whole, as its twin with CR LF
// alone does.
TEST(DxfReader, ACrAloneBeforeAnEmptyValueEndsTheCodesLine) {
  const std::string name = testing_support::fixture("platform/dxf/EOL_CR_THEN_EMPTY_CRLF.dxf");
  std::string crlf = testing_support::read_file(name);
  const size_t at = crlf.find("\r\r\n");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(crlf.find("\r\r\n", at + 1), std::string::npos);
  crlf.replace(at, 3, "\r\n\r\n");
  DxfReader twin, r;
  ASSERT_TRUE(twin.Read(file_of("EOL_CRLF_TWIN.dxf", crlf))) << twin.error();
  ASSERT_TRUE(r.Read(name)) << r.error();
  EXPECT_EQ(types(r), (std::vector<std::string>{"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "MTEXT"}));
  EXPECT_EQ(types(r), types(twin));
  for (size_t k = 0; k < r.Entities().size(); ++k) {
    const DxfEntity &a = r.Entities()[k], &b = twin.Entities()[k];
    SCOPED_TRACE(a.EntityType);
    EXPECT_EQ(std::vector<double>({a.x0, a.y0, a.x1, a.y1, a.g40, a.g50, a.g51}),
              std::vector<double>({b.x0, b.y0, b.x1, b.y1, b.g40, b.g50, b.g51}));
    EXPECT_EQ(a.Vertexes.size(), b.Vertexes.size());
    EXPECT_EQ(a.line, b.line);
    EXPECT_TRUE(a.complete);
  }
}

// Mended: a second ENTITIES section after the end-of-file marker added its
// LINE.  Nothing after the marker is read, whatever it holds.
TEST(DxfReader, NothingAfterTheEndOfFileMarkerIsRead) {
  const std::string name = testing_support::fixture("platform/dxf/ENTITIES_AFTER_EOF.dxf");
  const std::string bytes = testing_support::read_file(name);
  const std::string marker = "\n  0\nEOF\n";
  const size_t end = bytes.find(marker);
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(bytes.find("ENTITIES", end), std::string::npos);
  DxfReader r, up_to_marker;
  ASSERT_TRUE(r.Read(name)) << r.error();
  ASSERT_TRUE(up_to_marker.Read(file_of("up_to_marker.dxf", bytes.substr(0, end + marker.size()))));
  EXPECT_EQ(types(r), (std::vector<std::string>{"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "MTEXT"}));
  EXPECT_EQ(types(r), types(up_to_marker));
  for (const auto& e : r.Entities()) EXPECT_NE(e.x0, 500) << e.EntityType;

  const std::vector<std::string> part = a_line(1, 2, 3, 4);
  std::string after_part;
  for (const auto& l : part) after_part += l + "\n";
  struct Case {
    const char* name;
    std::string after;  // what follows the marker
  } cases[] = {
      {"a section", "0\nSECTION\n2\nENTITIES\n" + after_part + "0\nENDSEC\n0\nEOF\n"},
      {"an entity", after_part},
      {"lines out of step", "this is\nno pair\n\n\n"},
      {"a cut line", std::string(3000, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = entities_file("after.dxf", part);
    testing_support::write_file(path, testing_support::read_file(path) + "\n" + c.after);
    DxfReader after;
    ASSERT_TRUE(after.Read(path)) << after.error();
    ASSERT_EQ(types(after), std::vector<std::string>{"LINE"});
    EXPECT_TRUE(after.OtherCuts().empty());
  }
}

// A value longer than dxflib holds is cut after its group code was read:
// the pairs after it stay in step, whatever the file's line ends, and the
// cut is named with the entity it belongs to.
TEST(DxfReader, AValueOfAnyLengthKeepsThePairsAfterItInStep) {
  for (size_t length : {1021u, 1022u, 1023u, 1500u, 100000u}) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
      SCOPED_TRACE(std::to_string(length) + " characters, line end " + (eol[0] == '\n' ? "LF" : eol[1] ? "CR LF" : "CR"));
      const std::string note = digits(length);
      DxfReader r;
      ASSERT_TRUE(r.Read(entities_file("long.dxf",
                                       a_line(0, 0, 10, 0) +
                                           std::vector<std::string>{"0", "TEXT", "8", "0", "10", "1", "20", "2", "1",
                                                                    note, "40", "2.5"} +
                                           a_line(10, 0, 10, 5),
                                       eol)))
          << r.error();
      EXPECT_EQ(types(r), (std::vector<std::string>{"LINE", "TEXT", "LINE"}));
      const auto& after = nth(r, "LINE", 1);
      EXPECT_DOUBLE_EQ(after.x0, 10);
      EXPECT_DOUBLE_EQ(after.y0, 0);
      EXPECT_DOUBLE_EQ(after.x1, 10);
      EXPECT_DOUBLE_EQ(after.y1, 5);
      EXPECT_TRUE(after.complete);
      // The file's lines: 4 before the entities, 12 of the first LINE.
      const auto& text = nth(r, "TEXT");
      EXPECT_EQ(text.line, 18);
      if (length <= 1022) {
        EXPECT_TRUE(text.cut_values.empty());
      } else {
        ASSERT_EQ(text.cut_values.size(), 1u);
        EXPECT_EQ(text.cut_values[0].line, 26);
        EXPECT_EQ(text.cut_values[0].code, 1);
        EXPECT_FALSE(text.cut_values[0].code_line);
        EXPECT_EQ(text.cut_values[0].length, length);
      }
      EXPECT_TRUE(r.OtherCuts().empty());
    }
  }
}

// A cut number, or a cut group code, leaves the entity's values unknown;
// a cut outside the entities is named on its own.
TEST(DxfReader, CutNumbersAndCutsOutsideTheEntities) {
  const std::string padded = std::string(1100, ' ') + "4.0";  // a number written after 1100 blanks
  const std::string bytes = "999\n" + digits(2000) + "\n0\nSECTION\n2\nENTITIES\n" +
                            "0\nLINE\n10\n1\n20\n2\n11\n" + padded + "\n21\n3\n" +  // lines 7 to 18
                            "0\nLINE\n" + std::string(1030, '1') + "\n7\n10\n1\n20\n1\n11\n2\n21\n2\n" +
                            "0\nARC\n10\n2\n20\n3\n40\n1\n50\n0\n51\n90\n0\nENDSEC\n0\nEOF\n";
  DxfReader r;
  ASSERT_TRUE(r.Read(file_of("cut numbers.dxf", bytes))) << r.error();
  ASSERT_EQ(types(r), (std::vector<std::string>{"LINE", "LINE", "ARC"}));
  const auto& all = r.Entities();
  EXPECT_FALSE(all[0].complete);
  ASSERT_EQ(all[0].cut_values.size(), 1u);
  EXPECT_EQ(all[0].cut_values[0].line, 14);
  EXPECT_EQ(all[0].cut_values[0].code, 11);
  EXPECT_EQ(all[0].cut_values[0].length, 1103u);
  EXPECT_FALSE(all[1].complete);
  ASSERT_EQ(all[1].cut_values.size(), 1u);
  EXPECT_EQ(all[1].cut_values[0].line, 19);
  EXPECT_TRUE(all[1].cut_values[0].code_line);
  EXPECT_EQ(all[1].cut_values[0].length, 1030u);
  // The arc after them comes whole.
  EXPECT_TRUE(all[2].complete);
  EXPECT_DOUBLE_EQ(all[2].g40, 1);
  EXPECT_DOUBLE_EQ(all[2].g51, 90);
  ASSERT_EQ(r.OtherCuts().size(), 1u);
  EXPECT_EQ(r.OtherCuts()[0].line, 2);
  EXPECT_EQ(r.OtherCuts()[0].code, 999);
  EXPECT_EQ(r.OtherCuts()[0].length, 2000u);
}

// An LWPOLYLINE takes the vertices the file gives, whatever its count
// (group 90) says, and tells the count.  A count dxflib would reserve room
// for (four times, in 32 bits) is never its to reserve: 1073741824 once
// overran its buffer, 100000000 took 3 GB and seconds; SPLINE and LEADER
// counts likewise.
TEST(DxfReader, LwpolylineTakesTheVerticesTheFileGives) {
  const std::vector<std::string> three = {"10", "0", "20", "0", "42", "0.5", "10", "10", "20", "0",
                                          "10", "10", "20", "5"};
  const std::vector<DxfVertex> want = {{0, 0, 0.5}, {10, 0, 0}, {10, 5, 0}};
  struct Case {
    const char* name;
    std::vector<std::string> count;  // the group 90 pair, if any
    platform::DxfCount state;
    long long g90;
  } cases[] = {
      {"count right", {"90", "3"}, platform::DxfCount::Given, 3},
      {"no count", {}, platform::DxfCount::Missing, 0},
      {"count too small", {"90", "2"}, platform::DxfCount::Given, 2},
      {"count of one", {"90", "1"}, platform::DxfCount::Given, 1},
      {"count too large", {"90", "5"}, platform::DxfCount::Given, 5},
      {"count negative", {"90", "-3"}, platform::DxfCount::Given, -3},
      {"count of 2^30", {"90", "1073741824"}, platform::DxfCount::Given, 1073741824},
      {"count of 10^8", {"90", "100000000"}, platform::DxfCount::Given, 100000000},
      // Beyond 32 bits: dxflib's reading kept 1215752191 of it.
      {"count of 99999999999", {"90", "99999999999"}, platform::DxfCount::Given, 99999999999},
      {"count with a sign and blanks", {"90", " +3 "}, platform::DxfCount::Given, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A polyline with a count before it, so that none is left over from it.
    const std::vector<std::string> before = {"0", "LWPOLYLINE", "90", "2", "10", "7", "20", "7", "10", "8", "20", "8"};
    DxfReader r;
    ASSERT_TRUE(r.Read(entities_file(
        "lw.dxf", before + std::vector<std::string>{"0", "LWPOLYLINE", "8", "0"} + c.count +
                      std::vector<std::string>{"70", "1"} + three +
                      std::vector<std::string>{"0", "SPLINE", "72", "1073741824", "73", "1073741824", "74",
                                               "1073741824", "10", "1", "20", "1", "0", "LEADER", "76",
                                               "1073741824", "10", "1", "20", "1"} +
                      a_line(1, 2, 3, 4))))
        << r.error();
    EXPECT_EQ(types(r), (std::vector<std::string>{"LWPOLYLINE", "LWPOLYLINE", "SPLINE", "LEADER", "LINE"}));
    const auto& lw = r.Entities()[1];
    EXPECT_EQ(lw.count, c.state);
    EXPECT_EQ(lw.g90, c.g90);
    // As the file writes it, blanks aside.
    EXPECT_EQ(lw.g90_text, c.count.empty() ? "" : c.count[1] == " +3 " ? "+3" : c.count[1]);
    EXPECT_EQ(lw.g70, 1);
    EXPECT_EQ(lw.line, 18);
    EXPECT_TRUE(lw.complete);
    ASSERT_EQ(lw.Vertexes.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_DOUBLE_EQ(lw.Vertexes[k].x0, want[k].x0) << k;
      EXPECT_DOUBLE_EQ(lw.Vertexes[k].y0, want[k].y0) << k;
      EXPECT_DOUBLE_EQ(lw.Vertexes[k].bulge, want[k].bulge) << k;
    }
    EXPECT_EQ(r.Entities()[0].Vertexes.size(), 2u);
    EXPECT_DOUBLE_EQ(r.Entities()[4].x1, 3);
  }
}

// Seen from below, an LWPOLYLINE's vertices are mirrored into the plane
// and its bulges turn the other way, though its extrusion comes after them.
TEST(DxfReader, LwpolylineFromBelowIsMirrored) {
  DxfReader r;
  ASSERT_TRUE(r.Read(entities_file("lw below.dxf", {"0", "LWPOLYLINE", "10", "1", "20", "2", "42", "0.5", "10", "3",
                                                    "20", "4", "210", "0", "220", "0", "230", "-1"})))
      << r.error();
  const auto& lw = nth(r, "LWPOLYLINE");
  EXPECT_EQ(lw.count, platform::DxfCount::Missing);
  ASSERT_EQ(lw.Vertexes.size(), 2u);
  EXPECT_DOUBLE_EQ(lw.Vertexes[0].x0, -1);
  EXPECT_DOUBLE_EQ(lw.Vertexes[0].y0, 2);
  EXPECT_DOUBLE_EQ(lw.Vertexes[0].bulge, -0.5);
  EXPECT_DOUBLE_EQ(lw.Vertexes[1].x0, -3);
}

// A NUL before the end-of-file marker refuses the file with its line:
// dxflib reads a line only up to a NUL (and one that starts with a NUL not
// at all, keeping the line before), so values would come in that the file
// does not hold.  NULs after the marker pad the file and are no part of it.
TEST(DxfReader, ANulBeforeTheEndRefusesTheFileWithItsLine) {
  const std::string nul(1, '\0');
  // Lines 1 to 4 open the section, the LINE is lines 5 to 14.
  const std::string head = "0\nSECTION\n2\nENTITIES\n";
  const std::string line = "0\nLINE\n10\n1.0\n20\n2.0\n11\n3.0\n21\n4.0\n";
  const std::string tail = "0\nENDSEC\n0\nEOF\n";  // lines 15 to 18
  struct Case {
    const char* name;
    std::string bytes;
    long line;  // the line named, 0: the file is read
  } cases[] = {
      {"a NUL before a number", head + "0\nLINE\n10\n" + nul + "1.0\n20\n2.0\n11\n3.0\n21\n4.0\n" + tail, 8},
      {"a NUL before a group code", head + "0\nLINE\n10\n1.0\n" + nul + "20\n2.0\n11\n3.0\n21\n4.0\n" + tail, 9},
      {"a NUL after a number", head + "0\nLINE\n10\n1.0" + nul + "\n20\n2.0\n11\n3.0\n21\n4.0\n" + tail, 8},
      {"a NUL in a type name", head + "0\nLI" + nul + "NE\n10\n1.0\n20\n2.0\n11\n3.0\n21\n4.0\n" + tail, 6},
      {"a NUL in a comment before the sections", "999\nmade" + nul + "here\n" + head + line + tail, 2},
      {"NULs where the marker should be", head + line + "0\nENDSEC\n" + std::string(64, '\0'), 17},
      {"NULs after the marker", head + line + tail + std::string(512, '\0'), 0},
      {"NULs after the marker on its line", head + line + "0\nENDSEC\n0\nEOF" + std::string(100, '\0'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DxfReader r;
    const std::string path = file_of("nul.dxf", c.bytes);
    if (c.line == 0) {
      ASSERT_TRUE(r.Read(path)) << r.error();
      ASSERT_EQ(types(r), std::vector<std::string>{"LINE"});
      EXPECT_DOUBLE_EQ(r.Entities()[0].y1, 4);
      continue;
    }
    EXPECT_FALSE(r.Read(path));
    EXPECT_EQ(r.error(), "The file " + path + " is damaged: line " + std::to_string(c.line) + " holds a NUL byte.");
    EXPECT_TRUE(r.Entities().empty());
  }
  // Five LINEs with 60 bytes zeroed from the value of the second's group 30
  // (line 1040) into the third: read, the second came in wrong and the
  // third not at all.
  const std::string zeroed = testing_support::fixture("platform/dxf/ZEROED_BYTES.dxf");
  DxfReader r;
  EXPECT_FALSE(r.Read(zeroed));
  EXPECT_EQ(r.error(), "The file " + zeroed + " is damaged: line 1040 holds a NUL byte.");
}

// Mended: a group code after 1,022 blanks or more was read as code 0 (a
// type "0.0" made up from the next value, and the LINE's values lost); at
// 1,023 characters the LINE was asked about as cut.  A code is read by its
// digits whatever blanks are before it.
TEST(DxfReader, AGroupCodeIsReadWhateverBlanksAreBeforeIt) {
  for (const char* code : {"0", "10", "21"}) {
    for (size_t blanks : {1020u, 1021u, 1022u, 1023u, 1024u, 5000u}) {
      for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(std::string("code ") + code + " after " + std::to_string(blanks) + " blanks, line end " +
                     (eol[0] == '\n' ? "LF" : eol[1] ? "CR LF" : "CR"));
        std::vector<std::string> pairs = a_line(0, 0, 10, 0);
        for (auto& p : pairs)
          if (p == code) {
            p = std::string(blanks - 1, ' ') + '\t' + p;
            break;
          }
        DxfReader r;
        ASSERT_TRUE(r.Read(entities_file("spaced.dxf", pairs + a_line(10, 0, 10, 5), eol))) << r.error();
        ASSERT_EQ(types(r), (std::vector<std::string>{"LINE", "LINE"}));
        const auto& e = r.Entities()[0];
        EXPECT_TRUE(e.complete);
        EXPECT_TRUE(e.cut_values.empty());
        EXPECT_EQ(std::vector<double>({e.x0, e.y0, e.x1, e.y1}), std::vector<double>({0, 0, 10, 0}));
        EXPECT_DOUBLE_EQ(r.Entities()[1].y1, 5);
        EXPECT_TRUE(r.OtherCuts().empty());
      }
    }
  }
}

// The lines dxflib is given do not depend on where the reads of the file
// fall: files of random line ends (CR, LF, CR LF, CR CR LF and runs of
// them), blanks, NULs and long lines come out the same, with the same cuts,
// the same first NUL and the same first line that holds no group code,
// whatever the size of the reads; and what comes
// out is what dxflib reads whole: no line longer than it holds, no CR but
// before an LF.
TEST(DxfLineFile, TheLinesDoNotDependOnWhereTheReadsFall) {
  std::mt19937 random(20261213);
  const std::vector<std::string> pieces = {"\r", "\n", "\r\n", "\r\r\n", "\r\r", " ", "\t", "10", "LINE", "-", "\xEF\xBB\xBF",
                                           std::string(1, '\0'), std::string(700, ' '), digits(900)};
  for (int file = 0; file < 100; ++file) {
    std::string bytes;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int k = 0; k < count; ++k)
      bytes += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    const std::string path = file_of("random.dxf", bytes);
    struct Read {
      std::string lines;
      std::vector<std::pair<long, size_t>> cuts;
      long nul = -1;
      long bad_code = -1;
      bool operator==(const Read&) const = default;
    };
    auto read = [&](size_t buffer) {
      platform::DxfLineFile lines(buffer);
      EXPECT_TRUE(lines.open(path));
      Read got;
      char chunk[61];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, lines.file())) > 0;) got.lines.append(chunk, n);
      for (const auto& cut : lines.cuts()) got.cuts.emplace_back(cut.index, cut.length);
      got.nul = lines.nul_line();
      got.bad_code = lines.bad_code_line();
      return got;
    };
    const Read whole = read(1 << 16);
    for (size_t buffer : {3, 4, 13, 1024}) {
      SCOPED_TRACE("file " + std::to_string(file) + ", reads of " + std::to_string(buffer));
      EXPECT_TRUE(read(buffer) == whole);
    }
    size_t column = 0;
    for (size_t k = 0; k < whole.lines.size(); ++k) {
      const char c = whole.lines[k];
      if (c == '\n') {
        column = 0;
      } else if (c == '\r') {
        ASSERT_TRUE(k + 1 < whole.lines.size() && whole.lines[k + 1] == '\n') << "file " << file << " at " << k;
      } else {
        ASSERT_LE(++column, platform::kDxfLongestLine) << "file " << file << " at " << k;
      }
    }
  }
}
