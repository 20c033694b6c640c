#pragma once
// The pocketing commands that end or start the drawing's clicks: Verify/
// Accept Pocket ends the selection, Rough Cut Pocket in the parallel spiral
// style waits for the pick of the outline (pending action 39).
namespace frmMain {
// CAM > Verify/Accept Pocket: verifies (frmMain::verifypocket) and keeps the
// size for the spiral roughing (PocketXDim, PocketYDim); the pending action
// is cleared and the Select tool no longer shows as pressed.
void mnuCAMVerifyAcceptPocket_Click();
// CAM > Rough Cut Pocket (pocketing::rough_cut_pocket); the parallel spiral
// waits for the pick of its outline, with no draw mode.  Roughing that
// offset an outline ends a command waiting for a pick.
void mnuCAMRoughCutPocket_Click();
}  // namespace frmMain
