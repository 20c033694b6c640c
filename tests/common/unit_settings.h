#pragma once
// The settings a change of units converts: every length and feed a
// machinist sets (positions, clearances, depths, grids, step-over
// distance, lead-in length, spiral start, coincidence tolerance, feeds),
// named by their setup keys, for tests that follow them along the ways a
// drawing gets its units; and the change of units the title block makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/settings.h"
#include "document/units.h"

namespace testing_support {

struct UnitSetting {
  const char* key;
  float document::Settings::*field;
};

inline const std::vector<UnitSetting>& unit_settings() {
  using S = document::Settings;
  static const std::vector<UnitSetting> all = {
      {"x start pos", &S::xstartpos},
      {"y start pos", &S::ystartpos},
      {"z start pos", &S::zstartpos},
      {"x change", &S::xchange},
      {"y change", &S::ychange},
      {"z change", &S::zchange},
      {"minimum roughing clearance", &S::minimumroughingclearance},
      {"final depth", &S::finaldepth},
      {"start depth", &S::startdepth},
      {"z cut per pass", &S::zcutperpass},
      {"minimum z finish", &S::minimumzfinish},
      {"visual grid", &S::visualgrid},
      {"cursor grid", &S::cursorgrid},
      {"tool spacing distance", &S::toolspacingdistance},
      {"lead in length", &S::leadinlength},
      {"pocket distance from center", &S::pocketdistancefromcenter},
      {"tolerence", &S::aperture},
      {"roughing feedrate", &S::roughingfeedrate},
      {"finishing feedrate", &S::finishingfeedrate},
      {"z plunge rate", &S::zplungerate},
  };
  return all;
}

// Every one of them in `s` is `want`'s times `factor`, to within
// single-precision rounding (a value taken to millimetres and back may
// come back an ulp off).
inline void expect_unit_settings(const document::Settings& s, const document::Settings& want, float factor = 1) {
  for (const UnitSetting& u : unit_settings()) EXPECT_FLOAT_EQ(s.*u.field, want.*u.field * factor) << u.key;
}

// As Options > Drawing Title Block changes the units to `units`: the
// dialog converts the stock, the command the rest.
inline void change_units_to(const std::string& units) {
  auto& s = document::settings();
  const float f = document::units_factor(s.unitsofmeasure, units);
  s.partdimx *= f, s.partdimy *= f, s.partdimz *= f;
  s.unitsofmeasure = units;
  s.unitfactor = f;
  ASSERT_TRUE(frmMain::convert());
  frmMain::set_num_formats();
}

}  // namespace testing_support
