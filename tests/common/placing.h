#pragma once
// Placing a profile as the tests do it: the depth plan in the settings,
// Place One Path Segment by its three clicks, and pocketing's services
// recorded.  The clicks are handed on by
// the caller, so the one scenario serves the pick engine's tests and the
// real main window's alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/settings.h"
#include "editing/state.h"
#include "toolpath/pocketing_services.h"

namespace testing_support {

// The depth plan of a placement: start depth, depth per pass, final depth
// and the depth left for the finishing level, with the two feeds (by default
// values no depth takes, so a row's feed tells which level it belongs to).
inline void set_depths(float start, float step, float final_depth, float min_finish, float finishing_feed = 20,
                       float roughing_feed = 30) {
  auto& s = document::settings();
  s.startdepth = start, s.zcutperpass = step, s.finaldepth = final_depth, s.minimumzfinish = min_finish;
  s.finishingfeedrate = finishing_feed, s.roughingfeedrate = roughing_feed;
}

// Stands in for pocketing and records what a placement or a pick asked of
// it, in order: "gouge <row> <kind>", "link <first> <last>", "rough <row>".
struct RecordingPocketing : toolpath::PocketingServices {
  std::vector<std::string> calls;
  void gouge_check(int16_t N, const std::string& Kind) override {
    calls.push_back("gouge " + std::to_string(N) + " " + Kind);
  }
  // What the placement asked its links to keep clear of, one per link call.
  std::vector<toolpath::ProfileLinks> profiles;
  void LinkPathGaps(int16_t first, int16_t last, const toolpath::ProfileLinks& profile) override {
    calls.push_back("link " + std::to_string(first) + " " + std::to_string(last));
    profiles.push_back(profile);
  }
  void rough_cut_pocket(int16_t N) override { calls.push_back("rough " + std::to_string(N)); }
};

struct ClickAt {
  float x, y;
};

// Place One Path Segment: `arm()` chooses the command, then `click(x, y)`
// hands on a click near the start point, one in the direction to cut and one
// on the side to cut.  Each step's prompt (`prompt()`, the status bar) and
// pending pick are checked; after the third click no pick is pending and no
// prompt is shown.
template <class Arm, class Click, class Prompt>
void place_one_by_three_clicks(Arm arm, Click click, Prompt prompt, ClickAt start, ClickAt direction, ClickAt side) {
  const auto pending = [] { return editing::AppState().pendingaction(); };
  arm();
  EXPECT_EQ(prompt(), "Click near start point.");
  click(start.x, start.y);
  EXPECT_EQ(pending(), editing::paPathDirection);
  EXPECT_EQ(prompt(), "Click to indicate direction.");
  click(direction.x, direction.y);
  EXPECT_EQ(pending(), editing::paPathFinishRef);
  EXPECT_EQ(prompt(), "Click to indicate finish reference.");
  click(side.x, side.y);
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(prompt(), "");
}

}  // namespace testing_support
