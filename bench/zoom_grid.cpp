// View > Redraw of the shipped sample plate in the main window with the
// visual grid on, at the views where the grid used to cost the most: the
// full view with the plate's own grid (0.5 in, the reference), the same
// after 40 clicks of Zoom Out (a ratio of 1 / 2^40), and the full view with
// a Visual Grid of 0.000001 in; the full view with the grid off beside
// them.  Wall time and the process's CPU time of the command, the main
// window 1600 x 1000 pixels (the label gives the picture's size).  The
// closing lines give each redraw as a multiple of the reference.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_zoom_grid
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/drawing_file.h"
#include "document/file_state.h"
#include "document/view_settings.h"
#include "main_window_session.h"
#include "platform/program_folder.h"
#include "ratio_reporter.h"

namespace {

// The session on the sample plate at its full view, the grid on.
struct Plate : bench::MainWindowSession {
  Plate() {
    main->resize(1600, 1000);
    auto& s = document::file_state();
    s.selecteddir = platform::data_dir() + "samples/";
    s.selectedname = "PLATE.CDM";
    if (!frmMain::load_Drawing()) bench::fail("the sample plate did not open");
    bench::wait_until_idle();
    if (document::view_settings().visualgridf == 0 || document::view_settings().visualgrid != 0.5f)
      bench::fail("the sample plate's grid is not 0.5 and on");
  }
  void redraw(benchmark::State& state) {
    for (auto _ : state) run("miReDraw");
    const auto& p = *main->picDrawing();
    state.SetLabel(std::to_string(p.PixelWidth()) + " x " + std::to_string(p.PixelHeight()) + " pixels");
  }
};

void BM_FullViewPlateGrid(benchmark::State& state) {
  Plate w;
  w.redraw(state);
}

void BM_ZoomedOut40TimesPlateGrid(benchmark::State& state) {
  Plate w;
  for (int k = 0; k < 40; ++k) w.run("miZoomOut");
  const auto& s = document::view_settings();
  if (s.viewsize / s.fullviewsize != 0x1p40f) bench::fail("not zoomed out 40 times");
  w.redraw(state);
}

void BM_FullViewVisualGrid0_000001(benchmark::State& state) {
  Plate w;
  document::view_settings().visualgrid = 0.000001f;
  w.redraw(state);
}

void BM_FullViewGridOff(benchmark::State& state) {
  Plate w;
  document::view_settings().visualgridf = 0;
  w.redraw(state);
}

BENCHMARK(BM_FullViewPlateGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ZoomedOut40TimesPlateGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FullViewVisualGrid0_000001)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FullViewGridOff)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string home = std::filesystem::temp_directory_path() / "ferrowen-bench-zoom-grid";
  std::filesystem::remove_all(home);
  setenv("FERROWEN_HOME", home.c_str(), 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Names carry the timing's suffixes ("BM_FullViewPlateGrid/process_time/real_time").
  double reference = 0;
  for (const auto& [name, ms] : reporter.ms)
    if (name.starts_with("BM_FullViewPlateGrid/")) reference = ms;
  for (const auto& [name, ms] : reporter.ms)
    if (reference > 0 && !name.starts_with("BM_FullViewPlateGrid/"))
      std::printf("%s: %.2f times the full view with the plate's grid\n", name.substr(0, name.find('/')).c_str(),
                  ms / reference);
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
