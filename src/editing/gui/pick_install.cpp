#include "editing/gui/pick_install.h"

#include "editing/pending.h"
#include "support/procedures.h"

namespace editing {

void install_pick_commands() {
  support::register_procedure("frmMain.GougeAvoidanceTool", frmMain::GougeAvoidanceTool);
}

}  // namespace editing
