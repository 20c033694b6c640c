/*
 * Two pocketing menu commands that run the pocketing work first and then set the pending action to
 * match its outcome, reporting their own failures.
 */
#include "editing/pocket_commands.h"

#include "editing/state.h"
#include "pocketing/pocket_state.h"
#include "pocketing/rough_cut.h"
#include "pocketing/verify.h"
#include "support/errors.h"

namespace frmMain {

void mnuCAMVerifyAcceptPocket_Click() {
  try {
    auto& f = pocketing::fields();
    // Verification comes first, so when it throws, the lines that end the selection are skipped.
    verifypocket(f.PocketXDim, f.PocketYDim);
    auto& state = editing::AppState();
    state.pendingaction(editing::paNone);
    // The selection is over: the Select tool no longer shows as pressed.
    if (state.DrawMode() == editing::dmSelect) state.DrawMode(editing::dmNone);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMVerifyAcceptPocket_Click");
  }
}

void mnuCAMRoughCutPocket_Click() {
  try {
    const pocketing::RoughCutEnd end = pocketing::rough_cut_pocket();
    auto& state = editing::AppState();
    // With neither flag set, the pending action is left alone.
    if (end.pick_wanted) {
      state.pendingaction(editing::paRoughCutPick);
      state.DrawMode(editing::dmNone);
    } else if (end.walked) {
      state.pendingaction(editing::paNone);
    }
  } catch (...) {
    HuntERR31::Report("frmMain.mnuCAMRoughCutPocket_Click");
  }
}

}  // namespace frmMain
