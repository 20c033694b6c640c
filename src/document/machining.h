#pragma once
// How the drawing is machined: depths, feeds, the pocketing and finishing
// choices, leads, the coincidence tolerance and the machine cycles the
// setup file lists.  One group of the process-wide settings
// (document/settings.h), reached through document::machining().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
struct ToolTable;
}

namespace document {

struct Machining {
  float finaldepth = 0;
  float startdepth = 0;
  float zcutperpass = 0;
  float minimumzfinish = 0;
  float minimumroughingclearance = 0;
  float roughingfeedrate = 0;
  float finishingfeedrate = 0;
  float zplungerate = 0;
  int16_t cuttingmode = 0;          // CuttingMode
  int16_t pocketingstyle = 0;       // PocketingStyle
  int16_t lathestylepocketing = 0;
  int16_t cutwidthtype = 0;         // 1 percentage is the input, 2 distance
  float toolspacing = 0;            // percent of the tool diameter
  float toolspacingdistance = 0;
  float pocketdistancefromcenter = 0;
  int16_t gougeavoidance = 0;
  int16_t connectpocketingpaths = 0;
  int16_t autoplacefinishpath = 0;
  float aperture = 0.0001f;         // coincidence tolerance (setup key "tolerence")
  int16_t leadinpath = 0;
  int16_t leadinarc = 0;
  float leadinlength = 0;
  int16_t leadinangle = 0;          // degrees
  int16_t finishpasses = 1;         // not kept in any file; one pass until Finishing Path Options says more

  // --- Machine cycles (only the setup file sets them) -----------------------
  int16_t cyclecount = 0;           // arrays hold elements 0..cyclecount-1
  std::vector<std::string> cycletext;
  std::vector<float> cyclefinaldepth;
  std::vector<float> cycleincrdepth;
  std::vector<float> cycledwell;
  std::vector<float> cyclefeedrate;

  bool operator==(const Machining&) const = default;
};

// The machining values of the one settings instance.
Machining& machining();

// The radius the step-over pair is worked out with: that of the tool in use
// (tools.selectedtool), times chest_factor, the factor from the chest's
// units to the drawing's (document::tool_chest_factor).  Nothing without a
// valid tool or for a radius of 0 or less, where neither value follows from
// the other: the pair then stays as it is.
std::optional<float> step_over_radius(const model::ToolTable& tools, float chest_factor);

// The step-over distance a percentage gives a tool of radius r (drawing
// units): RoundTo(2r x percent / 100, 4), as derive_step_over works it out.
float step_over_distance(float percent, float r);

// Keeps the finishing step-over pair in step with the tool in use: a
// missing kind (cutwidthtype 0) becomes 1; then, with a step_over_radius r,
// percent (1) gives toolspacingdistance = RoundTo(2r x toolspacing / 100, 4)
// and distance (2) gives toolspacing = RoundTo(toolspacingdistance / 2r x
// 100, 2).
void derive_step_over(Machining& m, const model::ToolTable& tools, float chest_factor);

}  // namespace document
