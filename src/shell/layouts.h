#pragma once
// Toolbar layouts besides the start-up's "Layout.tb3" (frmMain::LoadLayout
// in frm_main.h): saving the arrangement under a name of the user's choice
// and the customise dialog.
namespace frmMain {
// Options > Save Layout As: the save dialog ("*.tb3"); an existing file is
// replaced without a question.  Cancel does nothing; a layout that cannot
// be written is reported to the caller as an error.
void SaveLayoutAs();
// Options > Customize: the customise dialog, then the bands re-arranged
// and a full view.
void Customize();
}  // namespace frmMain
