#pragma once
// The coincidence tolerance in force ("aperture", default 0.0001): two points
// coincide when both coordinate differences are at most this.  It is the
// setting document::settings().aperture; the geometry reads it through here.

namespace model {

float aperture();
void set_aperture(float value);

}  // namespace model
