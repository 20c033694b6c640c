#include "editing/gui/pick_install.h"

#include "editing/pending.h"
#include "editing/pocket_commands.h"
#include "shell/frm_main.h"

namespace editing {

void install_pick_commands() {
  frmMain::register_procedure("frmMain.GougeAvoidanceTool", frmMain::GougeAvoidanceTool);
  frmMain::register_procedure("frmMain.mnuCAMVerifyAcceptPocket_Click", frmMain::mnuCAMVerifyAcceptPocket_Click);
  frmMain::register_procedure("frmMain.mnuCAMRoughCutPocket_Click", frmMain::mnuCAMRoughCutPocket_Click);
}

}  // namespace editing
