// The Properties window docked in the main window while a big selection is
// made: a chain of 30,000 lines selected by one click of Select Contiguous
// (press and release on the drawing picture), and Select All on the same
// drawing.  Each iteration starts from nothing selected; the time runs from
// the command to the end of the release's work, the property window filled
// with one entry per selected line.  Wall time and the process's CPU time.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_property_window
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "cnc/gui/install.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "editing/gui/install.h"
#include "editing/gui/pick_install.h"
#include "editing/gui/prop_list_control.h"
#include "model/chains.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace {

constexpr int kLines = 30000;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_property_window: %s\n", what);
  std::exit(1);
}

void wait_until_idle() {
  QApplication::processEvents();
  while (frmMain::TaskQueueState() != display::TQ_IDLE) frmMain::tmrTaskQueue_Timer();
  frmMain::tmrEventEnable_Timer();
  QApplication::processEvents();
}

// A zigzag from (1, 3) to the right, 0.01 wide per line, joined end to end.
void chain() {
  auto& t = model::tables();
  (void)Tesk37_A::grow_seg_arrays(kLines);
  auto x = [](int i) { return 1 + 0.01f * static_cast<float>(i); };
  auto y = [](int i) { return i % 2 == 0 ? 3.0f : 3.5f; };
  for (int i = 0; i < kLines; ++i) Tesk37_A::set_seg(i + 1, model::SEG_LINE, 8, x(i), y(i), x(i + 1), y(i + 1), 0, 0);
  t.segcount = kLines;
  model::drawing_rows_changed();
}

struct Window {
  support::ScriptedUi ui;
  std::unique_ptr<shell::MainWindow> main;
  QComboBox* objects = nullptr;

  Window() {
    support::reset_all_module_data();
    support::set_ui(&ui);
    // The program folder seeded from the shipped data, the terms of use
    // accepted as a machinist did at the first start.
    std::ofstream(platform::program_dir() + "brolt.tac", std::ios::binary) << "Brolt 0.1.0\r\n";
    cnc::install_hooks();
    editing::install_commands();
    editing::install_pick_commands();
    main = std::make_unique<shell::MainWindow>();
    if (!frmMain::Form_Initialize("")) fail("start-up failed");
    wait_until_idle();
    chain();
    run("miReDraw");
    // The Properties window's object list.
    auto* list = main->findChild<PropListControl*>("PropList1");
    if (!list) fail("no Properties window");
    objects = list->cboObject;
  }
  ~Window() {
    main.reset();
    support::set_ui(nullptr);
  }
  void run(const char* tool) {
    QAction* a = main->abMain().tool(tool);
    if (!a || !a->isEnabled()) fail(tool);
    a->trigger();
    wait_until_idle();
  }
  void click(float x, float y) {
    display::PictureWidget& p = *main->picDrawing();
    const QPointF at(std::round(p.PixelX(x)), std::round(p.PixelY(y)));
    const QPointF global = p.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&p, &press);
    QApplication::sendEvent(&p, &release);
    wait_until_idle();
  }
  void check_listed() {
    if (objects->count() != kLines) fail("not every line listed");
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
