#pragma once
// Shared set-up of the profile placement tests: a tool of radius 0.125 in
// slot 0, the coincidence tolerance 0.001, the drawing shown at 96 screen
// pixels per drawing unit, and helpers to draw entities, put
// the last click somewhere and compare path rows worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "common/elem_rows.h"
#include "common/screen_scale.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "toolpath/profile.h"

namespace profile_test {

using elem_rows::Elem;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = document::settings();
    s.aperture = 0.001f;
    model::set_aperture(0.001f);
    testing_support::show_pixels_per_unit(96);
    model::tools().toolname[0] = "End mill";
    model::tools().toolradius[0] = 0.125f;
    model::tools().selectedtool = 0;
  }

  static void click(float x, float y) {
    editing::main_fields().cursorx = x;
    editing::main_fields().cursory = y;
  }
  // The last click, in the fixture's view, as the placement takes it.
  static toolpath::SideClick clicked() {
    return toolpath::click_in_current_view(editing::main_fields().cursorx, editing::main_fields().cursory);
  }
  static int line(float x0, float y0, float x1, float y1) { return geom_test::line(x0, y0, x1, y1); }
  static int arc(int type, float x0, float y0, float x1, float y1, float xc, float yc) {
    return geom_test::seg(type, x0, y0, x1, y1, xc, yc);
  }
  // The 4 x 2 rectangle with its corner at the origin, drawn counter-clockwise
  // from (0, 0): rows 1 bottom, 2 right, 3 top, 4 left.
  static void rectangle() {
    line(0, 0, 4, 0);
    line(4, 0, 4, 2);
    line(4, 2, 0, 2);
    line(0, 2, 0, 0);
  }

  // Rows from..from + n - 1 of the path table hold exactly `expected` (type
  // and points; the centre only for arcs).
  static void expect_elements(const std::vector<Elem>& expected, int from = 1) {
    elem_rows::expect_rows(from, expected, true, elem_rows::LineCentre::ignored);
  }

  // Every live path row, whole.
  static std::vector<table_rows::Path> path_table() {
    std::vector<table_rows::Path> rows;
    for (int r = 1; r <= model::tables().pathcount; ++r) rows.push_back(table_rows::path(r));
    return rows;
  }
};

}  // namespace profile_test
