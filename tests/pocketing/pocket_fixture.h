#pragma once
// Shared set-up of the pocketing tests: a tool of radius 0.125 in slot 0,
// the roughing settings of a small shop's inch setup, pocketing's services
// installed, and helpers to draw and select outlines and read the cuts.
#include <gtest/gtest.h>

#include "common/elem_rows.h"
#include "common/screen_scale.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "editing/pocket_commands.h"
#include "editing/state.h"
#include "model/aperture.h"
#include "model/geom_rows.h"
#include "model/tools.h"
#include "model/tables.h"
#include "pocketing/pocket_state.h"
#include "pocketing/services.h"
#include "support/module_data.h"
#include "toolpath/pocketing_services.h"

namespace pocket_test {

using elem_rows::Elem;
using elem_rows::expect_rows;
using elem_rows::near;
using elem_rows::path_elem;
using elem_rows::same;
using elem_rows::seg_elem;

// A fresh program set for a random profile placement: the tool of
// `radius` in slot 0, the coincidence tolerance 0.0001, `passes` finishing
// passes, the second `clearance` beyond the first, the drawing shown at 96
// pixels per unit.
inline void profile_placement_settings(double radius, int passes, double clearance) {
  support::reset_all_module_data();
  auto& s = document::settings();
  s.viewscalex = s.viewscaley = 1440;
  testing_support::show_pixels_per_unit(96);
  model::tools().toolname[0] = "End mill";
  model::tools().toolradius[0] = static_cast<float>(radius);
  model::tools().selectedtool = 0;
  model::set_aperture(0.0001f);
  s.aperture = 0.0001f;
  s.finishpasses = static_cast<int16_t>(passes);
  s.minimumroughingclearance = static_cast<float>(clearance);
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
