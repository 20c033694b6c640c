// Importing a DXF file of 30,000 entities (lines, arcs, circles, points and
// polylines with bulges; 28,000 drawing rows) against dxflib alone parsing
// the same file.  The file is written by the benchmark itself.
// 30,000 entities: 12,000 lines, 8,000 arcs, 4,000 circles, 4,000 points
// and 2,000 three-vertex polylines.
//
// Auto-Align of 8,000 to 32,000 lines in two parts farther apart than a
// drawing holds: the window that holds the most is found in n log n.
//
// And files of 25,000, 50,000 and 100,000 entities, each of a kind of its
// own that the import does not convert: each kind is listed once, so the
// time per kind must not grow with the list (goal: linear, 100,000 within
// 4.4 times the time of 25,000; "per_kind" stays level, and the fit says
// N).
#include <benchmark/benchmark.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_data.h"
#include "document/dxf_import.h"
#include "editing/document_reactions.h"
#include "model/tables.h"
#include "platform/dxf_reader.h"
#include "program_main.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

std::string write_file() {
  const std::string path = (std::filesystem::temp_directory_path() / "ferrowen_bench_30k.dxf").string();
  bench::write_dxf_file(path, 4000);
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

// Times import, run on an empty drawing each time, the boxes it shows
// answered by a script (Yes); the count of boxes it showed the last time.
size_t time_imports(benchmark::State& state, const std::function<void()>& import) {
  editing::connect_document_reactions();
  support::ScriptedUi ui;
  support::set_ui(&ui);
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_all_module_data();
    ui.boxes.clear();
    state.ResumeTiming();
    import();
  }
  support::set_ui(nullptr);
  return ui.boxes.size();
}

// Reads the file and imports it with Auto-Align.
void read_and_import(benchmark::State& state, const std::string& path) {
  platform::DxfReader reader;
  if (!reader.Read(path)) state.SkipWithError(reader.error().c_str());
  document::import_dxf_entities(reader.Entities(), false, true, path);
}

void BM_ImportToDrawing(benchmark::State& state) {
  time_imports(state, [&] { read_and_import(state, file()); });
  state.counters["rows"] = model::tables().segcount;
  state.counters["entities"] = 30000;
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

// A file of n entities of n kinds ("KIND000000" on), none of which the
// import converts.
const std::string& kinds_file(int n) {
  static std::map<int, std::string> paths;
  std::string& path = paths[n];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() / ("ferrowen_bench_kinds_" + std::to_string(n) + ".dxf")).string();
    std::ofstream f(path, std::ios::binary);
    f << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    char kind[16];
    for (int k = 0; k < n; ++k) {
      std::snprintf(kind, sizeof kind, "KIND%06d", k);
      f << "  0\r\n" << kind << "\r\n  8\r\n0\r\n";
    }
    f << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  }
  return path;
}

// The whole import of such a file: read, converted and listed in the box.
void BM_ImportUnknownKinds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = kinds_file(n);
  if (time_imports(state, [&] { read_and_import(state, path); }) != 1)
    state.SkipWithError("the kinds were not listed");
  state.SetComplexityN(n);
  state.counters["per_kind"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Auto-Align of n lines in two parts farther apart than a drawing holds:
// the window holding the larger part is searched for (sort and sweep, n
// log n), and each line of the other is asked about (answered Yes).
void BM_AutoAlignTwoPartsFarApart(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<platform::DxfEntity> lines(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    auto& e = lines[static_cast<size_t>(k)];
    const double at = k % 2 == 0 ? 0 : 5e6;  // the part at the origin has one line more
    e.EntityType = "LINE";
    e.x0 = at + (k % 1000) * 10.0, e.y0 = at + (k / 1000) * 10.0, e.x1 = e.x0 + 5, e.y1 = e.y0 + 5;
    e.line = 10 + 12 * k;
  }
  time_imports(state, [&] { document::import_dxf_entities(lines, false, true, "far.dxf"); });
  if (model::tables().segcount != (n + 1) / 2) state.SkipWithError("the larger part was not kept");
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_AutoAlignTwoPartsFarApart)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportUnknownKinds)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxflibParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportToDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionOnly)->Unit(benchmark::kMillisecond);
FERROWEN_BENCHMARK_MAIN_AS_PROGRAM()

