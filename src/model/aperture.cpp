/*
 * Reads, writes and binding all go through one reference: the bound field once there is one,
 * otherwise the module's own default.
 */
#include "model/aperture.h"

#include "support/module_data.h"

namespace model {

namespace {
struct OwnTolerance {
  float value = 0.0001f;
};

float* bound = nullptr;

float& in_force() {
  if (bound) return *bound;
  static OwnTolerance* own = support::module_instance<OwnTolerance>();
  return own->value;
}
}  // namespace

float aperture() { return in_force(); }
void set_aperture(float value) { in_force() = value; }

void bind_aperture(float& where) {
  where = in_force();
  // Switched only after the copy, since in_force() must still give the old value; `where` must
  // outlive its use here.
  bound = &where;
}

}  // namespace model
