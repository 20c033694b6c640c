#pragma once
// The coincidence tolerance in force ("aperture", default 0.0001): two points
// coincide when both coordinate differences are at most this.  Its owner is
// the document's settings, which read it from the setup file and bind their
// field here on first use; the geometry only reads it through here.  Until
// a field is bound the tolerance is kept here (and reset with the module
// data).

namespace model {

float aperture();
void set_aperture(float value);

// From now on the tolerance in force is `where`: aperture() reads it and
// set_aperture() writes it.  The value in force so far is carried over into
// it, so a tolerance set before the binding is not lost.
void bind_aperture(float& where);

}  // namespace model
