// The Properties window docked in the main window while a big selection is
// made: a chain of 30,000 lines selected by one click of Select Contiguous
// (press and release on the drawing picture), and Select All on the same
// drawing.  Each iteration starts from nothing selected; the time runs from
// the command to the end of the release's work, the property window filled
// with one entry per selected line.  Wall time and the process's CPU time.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_property_window
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench_data.h"
#include "main_window_session.h"

namespace {

constexpr int kLines = 30000;

// The session with the chain drawn, a zigzag from (1, 3) to the right.
struct Window : bench::MainWindowSession {
  Window() {
    bench::zigzag_chain(kLines);
    run("miReDraw");
  }
  void check_listed() {
    if (objects->count() != kLines) bench::fail("not every line listed");
  }
};

void BM_SelectChainByOneClick(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    state.PauseTiming();
    w.run("miUnselectAll");
    state.ResumeTiming();
    w.run("miSelectContiguous");
    w.click(1.003f, 3.15f);
    state.PauseTiming();
    w.check_listed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectChainByOneClick)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

void BM_SelectAll(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    state.PauseTiming();
    w.run("miUnselectAll");
    state.ResumeTiming();
    w.run("miSelectAll");
    state.PauseTiming();
    w.check_listed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string home = std::filesystem::temp_directory_path() / "ferrowen-bench-properties";
  std::filesystem::remove_all(home);
  setenv("FERROWEN_HOME", home.c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
