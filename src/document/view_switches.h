#pragma once
// The four view switches of the drawing's settings (part template, end
// markers, tool paths, tool-radius outline) as the checked states of their
// tools, handed to the shell through support::shell().
namespace frmMain {
// The checked states of the four view-switch tools (checked when the switch
// is 1).
void Update_menu_checks();
}  // namespace frmMain
