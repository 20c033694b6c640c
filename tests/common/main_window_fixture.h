#pragma once
// The real main window for one test, offscreen, in a freshly seeded program
// folder of its own, with the commands the program installs at start.
#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/display_server.h"
#include "common/pictures.h"
#include "common/sample_plate.h"
#include "common/test_support.h"
#include "display/targets.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "platform/program_folder.h"
#include "shell/application.h"
#include "shell/frm_main.h"
#include "shell/main_window.h"

namespace testing_support {

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    home_ = home() + "/window" + std::to_string(++run);
    setenv("FERROWEN_HOME", home_.c_str(), 1);
    prog_ = platform::program_dir();
    accept_terms(prog_);
    shell::install_commands();
    before_window();
    window_ = std::make_unique<shell::MainWindow>();
  }
  void TearDown() override {
    window_.reset();
    setenv("FERROWEN_HOME", home().c_str(), 1);
  }
  // What a test needs in place before the window exists (files, hooks, the
  // clock).
  virtual void before_window() {}

  // Starts the program on a copy of the shipped sample plate in the
  // drawing folder.
  void start_on_sample_plate() {
    copy_sample_plate(prog_ + "CNC/");
    ASSERT_TRUE(frmMain::Form_Initialize("\"" + prog_ + "CNC/PLATE.CDM\""));
    await_window_manager(window_.get());
  }

  shell::MainWindow& w() { return *window_; }
  QAction* tool(const char* name) { return window_->abMain().tool(name); }
  // A tool of the main window used as its button would be: it is there and
  // enabled, and the events it leaves run.
  void use_tool(const char* name) {
    QAction* t = tool(name);
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->isEnabled()) << name;
    t->trigger();
    QApplication::processEvents();
  }
  // A left click on the drawing at (x, y) as the mouse-up handler hands it on.
  static void click_drawing(float x, float y) {
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
    frmMain::hand_off_click(display::ScreenProxy());
  }
  void keep_window_picture(const std::string& name) { testing_support::keep_picture(window_.get(), name); }

  std::string home_, prog_;
  std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace testing_support
