#pragma once
// The checked states of the view-switch tools follow the view settings:
// every layer that turns a switch on (placing paths shows them) refreshes
// them here.
namespace frmMain {
// The checked states of the four view-switch tools (checked when the switch
// is 1).
void Update_menu_checks();
}  // namespace frmMain
