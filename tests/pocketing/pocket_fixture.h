#pragma once
// Shared set-up of the pocketing tests: a tool of radius 0.125 in slot 0,
// the roughing settings of a small shop's inch setup, pocketing's services
// installed, and helpers to draw and select outlines and read the cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "common/test_support.h"
#include "document/settings.h"
#include "editing/pocket_commands.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/tables.h"
#include "pocketing/pocket_state.h"
#include "pocketing/services.h"
#include "toolpath/pocketing_services.h"

namespace pocket_test {

// A drawing or path element as worked out by hand (coordinates to 1e-5).
struct Elem {
  int type;
  float x0, y0, x1, y1, xc = 0, yc = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Elem& e) {
  return os << "{" << e.type << ", (" << e.x0 << "," << e.y0 << ")->(" << e.x1 << "," << e.y1 << ") c(" << e.xc
            << "," << e.yc << ")}";
}

inline bool near(float a, float b, float tol = 1e-5f) { return std::fabs(a - b) <= tol; }

inline bool same(const Elem& a, const Elem& b, float tol = 1e-5f) {
  return a.type == b.type && near(a.x0, b.x0, tol) && near(a.y0, b.y0, tol) && near(a.x1, b.x1, tol) &&
         near(a.y1, b.y1, tol) && near(a.xc, b.xc, tol) && near(a.yc, b.yc, tol);
}

inline Elem seg_elem(int i) {
  const auto& t = model::tables();
  return {t.sgtype[i], t.x0[i], t.y0[i], t.x1[i], t.y1[i], t.xc[i], t.yc[i]};
}

inline Elem path_elem(int i) {
  const auto& t = model::tables();
  return {t.pstype[i], t.psx0[i], t.psy0[i], t.psx1[i], t.psy1[i], t.psxc[i], t.psyc[i]};
}

// Drawing rows first..last equal the expected elements, in order.
inline void expect_rows(int first, const std::vector<Elem>& want, bool path = false) {
  for (size_t k = 0; k < want.size(); ++k) {
    const Elem got = path ? path_elem(first + static_cast<int>(k)) : seg_elem(first + static_cast<int>(k));
    EXPECT_TRUE(same(got, want[k])) << "row " << first + static_cast<int>(k) << ": " << got << " want " << want[k];
  }
}

class PocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = document::settings();
    model::set_aperture(0.0001f);
    s.aperture = 0.0001f;
    auto& tools = model::tools();
    tools.toolname[0] = "1/4 End Mill";
    tools.toolradius[0] = 0.125f;
    tools.selectedtool = 0;
    s.minimumroughingclearance = 0.01f;
    s.cutwidthtype = 1;
    s.toolspacing = 40;  // 0.1 with the quarter-inch tool
    s.toolspacingdistance = 0.1f;
    s.cuttingmode = 1;
    s.pocketingstyle = 1;
    s.lathestylepocketing = 0;
    s.startdepth = 0;
    s.finaldepth = 0.35f;
    s.zcutperpass = 0.1f;
    s.minimumzfinish = 0.01f;
    s.roughingfeedrate = 10;
    s.finishingfeedrate = 8;
    s.gougeavoidance = -1;
    s.connectpocketingpaths = 0;
    pocketing::install_services();
  }
  void TearDown() override { toolpath::set_pocketing(nullptr); }

  // Four lines of the rectangle (x0, y0)-(x1, y1), counter-clockwise from
  // the lower left corner; returns the first row.
  static int rect(float x0, float y0, float x1, float y1, int16_t attr = 30008) {
    const int first = geom_test::line(x0, y0, x1, y0, attr);
    geom_test::line(x1, y0, x1, y1, attr);
    geom_test::line(x1, y1, x0, y1, attr);
    geom_test::line(x0, y1, x0, y0, attr);
    return first;
  }
  static void set_attr(int first, int last, int16_t attr) {
    for (int i = first; i <= last; ++i) model::tables().sgattr[i] = attr;
  }
};

}  // namespace pocket_test
