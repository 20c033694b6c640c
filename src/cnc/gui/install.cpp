/*
 * Fills the hooks and the procedure table through which setup reading, the make and browse
 * commands and the menus reach the CNC code.
 */
#include "cnc/gui/install.h"

#include "cnc/gui/dlg_gcode_gen.h"
#include "cnc/gui/dlg_menu_helper.h"
#include "cnc/make_cnc.h"
#include "cnc/post_processor.h"
#include "document/setup.h"
#include "support/procedures.h"

namespace cnc {

void install_hooks() {
  document::set_after_setup_read(frmMain::load_xsetup);
  // The make and browse commands test this hook before calling it; while it is empty, a program is
  // written but not shown.
  make_cnc_hooks().show_program = dlgMenuHelper::helpmenuer;
  support::register_procedure("frmMain.mnuCAMMakeCNCFile_Click", frmMain::mnuCAMMakeCNCFile_Click);
  support::register_procedure("frmMain.mnuCAMMakeCNCLatheFile_Click", frmMain::mnuCAMMakeCNCLatheFile_Click);
  support::register_procedure("frmMain.mnuCAMBrowseCNCFile_Click", frmMain::mnuCAMBrowseCNCFile_Click);
  support::register_procedure("frmMain.mnuOptionsGcodeSetup_Click", frmMain::mnuOptionsGcodeSetup_Click);
}

}  // namespace cnc
