/*
 * Turns drawing rows into display names and names back into row numbers, and gives an arc's
 * radius. The shape and radius lookups check the row against the arrays first, and names are built
 * on the shape lookup. Parsing a name never touches the table, so its result may be a row that
 * does not exist.
 */
#include "model/entity_names.h"

#include "model/geometry.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/vb.h"

namespace Tesk37_A {

std::string entity_type_name(int32_t type) {
  switch (type) {
    case model::SEG_LINE: return "Line";
    case model::SEG_CW_ARC: return "CW Arc";
    case model::SEG_CCW_ARC: return "CCW Arc";
    case model::SEG_CIRCLE: return "Circle";
    case model::SEG_RECT: return "Rect";
    default: return "";
  }
}

}  // namespace Tesk37_A

namespace model {
namespace {

// The row must exist in the drawing table's arrays (row 0 is the one
// before the first entity).
void check_row(int32_t n) {
  // Tests the array size, not segcount, so row 0 and allocated rows past the last entity pass.
  if (n < 0 || static_cast<size_t>(n) >= tables().sgtype.size())
    support::vb_raise(support::vberr::SubscriptOutOfRange);
}

}  // namespace

int32_t entity_shape(int32_t n) {
  check_row(n);
  const auto& t = tables();
  const int32_t type = t.sgtype[n];
  // Exact comparison, not the aperture: an arc whose ends nearly meet keeps its arc type.
  if ((type == SEG_CW_ARC || type == SEG_CCW_ARC) && t.x0[n] == t.x1[n] && t.y0[n] == t.y1[n]) return SEG_CIRCLE;
  return type;
}

std::string entity_name(int32_t n) {
  return "Entity " + std::to_string(n) + "-" + Tesk37_A::entity_type_name(entity_shape(n));
}

int32_t entity_number(const std::string& name) {
  if (vb::UCase(name.substr(0, 7)) != "ENTITY ") return 0;
  // The matched prefix is 7 characters long, so substr(7) stays in range; Val stops at the hyphen,
  // so "Entity 12-Line" gives 12.
  return vb::CLng(vb::Val(std::string_view(name).substr(7)));
}

float entity_radius(int32_t n) {
  check_row(n);
  const auto& t = tables();
  float r = 0, start_angle = 0, end_angle = 0;
  Tesk37_B::arc_from_center(t.x0[n], t.y0[n], t.x1[n], t.y1[n], t.xc[n], t.yc[n], r, start_angle, end_angle);
  return r;
}

}  // namespace model
