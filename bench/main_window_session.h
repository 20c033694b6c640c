#pragma once
// A running program for the window benchmarks: the main window started on
// a fresh program folder with the terms of use accepted, its full command
// set installed, and the mouse on its drawing picture.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "cnc/gui/install.h"
#include "display/gui/picture_widget.h"
#include "display/redraw.h"
#include "display/state.h"
#include "editing/gui/install.h"
#include "editing/gui/pick_install.h"
#include "editing/gui/prop_list_control.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"
#include "support/module_data.h"
#include "support/ui.h"

namespace bench {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "benchmark: %s\n", what);
  std::exit(1);
}

// Runs the staged redraw and the pending events to their end.
inline void wait_until_idle() {
  QApplication::processEvents();
  while (frmMain::TaskQueueState() != display::TQ_IDLE) frmMain::tmrTaskQueue_Timer();
  frmMain::tmrEventEnable_Timer();
  QApplication::processEvents();
}

struct MainWindowSession {
  support::ScriptedUi ui;
  std::unique_ptr<shell::MainWindow> main;
  QComboBox* objects = nullptr;  // the Properties window's object list

  MainWindowSession() {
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
    auto* list = main->findChild<PropListControl*>("PropList1");
    if (!list) fail("no Properties window");
    objects = list->cboObject;
  }
  ~MainWindowSession() {
    main.reset();
    support::set_ui(nullptr);
  }
  void run(const char* tool) {
    QAction* a = main->abMain().tool(tool);
    if (!a || !a->isEnabled()) fail(tool);
    a->trigger();
    wait_until_idle();
  }
  // A left click (press and release) on the drawing at (x, y).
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
};

}  // namespace bench
