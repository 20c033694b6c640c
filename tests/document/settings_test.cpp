#include <gtest/gtest.h>

#include "document/settings.h"
#include "model/aperture.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/module_data.h"

// Start-up values of the settings that are not zero or empty.
TEST(Settings, StartUpValues) {
  const auto& s = document::settings();
  EXPECT_EQ(s.zorigin, -1);
  EXPECT_EQ(s.axismap, "XYZIJK");
  EXPECT_EQ(s.inchreadoutformat, "##0.0000");
  EXPECT_EQ(s.mmreadoutformat, "####0.0000");
  EXPECT_EQ(s.inchcncformat, "##0.0####");
  EXPECT_EQ(s.mmcncformat, "####0.0###");
  EXPECT_EQ(s.cyclecount, 0);
  EXPECT_TRUE(s.cycletext.empty());
}

// The geometry's coincidence tolerance is the setting: a setup that sets
// it, the geometry that sets it and the reset of the module data all meet
// in one value.
TEST(Settings, GeometryToleranceIsTheSetting) {
  auto& s = document::settings();
  s.aperture = 0.25f;  // as a setup load writes it
  EXPECT_EQ(model::aperture(), 0.25f);
  EXPECT_TRUE(Tesk37_B::points_coincide(1, 1, 1.25f, 0.75f));
  EXPECT_FALSE(Tesk37_B::points_coincide(1, 1, 1.3f, 1));

  model::set_aperture(0.5f);
  EXPECT_EQ(s.aperture, 0.5f);
  EXPECT_TRUE(Tesk37_B::points_coincide(1, 1, 1.3f, 1));

  support::reset_all_module_data();
  EXPECT_EQ(s.aperture, 0.0001f);
  EXPECT_EQ(model::aperture(), 0.0001f);
  EXPECT_FALSE(Tesk37_B::points_coincide(1, 1, 1.001f, 1));
}

// Every group is a part of the one instance: a value written through a
// group's accessor is the value settings() holds, and the module reset puts
// it back with the rest.
TEST(Settings, GroupsAreTheOneInstance) {
  document::title_block().drawingtitle = "Bracket";
  document::setup_defaults().defaultunits = "M";
  document::machining().finaldepth = -0.25f;
  document::machining().cycletext = {"G81"};
  document::cnc_output().headertext = "%";
  document::number_formats().numformat = "0.00";
  document::view_settings().osnapfeatures[2] = -1;
  document::file_state().currentfile = "PLATE.CDM";

  const auto& s = document::settings();
  EXPECT_EQ(s.drawingtitle, "Bracket");
  EXPECT_EQ(s.defaultunits, "M");
  EXPECT_EQ(s.finaldepth, -0.25f);
  EXPECT_EQ(s.cycletext, std::vector<std::string>{"G81"});
  EXPECT_EQ(s.headertext, "%");
  EXPECT_EQ(s.numformat, "0.00");
  EXPECT_EQ(s.osnapfeatures[2], -1);
  EXPECT_EQ(s.currentfile, "PLATE.CDM");
  EXPECT_NE(s, document::Settings{});

  support::reset_all_module_data();
  EXPECT_EQ(document::settings(), document::Settings{});
  EXPECT_EQ(document::title_block().zorigin, -1);
  EXPECT_EQ(document::cnc_output().axismap, "XYZIJK");
}

// The step-over pair after a setup load or a tool change, worked by hand.
TEST(Settings, StepOverFollowsTheToolInUse) {
  struct Case {
    int16_t type;
    float spacing, distance, radius;
    int16_t type_after;
    float spacing_after, distance_after;
    float chest_factor = 1;  // from the tool chest's units to the drawing's
  };
  const Case cases[] = {
      {0, 40, 9, 0.25f, 1, 40, 0.2f},           // no kind yet: percent; 0.5 x 40% = 0.2
      {1, 33, 9, 0.1875f, 1, 33, 0.1238f},      // 0.375 x 33% = 0.12375, to 4 places
      {2, 50, 0.1f, 0.1875f, 2, 26.67f, 0.1f},  // 0.1 / 0.375 = 26.666..%
      {2, 50, 0.1f, 0, 2, 50, 0.1f},            // radius 0: no percentage for a distance
      {1, 50, 0.3f, 0, 1, 50, 0.3f},            // nor a distance worth keeping in step
      {1, 50, 0.3f, -0.25f, 1, 50, 0.3f},       // a negative radius is no tool either
      // An inch chest in a millimetre drawing: the 1/4 tool is 6.35 across,
      // 6.35 x 40% = 2.54; 1 / 6.35 = 15.748..%.
      {1, 40, 9, 0.125f, 1, 40, 2.54f, 25.4f},
      {2, 50, 1, 0.125f, 2, 15.75f, 1, 25.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " radius " << c.radius);
    document::Settings s;
    s.cutwidthtype = c.type;
    s.toolspacing = c.spacing;
    s.toolspacingdistance = c.distance;
    model::ToolTable t;
    t.selectedtool = 3;
    t.toolradius[3] = c.radius;
    EXPECT_EQ(document::step_over_radius(t, c.chest_factor).has_value(), c.radius > 0);
    document::derive_step_over(s, t, c.chest_factor);
    EXPECT_EQ(s.cutwidthtype, c.type_after);
    EXPECT_FLOAT_EQ(s.toolspacing, c.spacing_after);
    EXPECT_FLOAT_EQ(s.toolspacingdistance, c.distance_after);
  }
  // No tool in use, or a slot past the table: the pair stays.
  for (int16_t tool : {int16_t{-1}, int16_t{100}}) {
    document::Settings s;
    s.cutwidthtype = 1;
    s.toolspacing = 50;
    s.toolspacingdistance = 7;
    model::ToolTable t;
    t.toolradius.fill(0.25f);
    t.selectedtool = tool;
    EXPECT_FALSE(document::step_over_radius(t, 1));
    document::derive_step_over(s, t, 1);
    EXPECT_EQ(s.toolspacingdistance, 7.0f);
  }
}
