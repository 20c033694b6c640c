/*
 * Converts between an entity's row number and the name shown for it, and finds the radius behind
 * such a name. entity_name takes its type from entity_type, while referenced_radius parses the
 * name with entity_number and then reads the row from the shared model tables. Both directions
 * treat rows outside 1 to segcount as not live.
 */
#include "engraving/curvature_reference.h"

#include "model/geometry.h"
#include "model/tables.h"
#include "support/errors.h"
#include "support/vb.h"

namespace engraving {
namespace {
inline constexpr int32_t kErrNoSuchEntity = HuntERR31::APP_ERROR_FIRST + 402;

bool live(int32_t n) { return n >= 1 && n <= model::tables().segcount; }
}  // namespace

int32_t entity_type(int32_t n) {
  if (!live(n)) return 0;
  const auto& t = model::tables();
  const int32_t type = t.sgtype[n];
  if ((type == 2 || type == 3) && t.x0[n] == t.x1[n] && t.y0[n] == t.y1[n]) return 5;
  return type;
}

std::string entity_name(int32_t n) {
  static const char* names[] = {"", "Line", "CW Arc", "CCW Arc", "", "Circle", "Rect"};
  const int32_t type = entity_type(n);
  return "Entity " + std::to_string(n) + "-" + (type >= 1 && type <= 6 ? names[type] : "");
}

int32_t entity_number(const std::string& name) {
  if (vb::UCase(name.substr(0, 7)) != "ENTITY ") return 0;
  const double v = vb::Val(name.substr(7));
  // The range test comes before vb::CLng, so NaN or a number too large for 32 bits gives 0, which
  // live() then rejects.
  return v >= -2147483648.0 && v <= 2147483647.0 ? vb::CLng(v) : 0;
}

double referenced_radius(const std::string& name) {
  const int32_t n = entity_number(name);
  if (!live(n))
    support::vb_raise(kErrNoSuchEntity, "frmText",
                      "The curvature names \"" + name + "\", which is no entity of the drawing.");
  const int32_t type = model::tables().sgtype[n];
  if (type != 2 && type != 3 && type != 5) return 0;
  const auto& t = model::tables();
  float r = 0, sa = 0, ea = 0;
  Tesk37_B::arc_from_center(t.x0[n], t.y0[n], t.x1[n], t.y1[n], t.xc[n], t.yc[n], r, sa, ea);
  return r;
}

}  // namespace engraving
