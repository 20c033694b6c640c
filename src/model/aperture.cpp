#include "model/aperture.h"

#include "document/settings.h"

namespace model {

// The tolerance is a machining setting (read from the setup file); the
// geometry reads it through here so it never has to know the settings.
float aperture() { return document::settings().aperture; }
void set_aperture(float value) { document::settings().aperture = value; }

}  // namespace model
