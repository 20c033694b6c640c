#pragma once
// The toolbar's grid switches follow the grid settings.
namespace frmMain {
// Presses the tool "VGrid" exactly while the visual grid is on and "CGrid"
// exactly while the cursor grid is on.
void UpdateGridButtons();
}  // namespace frmMain
