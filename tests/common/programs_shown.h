#pragma once
// A window test that reads the programs Make CNC writes: the program window
// is not opened, and the path of every program it would show is kept in
// shown_ (Base's SetUp runs first, which may reset the module data the hook
// lives in).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cnc/make_cnc.h"
#include "common/test_support.h"

namespace testing_support {

template <class Base>
class ProgramsShown : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    cnc::make_cnc_hooks().show_program = [this](const std::string& path) { shown_.push_back(path); };
  }
  void TearDown() override {
    cnc::make_cnc_hooks().show_program = nullptr;
    Base::TearDown();
  }

  // The text of the one program `make` (a Make CNC command) showed; empty,
  // and a failure naming the last message, when it showed none or several.
  std::string program_made(const std::function<void()>& make) {
    shown_.clear();
    make();
    EXPECT_EQ(shown_.size(), 1u) << (ui().boxes.empty() ? "" : ui().boxes.back().text);
    return shown_.size() == 1 ? read_file(shown_[0]) : "";
  }

  std::vector<std::string> shown_;
};

}  // namespace testing_support
