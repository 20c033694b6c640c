#pragma once
// The real main window on a freshly seeded program folder of its own, with
// the terms of use accepted on this computer.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "document/drawing_file.h"
#include "model/tables.h"
#include "platform/program_folder.h"
#include "shell/frm_main.h"
#include "shell/help.h"
#include "shell/main_window.h"

namespace shell_test {

// Puts a procedure in place for one test and restores the old one after.
class ProcedureOverride {
 public:
  ProcedureOverride(const std::string& name, std::function<void()> fn)
      : name_(name), old_(frmMain::register_procedure(name, std::move(fn))) {}
  ~ProcedureOverride() { frmMain::register_procedure(name_, old_); }

 private:
  std::string name_;
  std::function<void()> old_;
};

// Runs f on the next modal window of type T once it is shown (a dialog's
// exec() then returns when f closes it).
template <class T>
void when_modal(std::function<void(T*)> f) {
  QTimer::singleShot(0, [f] {
    T* w = nullptr;
    for (int i = 0; i < 200 && !w; ++i) {
      w = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!w) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_NE(w, nullptr) << "no modal window came";
    f(w);
  });
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    home_ = testing_support::home() + "/run" + std::to_string(++run);
    setenv("FERROWEN_HOME", home_.c_str(), 1);
    prog_ = platform::program_dir();
    testing_support::accept_terms(prog_);
    window_ = std::make_unique<shell::MainWindow>();
  }
  void TearDown() override {
    window_.reset();
    setenv("FERROWEN_HOME", testing_support::home().c_str(), 1);
  }

  shell::MainWindow& w() { return *window_; }
  QAction* tool(const char* name) { return w().abMain().tool(name); }
  std::string panel(int n) { return w().panel(n)->text().toStdString(); }
  support::ScriptedUi& ui() { return testing_support::ui(); }

  // A drawing file of two lines in the drawing folder (or at a full path),
  // written through the drawing writer from tables that are then emptied.
  std::string write_sample_drawing(const std::string& name) {
    auto& t = model::tables();
    t.segcount = 2;
    for (int i = 1; i <= 2; ++i) {
      t.sgtype[i] = model::SEG_LINE;
      t.sgattr[i] = 8;
      t.x0[i] = 0;
      t.y0[i] = static_cast<float>(i);
      t.x1[i] = 3;
      t.y1[i] = static_cast<float>(i);
    }
    const std::string path = name.front() == '/' ? name : prog_ + "CNC/" + name;
    testing_support::write_file(path, document::drawing_file_text());
    t.segcount = 0;
    return path;
  }

  void write_layout(const std::string& lines) {
    testing_support::write_file(prog_ + "Layout.tb3", "FERROWEN LAYOUT 1\n" + lines);
  }

  std::vector<std::string> box_texts() {
    std::vector<std::string> v;
    for (const auto& b : ui().boxes) v.push_back(b.text);
    return v;
  }

  std::string home_, prog_;
  std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace shell_test
