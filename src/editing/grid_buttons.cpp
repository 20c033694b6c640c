/*
 * Flips the switches for the visual grid, the cursor grid and object snap in the shared view
 * settings and sets the toolbar to match. A grid handler changes the setting before it updates the
 * tools, because the tools are set from the settings. The click handlers report a failure
 * themselves, while UpdateGridButtons() passes it on to its caller.
 */
#include "editing/grid_buttons.h"

#include "display/redraw.h"
#include "document/view_settings.h"
#include "support/errors.h"
#include "support/shell_hooks.h"

namespace frmMain {

void UpdateGridButtons() {
  try {
    const auto& s = document::view_settings();
    support::shell().set_tool_checked("VGrid", s.visualgridf != 0);
    support::shell().set_tool_checked("CGrid", s.cursorgridf != 0);
  } catch (...) {
    HuntERR31::PassOn("frmMain.UpdateGridButtons");
  }
}

void Vgrid_ButtonClick() {
  try {
    auto& s = document::view_settings();
    // Swaps 1 and 0, so the flag has to hold one of these two; object snap uses -1 for on.
    s.visualgridf = static_cast<int16_t>(1 - s.visualgridf);
    UpdateGridButtons();
    redrawscreen(nullptr, true, true, true);
  } catch (...) {
    HuntERR31::Report("frmMain.Vgrid_ButtonClick");
  }
}

void Cgrid_ButtonClick() {
  try {
    auto& s = document::view_settings();
    s.cursorgridf = static_cast<int16_t>(1 - s.cursorgridf);
    UpdateGridButtons();
    redrawscreen(nullptr, true, true, true);
  } catch (...) {
    HuntERR31::Report("frmMain.Cgrid_ButtonClick");
  }
}

void OSnap_ButtonClick() {
  try {
    auto& s = document::view_settings();
    s.osnapenabled = s.osnapenabled != 0 ? 0 : -1;
    support::shell().set_tool_checked("OSnap", s.osnapenabled != 0);
    // The kinds in force are a copy, so clearing them leaves the chosen kinds for the next
    // switching on.
    if (s.osnapenabled != 0)
      s.osnapactive = s.osnapfeatures;
    else
      s.osnapactive.fill(0);
  } catch (...) {
    HuntERR31::Report("frmMain.OSnap_ButtonClick");
  }
}

}  // namespace frmMain
