// Writing the CNC program of a path table of 32,000 rows: lines and arcs of
// a pocket-like path in passes at three depths with two tools and a run of
// drilling cycles.  Prints the time per program and the bytes per second,
// to memory and to a file.  Also the program of a millimetre ring of
// 32,000 rows, short lines and arcs 0.004 to 0.02 mm long, each arc
// starting 0.01 mm from where the line before it ends (a row the writer
// brings the tool to first, and an arc it judges as a control reads it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench_data.h"
#include "cnc/program_writer.h"
#include "document/cnc_output.h"
#include "document/number_formats.h"
#include "document/title_block.h"
#include "model/aperture.h"
#include "model/tables.h"

namespace {

constexpr int kRows = 32000;

void fill_tables() { bench::fill_path_table(kRows); }

void program_to_memory(benchmark::State& state) {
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

void BM_ProgramToMemory(benchmark::State& state) {
  fill_tables();
  program_to_memory(state);
}
BENCHMARK(BM_ProgramToMemory)->Unit(benchmark::kMillisecond);

void BM_ProgramToFile(benchmark::State& state) {
  fill_tables();
  const auto dir = std::filesystem::temp_directory_path() / "ferrowen-bench-cnc";
  std::filesystem::create_directories(dir);
  document::cnc_output().cncoutputpath = dir.string() + "/";
  cnc::cncfilename() = "BENCH.CNC";
  for (auto _ : state) frmMain::WriteCncFinish("Mill");
  const auto bytes = std::filesystem::file_size(dir / "BENCH.CNC");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgramToFile)->Unit(benchmark::kMillisecond);

void fill_ring(int rows) {
  bench::fill_path_table(rows);
  auto& t = model::tables();
  constexpr double kPi = 3.14159265358979323846;
  const double r = 20, step = 2 * kPi / rows;
  for (int i = 1; i <= rows; ++i) {
    const double a0 = step * (i - 1), a1 = step * i;
    t.pstype[i] = i % 2 ? model::PATH_LINE : model::PATH_CCW_ARC;
    t.psattr[i] = 100;
    t.psz[i] = -2.54f;
    t.psfeed[i] = 200;
    // An arc starts 0.01 mm out from the line's end, along the ray.
    const double from = i % 2 ? r : r + 0.01;
    t.psx0[i] = static_cast<float>(88 + from * std::cos(a0)), t.psy0[i] = static_cast<float>(40 + from * std::sin(a0));
    t.psx1[i] = static_cast<float>(88 + from * std::cos(a1)), t.psy1[i] = static_cast<float>(40 + from * std::sin(a1));
    t.psxc[i] = 88, t.psyc[i] = 40;
  }
  document::number_formats().cncformat = "####0.0###";
  document::title_block().unitsofmeasure = "M";
}

void BM_RingOfShortArcsToMemory(benchmark::State& state) {
  fill_ring(kRows);
  model::set_aperture(0.0254f);
  program_to_memory(state);
}
BENCHMARK(BM_RingOfShortArcsToMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
