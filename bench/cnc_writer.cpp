// Writing the CNC program of a path table of 32,000 rows: lines and arcs of
// a pocket-like path in passes at three depths with two tools and a run of
// drilling cycles.  Prints the time per program and the bytes per second,
// to memory and to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "cnc/program_writer.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"

namespace {

constexpr int kRows = 32000;

void fill_tables() {
  auto& t = model::tables();
  (void)Tesk37_A::grow_path_arrays(kRows);
  for (int i = 1; i <= kRows; ++i) {
    const int k = i - 1;
    const float x = static_cast<float>(k % 400) * 0.025f, y = static_cast<float>((k / 400) % 80) * 0.0625f;
    t.psvisible[i] = -1;
    t.psz[i] = -0.05f * static_cast<float>(1 + (k / 10000) % 3);
    t.psfeed[i] = (k % 7 == 0) ? 8 : 10;
    t.psattr[i] = k < 24000 ? 100 : 201;
    t.psx0[i] = x, t.psy0[i] = y;
    if (k >= 31000) {  // drilling cycles at the end
      t.pstype[i] = 81;
      t.psx1[i] = x, t.psy1[i] = y;
      t.psz[i] = -0.25f;
    } else if (k % 4 == 3) {  // a quarter arc
      t.pstype[i] = model::PATH_CCW_ARC;
      t.psxc[i] = x, t.psyc[i] = y + 0.0625f;
      t.psx1[i] = x + 0.0625f, t.psy1[i] = y + 0.0625f;
    } else {
      t.pstype[i] = model::PATH_LINE;
      t.psx1[i] = x + 0.025f, t.psy1[i] = y;
    }
  }
  t.pathcount = kRows;
  auto& tools = model::tools();
  tools.toolname[0] = "1/4 end mill";
  tools.toolradius[0] = 0.125f;
  tools.spindlespeed[0] = 3000;
  tools.toolname[1] = "1/8 end mill";
  tools.toolradius[1] = 0.0625f;
  tools.spindlespeed[1] = 5000;
  auto& s = document::settings();
  s.headertext = "%";
  s.trailertext = "M05\r\nM30\r\n%";
  s.commentchr = ";";
  s.cncformat = "##0.0####";
  s.unitsofmeasure = "I";
  s.zstartpos = 1;
  s.zplungerate = 4;
  s.autocomments = 1;
}

void BM_ProgramToMemory(benchmark::State& state) {
  fill_tables();
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    cnc::write_program(out, "Mill", "BENCH.CNC");
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["program_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProgramToMemory)->Unit(benchmark::kMillisecond);

void BM_ProgramToFile(benchmark::State& state) {
  fill_tables();
  const auto dir = std::filesystem::temp_directory_path() / "ferrowen-bench-cnc";
  std::filesystem::create_directories(dir);
  document::settings().cncoutputpath = dir.string() + "/";
  cnc::cncfilename() = "BENCH.CNC";
  for (auto _ : state) frmMain::WriteCncFinish("Mill");
  const auto bytes = std::filesystem::file_size(dir / "BENCH.CNC");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgramToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
