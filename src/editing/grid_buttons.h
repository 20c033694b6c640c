#pragma once
// The toolbar's grid and object-snap switches.
namespace frmMain {
// Presses the tool "VGrid" exactly while the visual grid is on and "CGrid"
// exactly while the cursor grid is on.
void UpdateGridButtons();
// The tool "VGrid": the visual grid on or off, the tools follow, and the
// drawing is drawn again.
void Vgrid_ButtonClick();
// The tool "CGrid": the cursor grid on or off, the same way.
void Cgrid_ButtonClick();
// The tool "OSnap": object snap on (the kinds chosen in the grid dialog are
// in force) or off (no kind is, one-shot kinds included).  Nothing is drawn
// again.
void OSnap_ButtonClick();
}  // namespace frmMain
