/*
 * Pushes four view settings one way, into the shell's tool checks, so code that changes a switch
 * calls this afterwards, as placing bolt-hole cycles does.
 */
#include "document/view_switches.h"

#include "document/view_settings.h"
#include "support/shell_hooks.h"

namespace frmMain {

void Update_menu_checks() {
  const auto& s = document::view_settings();
  auto& shell = support::shell();
  shell.set_tool_checked("miShowPartTemplate", s.parttemplate == 1);
  shell.set_tool_checked("miShowEndMarkers", s.endmarkers == 1);
  shell.set_tool_checked("miShowToolPaths", s.showtoolpaths == 1);
  shell.set_tool_checked("miToolRadiusOutline", s.tooloutline == 1);
}

}  // namespace frmMain
