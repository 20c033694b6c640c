#pragma once
// The drawings, path tables and files the benchmarks work on, made the same
// way wherever they are measured.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/cnc_output.h"
#include "document/file_state.h"
#include "document/machining.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "model/chains.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/recording_picture.h"

namespace bench {

// A DXF file of `groups` x 7.5 entities: per group three lines, two arcs, a
// circle, a point, and every second group a three-vertex polyline with one
// bulge (4,000 groups: 30,000 entities, 28,000 drawing rows).
inline void write_dxf_file(const std::string& path, int groups) {
  std::ofstream f(path, std::ios::binary);
  auto pair = [&](int code, const std::string& value) { f << code << "\r\n" << value << "\r\n"; };
  auto num = [&](int code, double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    pair(code, b);
  };
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  for (int i = 0; i < groups; ++i) {
    const double x = (i % 100) * 0.1, y = (i / 100) * 0.1;
    for (int k = 0; k < 3; ++k) {
      pair(0, "LINE"), pair(8, "0"), num(10, x), num(20, y + k), num(11, x + 0.05), num(21, y + k + 0.05);
    }
    for (int k = 0; k < 2; ++k) {
      pair(0, "ARC"), pair(8, "0"), num(10, x), num(20, y), num(40, 0.02 + k * 0.01), num(50, 30), num(51, 200);
    }
    pair(0, "CIRCLE"), pair(8, "0"), num(10, x), num(20, y), num(40, 0.03);
    pair(0, "POINT"), pair(8, "0"), num(10, x), num(20, y);
    if (i % 2 == 0) {
      pair(0, "POLYLINE"), pair(8, "0"), pair(66, "1"), pair(70, "0");
      pair(0, "VERTEX"), pair(8, "0"), num(10, x), num(20, y), num(42, 0.5);
      pair(0, "VERTEX"), pair(8, "0"), num(10, x + 0.05), num(20, y);
      pair(0, "VERTEX"), pair(8, "0"), num(10, x + 0.05), num(20, y + 0.05);
      pair(0, "SEQEND"), pair(8, "0");
    }
  }
  pair(0, "ENDSEC");
  pair(0, "EOF");
}

// A path table of `rows` rows: lines and quarter arcs of a pocket-like path
// in passes at three depths with two tools, the last thirty-second of the
// rows drilling cycles; and the inch mill setup that writes it.
inline void fill_path_table(int rows) {
  auto& t = model::tables();
  if (!Tesk37_A::grow_path_arrays(rows)) std::abort();
  const int cycles_from = rows - rows / 32, second_tool_from = rows * 3 / 4;
  for (int i = 1; i <= rows; ++i) {
    const int k = i - 1;
    const float x = static_cast<float>(k % 400) * 0.025f, y = static_cast<float>((k / 400) % 80) * 0.0625f;
    t.psvisible[i] = -1;
    t.psz[i] = -0.05f * static_cast<float>(1 + (k / 10000) % 3);
    t.psfeed[i] = (k % 7 == 0) ? 8 : 10;
    t.psattr[i] = k < second_tool_from ? 100 : 201;
    t.psx0[i] = x, t.psy0[i] = y;
    t.psxc[i] = t.psyc[i] = 0;
    if (k >= cycles_from) {
      t.pstype[i] = 81;
      t.psx1[i] = x, t.psy1[i] = y;
      t.psz[i] = -0.25f;
    } else if (k % 4 == 3) {
      t.pstype[i] = model::PATH_CCW_ARC;
      t.psxc[i] = x, t.psyc[i] = y + 0.0625f;
      t.psx1[i] = x + 0.0625f, t.psy1[i] = y + 0.0625f;
    } else {
      t.pstype[i] = model::PATH_LINE;
      t.psx1[i] = x + 0.025f, t.psy1[i] = y;
    }
  }
  t.pathcount = rows;
  auto& tools = model::tools();
  tools.toolname[0] = "1/4 end mill";
  tools.toolradius[0] = 0.125f;
  tools.spindlespeed[0] = 3000;
  tools.toolname[1] = "1/8 end mill";
  tools.toolradius[1] = 0.0625f;
  tools.spindlespeed[1] = 5000;
  auto& s = document::cnc_output();
  auto& mach = document::machining();
  auto& fmt = document::number_formats();
  auto& tb = document::title_block();
  s.headertext = "%";
  s.trailertext = "M05\r\nM30\r\n%";
  s.commentchr = ";";
  fmt.cncformat = "##0.0####";
  tb.unitsofmeasure = "I";
  s.zstartpos = 1;
  mach.zplungerate = 4;
  s.autocomments = 1;
}

// A drawing of `rows` entities (lines and arcs) and `rows` path elements,
// named folder + "LARGE.CDM".
inline void make_large_drawing(int rows, const std::string& folder) {
  auto& t = model::tables();
  if (!Tesk37_A::grow_seg_arrays(rows) || !Tesk37_A::grow_path_arrays(rows)) std::abort();
  for (int i = 1; i <= rows; ++i) {
    const float x = static_cast<float>(i) * 0.0137f;
    t.sgtype[i] = 1 + i % 3;
    t.sgattr[i] = 8;
    t.x0[i] = x;
    t.y0[i] = -x / 3;
    t.x1[i] = x + 0.12345f;
    t.y1[i] = x * 0.7f;
    t.xc[i] = x / 7;
    t.yc[i] = 1.5f;
    t.pstype[i] = static_cast<int16_t>(1 + i % 3);
    t.psattr[i] = 100 + i % 50;
    t.psx0[i] = x + 0.03125f;
    t.psy0[i] = x / 9;
    t.psx1[i] = x * 1.1f;
    t.psy1[i] = -x;
    t.psxc[i] = x / 11;
    t.psyc[i] = 0.5f;
    t.psz[i] = -0.125f;
    t.psfeed[i] = 12.5f;
    t.psvisible[i] = -1;
  }
  t.segcount = static_cast<int16_t>(rows);
  t.pathcount = static_cast<int16_t>(rows);
  auto& s = document::file_state();
  auto& tb = document::title_block();
  s.drawingdir = s.selecteddir = folder;
  s.currentfile = s.selectedname = "LARGE.CDM";
  tb.drawingtitle = "Large drawing";
  tb.partdimx = tb.partdimy = tb.partdimz = 1;
}

// An open zigzag chain of `lines` lines joined end to end, 0.01 wide each,
// from (x0, y0) to the right.
inline void zigzag_chain(int lines, float x0 = 1, float y0 = 3) {
  auto& t = model::tables();
  if (!Tesk37_A::grow_seg_arrays(lines)) std::abort();
  auto x = [&](int i) { return x0 + 0.01f * static_cast<float>(i); };
  auto y = [&](int i) { return i % 2 == 0 ? y0 : y0 + 0.5f; };
  for (int i = 0; i < lines; ++i) Tesk37_A::set_seg(i + 1, model::SEG_LINE, 8, x(i), y(i), x(i + 1), y(i + 1), 0, 0);
  t.segcount = static_cast<int16_t>(lines);
  model::drawing_rows_changed();
}

// A screen that draws nothing: the core's work without the cost of
// recording every drawing operation as text.
class QuietScreen : public platform::RecordingPicture {
 public:
  void Cls() override {}
  void Line(float, float, float, float, int32_t) override {}
  void Box(float, float, float, float, int32_t, bool) override {}
  void Circle(float, float, float, int32_t) override {}
  void Arc(float, float, float, int32_t, float, float) override {}
  void PrintText(float, float, const std::string&) override {}
};

// An empty folder for a benchmark's files (made afresh).
inline std::string bench_folder(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

}  // namespace bench
