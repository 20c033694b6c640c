#pragma once
// The coincidence tolerance in force ("aperture", default 0.0001): two points
// coincide when both coordinate differences are at most this.  Held here until
// the settings module owns it; readers go through aperture() only.

namespace model {

float aperture();
void set_aperture(float value);

}  // namespace model
