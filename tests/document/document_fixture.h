#pragma once
// Shared set-up of the File command tests: a drawing of two lines and one
// path element saved in a folder of their own, and a save dialog that records
// what it was started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/records.h"
#include "model/tables.h"

namespace document_test {

inline constexpr const char* kQuestion = "Drawing not saved! Save now?";

// File > Open of `name` in `dir`, as the Open dialog hands it over.
inline bool open_drawing(const std::string& dir, const std::string& name) {
  auto& st = document::settings();
  st.selecteddir = dir;
  st.selectedname = name;
  return frmMain::load_Drawing();
}

// A folder of these tests' own, emptied by saved_part.
inline std::string cnc_dir() { return testing_support::home() + "/commands/CNC/"; }

inline void add_line(float x0, float y0, float x1, float y1) {
  auto& t = model::tables();
  const int n = t.segcount + 1;
  ASSERT_TRUE(Tesk37_A::grow_seg_arrays(n));
  t.sgtype[n] = 1;
  t.sgattr[n] = 8;
  t.x0[n] = x0; t.y0[n] = y0; t.x1[n] = x1; t.y1[n] = y1; t.xc[n] = 0; t.yc[n] = 0;
  t.segcount = static_cast<int16_t>(n);
}

// A drawing of two lines and one path element saved as CNC/part.cdm; the
// drawing stays open and unchanged.
inline void saved_part() {
  namespace fs = std::filesystem;
  auto& s = document::settings();
  s.programdir = testing_support::home() + "/";
  fs::remove_all(testing_support::home() + "/commands");
  fs::create_directories(cnc_dir());
  s.drawingdir = cnc_dir();
  s.currentfile = "part.cdm";
  add_line(0, 0, 1, 0);
  add_line(1, 0, 1, 1);
  ASSERT_TRUE(Tesk37_B::add_path_seg(1, 0, -0.1f, 1, -0.1f, 0, 0, -0.1f, 10, 101));
  ASSERT_TRUE(frmMain::save_Drawing());
  testing_support::ui().boxes.clear();
}

// A save dialog that also records what it was started with.
struct RecordingUi : support::ScriptedUi {
  std::string dir, name, filter;
  std::string save_file_dialog(const std::string& d, const std::string& n, const std::string& title,
                               const std::string& f, bool asks_before_replacing = true) override {
    dir = d;
    name = n;
    filter = f;
    return ScriptedUi::save_file_dialog(d, n, title, f, asks_before_replacing);
  }
  std::string open_dir, open_pattern;
  std::string open_file_dialog(const std::string& d, const std::string& pattern, const std::string& title) override {
    open_dir = d;
    open_pattern = pattern;
    return ScriptedUi::open_file_dialog(d, pattern, title);
  }
};

}  // namespace document_test
