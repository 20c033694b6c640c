/*
 * Shows a tool-path window, then passes the choice on to the placing code. The two cycle commands
 * differ in the position: one takes the marker, the other defers the cycle.
 */
#include "editing/gui/path_commands.h"

#include "display/state.h"
#include "document/machining.h"
#include "editing/placement_commands.h"
#include "editing/state.h"
#include "support/errors.h"
#include "toolpath/gui/dlgSelectCycle.h"
#include "toolpath/gui/frmFinishPath.h"
#include "toolpath/machine_cycles.h"

namespace frmMain {

// Calls the overload that takes the options dialog as an argument, not itself.
void mnuCAMPlaceFinishPath_Click() { mnuCAMPlaceFinishPath_Click(frmFinishPath::Run); }

void mnuCAMAddMachCycle_Click() {
  try {
    editing::main_fields().LastCommand = editing::paPlaceCycle;
    const int i = dlgSelectCycle::instance().Run(document::machining().cyclecount);
    // Index 0 is a valid cycle; a negative result places nothing, though LastCommand stays set.
    if (i >= 0) {
      const auto& m = display::markers();
      MachineCycles::add_cycle_at_marker(i, m.markerx, m.markery);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMAddMachCycle_Click");
  }
}

void CAMAddMachCycleDeferred() {
  try {
    MachineCycles::defer_cycle(dlgSelectCycle::instance().Run(document::machining().cyclecount));
  } catch (...) {
    HuntERR31::Report("frmMain.CAMAddMachCycleDeferred");
  }
}

}  // namespace frmMain
