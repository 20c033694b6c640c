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

std::optional<float> step_over_radius(const model::ToolTable& tools) {
  const int tool = tools.selectedtool;
  if (tool < 0 || tool >= model::kToolSlots) return std::nullopt;
  const float r = tools.toolradius[tool];
  if (!(r > 0)) return std::nullopt;
  return r;
}

void derive_step_over(Settings& s, const model::ToolTable& tools) {
  if (s.cutwidthtype == 0) s.cutwidthtype = 1;
  const auto r = step_over_radius(tools);
  if (!r) return;
  if (s.cutwidthtype == 1)
    s.toolspacingdistance = Tesk37_X::RoundTo(2.0f * *r * s.toolspacing / 100.0f, 4);
  else if (s.cutwidthtype == 2)
    s.toolspacing = Tesk37_X::RoundTo(s.toolspacingdistance / (2.0f * *r) * 100.0f, 2);
}

}  // namespace document
