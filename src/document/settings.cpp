#include "document/settings.h"

#include "model/aperture.h"
#include "model/tables.h"
#include "support/helpers.h"
#include "support/module_data.h"

namespace document {

Settings& settings() {
  // The geometry reads its coincidence tolerance from the setting.
  static Settings* p = [] {
    Settings* s = support::module_instance<Settings>();
    model::bind_aperture(s->aperture);
    return s;
  }();
  return *p;
}

// Every group is a part of the one instance, so a value set through one
// accessor is the value read through settings() and reset with it.
TitleBlock& title_block() { return settings(); }
SetupDefaults& setup_defaults() { return settings(); }
Machining& machining() { return settings(); }
CncOutput& cnc_output() { return settings(); }
NumberFormats& number_formats() { return settings(); }
ViewSettings& view_settings() { return settings(); }
FileState& file_state() { return settings(); }

std::optional<float> step_over_radius(const model::ToolTable& tools, float chest_factor) {
  const int tool = tools.selectedtool;
  if (tool < 0 || tool >= model::kToolSlots) return std::nullopt;
  const float r = tools.toolradius[tool] * chest_factor;
  if (!(r > 0)) return std::nullopt;
  return r;
}

float step_over_distance(float percent, float r) { return Tesk37_X::RoundTo(2.0f * r * percent / 100.0f, 4); }

void derive_step_over(Machining& m, const model::ToolTable& tools, float chest_factor) {
  if (m.cutwidthtype == 0) m.cutwidthtype = 1;
  const auto r = step_over_radius(tools, chest_factor);
  if (!r) return;
  if (m.cutwidthtype == 1)
    m.toolspacingdistance = step_over_distance(m.toolspacing, *r);
  else if (m.cutwidthtype == 2)
    m.toolspacing = Tesk37_X::RoundTo(m.toolspacingdistance / (2.0f * *r) * 100.0f, 2);
}

}  // namespace document
