#pragma once
// Puts the pocketing commands and services in place: the Verify/Accept,
// Rough Cut Pocket and Pocketing/Profiling Specs procedures of the main
// window, and the gouge check, gap linking and spiral roughing that profile
// placement and the drawing's picks call.
namespace pocketing {

void install_hooks();

}  // namespace pocketing
