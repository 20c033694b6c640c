#pragma once
// Shared set-up of the pick tests: the scripted dialogs and shell hooks,
// a click helper that runs the mouse-up hand-off at a point, and whole-table
// snapshots for the undo checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

#include "common/test_support.h"
#include "display/targets.h"
#include "document/settings.h"
#include "document/undo_commands.h"
#include "editing/input_dialogs.h"
#include "editing/pending.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "support/shell_hooks.h"

namespace editing_test {

// Two machine cycles, a plain drill and a peck drill with its dwell, as
// the bolt-circle window lists them.
inline void two_drill_cycles() {
  auto& s = document::settings();
  s.cyclecount = 2;
  s.cycletext = {"G81 Drill", "G83 Peck drill"};
  s.cyclefinaldepth = {-0.5f, -1.25f};
  s.cycleincrdepth = {0, 0.1f};
  s.cycledwell = {0, 0.25f};
  s.cyclefeedrate = {5, 8};
}

// Both tables, whole.  The drawing is compared as a set of entities: Undo
// puts a changed entity back at the end of the drawing, where its row
// number does not matter to anything.  The path table is compared in
// order, which is the cutting order.
struct Tables {
  std::vector<table_rows::Seg> segs;
  std::vector<table_rows::Path> paths;
  bool operator==(const Tables& o) const { return segs == o.segs && paths == o.paths; }
};

inline Tables snapshot() {
  Tables s;
  const auto& t = model::tables();
  for (int i = 1; i <= t.segcount; ++i) s.segs.push_back(table_rows::seg(i));
  for (int i = 1; i <= t.pathcount; ++i) s.paths.push_back(table_rows::path(i));
  std::sort(s.segs.begin(), s.segs.end(), [](const table_rows::Seg& a, const table_rows::Seg& b) {
    return std::tie(a.type, a.attr, a.x0, a.y0, a.x1, a.y1, a.xc, a.yc) <
           std::tie(b.type, b.attr, b.x0, b.y0, b.x1, b.y1, b.xc, b.yc);
  });
  return s;
}

inline std::ostream& operator<<(std::ostream& os, const Tables& s) {
  os << "segs[";
  for (const auto& r : s.segs) os << r;
  os << "] paths[";
  for (const auto& r : s.paths) os << r;
  return os << "]";
}

class PickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_shell(&shell_);
    editing::set_input_dialogs(&dialogs_);
    document::settings().aperture = 0.0001f;
    model::set_aperture(0.0001f);
  }
  void TearDown() override {
    editing::set_input_dialogs(nullptr);
    support::set_shell(nullptr);
  }

  static void at(float x, float y) {
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
  }
  // A left click on the drawing at (x, y), as the mouse-up handler hands it on.
  static void click(float x, float y) {
    at(x, y);
    frmMain::hand_off_click(display::ScreenProxy());
  }
  static void arm(int32_t code) { editing::AppState().pendingaction(code); }
  static int32_t pending() { return editing::AppState().pendingaction(); }

  // Undo takes the tables back to `before`, Redo forward to `after`.
  static void expect_undo_redo(const Tables& before, const Tables& after) {
    frmMain::Undo_Last_Change();
    EXPECT_EQ(snapshot(), before) << "after Undo";
    frmMain::Redo_Last_Change();
    EXPECT_EQ(snapshot(), after) << "after Redo";
  }

  support::ShellHooks shell_;
  editing::ScriptedInputDialogs dialogs_;
};

}  // namespace editing_test
