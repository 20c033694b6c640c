#include "editing/gui/pick_install.h"

#include "editing/pending.h"
#include "shell/frm_main.h"

namespace editing {

void install_pick_commands() {
  frmMain::register_procedure("frmMain.GougeAvoidanceTool", frmMain::GougeAvoidanceTool);
}

}  // namespace editing
