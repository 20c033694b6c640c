// Writing the CNC program of a path table of 32,000 rows: lines and arcs of
// a pocket-like path in passes at three depths with two tools and a run of
// drilling cycles.  Prints the time per program and the bytes per second,
// to memory and to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench_data.h"
#include "cnc/program_writer.h"
#include "document/cnc_output.h"

namespace {

constexpr int kRows = 32000;

void fill_tables() { bench::fill_path_table(kRows); }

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
  document::cnc_output().cncoutputpath = dir.string() + "/";
  cnc::cncfilename() = "BENCH.CNC";
  for (auto _ : state) frmMain::WriteCncFinish("Mill");
  const auto bytes = std::filesystem::file_size(dir / "BENCH.CNC");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgramToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
