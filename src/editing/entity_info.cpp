/*
 * Turns one row of the model's tables into a message text and shows that text in a box. The row
 * number is used as an index without a check, so the caller must pass an existing row. The text
 * grows from the heading to the end points and then to the part that depends on the type.
 */
#include "editing/entity_info.h"

#include <cmath>

#include "model/entity_names.h"
#include "model/geometry.h"
#include "model/tables.h"
#include "support/ui.h"
#include "support/vb.h"

namespace Tesk37_A {

namespace {
// A blank or a minus, then the shortest text of the number without the zero
// before the point (" .25", "-.5", " 3").
std::string plain_number(float v) {
  std::string text = vb::Str(v);
  // " 0.75" has its zero at index 1 and the point at 2, so it becomes " .75"; " 10.5" and the
  // two-character " 0" stay as they are.
  if (text.size() >= 3 && text[1] == '0' && text[2] == '.') text.erase(1, 1);
  return text;
}
}  // namespace

std::string entity_info_text(int n) {
  const auto& t = model::tables();
  const auto num = [](float v) { return plain_number(v); };
  const auto point = [&](float x, float y) { return "(" + num(x) + "," + num(y) + ")"; };
  const char* nl = "\r\n";
  std::string text = "Entity #: " + num(static_cast<float>(n)) + nl + "Type:  " + entity_type_name(t.sgtype[n]);
  // Type 0 gets no coordinates.
  if (t.sgtype[n] == 0) return text;
  text += nl + std::string(37, '_') + nl;
  text += "Start point: " + point(t.x0[n], t.y0[n]) + nl;
  text += "End point: " + point(t.x1[n], t.y1[n]);
  // Degrees in one radian; the angles stay in radians until they are printed.
  constexpr float kDegrees = 57.29578f;
  if (t.sgtype[n] == model::SEG_CW_ARC || t.sgtype[n] == model::SEG_CCW_ARC) {
    float r, sa, ea;
    // Fills r, sa and ea, which hold nothing usable before this call.
    Tesk37_B::arc_from_center(t.x0[n], t.y0[n], t.x1[n], t.y1[n], t.xc[n], t.yc[n], r, sa, ea);
    text += nl + ("Center point: " + point(t.xc[n], t.yc[n]));
    text += nl + ("Radius:" + num(r));
    text += nl + ("Start Angle:" + num(sa * kDegrees));
    text += nl + ("End Angle:" + num(ea * kDegrees));
  } else if (t.sgtype[n] == model::SEG_LINE) {
    const float dx = t.x1[n] - t.x0[n], dy = t.y1[n] - t.y0[n];
    // A vertical line would divide by zero, so it is given 90 degrees. The slope alone carries no
    // direction: (0,0) to (1,1) and the way back both give 45.
    const float a = dx == 0 ? model::kPi / 2 : static_cast<float>(std::atan(static_cast<double>(dy) / dx));
    text += nl + ("Line Length:" + num(Tesk37_B::dist(t.x0[n], t.y0[n], t.x1[n], t.y1[n])));
    text += nl + ("Bearing:" + vb::Format(a * kDegrees, "###.####"));
  }
  return text;
}

void show_entity_info(int n) { support::msg_box(entity_info_text(n)); }

}  // namespace Tesk37_A
