#pragma once
// The real main window (testing_support::MainWindowFixture) with the
// helpers of the shell's tests.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/main_window_fixture.h"
#include "common/modal.h"
#include "common/test_support.h"
#include "document/drawing_file.h"
#include "model/tables.h"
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

using testing_support::when_modal;

class ShellFixture : public testing_support::MainWindowFixture {
 protected:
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
};

}  // namespace shell_test
