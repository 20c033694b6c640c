/*
 * Carries the pocketing settings between the machining record and the texts of the parameters
 * window. The text and label functions turn stored values into what the window shows, with a
 * stand-by text where a value is zero or blank. Accepting works in two passes: the boxes are read
 * and checked first, and the settings are written once none has been refused, so a refusal leaves
 * the record as it was.
 */
#include "pocketing/pocketing_parameters.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "document/file_state.h"
#include "document/machining.h"
#include "document/title_block.h"
#include "model/tables.h"
#include "model/tools.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"
#include "toolpath/finish_path.h"

namespace pocketing {

// Zero counts as not chosen yet for these three choices, and the first option takes its place in
// the record itself.
void correct_parameters_on_opening() {
  auto& s = document::machining();
  if (s.cuttingmode == 0) s.cuttingmode = 1;
  if (s.pocketingstyle == 0) s.pocketingstyle = 1;
  if (s.cutwidthtype == 0) s.cutwidthtype = 1;
}

// The fallback is just shown; the stored rate stays as it is until the parameters are accepted.
std::string plunge_rate_text() {
  const float rate = document::machining().zplungerate;
  return rate <= 0 ? "1" : vb::CStr(rate);
}

// The test is on the text, so a negative length is shown as it stands, unlike a negative plunge
// rate.
std::string lead_in_length_text() {
  const std::string text = vb::CStr(document::machining().leadinlength);
  return text == "0" ? "0.1" : text;
}

std::string lead_in_angle_text() {
  const std::string text = std::to_string(document::machining().leadinangle);
  return text == "0" ? "30" : text;
}

std::string recommended_feed_label() {
  const auto& tools = model::tools();
  const int tool = tools.selectedtool;
  // The slot is checked before it is used as an index, so a selection outside the tool table ends
  // in the same label as a blank feed text.
  const std::string feed = tool >= 0 && tool < model::kToolSlots ? vb::Trim(tools.feedratetext[tool]) : "";
  return feed.empty() ? "<No Recommended Feed Rate>" : "Recommended : " + feed;
}

// Slots count from 0 and the label from 1: slot 4 reads "Tool # 5".
std::string using_tool_label() { return "using Tool # " + std::to_string(model::tools().selectedtool + 1); }

std::string material_label() {
  const std::string material = vb::Trim(document::title_block().partmaterial);
  return material.empty() ? "<No Material Selected>" : material;
}

// Returns the box the user has to correct, or nothing when the settings were taken.
std::optional<ParametersBox> accept_pocketing_parameters(const ParametersChoices& c) {
  auto& s = document::machining();
  auto& files = document::file_state();
  const bool lathe = c.lathe_style;
  const bool leads = c.lead_in;  // the window clears it when the lathe style is chosen
  using support::NumberNeed;
  // The roughing never advances on a step of 0; a feed, a plunge rate or a
  // tolerance of 0 or less means nothing, nor does a clearance below 0.
  constexpr const char* kNeverAdvances = "the roughing would never advance";
  // Every value but the percentage and the angle is a length or a feed of
  // the drawing, held to its range as the setup's reader holds it; the
  // percentage is held by the distance it gives with the tool in use.
  struct Box {
    ParametersBox box;
    // Refers to the caller's string, which outlives the list built in this call.
    const std::string& text;
    const char* name;
    // Decides what a bad text does: refused in a box in use, passed over in one that is not.
    bool in_use;
    // Null for the lead-in angle, which is stored as a whole number and so travels through `angle`
    // instead.
    float* setting;
    NumberNeed need = NumberNeed::Any;
    const char* why = "";
    support::NumberRange range = support::NumberRange::Drawing;
    // Stays empty when the box has nothing to store, and the writing pass then skips it.
    std::optional<float> value = std::nullopt;
  };
  // The order of the rows is the order of checking, so with several bad boxes the first one here
  // is returned. The two step-over rows exclude each other: cut width type 2 puts the distance in
  // use, any other type the percentage.
  std::vector<Box> boxes = {
      {ParametersBox::StartDepth, c.start_depth, "Start Depth", true, &s.startdepth},
      {ParametersBox::FinalDepth, c.final_depth, "Final Depth", true, &s.finaldepth},
      {ParametersBox::DepthPerPass, c.depth_per_pass, "Depth Per Pass", !lathe, &s.zcutperpass, NumberNeed::NotZero,
       kNeverAdvances},
      {ParametersBox::RoughClearance, c.rough_clearance, "Rough Cut Clearance X & Y", true,
       &s.minimumroughingclearance, NumberNeed::NotNegative},
      {ParametersBox::ZClearance, c.z_clearance, "Rough Cut Clearance Z", !lathe, &s.minimumzfinish},
      {ParametersBox::RoughFeed, c.rough_feed, "Rough Cut Feed Rate", !lathe, &s.roughingfeedrate,
       NumberNeed::AboveZero},
      {ParametersBox::FinishFeed, c.finish_feed, "Finishing Cut Feed Rate", !lathe, &s.finishingfeedrate,
       NumberNeed::AboveZero},
      {ParametersBox::PlungeRate, c.plunge_rate, "Z-Axis Plunge Rate", !lathe, &s.zplungerate, NumberNeed::AboveZero},
      {ParametersBox::Tolerance, c.tolerance, "Aperture (tolerance)", true, &s.aperture, NumberNeed::AboveZero},
      {ParametersBox::StepPercent, c.step_percent, "Step Over Percentage", c.cut_width_type != 2, &s.toolspacing,
       NumberNeed::AboveZero, kNeverAdvances, support::NumberRange::Single},
      {ParametersBox::StepDistance, c.step_distance, "Step Over Distance", c.cut_width_type == 2,
       &s.toolspacingdistance, NumberNeed::AboveZero, kNeverAdvances},
      {ParametersBox::LeadLength, c.lead_length, "Entry/Exit Length", leads, &s.leadinlength},
      {ParametersBox::LeadAngle, c.lead_angle, "Entry/Exit Angle", leads, nullptr, NumberNeed::Any, "",
       support::NumberRange::Single},
      {ParametersBox::DistanceFromCenter, c.distance_from_center, "Spiral Start Distance from Pocket Center",
       c.pocketing_style == 3, &s.pocketdistancefromcenter},
  };
  std::optional<int16_t> angle;
  for (Box& b : boxes) {
    if (b.in_use) {
      b.value = support::program_number(b.text, b.name, kParametersTitle, b.need, b.why, b.range);
      if (!b.value) return b.box;
      // The percentage has a second check, for the distance it gives with the tool; an empty
      // refusal means it passed.
      if (const std::string refusal = b.box == ParametersBox::StepPercent
                                          ? toolpath::stepover_percent_refusal(b.name, b.text, *b.value)
                                          : "";
          !refusal.empty()) {
        support::msg_box(refusal, support::MsgButtons::OK, support::MsgIcon::Exclamation, kParametersTitle);
        return b.box;
      }
    } else if (const auto v = support::typed_number(b.text, b.range); v && support::meets(*v, b.need)) {
      // A box out of use keeps the setting unless it holds a value that means something.
      b.value = v;
    } else {
      continue;
    }
    if (b.box == ParametersBox::LeadAngle) {
      try {
        // An angle too large for the 16-bit setting, such as 40000, ends in the handler below. Out
        // of use it is dropped without a message: `angle` stays empty and the stored one is kept.
        angle = vb::CInt(*b.value);  // whole degrees
      } catch (const std::overflow_error&) {
        if (b.in_use) {
          support::msg_box(support::refused_number_message(b.name, b.text), support::MsgButtons::OK,
                           support::MsgIcon::Exclamation, kParametersTitle);
          return b.box;
        }
      }
    }
  }

  // Nothing above this point has touched the settings, which is what makes the early returns
  // harmless to them. Values from boxes out of use are stored too.
  for (const Box& b : boxes)
    if (b.value && b.setting) *b.setting = *b.value;
  if (angle) s.leadinangle = *angle;
  // True is stored as -1 in these flags. Without a lead-in both lead flags are cleared, even if
  // lines or arcs are still ticked.
  s.leadinpath = leads && c.lead_lines ? -1 : 0;
  s.leadinarc = leads && c.lead_arcs ? -1 : 0;
  s.cuttingmode = c.cutting_mode;
  s.pocketingstyle = c.pocketing_style;
  s.lathestylepocketing = lathe ? -1 : 0;
  s.cutwidthtype = c.cut_width_type;
  s.autoplacefinishpath = c.auto_finish_path ? -1 : 0;
  s.gougeavoidance = c.gouge_avoidance ? -1 : 0;
  s.connectpocketingpaths = c.connect_paths ? -1 : 0;
  // Raised on each acceptance, whether or not a value differs from before.
  files.systemparamschanged = -1;
  return std::nullopt;
}

}  // namespace pocketing
