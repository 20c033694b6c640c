/*
 * Enters one gouge-avoidance and two pocketing commands in the procedure table under their frmMain
 * names, the strings by which callers must ask for them.
 */
#include "editing/gui/pick_install.h"

#include "editing/pending.h"
#include "editing/pocket_commands.h"
#include "support/procedures.h"

namespace editing {

void install_pick_commands() {
  support::register_procedure("frmMain.GougeAvoidanceTool", frmMain::GougeAvoidanceTool);
  support::register_procedure("frmMain.mnuCAMVerifyAcceptPocket_Click", frmMain::mnuCAMVerifyAcceptPocket_Click);
  support::register_procedure("frmMain.mnuCAMRoughCutPocket_Click", frmMain::mnuCAMRoughCutPocket_Click);
}

}  // namespace editing
