// Importing a DXF file of 30,000 entities (lines, arcs, circles, points and
// polylines with bulges; 28,000 drawing rows) against dxflib alone parsing
// the same file.  The file is written by the benchmark itself.
// 30,000 entities: 12,000 lines, 8,000 arcs, 4,000 circles, 4,000 points
// and 2,000 three-vertex polylines.
#include <benchmark/benchmark.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/dxf_import.h"
#include "model/tables.h"
#include "platform/dxf_reader.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

std::string write_file() {
  const std::string path = (std::filesystem::temp_directory_path() / "ferrowen_bench_30k.dxf").string();
  std::ofstream f(path, std::ios::binary);
  auto pair = [&](int code, const std::string& value) { f << code << "\r\n" << value << "\r\n"; };
  auto num = [&](int code, double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    pair(code, b);
  };
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  for (int i = 0; i < 4000; ++i) {
    const double x = (i % 100) * 0.1, y = (i / 100) * 0.1;
    for (int k = 0; k < 3; ++k) {  // 12,000 lines
      pair(0, "LINE"), pair(8, "0"), num(10, x), num(20, y + k), num(11, x + 0.05), num(21, y + k + 0.05);
    }
    for (int k = 0; k < 2; ++k) {  // 8,000 arcs
      pair(0, "ARC"), pair(8, "0"), num(10, x), num(20, y), num(40, 0.02 + k * 0.01), num(50, 30), num(51, 200);
    }
    pair(0, "CIRCLE"), pair(8, "0"), num(10, x), num(20, y), num(40, 0.03);  // 4,000 circles
    pair(0, "POINT"), pair(8, "0"), num(10, x), num(20, y);                  // 4,000 points
    if (i % 2 == 0) {  // 2,000 polylines of 3 vertices, one bulge each
      pair(0, "POLYLINE"), pair(8, "0"), pair(66, "1"), pair(70, "0");
      pair(0, "VERTEX"), pair(8, "0"), num(10, x), num(20, y), num(42, 0.5);
      pair(0, "VERTEX"), pair(8, "0"), num(10, x + 0.05), num(20, y);
      pair(0, "VERTEX"), pair(8, "0"), num(10, x + 0.05), num(20, y + 0.05);
      pair(0, "SEQEND"), pair(8, "0");
    }
  }
  pair(0, "ENDSEC");
  pair(0, "EOF");
  return path;
}

const std::string& file() {
  static const std::string path = write_file();
  return path;
}

void BM_DxflibParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    DL_CreationAdapter adapter;
    DL_Dxf dxf;
    benchmark::DoNotOptimize(dxf.in(file(), &adapter));
  }
}

void BM_ImportToDrawing(benchmark::State& state) {
  support::ScriptedUi ui;
  support::set_ui(&ui);
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_all_module_data();
    state.ResumeTiming();
    platform::DxfReader reader;
    if (!reader.Read(file())) state.SkipWithError(reader.error().c_str());
    document::import_dxf_entities(reader.Entities(), false, true, file());
  }
  state.counters["rows"] = model::tables().segcount;
  state.counters["entities"] = 30000;
  support::set_ui(nullptr);
}

// The parts of the whole: our reader alone, and the conversion alone
// (without the alignment, whose undo records cost the rest).
void BM_ReaderOnly(benchmark::State& state) {
  for (auto _ : state) {
    platform::DxfReader reader;
    benchmark::DoNotOptimize(reader.Read(file()));
  }
}

void BM_ReaderKept(benchmark::State& state) {
  platform::DxfReader reader;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.Read(file()));
  }
}
BENCHMARK(BM_ReaderKept)->Unit(benchmark::kMillisecond);

void BM_ConversionOnly(benchmark::State& state) {
  platform::DxfReader reader;
  if (!reader.Read(file())) state.SkipWithError(reader.error().c_str());
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_all_module_data();
    state.ResumeTiming();
    document::import_dxf_entities(reader.Entities(), false, false, file());
  }
}

}  // namespace

BENCHMARK(BM_DxflibParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportToDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

