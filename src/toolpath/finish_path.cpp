/*
 * Turns the texts of the finishing path options into machining settings, and converts a step-over
 * between a percentage of the tool's width and a distance. The pass count drives the rest: it
 * decides which texts must hold a usable number and which may be left as they are. Acceptance
 * works in two phases, checking every text before storing anything, so a refusal leaves the
 * settings untouched. The conversions need a tool radius and give nothing without one.
 */
#include "toolpath/finish_path.h"

#include <optional>
#include <stdexcept>

#include "document/machining.h"
#include "document/units.h"
#include "model/tables.h"
#include "support/helpers.h"
#include "support/number_field.h"
#include "support/ui.h"
#include "support/vb.h"

namespace toolpath {

namespace {

constexpr const char* kTitle = "Finishing Path Options";
constexpr const char* kPassesField = "Total Number of Passes";
constexpr int16_t kMostPasses = 99;

// The count the text stands for: its leading number rounded to a whole
// number; nothing for no number or one beyond a count.
std::optional<int16_t> count_of(const std::string& text) {
  const auto v = support::typed_number(text);
  if (!v) return std::nullopt;
  // CInt rounds halves to even, so "2.5" counts as 2 and "1.5" as 2; its overflow is caught here
  // so that a huge number reads as no count.
  try {
    return vb::CInt(*v);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

}  // namespace

// Clearance matters from 2 passes and step-over from 3, so "2" enables only the clearance. A count
// outside 1 to 99 after rounding, such as "0.5" (0) or "99.5" (100), returns the rule as
// constructed.
PassCountRule pass_count_rule(const std::string& text) {
  PassCountRule rule;
  const auto n = count_of(text);
  if (!n || *n < 1 || *n > kMostPasses) return rule;
  rule.passes = *n;
  rule.valid = true;
  rule.clearance_enabled = *n >= 2;
  rule.stepover_enabled = *n >= 3;
  return rule;
}

// Takes the percentage of twice the radius, rounded to 4 decimals: radius 0.25 and "50" give 2 *
// 0.25 * 0.5 = 0.25. Text without a leading number counts as 0, as Val reads it.
std::optional<std::string> stepover_distance_text(const std::string& percent_text) {
  const auto r = document::step_over_radius(model::tools(), document::tool_chest_factor());
  if (!r) return std::nullopt;
  const double percent = vb::Val(percent_text);
  return vb::CStr(Tesk37_X::RoundTo(static_cast<float>(2 * static_cast<double>(*r) * (percent / 100)), 4));
}

// The inverse, rounded to 2 decimals: radius 0.25 and "0.1" give 0.1 / 0.5 * 100 = 20. Because
// both directions round, a round trip may not return the starting text.
std::optional<std::string> stepover_percent_text(const std::string& distance_text) {
  const auto r = document::step_over_radius(model::tools(), document::tool_chest_factor());
  if (!r) return std::nullopt;
  const double distance = vb::Val(distance_text);
  return vb::CStr(Tesk37_X::RoundTo(static_cast<float>(distance / (2 * static_cast<double>(*r)) * 100), 2));
}

// An empty result means no objection, which includes having no tool radius to check against.
std::string stepover_percent_refusal(const std::string& field, const std::string& text, float percent) {
  const auto r = document::step_over_radius(model::tools(), document::tool_chest_factor());
  if (!r) return "";
  const float distance = document::step_over_distance(percent, *r);
  if (support::drawing_holds(distance)) return "";
  return field + " gives a step-over distance of " + vb::CStr(distance) + " with the tool in use, " +
         support::outside_drawing_range() + ": \"" + text + "\" was not stored.";
}

// Replaces an unset type (0) with 1 in the stored settings themselves, so merely asking can change
// them.
int16_t opening_cut_width_type() {
  auto& s = document::machining();
  if (s.cutwidthtype == 0) s.cutwidthtype = 1;
  return s.cutwidthtype;
}

bool accept_finish_path_options(const FinishPathChoices& c) {
  auto& s = document::machining();
  const auto typed = support::program_number(c.passes_text, kPassesField, kTitle, support::NumberNeed::AboveZero);
  if (!typed) return false;
  const PassCountRule count = pass_count_rule(c.passes_text);
  if (!count.valid) {
    support::msg_box(std::string(kPassesField) + " must be a whole number from 1 to " + std::to_string(kMostPasses) +
                         ": \"" + c.passes_text + "\" was not stored.",
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
    return false;
  }
  const bool distance = c.cut_width_type == 2;
  // The clearance and the distance are lengths of the drawing; the
  // percentage is held by the distance it gives.
  using support::NumberRange;
  // Ties each text to the setting it feeds by reference; value stays empty until the text passes,
  // and nothing reaches the setting before the final loop.
  struct Box {
    const std::string& text;
    const char* name;
    bool in_use;
    float& setting;
    NumberRange range;
    bool percent = false;
    std::optional<float> value = std::nullopt;
  } boxes[] = {{c.clearance_text, "Rough Cut Clearance", count.passes >= 2, s.minimumroughingclearance,
                NumberRange::Drawing},
               {c.distance_text, "Step Over Distance", count.passes >= 3 && distance, s.toolspacingdistance,
                NumberRange::Drawing},
               {c.percent_text, "Step Over Percentage", count.passes >= 3 && !distance, s.toolspacing,
                NumberRange::Single, true}};
  constexpr auto kNeed = support::NumberNeed::AboveZero;
  // A box in use must pass or the whole acceptance fails. One not in use is kept if it holds a
  // suitable number and otherwise ignored without a message, leaving its old setting.
  for (Box& b : boxes) {
    if (b.in_use) {
      b.value = support::program_number(b.text, b.name, kTitle, kNeed, {}, b.range);
      if (!b.value) return false;
      if (const std::string refusal = b.percent ? stepover_percent_refusal(b.name, b.text, *b.value) : "";
          !refusal.empty()) {
        support::msg_box(refusal, support::MsgButtons::OK, support::MsgIcon::Exclamation, kTitle);
        return false;
      }
    } else if (const auto v = support::typed_number(b.text, b.range); v && support::meets(*v, kNeed)) {
      b.value = v;
    }
  }
  // Storing starts only here, after the last possible refusal.
  s.finishpasses = count.passes;
  for (Box& b : boxes)
    if (b.value) b.setting = *b.value;
  s.cutwidthtype = c.cut_width_type;
  // Flags are stored as -1 for true and 0 for false.
  s.gougeavoidance = c.gouge_avoidance ? -1 : 0;
  s.connectpocketingpaths = c.connect_paths ? -1 : 0;
  return true;
}

// Cancelling falls back to a single pass, whatever count was stored before; the other settings
// stay.
void cancel_finish_path_options() { document::machining().finishpasses = 1; }

}  // namespace toolpath
