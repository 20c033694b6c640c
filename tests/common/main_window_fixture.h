#pragma once
// The real main window for one test, offscreen, in a freshly seeded program
// folder of its own, with the hooks the application installs at start.
#include <QAction>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "platform/program_folder.h"
#include "shell/application.h"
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
    window_ = std::make_unique<shell::MainWindow>();
  }
  void TearDown() override {
    window_.reset();
    setenv("FERROWEN_HOME", home().c_str(), 1);
  }
  shell::MainWindow& w() { return *window_; }
  QAction* tool(const char* name) { return window_->abMain().tool(name); }

  std::string home_, prog_;
  std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace testing_support
