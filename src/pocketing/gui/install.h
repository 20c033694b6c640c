#pragma once
// Puts the pocketing commands and services in place: the Verify/Accept and
// Rough Cut Pocket procedures of the main window, and the gouge check and
// gap linking that profile placement calls.
namespace pocketing {

void install_hooks();

}  // namespace pocketing
