// Start-up to idle: a fresh main window reads the defaults, setup and
// configuration files, opens the shipped sample drawing named on the command
// line, loads the toolbar layout, shows itself and runs the staged redraw of
// the full view to its end.  The staged redraw advances on its 50 ms timer,
// so about four ticks of it are part of every run.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_startup
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/redraw.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/module_data.h"

namespace {

std::string sample_drawing() { return platform::data_dir() + "samples/PLATE.CDM"; }

// One start: returns when the window is idle (no redraw stage pending).
void start_to_idle() {
  support::reset_all_module_data();
  shell::MainWindow window;
  if (!frmMain::Form_Initialize(sample_drawing())) std::abort();
  while (frmMain::TaskQueueState() != 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  if (model::tables().segcount == 0) std::abort();  // the sample must have been opened
}

void BM_StartupToIdle(benchmark::State& state) {
  for (auto _ : state) start_to_idle();
}
BENCHMARK(BM_StartupToIdle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A program folder of its own, seeded from the shipped data.
  const std::string home = std::filesystem::temp_directory_path() / "ferrowen-bench-startup";
  std::filesystem::remove_all(home);
  setenv("FERROWEN_HOME", home.c_str(), 1);
  QApplication app(argc, argv);

  QElapsedTimer first;
  first.start();
  start_to_idle();
  std::printf("first start to idle (cold program folder): %lld ms\n", static_cast<long long>(first.elapsed()));

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
