#pragma once
// Shared set-up of the profile placement tests: a tool of radius 0.125 in
// slot 0, the coincidence tolerance 0.001, a view of 1440 twips per drawing
// unit (96 pixels at 15 twips per pixel), and helpers to draw entities, put
// the last click somewhere and compare path rows worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "common/test_support.h"
#include "document/settings.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/table_rows.h"
#include "model/tables.h"
#include "toolpath/profile.h"

namespace profile_test {

// A path element as worked out by hand (coordinates compared to 1e-5).
struct Elem {
  int16_t type;
  float x0, y0, x1, y1, xc = 0, yc = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Elem& e) {
  return os << "{" << e.type << ", (" << e.x0 << "," << e.y0 << ")->(" << e.x1 << "," << e.y1 << ") c(" << e.xc
            << "," << e.yc << ")}";
}

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = document::settings();
    s.aperture = 0.001f;
    model::set_aperture(0.001f);
    s.viewscalex = s.viewscaley = 1440;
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
    const auto& t = model::tables();
    ASSERT_GE(t.pathcount, from + static_cast<int>(expected.size()) - 1);
    for (size_t k = 0; k < expected.size(); ++k) {
      const int r = from + static_cast<int>(k);
      const Elem& e = expected[k];
      SCOPED_TRACE(testing::Message() << "row " << r << " expected " << e);
      EXPECT_EQ(t.pstype[r], e.type);
      EXPECT_NEAR(t.psx0[r], e.x0, 1e-5);
      EXPECT_NEAR(t.psy0[r], e.y0, 1e-5);
      EXPECT_NEAR(t.psx1[r], e.x1, 1e-5);
      EXPECT_NEAR(t.psy1[r], e.y1, 1e-5);
      if (e.type != 1) {
        EXPECT_NEAR(t.psxc[r], e.xc, 1e-5);
        EXPECT_NEAR(t.psyc[r], e.yc, 1e-5);
      }
    }
  }

  // Every live path row, whole.
  static std::vector<table_rows::Path> path_table() {
    std::vector<table_rows::Path> rows;
    for (int r = 1; r <= model::tables().pathcount; ++r) rows.push_back(table_rows::path(r));
    return rows;
  }
};

}  // namespace profile_test
