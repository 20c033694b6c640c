#pragma once
// The CAM commands that show a window of the tool paths and then wait for
// the drawing's clicks: Place Finish Path with its options window, and the
// machine cycle chosen in the cycle window.
namespace frmMain {
// CAM > Place Finish Path with the finishing-path options window as its
// options dialog.
void mnuCAMPlaceFinishPath_Click();
// CAM > Add Machine Cycle: the chosen cycle at the marker point.
void mnuCAMAddMachCycle_Click();
// The tool "miAddMachineCycle": the chosen cycle at the next click.
void CAMAddMachCycleDeferred();
}  // namespace frmMain
