// Start-up to idle and opening a drawing, measured as the machinist waits for
// them: wall time until no redraw stage is pending, and the CPU time the
// whole process spent meanwhile.  The staged redraw advances on its 50 ms
// timer; the benchmark sleeps in the event loop between its ticks, so the
// CPU figure is the work and the wall figure includes about four ticks.
//
// - StartupToIdle: a fresh main window reads the defaults, setup and
//   configuration files, opens the shipped sample drawing named on the
//   command line, loads the toolbar layout, shows itself and runs the
//   staged redraw of the full view to its end.
// - A drawing of 32,000 entities: the raw read of its bytes, the drawing
//   reader alone (file into the tables, no window), start-up with it named
//   on the command line, and a drop of it on a running window (the shell's
//   open path).  "redraws" counts the full redraws of the screen per open.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_startup
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cnc/gui/install.h"
#include "display/redraw.h"
#include "display/state.h"
#include "document/drawing_file.h"
#include "document/file_state.h"
#include "document/gui/file_commands.h"
#include "document/title_block.h"
#include "editing/document_reactions.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/allocator.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/gui/qt_ui.h"
#include "support/helpers.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

constexpr int kLargeRows = 32000;

std::string sample_drawing() { return platform::data_dir() + "samples/PLATE.CDM"; }
std::string large_drawing() { return platform::program_dir() + "CNC/LARGE.CDM"; }

// Runs the event loop, asleep between events, until no redraw stage is
// pending.
void wait_until_idle() {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    std::fprintf(stderr, "the staged redraw did not end within 60 s\n");
    std::abort();
  });
  watchdog.start(60000);
  while (frmMain::TaskQueueState() != display::TQ_IDLE) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One start with the drawing named on the command line, up to idle; the
// window is closed again outside the timing.
void start_to_idle(benchmark::State* state, const std::string& drawing) {
  support::reset_all_module_data();
  auto window = std::make_unique<shell::MainWindow>();
  if (!frmMain::Form_Initialize(drawing)) std::abort();
  wait_until_idle();
  if (model::tables().segcount == 0) std::abort();  // the drawing must have been opened
  if (state) state->PauseTiming();
  window.reset();
  if (state) state->ResumeTiming();
}

void BM_StartupToIdle(benchmark::State& state) {
  for (auto _ : state) start_to_idle(&state, sample_drawing());
}
BENCHMARK(BM_StartupToIdle)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime()->MeasureProcessCPUTime();

// 32,000 short lines zigzagging over a 40 x 20 stock, like an outline
// flattened by another program, saved through the drawing writer.
void write_large_drawing() {
  support::reset_all_module_data();
  auto& t = model::tables();
  auto& s = document::title_block();
  if (!Tesk37_A::grow_seg_arrays(kLargeRows)) std::abort();
  constexpr int kPerRow = 400;
  for (int i = 1; i <= kLargeRows; ++i) {
    const int k = i - 1;
    const float x = 0.25f + 0.098f * static_cast<float>(k % kPerRow);
    const float y = 0.25f + 0.24f * static_cast<float>(k / kPerRow);
    Tesk37_A::set_seg(i, model::SEG_LINE, 8, x, y, x + 0.098f, y + (k % 2 == 0 ? 0.12f : -0.12f), 0, 0);
  }
  t.segcount = kLargeRows;
  s.partdimx = 40, s.partdimy = 20, s.xorigin = 1, s.yorigin = 1;
  const std::string path = large_drawing();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << document::drawing_file_text();
}

void BM_LargeDrawingRawRead(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(large_drawing(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    benchmark::DoNotOptimize(bytes.str().size());
  }
}
BENCHMARK(BM_LargeDrawingRawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_LargeDrawingReader(benchmark::State& state) {
  support::reset_all_module_data();
  auto& s = document::file_state();
  Tesk37_X::SplitPath(large_drawing(), s.selecteddir, s.selectedname);
  for (auto _ : state) {
    if (!frmMain::load_Drawing() || model::tables().segcount != kLargeRows) std::abort();
  }
}
BENCHMARK(BM_LargeDrawingReader)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_LargeDrawingStartupToIdle(benchmark::State& state) {
  int redraws = 0;
  for (auto _ : state) {
    start_to_idle(&state, large_drawing());
    redraws += display::main_fields().screen_redraws;
  }
  state.counters["redraws"] = benchmark::Counter(redraws, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LargeDrawingStartupToIdle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_LargeDrawingDropToIdle(benchmark::State& state) {
  support::reset_all_module_data();
  auto window = std::make_unique<shell::MainWindow>();
  if (!frmMain::Form_Initialize("")) std::abort();
  wait_until_idle();
  const int before = display::main_fields().screen_redraws;
  for (auto _ : state) {
    frmMain::picDrawing_OLEDragDrop({large_drawing()});
    wait_until_idle();
    if (model::tables().segcount != kLargeRows) std::abort();
  }
  state.counters["redraws"] =
      benchmark::Counter(display::main_fields().screen_redraws - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LargeDrawingDropToIdle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it, first thing at start-up.
  platform::tune_allocator();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A program folder of its own, seeded from the shipped data.
  const std::string home = std::filesystem::temp_directory_path() / "ferrowen-bench-startup";
  std::filesystem::remove_all(home);
  setenv("FERROWEN_HOME", home.c_str(), 1);
  QApplication app(argc, argv);
  // The services the program itself runs with (the redraws let events in
  // between entities through them).
  support::QtUi ui;
  support::set_ui(&ui);
  cnc::install_hooks();
  editing::connect_document_reactions();
  // The terms of use accepted as at a machinist's first start: their
  // window would wait for a click here.
  std::ofstream(platform::program_dir() + "brolt.tac", std::ios::binary) << "Brolt 0.1.0\r\n";

  QElapsedTimer wall;
  wall.start();
  const std::clock_t cpu = std::clock();
  start_to_idle(nullptr, sample_drawing());
  std::printf("first start to idle (cold program folder): %lld ms wall, %.0f ms CPU\n",
              static_cast<long long>(wall.elapsed()), 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
  write_large_drawing();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  support::set_ui(nullptr);
  std::filesystem::remove_all(home);
  return 0;
}
