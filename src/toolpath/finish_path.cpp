#include "toolpath/finish_path.h"

#include <optional>
#include <stdexcept>

#include "document/settings.h"
#include "model/tables.h"
#include "support/helpers.h"
#include "support/number_field.h"
#include "support/vb.h"

namespace toolpath {

PassCountRule pass_count_rule(const std::string& text) {
  int16_t n = 0;
  try {
    n = vb::CInt(Utilities::ParseNumber(text));
  } catch (const std::overflow_error&) {
    n = 0;  // too large for a count: refused like any other bad count
  }
  PassCountRule rule;
  if (n < 1 || n > 99) {
    rule.reset_box = true;
    return rule;
  }
  rule.passes = n;
  rule.clearance_enabled = n >= 2;
  rule.stepover_enabled = n >= 3;
  return rule;
}

std::optional<std::string> stepover_distance_text(const std::string& percent_text) {
  const auto r = document::step_over_radius(model::tools());
  if (!r) return std::nullopt;
  const double percent = vb::Val(percent_text);
  return vb::CStr(Tesk37_X::RoundTo(static_cast<float>(2 * static_cast<double>(*r) * (percent / 100)), 4));
}

std::optional<std::string> stepover_percent_text(const std::string& distance_text) {
  const auto r = document::step_over_radius(model::tools());
  if (!r) return std::nullopt;
  const double distance = vb::Val(distance_text);
  return vb::CStr(Tesk37_X::RoundTo(static_cast<float>(distance / (2 * static_cast<double>(*r)) * 100), 2));
}

int16_t opening_cut_width_type() {
  auto& s = document::settings();
  if (s.cutwidthtype == 0) s.cutwidthtype = 1;
  return s.cutwidthtype;
}

bool accept_finish_path_options(const FinishPathChoices& c) {
  auto& s = document::settings();
  struct Box {
    const std::string& text;
    const char* name;
    bool in_use;
    float& setting;
    std::optional<float> value = std::nullopt;
  } boxes[] = {{c.clearance_text, "Rough Cut Clearance", c.passes >= 2, s.minimumroughingclearance},
               {c.distance_text, "Step Over Distance", c.passes >= 3, s.toolspacingdistance},
               {c.percent_text, "Step Over Percentage", c.passes >= 3, s.toolspacing}};
  for (Box& b : boxes) {
    b.value = b.in_use ? support::program_number(b.text, b.name, "Finishing Path Options")
                       : support::typed_number(b.text);
    if (b.in_use && !b.value) return false;
  }
  s.finishpasses = c.passes;
  for (Box& b : boxes)
    if (b.value) b.setting = *b.value;
  s.cutwidthtype = c.cut_width_type;
  s.gougeavoidance = c.gouge_avoidance ? -1 : 0;
  s.connectpocketingpaths = c.connect_paths ? -1 : 0;
  return true;
}

void cancel_finish_path_options() { document::settings().finishpasses = 1; }

}  // namespace toolpath
