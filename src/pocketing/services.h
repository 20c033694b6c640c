#pragma once
// Pocketing's answers to what profile placement and the drawing's picks
// ask of it (toolpath::PocketingServices): the gouge check of a placed path,
// the linking of gaps between its elements and the parallel spiral roughing
// of a picked pocket.
namespace pocketing {

// Installs pocketing's services in place of the do-nothing defaults.
void install_services();

}  // namespace pocketing
