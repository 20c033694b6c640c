#include "model/aperture.h"

#include "support/module_data.h"

namespace model {

namespace {
struct ApertureSetting {
  float aperture = 0.0001f;
};
ApertureSetting& setting() {
  static ApertureSetting* s = support::module_instance<ApertureSetting>();
  return *s;
}
}  // namespace

float aperture() { return setting().aperture; }
void set_aperture(float value) { setting().aperture = value; }

}  // namespace model
