/*
 * Puts the pocketing services in place, then registers two click handlers of the main window, each
 * under its own qualified name as text.
 */
#include "pocketing/gui/install.h"

#include "pocketing/gui/dlgPocketingPrm.h"
#include "pocketing/services.h"
#include "pocketing/verify.h"
#include "support/procedures.h"

namespace pocketing {

void install_hooks() {
  install_services();
  support::register_procedure("frmMain.mnuCAMVerifyAcceptIsland_Click", frmMain::mnuCAMVerifyAcceptIsland_Click);
  support::register_procedure("frmMain.mnuCAMPocketSpecs_Click", frmMain::mnuCAMPocketSpecs_Click);
}

}  // namespace pocketing
