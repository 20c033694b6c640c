#pragma once
// What the main window shows of the work: the status-bar panels (1 drawing
// name, 2 prompt or status text, 3 to 5 the cursor coordinates), the
// statistics read-out (entity count, path count, zoom level) and the checked
// states of the draw-mode tools (those of the view switches follow the view
// settings in document/view_switches.h).  The texts are made here and
// handed to the shell through support::shell().
#include <cstdint>
#include <string>

// The view switches' tools (frmMain::Update_menu_checks) are the drawing's.
#include "document/view_switches.h"

namespace Tesk37_A {
// The prompt of the current pending action; "Pending Function #" and the
// code (Str$ form) for a code without one.
std::string pending_prompt();
// Panel 2 from the pending action (no prompt for 0 or a negative code), the
// statistics read-out with the zoom level, then the coordinates.
void update_status_bar();
// Panel 1: "Drawing:" and the drawing's name in capitals, or "<Untitled>".
void update_title();
// Panels 3 to 5: "X: ", "Y: ", "Z: " with the cursor and minus |finaldepth|.
void show_xyz();
// Releases every draw-mode tool and presses the one of mode.
void update_draw_mode_tools(int32_t mode);
// The zoom read-out for a zoom factor: " 4" for 4, "1 / 4" for 0.25.
std::string zoom_text(float zoomfactor);
}  // namespace Tesk37_A
