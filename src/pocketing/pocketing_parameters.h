#pragma once
// The rules of the "Pocketing & Profiling Parameters" window: what it shows
// when it opens and what Accept stores.  The window
// (pocketing/gui/dlgPocketingPrm.h) shows the settings and hands the user's
// edits to these rules; the settings change only on Accept, apart from the
// corrections made on opening.
#include <cstdint>
#include <optional>
#include <string>

namespace pocketing {

// The title of the window and of its messages.
inline constexpr const char* kParametersTitle = "Pocketing & Profiling Parameters";

// Opening: a cutting mode, pocketing style or cut-width type of 0 becomes 1,
// stored at once (it stays so when the window is cancelled).
void correct_parameters_on_opening();

// Texts of the boxes that show something else than the setting: the plunge
// rate ("1" for 0 or less), the lead-in length ("0.1" for 0) and angle
// ("30" for 0).
std::string plunge_rate_text();
std::string lead_in_length_text();
std::string lead_in_angle_text();
// The information labels: the recommended feed of the tool in use, its
// number, the part's material.
std::string recommended_feed_label();
std::string using_tool_label();
std::string material_label();

// What the window hands to Accept.
struct ParametersChoices {
  std::string start_depth, final_depth, depth_per_pass;
  std::string rough_clearance, z_clearance;
  std::string rough_feed, finish_feed, plunge_rate;
  std::string tolerance;
  std::string step_percent, step_distance;
  std::string lead_length, lead_angle;
  std::string distance_from_center;
  int16_t cutting_mode = 1;
  int16_t pocketing_style = 1;
  bool lathe_style = false;
  int16_t cut_width_type = 1;
  bool auto_finish_path = false;
  bool lead_in = false, lead_lines = false, lead_arcs = false;
  bool gouge_avoidance = false;
  bool connect_paths = false;
};

// The boxes of the window, to say which one was refused.
enum class ParametersBox {
  StartDepth, FinalDepth, DepthPerPass, RoughClearance, ZClearance, RoughFeed, FinishFeed, PlungeRate,
  Tolerance, StepPercent, StepDistance, LeadLength, LeadAngle, DistanceFromCenter
};

// Accept.  The boxes are read leniently (their leading number).  A box in
// use whose text is no number is refused, as is a value without meaning: a
// Depth Per Pass of 0 or a step-over of 0 or less (the roughing would never
// advance), a feed, plunge rate or aperture of 0 or less, an X & Y
// clearance below 0, a length or a feed beyond the range a drawing holds
// (every box but the percentage and the angle), and a percentage whose
// step-over distance with the tool in use would lie beyond it
// (toolpath::stepover_percent_refusal).  The user is told which box, nothing is stored, and
// the box is returned.  A box not in use (disabled by the lathe style, the
// leads off, another step-over type or pocketing style) is stored only when
// it holds a number that would be taken in use.  Otherwise every setting is
// stored and the setup is marked changed.
std::optional<ParametersBox> accept_pocketing_parameters(const ParametersChoices& choices);

}  // namespace pocketing
